// Filters that compute a pixel from its own colour, its square's mean or a
// random neighbour.
#include "effects/FilterContext.h"
#include "effects/RowRunner.h"

#include <cmath>

namespace {

// Halves to the even neighbour.
qint64 halfEven(double v) { return qint64(std::nearbyint(v)); }

// Every pixel, row by row. Parallel only for work that touches nothing
// but the pixel itself and the copy.
template <class F>
void eachRow(FilterContext& c, F&& perPixel, bool parallel = false)
{
    // Hands perPixel the column, the row and the pixel's byte offset. A callback that draws random
    // numbers, reads other pixels of data or keeps state between pixels must leave parallel false.
    runRows(
        c, 1, c.H, parallel,
        [&](int y) {
            for (int x = 1; x <= c.W; ++x)
                perPixel(x, y, c.at(x, y));
        },
        [&c](int y) { return int(qint64(y) * 100 / c.H); });
    c.report(100);
}

// Maps channels 1 to 3 of the copy through a 256-entry table.
void mapThrough(FilterContext& c, const GreyTableT& t)
{
    // Uses just the table's first 256 entries, which must lie within 0 to 255 or the cast would
    // wrap them.
    eachRow(c, [&](int, int, qsizetype o) {
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = uchar(t[c.copy[o + ch]]);
    }, true);
}

// The table must have been filled with greys first; filters that store something else in it have
// to finish with greyOf before they do.
int greyOf(const GreyTableT& t, const uchar* px) { return t[size_t(px[0] + px[1] + px[2])]; }

} // namespace

void FilterNegative(FilterContext& c)
{
    eachRow(c, [&](int, int, qsizetype o) {
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = uchar(255 - c.data[o + ch]);
    }, true);
}

void FilterDiffuse(FilterContext& c, int p)
{
    // p 4 gives offsets from -2 to 2. An odd p is lopsided: 5 halves to 2, giving -2 to 3.
    const qint64 half = halfEven(p / 2.0);
    eachRow(c, [&](int x, int y, qsizetype o) {
        qint64 dx = halfEven(double(FilterRandom::next()) * p - double(half));
        qint64 dy = halfEven(double(FilterRandom::next()) * p - double(half));
        // An offset that leaves the picture is dropped for that axis alone, so the pixel may still
        // move along the other.
        if (x + dx < 1 || x + dx > c.W)
            dx = 0;
        if (y + dy < 1 || y + dy > c.H)
            dy = 0;
        // Reads data, not the copy, so a pixel can pick up a neighbour that has already been
        // replaced. That, and the fixed order of the random draws, ties the loop to a single
        // sequence.
        const qsizetype s = c.at(int(x + dx), int(y + dy));
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = c.data[s + ch];
    });
}

void FilterGrayscale(FilterContext& c)
{
    GreyTableT& t = GreyTable();
    fillGreyThirds(t);
    eachRow(c, [&](int, int, qsizetype o) {
        // The grey is taken before the channels are overwritten; since no other pixel is read, the
        // work can be split.
        const uchar g = uchar(greyOf(t, c.data + o));
        c.data[o] = c.data[o + 1] = c.data[o + 2] = g;
    }, true);
}

void FilterBrightness(FilterContext& c, int p)
{
    // p is a percentage change: 50 gives a factor of 1.5, turning 100 into 150 and 200 into 300,
    // cut to 255. At -100 everything is black.
    const float f = float((double(p) + 100) / 100);
    GreyTableT& t = GreyTable();
    for (int i = 0; i <= 255; ++i)
        t[size_t(i)] = clamp255(halfEven(double(f) * i));
    mapThrough(c, t);
}

void FilterPixelize(FilterContext& c, int p)
{
    if (p < 1) { // no square to average over
        c.report(100);
        return;
    }
    // Holds the current square's mean from its first column to its last, so pixels must be visited
    // left to right by a single thread.
    int mean[3] = {0, 0, 0};
    eachRow(c, [&](int x, int y, qsizetype o) {
        // The mean is worked out again on every row of a square, from the unchanged copy, so all
        // its rows agree. With p 8, the pixel at x 9, y 3 averages columns 9 to 16 and rows 1 to
        // 8.
        if ((x - 1) % p == 0) {
            const int x0 = ((x - 1) / p) * p + 1;
            const int y0 = ((y - 1) / p) * p + 1;
            qint64 sum[3] = {0, 0, 0};
            qint64 count = 0;
            // The 64-bit limit keeps a very large p from overflowing. Squares are cut at the right
            // and bottom edges, so count, not p x p, is the divisor.
            for (int yy = y0; yy <= std::min<qint64>(qint64(y0) + p - 1, c.H); ++yy)
                for (int xx = x0; xx <= std::min<qint64>(qint64(x0) + p - 1, c.W); ++xx) {
                    const uchar* s = c.copy + c.at(xx, yy);
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += s[ch];
                    ++count;
                }
            for (int ch = 0; ch < 3; ++ch)
                mean[ch] = int(sum[ch] / count);
        }
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = uchar(mean[ch]);
    });
}

void FilterSwapRGB(FilterContext& c, int p)
{
    // Old channel (0 blue, 1 green, 2 red) that gives new blue, green, red.
    static constexpr int from[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {2, 1, 0}, {0, 2, 1}};
    // For other numbers the picture stays as it is, though progress still runs to the end.
    const bool known = p >= 1 && p <= 5;
    eachRow(c, [&](int, int, qsizetype o) {
        if (!known)
            return;
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = c.copy[o + from[p][ch]];
    }, true);
}

