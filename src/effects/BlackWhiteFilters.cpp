// Filters that leave every pixel pure black or pure white.
#include "effects/FilterContext.h"
#include "effects/RowRunner.h"
#include "effects/mFilterG.h"

#include <vector>

namespace {

// Sets blue, green and red alike and leaves the pixel's fourth byte as it was.
void setBW(uchar* px, bool white)
{
    const uchar v = white ? 255 : 0;
    px[0] = px[1] = px[2] = v;
}

// The mean grey of the copy; summed in 64 bits so bright large photos fit.
qint64 meanGrey(const FilterContext& c, const GreyTableT& t)
{
    // The three channels add up to 0 to 765, which is the range of the table's 766 entries. The
    // picture must have at least one pixel, because the sum is divided by their number; the
    // quotient drops its fraction.
    qint64 sum = 0;
    const qsizetype n = qsizetype(c.W) * c.H;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar* s = c.copy + i * 4;
        sum += t[size_t(s[0] + s[1] + s[2])];
    }
    return sum / n;
}

// One neighbour that receives part of a pixel's error: dx columns to the right (negative is left),
// row rows down, weight over the kernel's divisor. The neighbours lie later in scan order, since
// an error given to a finished pixel would have no effect.
struct KernelTap {
    int dx;
    int row; // 0 current, 1 next, 2 the one after
    int weight;
};

// Error diffusion shared by the three kernels below. Greys come from the copy and each pixel
// depends on errors left by earlier ones, so the rows run in order and not through runRows.
// rowsKept must exceed the largest row in taps, which indexes err directly.
void diffuseError(FilterContext& c, int p, const std::vector<KernelTap>& taps, int divisor, int rowsKept,
                  int progressAfterTables)
{
    if (p < 1) { // the error scale would divide by zero or turn the error round
        c.report(100);
        return;
    }
    GreyTableT& t = GreyTable();
    fillGreyThirds(t);
    // Shares are worked out once for each possible error, -255 to 255, stored at index 0 to 510.
    // Each is cut toward zero: an error of 100 over weights 7, 3, 5, 1 and divisor 16 gives 43,
    // 18, 31 and 6, so 2 are lost.
    std::vector<std::array<qint32, 511>> share(taps.size());
    for (size_t k = 0; k < taps.size(); ++k)
        for (int e = -255; e <= 255; ++e)
            share[k][size_t(e + 255)] = taps[k].weight * e / divisor;
    // err[0] belongs to the current row and the others to the rows below it. Columns count from 1,
    // hence the extra element.
    std::vector<std::vector<qint64>> err(size_t(rowsKept), std::vector<qint64>(size_t(c.W) + 1, 0));
    c.report(progressAfterTables);
    const qint64 m = meanGrey(c, t);
    c.report(10);
    for (int y = 1; y <= c.H; ++y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            const uchar* s = c.copy + o;
            // p sets how strongly the error counts: 10 applies it in full, 20 applies half, so a
            // collected error of 40 adds 20. Clamping also keeps e within the share table.
            const int v = clamp255(t[size_t(s[0] + s[1] + s[2])] + (err[0][size_t(x)] * 10) / p);
            const bool white = v >= m;
            setBW(c.data + o, white);
            const int e = v - (white ? 255 : 0);
            for (size_t k = 0; k < taps.size(); ++k) {
                const int tx = x + taps[k].dx;
                const int ty = y + taps[k].row;
                // Shares that would fall outside the picture are dropped, not handed to other
                // neighbours.
                if (tx < 1 || tx > c.W || ty > c.H)
                    continue;
                err[size_t(taps[k].row)][size_t(tx)] += share[k][size_t(e + 255)];
            }
        }
        // Moves the window down a row: the next row's errors become the current ones, and the last
        // row starts again from zero.
        for (size_t r = 0; r + 1 < err.size(); ++r)
            err[r] = err[r + 1];
        std::fill(err.back().begin(), err.back().end(), 0);
        c.report(10 + int(qint64(y) * 90 / c.H));
    }
    c.report(100);
}

} // namespace

