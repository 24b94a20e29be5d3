/*
 * Works out which screen rectangle to enlarge and supplies its pixels. area() keeps no state, so
 * the centre it returns has to be passed back in on the next call. Its source rectangle is in
 * screen coordinates, the form grab() takes.
 */
#include "browser/Magnifier.h"

#include "platform/format/TextRules.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Magnifier {

Area area(QPoint previousCentre, QPoint pointer, QSize screen, QSize view, int sliderValue)
{
    // A 200 by 100 view at slider value 50 gives a 100 by 50 area, with halves of 50 and 25.
    const double f = sliderValue / 100.0;
    const double srcW = view.width() * f;
    const double srcH = view.height() * f;
    const int wholeW = int(Fmt::roundHalfEven(srcW));
    const int wholeH = int(Fmt::roundHalfEven(srcH));
    const int halfW = wholeW / 2;
    const int halfH = wholeH / 2;
    Area a;
    a.centre = previousCentre;
    // Each axis is tested alone: with a half of 50 on a 1920 wide screen, x follows from 50 to
    // 1869, and beyond that keeps its previous value while y may still move.
    if (pointer.x() - halfW >= 0 && pointer.x() + halfW < screen.width())
        a.centre.setX(pointer.x());
    if (pointer.y() - halfH >= 0 && pointer.y() + halfH < screen.height())
        a.centre.setY(pointer.y());
    a.source = QRect(a.centre.x() - halfW, a.centre.y() - halfH, wholeW, wholeH);
    return a;
}

namespace {

class Desktop : public Screen {
public:
    QPoint pointer() const override { return QCursor::pos(); }
    QSize size() const override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize();
    }
    QImage grab(const QRect& source) override
    {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return {};
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return s->grabWindow(0, source.x(), source.y(), source.width(), source.height()).toImage();
        // Elsewhere a program may not read the screen: our own windows are drawn in place.
        QImage out(source.size(), QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            const QRect part = onScreen.intersected(source);
            if (part.isEmpty())
                continue;
            // The shared part is shifted twice: into the output, and into the window's own
            // coordinates. With the window at (100,100) and the source at (80,90), window pixel
            // (0,0) lands at (20,10).
            p.drawPixmap(part.topLeft() - source.topLeft(), w->grab(part.translated(-onScreen.topLeft())));
        }
        return out;
    }
};

}

Screen& desktop()
{
    static Desktop d;
    return d;
}

}