void FilterContrast(FilterContext& c, int p)
{
    GreyTableT& t = GreyTable();
    fillGreyThirds(t);
    // 64 bits: a bright 12-megapixel photo passes the 32-bit range.
    qint64 sum = 0;
    const qsizetype n = qsizetype(c.W) * c.H;
    for (qsizetype i = 0; i < n; ++i)
        sum += greyOf(t, c.copy + i * 4);
    // The mean must be complete before the loop below overwrites the greys in the same table with
    // the contrast curve.
    const qint64 m = sum / n;
    const float f = float((double(p) + 100) / 100);
    for (int i = 0; i <= 255; ++i)
        t[size_t(i)] = qint32(halfEven(double(f) * double(i - m) + double(m)));
    c.report(5);
    runRows(c, 1, c.H, true, [&](int y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            int b = t[c.copy[o]], g = t[c.copy[o + 1]], r = t[c.copy[o + 2]];
            auto out = [](int v) { return v < 0 || v > 255; };
            // Passes each channel's overshoot on in halves to the other two, which holds the
            // brightness better than plain clamping. Blue 300, green 100, red 50 becomes 255, 122,
            // 72. A push can send another channel out of range, hence the repetition, and the
            // order blue, green, red affects the result.
            while (out(b) || out(g) || out(r)) {
                // Once all three sit at or beyond the same end, no channel has room for the rest,
                // so the pixel becomes plain black here or white on the next line.
                if (b <= 0 && g <= 0 && r <= 0) b = g = r = 0;
                if (b >= 255 && g >= 255 && r >= 255) b = g = r = 255;
                if (b < 0) { g += b / 2; r += b / 2; b = 0; }
                if (b > 255) { g += (b - 255) / 2; r += (b - 255) / 2; b = 255; }
                if (g < 0) { b += g / 2; r += g / 2; g = 0; }
                if (g > 255) { b += (g - 255) / 2; r += (g - 255) / 2; g = 255; }
                if (r < 0) { g += r / 2; b += r / 2; r = 0; }
                if (r > 255) { g += (r - 255) / 2; b += (r - 255) / 2; r = 255; }
            }
            c.data[o] = uchar(b);
            c.data[o + 1] = uchar(g);
            c.data[o + 2] = uchar(r);
        }
    }, [&c](int y) { return 5 + int(qint64(y) * 95 / c.H); });
    c.report(100);
}

void FilterContrastStretch(FilterContext& c)
{
    // Starting from the opposite ends lets the first pixel set both limits.
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    for (int y = 1; y <= c.H; ++y) {
        for (int x = 1; x <= c.W; ++x) {
            const uchar* s = c.copy + c.at(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                lo[ch] = std::min<int>(lo[ch], s[ch]);
                hi[ch] = std::max<int>(hi[ch], s[ch]);
            }
        }
        c.report(int(qint64(y) * 10 / c.H));
    }
    c.report(10);
    // One table per channel; a channel with one value everywhere stays as it is.
    uchar map[3][256];
    // The lowest value maps to 0 and the highest to 255: with limits 50 and 150, 100 gives 127.5,
    // rounded to 128. Entries outside the limits may wrap, but no pixel looks them up. Channels
    // are stretched separately, so the colour balance can shift.
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v)
            map[ch][v] = hi[ch] == lo[ch] ? uchar(v)
                                           : uchar(halfEven(double((v - lo[ch]) * 255) / double(hi[ch] - lo[ch])));
    runRows(c, 1, c.H, true, [&](int y) {
        for (int x = 1; x <= c.W; ++x) {
            const qsizetype o = c.at(x, y);
            for (int ch = 0; ch < 3; ++ch)
                c.data[o + ch] = map[ch][c.copy[o + ch]];
        }
    }, [&c](int y) { return 10 + int(qint64(y) * 90 / c.H); });
    c.report(100);
}

void FilterAddNoise(FilterContext& c, int p)
{
    // Together with the subtraction of p, this gives noise from -p up to just under p + 1 before
    // rounding.
    const double span = 2.0 * p + 1;
    eachRow(c, [&](int, int, qsizetype o) {
        // Each channel draws its own number, so the noise is coloured. The draws come from the one
        // shared generator and must stay in order, so this isn't run in parallel.
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = uchar(clamp255(halfEven(double(FilterRandom::next()) * span - p + c.copy[o + ch])));
    });
}

void FilterSaturation(FilterContext& c, int p)
{
    GreyTableT& t = GreyTable();
    fillGreyThirds(t);
    const double f = double(float(double(p) / 100));
    eachRow(c, [&](int, int, qsizetype o) {
        const uchar* s = c.copy + o;
        const int grey = greyOf(t, s);
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = uchar(clamp255(halfEven(f * (s[ch] - grey) + s[ch])));
    }, true);
}

void FilterGamma(FilterContext& c, int p)
{
    if (p <= 0) { // no exponent for it; the window refuses such a factor
        c.report(100);
        return;
    }
    const float g = float(double(p) / 100);
    // A p of 100 changes nothing and larger values brighten the midtones: 200 gives an exponent of
    // 0.5, which takes 64 to 128. Black and white stay fixed.
    const double e = 1.0 / double(g);
    // The same power per value, worked out once for each of the 256.
    uchar map[256];
    for (int v = 0; v < 256; ++v)
        map[v] = uchar(clamp255(halfEven(std::pow(double(v) / 255.0, e) * 255.0)));
    eachRow(c, [&](int, int, qsizetype o) {
        for (int ch = 0; ch < 3; ++ch)
            c.data[o + ch] = map[c.copy[o + ch]];
    }, true);
}
