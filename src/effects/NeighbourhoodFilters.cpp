// Filters that compute a pixel from the square around it.
#include "effects/FilterContext.h"
#include "effects/RowRunner.h"
#include "effects/mFilterG.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Visits rows y0..y1 and columns x0..x1 from the top left, reporting
// y x 100 \ H after each row and 100 at the end. Filters that read only the
// copy may split the rows across cores.
template <class F>
void eachPixel(FilterContext& c, int x0, int x1, int y0, int y1, F&& f, bool parallel = false)
{
    runRows(
        c, y0, y1, parallel,
        [&](int y) {
            for (int x = x0; x <= x1; ++x)
                f(x, y);
        },
        [&c](int y) { return int(qint64(y) * 100 / c.H); });
    c.report(100);
}

// Each channel's offset from a colour parameter, blue first.
std::array<int, 3> offsets(int colour)
{
    qint32 r = 0, g = 0, b = 0;
    mFilterG::SplitRGB(colour, r, g, b);
    // In the pixel's byte order, so a channel number indexes it directly.
    return {b, g, r};
}

// One channel of the pixels around (x, y), read from either the copy or the picture being written.
// It checks no bounds, so the caller must keep the whole square inside the picture.
struct Square {
    const uchar* a;
    const FilterContext& c;
    int x, y, ch;
    int v(int dx, int dy) const { return a[c.at(x + dx, y + dy) + ch]; }
    int sum8() const
    {
        return v(-1, -1) + v(0, -1) + v(1, -1) + v(-1, 0) + v(1, 0) + v(-1, 1) + v(0, 1) + v(1, 1);
    }
};

// Runs f over each channel of the pixels that have all eight neighbours; the one-pixel border
// keeps its old values. f must return 0 to 255, since the cast to a byte would wrap anything else.
template <class F>
void inner3x3(FilterContext& c, const uchar* src, F&& f)
{
    eachPixel(
        c, 2, c.W - 1, 2, c.H - 1,
        [&](int x, int y) {
            const qsizetype o = c.at(x, y);
            for (int ch = 0; ch < 3; ++ch)
                c.data[o + ch] = uchar(f(Square {src, c, x, y, ch}));
        },
        src == c.copy);
}

} // namespace

void FilterSharpen(FilterContext& c, int p)
{
    const qint64 div = qint64(p) + 8;
    if (div == 0) { // a kernel summing to nothing would divide by zero
        c.report(100);
        return;
    }
    inner3x3(c, c.data, [&](const Square& s) {
        // The weights add up to div (p + 24 less 16), so flat areas don't change. A larger p
        // sharpens less: 110 among 100s becomes 130 with p 0 and 116 with p 16.
        return clamp255((s.v(0, 0) * (qint64(p) + 24) - 2 * qint64(s.sum8())) / div);
    });
}

void FilterEdgeEnhance(FilterContext& c, int p)
{
    const qint64 div = qint64(p) + 1;
    // With p at -1 the weights cancel out and there is nothing to divide by.
    if (div == 0) {
        c.report(100);
        return;
    }
    inner3x3(c, c.data, [&](const Square& s) {
        // Weighs the centre p + 9 against 1 for each neighbour, again adding up to div. 110 among
        // 100s becomes 190 with p 0 and 118 with p 9.
        return clamp255((s.v(0, 0) * (qint64(p) + 9) - s.sum8()) / div);
    });
}

void FilterBlur(FilterContext& c)
{
    // The pixel's own value is left out of the mean. Four of the eight neighbours, those before it
    // in scan order, are already blurred if they lie inside the border, so the blur trails down
    // and to the right.
    inner3x3(c, c.data, [](const Square& s) { return s.sum8() / 8; });
}

void FilterSmooth(FilterContext& c)
{
    inner3x3(c, c.data, [](const Square& s) {
        // Averages the pixel with its four direct neighbours, without the corners. As in the blur,
        // the ones above and to the left may already hold new values.
        return (s.v(0, 0) + s.v(-1, 0) + s.v(1, 0) + s.v(0, -1) + s.v(0, 1)) / 5;
    });
}

void FilterContour(FilterContext& c, int colour)
{
    const auto off = offsets(colour);
    // Flat areas cancel to 0 and show just the colour's offset; edges move away from it. With an
    // offset of 200, 90 among 100s gives 720 - 800 + 200 = 120.
    inner3x3(c, c.copy, [&](const Square& s) { return clamp255(8 * s.v(0, 0) - s.sum8() + off[size_t(s.ch)]); });
}

