/*
 * Turns pictures in one of two ways and paints the circle grid of the shake effect. Angles that
 * quarterTurns recognises suit turnedQuarters, which moves pixels unchanged into a new image;
 * other angles suit RotateByAngle, which draws onto a canvas that canvasFor has sized and filled
 * beforehand. formatFor settles on 32-bit formats, so rows can be read and written as QRgb values.
 * Nothing is kept between calls, and the long loops talk to the caller only through callbacks.
 */
#include "effects/Rotation.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Rotation {

namespace {
// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4.
int halfEven(double v) { return int(std::nearbyint(v)); }

// A picture with transparency is turned with it: its pixels keep their alpha.
QImage::Format formatFor(const QImage& picture)
{
    return picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}
}

QImage canvasFor(const QString& t, const QImage& picture, const QColor& background)
{
    if (t == QLatin1String("180"))
        return picture.convertToFormat(formatFor(picture));
    QSize size;
    if (t == QLatin1String("90") || t == QLatin1String("270")) {
        size = QSize(picture.height(), picture.width());
    } else {
        // The squares are summed as double, so large sides cannot overflow int. A 30 by 40 picture
        // gives a side of 50.
        const double d = std::sqrt(double(picture.height()) * picture.height() + double(picture.width()) * picture.width());
        const int side = halfEven(double(float(d)));
        size = QSize(side, side);
    }
    // A null picture has size 0 by 0; the minimum of one pixel still yields a canvas that can be
    // filled.
    QImage canvas(size.expandedTo(QSize(1, 1)), formatFor(picture));
    // What the turned picture leaves uncovered is clear where it may be, so
    // the window's background shows through it as through the picture's own.
    canvas.fill(picture.hasAlphaChannel() ? QColor(Qt::transparent) : background);
    return canvas;
}

double radiansFor(const QString& angleText, bool clockwise)
{
    const double a = angleText.toDouble() * (Pi / 180);
    // RotateByAngle adds the angle to find the source point for a target point. With y pointing
    // down, adding moves that lookup clockwise, so the picture itself appears turned
    // anticlockwise; hence the minus for clockwise.
    return clockwise ? -a : a;
}

int quarterTurns(const QString& t, bool clockwise)
{
    int q = 0;
    if (t == QLatin1String("90"))
        q = 1;
    else if (t == QLatin1String("180"))
        q = 2;
    else if (t == QLatin1String("270"))
        q = 3;
    // An anticlockwise turn becomes its clockwise complement: 90 gives 4 - 1 = 3, 270 gives 1 and
    // 180 stays 2.
    return q == 0 || clockwise ? q : 4 - q;
}

QImage turnedQuarters(const QImage& picture, int quarters)
{
    // A transparent picture turns with its alpha.
    const QImage::Format format = formatFor(picture);
    const QImage src = picture.convertToFormat(format);
    // The remainder keeps its sign in C++, so 4 is added before the second one: -1 becomes 3.
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters == 0 || src.isNull())
        return src;
    const int w = src.width(), h = src.height();
    const bool swap = quarters != 2;
    QImage out(swap ? h : w, swap ? w : h, format);
    if (out.isNull())
        return out;
    const auto* in = reinterpret_cast<const QRgb*>(src.constBits());
    auto* to = reinterpret_cast<QRgb*>(out.bits());
    // Strides count pixels, not bytes, because they are added to QRgb pointers.
    const qsizetype inStride = src.bytesPerLine() / 4, outStride = out.bytesPerLine() / 4;
    if (quarters == 2) {
        for (int y = 0; y < h; ++y) {
            const QRgb* row = in + y * inStride;
            QRgb* dst = to + (h - 1 - y) * outStride + (w - 1);
            for (int x = 0; x < w; ++x)
                *(dst - x) = row[x];
        }
        return out;
    }
    // Rows become columns; done in tiles so both sides stay in the cache.
    constexpr int Tile = 64;
    for (int y0 = 0; y0 < h; y0 += Tile) {
        const int y1 = std::min(h, y0 + Tile);
        for (int x0 = 0; x0 < w; x0 += Tile) {
            const int x1 = std::min(w, x0 + Tile);
            for (int y = y0; y < y1; ++y) {
                const QRgb* row = in + y * inStride;
                if (quarters == 1) {
                    // Clockwise: source row y is column h - 1 - y, top to bottom.
                    QRgb* col = to + (h - 1 - y);
                    // In a picture 3 wide and 2 high, source (0, 0) lands in column 1, row 0, and
                    // (2, 0) in column 1, row 2.
                    for (int x = x0; x < x1; ++x)
                        col[x * outStride] = row[x];
                } else {
                    // Anticlockwise: source row y is column y, bottom to top.
                    QRgb* col = to + y;
                    // With the same 3 by 2 picture, source (0, 0) lands in column 0, row 2.
                    for (int x = x0; x < x1; ++x)
                        col[(w - 1 - x) * outStride] = row[x];
                }
            }
        }
    }
    return out;
}

