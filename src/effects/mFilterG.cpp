#include "effects/mFilterG.h"
#include "effects/FilterContext.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Read by the window while a run works on another thread.
std::atomic<bool> g_busy {false};
// The picture's own 32-bit rows serve as the result array (they are laid
// out exactly as the filters index it); the copy is made once per run.
// Between calls the copy holds one 2 x 2 picture's worth.
std::vector<uchar> g_pixelCopy(16);

using Run = void (*)(FilterContext&, int);

struct Row {
    mFilterG::FilterEntry entry;
    Run run;
};

template <void (*F)(FilterContext&)>
void noParam(FilterContext& c, int) { F(c); }

// One table: number, name, what the parameter is and the filter itself.
const std::vector<Row>& rows()
{
    using K = mFilterG::ParamKind;
    static const std::vector<Row> table = {
        {{1, "FilterSharpen", K::Number}, FilterSharpen},
        {{2, "FilterNegative", K::None}, noParam<FilterNegative>},
        {{3, "FilterBlur", K::None}, noParam<FilterBlur>},
        {{4, "FilterDiffuse", K::Number}, FilterDiffuse},
        {{5, "FilterSmooth", K::None}, noParam<FilterSmooth>},
        {{6, "FilterEdgeEnhance", K::Number}, FilterEdgeEnhance},
        {{7, "FilterContour", K::Colour}, FilterContour},
        {{8, "FilterEmboss", K::Colour}, FilterEmboss},
        {{9, "FilterEmbossPlus", K::Colour}, FilterEmbossPlus},
        {{10, "FilterEngrave", K::Colour}, FilterEngrave},
        {{11, "FilterEngravePlus", K::Colour}, FilterEngravePlus},
        {{12, "FilterGrayscale", K::None}, noParam<FilterGrayscale>},
        {{13, "FilterRelief", K::None}, noParam<FilterRelief>},
        {{14, "FilterBrightness", K::Number}, FilterBrightness},
        {{15, "FilterPixelize", K::Number}, FilterPixelize},
        {{16, "FilterSwapRGB", K::Number}, FilterSwapRGB},
        {{17, "FilterContrast", K::Number}, FilterContrast},
        {{18, "FilterBWThreshold", K::Colour}, FilterBWThreshold},
        {{19, "FilterBWDiffuse", K::None}, noParam<FilterBWDiffuse>},
        {{20, "FilterBWDither", K::None}, noParam<FilterBWDither>},
        {{21, "FilterFloydSteinberg", K::Number}, FilterFloydSteinberg},
        {{22, "FilterBurkes", K::Number}, FilterBurkes},
        {{23, "FilterStucki", K::Number}, FilterStucki},
        {{24, "FilterAqua", K::None}, noParam<FilterAqua>},
        {{25, "FilterDilate", K::None}, noParam<FilterDilate>},
        {{26, "FilterErode", K::None}, noParam<FilterErode>},
        {{27, "FilterContourInverse", K::None}, noParam<FilterContourInverse>},
        {{28, "FilterContrastStretch", K::None}, noParam<FilterContrastStretch>},
        {{29, "FilterAddNoise", K::Number}, FilterAddNoise},
        {{30, "FilterSaturation", K::Number}, FilterSaturation},
        {{31, "FilterGamma", K::Number}, FilterGamma},
    };
    return table;
}

// Whatever happens inside a run, the engine ends idle and the arrays small.
struct RunGuard {
    RunGuard() { g_busy = true; }
    ~RunGuard()
    {
        g_pixelCopy.assign(16, 0);
        g_pixelCopy.shrink_to_fit();
        g_busy = false;
    }
};

} // namespace

GreyTableT& GreyTable()
{
    static GreyTableT table {};
    return table;
}

void fillGreyThirds(GreyTableT& t)
{
    for (int i = 0; i <= 765; ++i)
        t[size_t(i)] = i / 3;
}

namespace FilterRandom {
namespace {
// xoshiro128**: small, fast and good enough for scattering pixels.
struct Xoshiro {
    quint32 s[4];
    void seed(quint32 v)
    {
        // splitmix32 spreads the seed over the state, never all zero.
        for (quint32& w : s) {
            v += 0x9E3779B9u;
            quint32 z = v;
            z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
            z = (z ^ (z >> 13)) * 0xC2B2AE35u;
            w = z ^ (z >> 16);
        }
    }
    static quint32 rotl(quint32 x, int k) { return (x << k) | (x >> (32 - k)); }
    quint32 next()
    {
        const quint32 result = rotl(s[1] * 5, 7) * 9;
        const quint32 t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};
Xoshiro& generator()
{
    static Xoshiro gen = [] {
        Xoshiro g {};
        g.seed(0x5eed);
        return g;
    }();
    return gen;
}
}
float next()
{
    // 24 random bits: every value a float can hold exactly, below 1.
    return float(generator().next() >> 8) * (1.0f / 16777216.0f);
}
void seed(quint32 value) { generator().seed(value); }
}

namespace mFilterG {

const QList<FilterEntry>& filterTable()
{
    static const QList<FilterEntry> list = [] {
        QList<FilterEntry> l;
        for (const Row& r : rows())
            l.append(r.entry);
        return l;
    }();
    return list;
}

bool FilterBusy() { return g_busy; }

qsizetype pixelBytes() { return qsizetype(g_pixelCopy.size()); }

void ApplyFilter(int filterNo, QImage& image, int param, int& progress, const std::function<void()>& yield)
{
    if (g_busy)
        return;
    RunGuard guard;
    // A transparent picture keeps its alpha, unpremultiplied so that every
    // colour is the one the filters expect.
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image = image.convertToFormat(format);
    const int W = image.width();
    const int H = image.height();
    if (W <= 0 || H <= 0)
        return;
    const size_t bytes = size_t(W) * size_t(H) * 4;
    // The filters read the picture as it was and write over their own
    // pixels. A picture that a window holds too is read where it lies: the
    // write detaches the one copy the result needs, and a large picture
    // costs twice its size, not three times.
    const QImage before = image.isDetached() ? QImage() : image;
    uchar* data = image.bits(); // 4 x W bytes a row, no padding, top row first
    const uchar* copy = before.constBits();
    if (!copy) {
        g_pixelCopy.resize(bytes);
        std::memcpy(g_pixelCopy.data(), data, bytes);
        copy = g_pixelCopy.data();
    }

    if (filterNo >= 1 && filterNo <= 31) {
        const Row& row = rows()[size_t(filterNo - 1)];
        FilterContext c;
        c.W = W;
        c.H = H;
        c.data = data;
        c.copy = copy;
        c.progress = [&progress, &yield](int percent) {
            progress = percent;
            if (yield)
                yield();
        };
        row.run(c, row.entry.kind == ParamKind::None ? 0 : param);
        // The filters work on colours; the fourth byte is the alpha as it was.
        if (alpha)
            for (size_t o = 3; o < bytes; o += 4)
                data[o] = copy[o];
    }
}

void SplitRGB(qint32 colour, qint32& red, qint32& green, qint32& blue)
{
    red = colour % 256;
    green = (colour >> 8) & 0xFF;
    blue = (colour >> 16) & 0xFF;
}

QImage FlipPicture(const QImage& source, bool vertical)
{
    return source.mirrored(!vertical, vertical);
}

}
