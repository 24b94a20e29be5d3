/*
 * Does the arithmetic for a strip of thumbnails: cutting the size setting, fitting a picture into
 * its square, laying cells in rows and shortening captions. The functions are independent and keep
 * no state; each result depends on the arguments alone.
 */
#include "browser/ThumbLayout.h"

#include "platform/format/TextRules.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace ThumbLayout {

SizeTexts parseThumbSizes(const QString& s, const SizeTexts& current)
{
    SizeTexts out = current;
    // Being 1-based, p is also the 0-based index just after the "x". In " 80 x 96 - 64 x 64" p is
    // 5, giving " 80 ", " 96 " and " 64".
    const int p = int(s.indexOf(QLatin1Char('x'), 0, Qt::CaseSensitive)) + 1;   // 1-based, 0 for none
    if (p - 4 >= 1)
        out.text1 = s.mid(p - 5, 4);
    out.text2 = s.mid(p, 4);
    if (s.size() >= 3)
        out.text3 = s.right(3);
    return out;
}

Placement drawThumbnail(int w, int h, int size)
{
    const int W = size;
    const int H = size;
    float f = 1.0f;
    // The 2 pixels leave room for the outline. A 200 x 100 picture in a square of 64 gets f =
    // 0.31, so 62 x 31 at (1, 16).
    if (!(w <= W - 2 && h <= H - 2))
        f = w > h ? float(W - 2) / float(w) : float(H - 2) / float(h);
    Placement p;
    p.width = int(Fmt::roundHalfEven(double(float(w) * f)));
    p.height = int(Fmt::roundHalfEven(double(float(h) * f)));
    p.x = int(std::floor((W - p.width) / 2.0));
    p.y = int(std::floor((H - p.height) / 2.0));
    return p;
}

Rows redimens(int viewportWidth, int viewportHeight, int scrollBarWidth, int cellWidth, int cellHeight, int n)
{
    Rows r;
    cellWidth = std::max(1, cellWidth);
    cellHeight = std::max(1, cellHeight);
    r.columns = std::max(1, (viewportWidth - scrollBarWidth) / cellWidth);
    r.positions.reserve(n);
    for (int i = 0; i < n; ++i)
        r.positions.append(QPoint(cellWidth * (i % r.columns), (i / r.columns) * cellHeight));
    // A part-filled last row counts in full: 10 cells in 4 columns make 3 rows. 64 bits keep the
    // height from overflowing before it is capped.
    const qint64 rows = n / r.columns + (n % r.columns ? 1 : 0);
    const qint64 sheetHeight = rows * cellHeight;
    r.sheet = QSize(cellWidth * r.columns, int(std::min<qint64>(sheetHeight, INT_MAX)));
    const qint64 max = sheetHeight - viewportHeight;
    if (max < 0) {
        r.scrollMax = 0;
        r.scrollEnabled = false;
    } else {
        r.scrollMax = int(std::min<qint64>(max, INT_MAX));
        r.scrollEnabled = true;
        r.smallStep = cellHeight;
        r.largeStep = std::max(1, viewportHeight);
    }
    return r;
}

QString shortenCaption(QString name, int cellWidth, const QFontMetrics& fm)
{
    const int room = cellWidth - 15;
    int w = room;
    // Room for the dots is set aside only when the name is too wide; w falling below room is what
    // later tells that they must be added. If the dots alone exceed the room, the name is cut to
    // nothing and only they remain.
    if (fm.horizontalAdvance(name) > w)
        w -= fm.horizontalAdvance(QStringLiteral("..."));
    while (fm.horizontalAdvance(name) > w && !name.isEmpty())
        name.chop(1);
    if (room > w)
        name += QStringLiteral("...");
    return name;
}

}