void RotateByAngle(const QImage& source, QImage& dst, double angle, const std::function<bool()>& keepGoing)
{
    const QImage src = source.convertToFormat(formatFor(source));
    // The canvas keeps its own transparency, and takes the picture's.
    const QImage::Format to = source.hasAlphaChannel() || dst.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                : QImage::Format_RGB32;
    if (dst.format() != to)
        dst = dst.convertToFormat(to);
    const int cxS = halfEven(src.width() / 2.0), cyS = halfEven(src.height() / 2.0);
    const int cxD = halfEven(dst.width() / 2.0), cyD = halfEven(dst.height() / 2.0);
    const int m = std::max(dst.width(), dst.height());
    // A canvas side of 50 gives r = 24 around centre 25, so the offsets span 1 to 49.
    const int r = halfEven(double(float(m) / 2.0f - 1.0f));
    const int sw = src.width(), sh = src.height();
    const int dw = dst.width(), dh = dst.height();
    // QRgb is unsigned, so in 64 bits opaque white is 4294967295 and cannot be mistaken for the -1
    // that marks a point outside the source. write skips -1, which leaves the canvas fill showing
    // there.
    auto read = [&](int x, int y) -> qint64 {
        return (x >= 0 && y >= 0 && x < sw && y < sh) ? qint64(reinterpret_cast<const QRgb*>(src.constScanLine(y))[x]) : -1;
    };
    auto write = [&](int x, int y, qint64 c) {
        if (c != -1 && x >= 0 && y >= 0 && x < dw && y < dh)
            reinterpret_cast<QRgb*>(dst.scanLine(y))[x] = QRgb(c);
    };
    for (int i = 0; i <= r; ++i) {
        for (int j = 0; j <= r; ++j) {
            // Column 0 is set to a quarter turn directly, since j / i would divide by zero.
            const float theta = i == 0 ? float(Pi / 2) : std::atan(float(j) / float(i));
            // For i = 3, j = 4 and a clockwise 90 the distance is 5, dx is 4 and dy is -3: the
            // target point right and below the centre takes the source point right and above it.
            const int dist = halfEven(std::sqrt(double(i * i + j * j)));
            const int dx = halfEven(dist * std::cos(double(theta) + angle));
            const int dy = halfEven(dist * std::sin(double(theta) + angle));
            const qint64 c1 = read(cxS + dx, cyS + dy);
            const qint64 c2 = read(cxS - dx, cyS - dy);
            const qint64 c3 = read(cxS + dy, cyS - dx);
            const qint64 c4 = read(cxS - dy, cyS + dx);
            // One sine and cosine serve four points: a quarter turn of the target offset (i, j)
            // matches the same quarter turn of the source offset (dx, dy), so i and j need to
            // cover one quadrant only.
            write(cxD + i, cyD + j, c1);
            write(cxD - i, cyD - j, c2);
            write(cxD + j, cyD - i, c3);
            write(cxD - j, cyD + i, c4);
        }
        if (keepGoing && !keepGoing())
            return;
    }
}

void Shake(QImage& canvas, const QImage& source, const ShakeSteps& s, const std::function<void(int)>& onRow)
{
    // A column step of 0 would never reach the right edge and a row step of 0 never the bottom, so
    // the loop below would not end.
    if (s.column <= 0 || s.row <= 0)
        return;
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor colour = Qt::black;
    const int w = canvas.width();
    // With height 100, size 7 and row step 4 the limit is 107: the loop ends after the first
    // circle of row 108, by then wholly below the canvas.
    const float lastRow = float(canvas.height() + s.size);
    int x = 0, y = 0;
    do {
        x += s.column;
        if (x > w) {
            x = 1;
            y += s.row;
            if (onRow)
                onRow(y);
        }
        if (source.valid(x, y))
            colour = QColor(source.pixel(x, y));
        p.setPen(QPen(colour, 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(x, y), s.size, s.size);
    } while (!(float(y) > lastRow));
}

QString shakeStatus(int row, int lastRow)
{
    return QStringLiteral("AGUARDE... Linha %1 de %2").arg(row).arg(lastRow);
}

}
