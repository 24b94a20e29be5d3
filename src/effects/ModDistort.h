#pragma once
#include <QImage>
#include <functional>

// The distortions that work on the picture itself rather than through the
// filter engine.
namespace ModDistort {

// The picture as a bottom-up 24-bit bitmap: rows of 3 bytes a pixel padded
// to 4 bytes, memory row 0 the picture's bottom row.
struct ByteGrid {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    QByteArray bits;

    static ByteGrid fromImage(const QImage& image);
    QImage toImage() const;
    bool inside(qint64 c, qint64 r) const { return c >= 0 && c < rowBytes && r >= 0 && r < height; }
    uchar& at(qint64 c, qint64 r) { return reinterpret_cast<uchar&>(bits.data()[r * rowBytes + c]); }
};

// Blocks of one colour, each from the pixel before its first column in the
// row before its first row.
void Mosaic(ByteGrid& grid, int blockWidth, int blockHeight, int verticalGap, int horizontalGap);
QImage Mosaic(const QImage& picture, int blockWidth, int blockHeight, int verticalGap, int horizontalGap);

// Scatters every pixel to a random spot near it, in place in scan order.
// Seeds the process's generator from the clock first.
void Dotted(ByteGrid& grid, int horizontalSpread, int verticalSpread);
QImage Dotted(const QImage& picture, int horizontalSpread, int verticalSpread);

// Redraws source point by point into destination, visiting up to and
// including its width and height: mode 1 grey from green, 2 from blue; with
// keep, red takes the green component instead. yield runs after each row.
void Colourless(const QImage& source, QImage& destination, int mode, bool keep,
                const std::function<void()>& yield = {});

}
