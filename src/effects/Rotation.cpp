#include "effects/Rotation.h"

#include <QPainter>
#include <cmath>

namespace Rotation {

namespace {
int halfEven(double v) { return int(std::nearbyint(v)); }
}

QImage canvasFor(const QString& t, const QImage& picture, const QColor& background)
{
    if (t == QLatin1String("180"))
        return picture.convertToFormat(QImage::Format_RGB32);
    QSize size;
    if (t == QLatin1String("90") || t == QLatin1String("270")) {
        size = QSize(picture.height(), picture.width());
    } else {
        const double d = std::sqrt(double(picture.height()) * picture.height() + double(picture.width()) * picture.width());
        const int side = halfEven(double(float(d)));
        size = QSize(side, side);
    }
    QImage canvas(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(background);
    return canvas;
}

double radiansFor(const QString& angleText, bool clockwise)
{
    const double a = angleText.toDouble() * (Pi / 180);
    return clockwise ? -a : a;
}

void RotateByAngle(const QImage& source, QImage& dst, double angle, const std::function<bool()>& keepGoing)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    if (dst.format() != QImage::Format_RGB32)
        dst = dst.convertToFormat(QImage::Format_RGB32);
    const int cxS = halfEven(src.width() / 2.0), cyS = halfEven(src.height() / 2.0);
    const int cxD = halfEven(dst.width() / 2.0), cyD = halfEven(dst.height() / 2.0);
    const int m = std::max(dst.width(), dst.height());
    const int r = halfEven(double(float(m) / 2.0f - 1.0f));
    const int sw = src.width(), sh = src.height();
    const int dw = dst.width(), dh = dst.height();
    auto read = [&](int x, int y) -> qint64 {
        return (x >= 0 && y >= 0 && x < sw && y < sh) ? qint64(reinterpret_cast<const QRgb*>(src.constScanLine(y))[x]) : -1;
    };
    auto write = [&](int x, int y, qint64 c) {
        if (c != -1 && x >= 0 && y >= 0 && x < dw && y < dh)
            reinterpret_cast<QRgb*>(dst.scanLine(y))[x] = QRgb(c);
    };
    for (int i = 0; i <= r; ++i) {
        for (int j = 0; j <= r; ++j) {
            const float theta = i == 0 ? float(Pi / 2) : std::atan(float(j) / float(i));
            const int dist = halfEven(std::sqrt(double(i * i + j * j)));
            const int dx = halfEven(dist * std::cos(double(theta) + angle));
            const int dy = halfEven(dist * std::sin(double(theta) + angle));
            const qint64 c1 = read(cxS + dx, cyS + dy);
            const qint64 c2 = read(cxS - dx, cyS - dy);
            const qint64 c3 = read(cxS + dy, cyS - dx);
            const qint64 c4 = read(cxS - dy, cyS + dx);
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
    if (s.column <= 0 || s.row <= 0)
        return;
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor colour = Qt::black;
    const int w = canvas.width();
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