namespace {
// Emboss and engrave read only the pixel and its lower-right neighbour,
// neither written yet, so they see the picture as it was.
void embossEngrave(FilterContext& c, int colour, bool engrave)
{
    const auto off = offsets(colour);
    // Must stay sequential: in parallel, the row below could be rewritten before this one reads
    // it. The last column and row have no lower-right neighbour and keep their values.
    eachPixel(c, 1, c.W - 1, 1, c.H - 1, [&](int x, int y) {
        const qsizetype o = c.at(x, y);
        const qsizetype d = c.at(x + 1, y + 1);
        for (int ch = 0; ch < 3; ++ch) {
            const int cv = c.data[o + ch];
            const int dv = c.data[d + ch];
            // Negative results are mirrored, not cut to 0: a pixel of 50 beside 200 with offset
            // 100 gives -50, stored as 50.
            const int v = std::abs((engrave ? dv - cv : cv - dv) + off[size_t(ch)]);
            c.data[o + ch] = uchar(std::min(v, 255));
        }
    });
}

void embossEngravePlus(FilterContext& c, int colour, bool engrave)
{
    const auto off = offsets(colour);
    // Compares the whole column on the left with the one on the right, so the slope counts over
    // three rows. Unlike the plain versions it reads the copy and cuts negative results to 0.
    inner3x3(c, c.copy, [&](const Square& s) {
        const int L = s.v(-1, -1) + s.v(-1, 0) + s.v(-1, 1);
        const int R = s.v(1, -1) + s.v(1, 0) + s.v(1, 1);
        return clamp255((engrave ? R - L : L - R) + off[size_t(s.ch)]);
    });
}
}

void FilterEmboss(FilterContext& c, int colour) { embossEngrave(c, colour, false); }
void FilterEngrave(FilterContext& c, int colour) { embossEngrave(c, colour, true); }
void FilterEmbossPlus(FilterContext& c, int colour) { embossEngravePlus(c, colour, false); }
void FilterEngravePlus(FilterContext& c, int colour) { embossEngravePlus(c, colour, true); }

void FilterRelief(FilterContext& c)
{
    inner3x3(c, c.copy, [](const Square& s) {
        // The weights fall from the upper left to the lower right and add up to 1, so a flat area
        // of value v ends at v / 2 + 50: 200 becomes 150, and 100 stays 100.
        const int S = 2 * s.v(-1, -1) + s.v(0, -1) + s.v(-1, 0) + s.v(0, 0) - s.v(1, 0) - s.v(0, 1) - 2 * s.v(1, 1);
        return clamp255(S / 2 + 50);
    });
}

namespace {
// Folds the nine values of the square with pick. Starting from a real value instead of a fixed
// limit lets the same loop serve both minimum and maximum; seeing the corner twice changes
// neither.
template <class Pick>
int squareOf(const Square& s, Pick pick)
{
    int best = s.v(-1, -1);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = pick(best, s.v(dx, dy));
    return best;
}
}

void FilterDilate(FilterContext& c)
{
    // Each channel takes its own maximum, so the three may come from different neighbours and form
    // a colour that wasn't in the square. FilterErode does the same with the minimum.
    inner3x3(c, c.copy, [](const Square& s) { return squareOf(s, [](int a, int b) { return std::max(a, b); }); });
}

void FilterErode(FilterContext& c)
{
    inner3x3(c, c.copy, [](const Square& s) { return squareOf(s, [](int a, int b) { return std::min(a, b); }); });
}

void FilterContourInverse(FilterContext& c)
{
    eachPixel(c, 2, c.W - 1, 2, c.H - 1, [&](int x, int y) {
        const qsizetype o = c.at(x, y);
        for (int ch = 0; ch < 3; ++ch) {
            const Square s {c.copy, c, x, y, ch};
            const int least = squareOf(s, [](int a, int b) { return std::min(a, b); });
            // The square includes the pixel itself, whose value in data is still the original, so
            // the difference can't go below 0. Flat areas turn black; 90 with a least neighbour of
            // 60 gives 30. Reading data is fine in parallel because it is only the pixel's own.
            c.data[o + ch] = uchar(c.data[o + ch] - least);
        }
    }, true);
}

void FilterAqua(FilterContext& c)
{
    // Window corners relative to the pixel: top-left, top-right, bottom-left, bottom-right.
    static constexpr int corners[4][2] = {{-2, -2}, {0, -2}, {-2, 0}, {0, 0}};
    // Each channel takes the mean of whichever of four overlapping 3 x 3 windows is most even, as
    // a Kuwahara filter does. Next to an edge that tends to be a window lying on one side of it,
    // so edges stay sharp while texture is smoothed. The windows reach two pixels out, so a
    // two-pixel border is left alone.
    eachPixel(c, 3, c.W - 2, 3, c.H - 2, [&](int x, int y) {
        const qsizetype o = c.at(x, y);
        for (int ch = 0; ch < 3; ++ch) {
            int mean[4];
            int spread[4];
            for (int w = 0; w < 4; ++w) {
                int vals[9];
                int sum = 0;
                int k = 0;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx) {
                        vals[k] = c.copy[c.at(x + corners[w][0] + dx, y + corners[w][1] + dy) + ch];
                        sum += vals[k++];
                    }
                mean[w] = sum / 9;
                int sp = 0;
                // The spread is the sum of distances from the mean, at most 9 x 255 = 2295, so the
                // starting value of 99999 below always loses to the first window.
                for (int v : vals)
                    sp += std::abs(v - mean[w]);
                spread[w] = sp;
            }
            int smallest = 99999;
            int chosen = 0;
            for (int w = 0; w < 4; ++w)
                if (spread[w] < smallest) {
                    smallest = spread[w];
                    chosen = w;
                }
            c.data[o + ch] = uchar(mean[chosen]);
        }
    }, true);
}
