#pragma once
#include <QtGlobal>
#include <array>
#include <functional>

// What every filter works on: the picture as top-down 32-bit pixels
// (blue, green, red, fourth byte), the result in data and the picture as it
// was in copy, both 4 x W x H bytes, and where progress goes.
struct FilterContext {
    int W = 0;
    int H = 0;
    uchar* data = nullptr;
    const uchar* copy = nullptr;
    // Stores the percentage, then lets the window run its pending events.
    std::function<void(int)> progress;

    // Byte offset of channel 0 (blue) of the pixel at column x, row y, both from 1.
    qsizetype at(int x, int y) const { return (qsizetype(y - 1) * W + (x - 1)) * 4; }
    void report(int percent) const
    {
        if (progress)
            progress(percent);
    }
};

inline int clamp255(qint64 v) { return v > 255 ? 255 : (v < 0 ? 0 : int(v)); }

// The scratch table of greys the point and black-and-white filters fill.
using GreyTableT = std::array<qint32, 766>;
GreyTableT& GreyTable();
void fillGreyThirds(GreyTableT& t);

// The process's one generator of floats in [0, 1). Only the dotted
// distortion seeds it; tests seed it to get repeatable pictures.
namespace FilterRandom {
float next();
void seed(quint32 value);
}

// Filters of each family, by their numbers' names.
void FilterSharpen(FilterContext& c, int p);
void FilterBlur(FilterContext& c);
void FilterSmooth(FilterContext& c);
void FilterEdgeEnhance(FilterContext& c, int p);
void FilterContour(FilterContext& c, int colour);
void FilterEmboss(FilterContext& c, int colour);
void FilterEmbossPlus(FilterContext& c, int colour);
void FilterEngrave(FilterContext& c, int colour);
void FilterEngravePlus(FilterContext& c, int colour);
void FilterRelief(FilterContext& c);
void FilterAqua(FilterContext& c);
void FilterDilate(FilterContext& c);
void FilterErode(FilterContext& c);
void FilterContourInverse(FilterContext& c);

void FilterNegative(FilterContext& c);
void FilterDiffuse(FilterContext& c, int p);
void FilterGrayscale(FilterContext& c);
void FilterBrightness(FilterContext& c, int p);
void FilterPixelize(FilterContext& c, int p);
void FilterSwapRGB(FilterContext& c, int p);
void FilterContrast(FilterContext& c, int p);
void FilterContrastStretch(FilterContext& c);
void FilterAddNoise(FilterContext& c, int p);
void FilterSaturation(FilterContext& c, int p);
void FilterGamma(FilterContext& c, int p);

void FilterBWThreshold(FilterContext& c, int colour);
void FilterBWDiffuse(FilterContext& c);
void FilterBWDither(FilterContext& c);
void FilterFloydSteinberg(FilterContext& c, int p);
void FilterBurkes(FilterContext& c, int p);
void FilterStucki(FilterContext& c, int p);
