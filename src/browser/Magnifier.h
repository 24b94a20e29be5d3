#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the magnifier copies the screen from. The centre follows the
// pointer only while the area stays inside the screen in that direction,
// so the area never leaves the screen once it has been inside it.
namespace Magnifier {

struct Area {
    QPoint centre;   // the centre kept for the next step
    QRect source;    // screen pixels to copy; empty when the slider is at its end
};

// sliderValue / 100 of the view's inner size is copied.
Area area(QPoint previousCentre, QPoint pointer, QSize screen, QSize view, int sliderValue);

// The screen as the magnifier sees it; a test gives its own.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QPoint pointer() const = 0;
    virtual QSize size() const = 0;
    // The pixels of a screen rectangle.
    virtual QImage grab(const QRect& source) = 0;
};

// The desktop: the whole X11 screen where the platform lets a program read
// it, else only what our own windows show (the rest stays black).
Screen& desktop();

}