// A pixel turns white as soon as one channel reaches its own limit from colour, and black only if
// all three stay below. A limit of 0 therefore makes the whole picture white. Only the copy is
// read, so rows may run in parallel.
void FilterBWThreshold(FilterContext& c, int colour)
{
    qint32 r = 0, g = 0, b = 0;
    mFilterG::SplitRGB(colour, r, g, b);
    runRows(c, 1, c.H, true, [&](int y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            const uchar* s = c.copy + o;
            setBW(c.data + o, s[2] >= r || s[1] >= g || s[0] >= b);
        }
    }, [&c](int y) { return int(qint64(y) * 100 / c.H); });
    c.report(100);
}

// Sharpens each pixel, then compares its grey plus the carried error with the mean of the
// unsharpened copy. The carry makes the pixels depend on each other, so the rows can't be split.
void FilterBWDiffuse(FilterContext& c)
{
    GreyTableT& t = GreyTable();
    fillGreyThirds(t);
    qint64 e = 0; // carried from each pixel to the next, across row ends too
    c.report(5);
    const qint64 m = meanGrey(c, t);
    for (int y = 1; y <= c.H; ++y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            int ch3[3];
            const bool border = x == 1 || y == 1 || x == c.W || y == c.H;
            for (int ch = 0; ch < 3; ++ch) {
                if (border) {
                    ch3[ch] = c.copy[o + ch];
                    continue;
                }
                int s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy)
                            s += c.copy[c.at(x + dx, y + dy) + ch];
                // The weights add up to 2 before halving, so flat areas keep their value: 100
                // among 100s gives (1000 - 800) / 2 = 100. Border pixels lack a full square and
                // are taken unsharpened.
                ch3[ch] = clamp255((10 * c.copy[o + ch] - s) / 2);
            }
            const int grey = clamp255(t[size_t(ch3[0] + ch3[1] + ch3[2])] + e);
            const bool white = grey >= m;
            setBW(c.data + o, white);
            // Only a quarter of the error moves on. With a mean of 128, greys of 100 give black
            // carrying 25, then 125, black carrying 31, then 131, which turns white and carries
            // -31.
            e = (grey - (white ? 255 : 0)) / 4;
        }
        c.report(5 + int(qint64(y) * 95 / c.H));
    }
    c.report(100);
}

void FilterBWDither(FilterContext& c)
{
    // Indexed [column phase][row phase].
    static constexpr int matrix[4][4] = {{1, 9, 3, 11}, {13, 5, 15, 7}, {4, 12, 2, 10}, {16, 8, 14, 6}};
    GreyTableT& t = GreyTable();
    // Replaces the greys in the shared table with levels 1 to 16, matching the matrix values. A
    // grey of 100 gives 100 / 16 + 1 = 7, so 7 of the 16 cells in each 4 x 4 tile turn white.
    for (int i = 0; i <= 765; ++i)
        t[size_t(i)] = (i / 3) / 16 + 1;
    runRows(c, 1, c.H, true, [&](int y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            const uchar* s = c.copy + o;
            const int level = t[size_t(s[0] + s[1] + s[2])];
            setBW(c.data + o, level >= matrix[(x - 1) % 4][(y - 1) % 4]);
        }
    }, [&c](int y) { return int(qint64(y) * 100 / c.H); });
    c.report(100);
}

void FilterFloydSteinberg(FilterContext& c, int p)
{
    // The weights of each kernel here and below add up to its divisor (16, 32 and 42), so apart
    // from rounding the whole error is passed on. Stucki reaches two rows down and therefore keeps
    // three rows.
    diffuseError(c, p, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16, 2, 2);
}

void FilterBurkes(FilterContext& c, int p)
{
    diffuseError(c, p, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32, 2, 3);
}

void FilterStucki(FilterContext& c, int p)
{
    diffuseError(c, p,
                 {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                  {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}},
                 42, 3, 3);
}
