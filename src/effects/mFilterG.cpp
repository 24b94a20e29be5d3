#include "effects/mFilterG.h"
#include "effects/FilterContext.h"

#include <atomic>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Read by the window while a run works on another thread.
std::atomic<bool> g_busy {false};
// Between calls the arrays hold one 2 x 2 picture's worth each.
std::vector<uchar> g_pixelData(16);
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
        g_pixelData.assign(16, 0);
        g_pixelData.shrink_to_fit();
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
std::mt19937& generator()
{
    static std::mt19937 gen(0x5eed);
    return gen;
}
}
float next()
{
    // 24 random bits: every value a float can hold exactly, below 1.
    return float(generator()() >> 8) * (1.0f / 16777216.0f);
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

qsizetype pixelBytes() { return qsizetype(g_pixelData.size()); }

void ApplyFilter(int filterNo, QImage& image, int param, int& progress, const std::function<void()>& yield)
{
    if (g_busy)
        return;
    RunGuard guard;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int W = image.width();
    const int H = image.height();
    const qsizetype rowBytes = qsizetype(W) * 4;
    g_pixelData.assign(size_t(rowBytes * H), 0);
    for (int y = 0; y < H; ++y)
        std::memcpy(g_pixelData.data() + y * rowBytes, image.constScanLine(y), size_t(rowBytes));
    g_pixelCopy = g_pixelData;

    if (filterNo >= 1 && filterNo <= 31 && W > 0 && H > 0) {
        const Row& row = rows()[size_t(filterNo - 1)];
        FilterContext c;
        c.W = W;
        c.H = H;
        c.data = g_pixelData.data();
        c.copy = g_pixelCopy.data();
        c.progress = [&progress, &yield](int percent) {
            progress = percent;
            if (yield)
                yield();
        };
        row.run(c, row.entry.kind == ParamKind::None ? 0 : param);
    }

    for (int y = 0; y < H; ++y)
        std::memcpy(image.scanLine(y), g_pixelData.data() + y * rowBytes, size_t(rowBytes));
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
