#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;

// The thumbnail strip's sums, apart from its widgets: the size setting, the
// place of a picture in its square and the cells' rows.
namespace ThumbLayout {

// The three boxes cut from the size setting; a box the cut does not reach
// keeps its text.
struct SizeTexts {
    QString text1;   // cell height
    QString text2;   // cell width
    QString text3;   // picture size
};
// Cuts " 80 x 96 - 64 x 64" by fixed places around its first lowercase "x".
SizeTexts parseThumbSizes(const QString& setting, const SizeTexts& current);

// Where a w x h picture goes in a square of the given size.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The black outline, one pixel outside the picture on every side.
    QRect frame() const { return QRect(x - 1, y - 1, width + 2, height + 2); }
};
// Small pictures are not enlarged; larger ones shrink to size - 2 on their
// longer side (a square one by its height), centred, odd pixels to the right
// and bottom.
Placement drawThumbnail(int width, int height, int size);

// The cells laid in rows over the viewport.
struct Rows {
    int columns = 1;
    QList<QPoint> positions;
    QSize sheet;
    int scrollMax = 0;
    bool scrollEnabled = false;
    int smallStep = 1;
    int largeStep = 1;
};
// At least one column, whatever the viewport; the scroll range in 32 bits.
Rows redimens(int viewportWidth, int viewportHeight, int scrollBarWidth, int cellWidth, int cellHeight,
              int cellCount);

// The file name as the cell shows it: cut letter by letter with "..." when
// wider than the cell less 15 pixels.
QString shortenCaption(QString name, int cellWidth, const QFontMetrics& metrics);

}
