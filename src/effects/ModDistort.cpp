/*
 * Distorts pictures outside the filter engine, either through a packed byte grid or directly on
 * the image's pixels. The QImage forms of Mosaic and Dotted unpack the picture into a ByteGrid,
 * change the grid in place and build a new image from it, so the picture passed in stays as it
 * was. Column positions in the grid count bytes, not pixels, and inside() must approve a position
 * before at() is used where it could leave the grid. Colourless needs no grid: it reads one image
 * and writes into another, which the caller supplies.
 */
#include "effects/ModDistort.h"
#include "effects/FilterContext.h"
#include "platform/forms/Clock.h"

#include <cmath>

namespace ModDistort {

ByteGrid ByteGrid::fromImage(const QImage& image)
{
    ByteGrid g;
    // Format_RGB32 stores one QRgb per pixel, which the cast of each scan line below relies on.
    const QImage src = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    g.width = src.width();
    g.height = src.height();
    // Rounds the row up to a multiple of 4: 5 pixels take 15 bytes and are padded to 16, while 4
    // pixels take exactly 12.
    g.rowBytes = (g.width * 3 + 3) & ~3;
    g.bits = QByteArray(qsizetype(g.rowBytes) * g.height, '\0');
    for (int r = 0; r < g.height; ++r) {
        // Turns the picture upside down, since grid row 0 is the bottom row; toImage turns it back
        // with the same formula.
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(g.height - 1 - r));
        uchar* out = reinterpret_cast<uchar*>(g.bits.data()) + qsizetype(r) * g.rowBytes;
        for (int x = 0; x < g.width; ++x) {
            out[3 * x] = uchar(qBlue(in[x]));
            out[3 * x + 1] = uchar(qGreen(in[x]));
            out[3 * x + 2] = uchar(qRed(in[x]));
        }
    }
    return g;
}

QImage ByteGrid::toImage() const
{
    QImage out(width, height, QImage::Format_RGB32);
    for (int r = 0; r < height; ++r) {
        const uchar* in = reinterpret_cast<const uchar*>(bits.constData()) + qsizetype(r) * rowBytes;
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(height - 1 - r));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
    }
    return out;
}

void Mosaic(ByteGrid& g, int bw, int bh, int vgap, int hgap)
{
    // Steps run from one block to the next, gap included: down in rows, across in bytes at 3 per
    // pixel.
    const qint64 stepY = qint64(bh) + vgap;
    const qint64 stepX = 3 * qint64(bw) + 3 * qint64(hgap);
    if (stepY <= 0 || stepX <= 0) // a step that never moves would never end
        return;
    const int lastRow = g.height - 1;
    const int lastCol = g.rowBytes - 1;
    uchar red = 0, green = 0, blue = 0;
    // Starts at the picture's top row and moves down. Blocks are written only to grid rows above
    // y, so each sample still reads an original colour. With height 10, bh 3 and vgap 1, y is 9, 5
    // and 1: the first pass writes nothing, the next fills rows 6 to 8, the last 2 to 4.
    for (qint64 y = lastRow; y >= 0; y -= stepY)
        for (qint64 x = 0; x <= lastCol; x += stepX) {
            // A sample byte past the row's end keeps the colour of the block before, which is why
            // the three colours live outside the loops.
            if (g.inside(x + 2, y)) red = g.at(x + 2, y);
            if (g.inside(x + 1, y)) green = g.at(x + 1, y);
            if (g.inside(x, y)) blue = g.at(x, y);
            for (qint64 i = 1; i <= bw; ++i)
                for (qint64 j = 1; j <= bh; ++j) {
                    // i starts at 1, so the sampled pixel itself isn't painted. With bw 4 and no
                    // gap, the block at x = 0 covers pixels 1 to 4 and the next one, sampled at
                    // pixel 4, covers 5 to 8. The check cuts blocks at the edges.
                    if (g.inside(x + 3 * i + 2, y + j)) g.at(x + 3 * i + 2, y + j) = red;
                    if (g.inside(x + 3 * i + 1, y + j)) g.at(x + 3 * i + 1, y + j) = green;
                    if (g.inside(x + 3 * i, y + j)) g.at(x + 3 * i, y + j) = blue;
                }
        }
}

QImage Mosaic(const QImage& picture, int bw, int bh, int vgap, int hgap)
{
    ByteGrid g = ByteGrid::fromImage(picture);
    Mosaic(g, bw, bh, vgap, hgap);
    return g.toImage();
}

void Dotted(ByteGrid& g, int hs, int vs)
{
    // Read once, so that time and date belong to the same moment.
    const QDateTime now = Clock::now();
    FilterRandom::seed(quint32(now.time().msecsSinceStartOfDay()) ^ quint32(now.date().toJulianDay()));
    const int lastRow = g.height - 1;
    const int lastCol = g.rowBytes - 1;
    const float halfX = float(hs) / 2.0f;
    const float halfY = float(vs) / 2.0f;
    for (qint64 y = 0; y <= lastRow; ++y)
        for (qint64 x = 0; x <= lastCol; x += 3) {
            const float u = FilterRandom::next();
            const float v = FilterRandom::next();
            // A spread of 4 gives whole offsets from -2 to 1: floor yields 0 to 3, less half the
            // spread.
            const float offX = std::floor(u * float(hs)) - halfX;
            const float offY = std::floor(v * float(vs)) - halfY;
            // Both random numbers are drawn before this check, so each step uses two even when a
            // row's last bytes don't make a whole pixel.
            if (x + 2 > lastCol)
                continue;
            const qint64 ty = qint64(std::nearbyint(double(y) + double(offY)));
            for (int b : {2, 1, 0}) {
                const qint64 tx = qint64(std::nearbyint(double(x) + 3.0 * double(offX) + b));
                // The pixel is copied, not moved. A target outside the grid is skipped, and a copy
                // landing further on in the scan can be picked up and scattered again.
                if (g.inside(tx, ty))
                    g.at(tx, ty) = g.at(x + b, y);
            }
        }
}

QImage Dotted(const QImage& picture, int hs, int vs)
{
    ByteGrid g = ByteGrid::fromImage(picture);
    Dotted(g, hs, vs);
    return g.toImage();
}

void Colourless(const QImage& source, QImage& destination, int mode, bool keep, const std::function<void()>& yield)
{
    if (destination.format() != QImage::Format_RGB32)
        destination = destination.convertToFormat(QImage::Format_RGB32);
    const int yEnd = source.height();
    int grey = 0;
    for (int y = 0; y <= yEnd; ++y) {
        const int xEnd = source.width();
        for (int x = 0; x <= xEnd; ++x) {
            // Positions outside the source give -1, and both divisions below turn that into 0, so
            // they are drawn black where the destination has room for them.
            const qint64 c = source.valid(x, y) ? qint64(source.pixel(x, y) & 0xFFFFFF) : -1;
            // Colour values are red + 256 x green + 65536 x blue.
            const qint64 value = c < 0 ? -1 : ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
            const int g = int((value / 256) % 256);
            const int b = int((value / 65536) % 256);
            // With a mode other than 1 or 2, grey stays 0 and the result is black. For red 10,
            // green 20, blue 30, mode 1 gives grey 20 and mode 2 gives 30; with keep the mode has
            // no effect and the colour becomes 20, 20, 30.
            if (mode == 1)
                grey = g;
            else if (mode == 2)
                grey = b;
            const QRgb colour = keep ? qRgb(g, g, b) : qRgb(grey, grey, grey);
            if (destination.valid(x, y))
                destination.setPixel(x, y, colour);
        }
        if (yield)
            yield();
    }
}

}
