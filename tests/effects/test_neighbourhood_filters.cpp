/*
 * Checks filters that compute a pixel from those around it, on pictures small enough to work out
 * by hand. Expected values come from single middles, flat areas and thin shapes, and the progress
 * lists show which rows a filter visits. Pictures are built with Qt's coordinates from 0, while
 * at() counts columns and rows from 1, so setPixel(1, 1) is read back as (2, 2). Pixels without a
 * full neighbourhood are expected to keep their value.
 */
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

using namespace fx;

namespace {
constexpr int EmbossColour = 7895040; // red 0, green 120, blue 120
constexpr int White = 16777215;

// Builds a 3 x 3 picture, the smallest in which a pixel has eight neighbours.
QImage middleOf(int around, int middle)
{
    QImage img = grey(3, 3, around);
    img.setPixel(1, 1, qRgb(middle, middle, middle));
    return img;
}
}

TEST(NeighbourhoodFilters, WorkedMiddles)
{
    struct Case { const char* what; int filter; int param; QImage in; int x, y; int expect; };
    // The blur reads pixels it has already changed. In blurA, (2, 2) becomes 240 / 8 = 30, and (3,
    // 2) then sees that 30 as its one lit neighbour: 30 / 8 gives 3. In blurB the bright pixel
    // itself comes first and turns 0, so nothing is left for its right neighbour.
    QImage blurA = grey(4, 3, 0);
    blurA.setPixel(2, 1, qRgb(240, 240, 240));
    QImage blurB = grey(4, 3, 0);
    blurB.setPixel(1, 1, qRgb(240, 240, 240));
    QImage relief1 = grey(3, 3, 0);
    relief1.setPixel(2, 1, qRgb(3, 3, 3));
    QImage relief2 = grey(3, 3, 0);
    relief2.setPixel(2, 2, qRgb(3, 3, 3));
    // Values run from 11 at the top left to 33 at the bottom right, so the largest and smallest of
    // the window are at opposite corners.
    QImage ramp(3, 3, QImage::Format_RGB32);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            ramp.setPixel(x - 1, y - 1, qRgb(10 * x + y, 10 * x + y, 10 * x + y));
    // Light on the left and dark on the right drives emboss above 255 and engrave below 0, and
    // both stop at the end of the range.
    QImage leftColumn = greys({{200, 0, 0}, {200, 0, 0}, {200, 0, 0}});
    // Edge enhance adds the eight differences to the middle: 60 + 8 x 10 = 140, while 100 + 8 x 50
    // = 500 is held at 255.
    const std::vector<Case> cases = {
        {"sharpen", 1, 2, middleOf(50, 100), 2, 2, 180},
        {"sharpen +", 1, 0, middleOf(50, 100), 2, 2, 200},
        {"edge enhance", 6, 0, middleOf(50, 60), 2, 2, 140},
        {"edge enhance capped", 6, 0, middleOf(50, 100), 2, 2, 255},
        {"blur first", 3, 0, blurA, 2, 2, 30},
        {"blur cascades", 3, 0, blurA, 3, 2, 3},
        {"blur other", 3, 0, blurB, 2, 2, 0},
        {"blur other right", 3, 0, blurB, 3, 2, 0},
        {"relief 49", 13, 0, relief1, 2, 2, 49},
        {"relief 47", 13, 0, relief2, 2, 2, 47},
        {"dilate", 25, 0, ramp, 2, 2, 33},
        {"erode", 26, 0, ramp, 2, 2, 11},
        {"emboss + blue", 9, EmbossColour, leftColumn, 2, 2, 255},
        {"engrave + blue", 11, EmbossColour, leftColumn, 2, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(run(c.filter, c.in, c.param).image, c.x, c.y), c.expect) << c.what;
}

TEST(NeighbourhoodFilters, FlatPictures)
{
    struct Case { int filter; int param; int level; int expectInner; };
    // Without differences the averaging, sharpening and rank filters must return the level itself.
    // Relief still moves it, to the whole part of its mean with 100: (255 + 100) / 2 gives 177,
    // and 100 stays 100.
    const std::vector<Case> cases = {
        {1, 2, 90, 90}, {1, 0, 90, 90}, {6, 0, 90, 90}, {3, 0, 90, 90}, {5, 0, 90, 90},
        {25, 0, 90, 90}, {26, 0, 90, 90}, {24, 0, 90, 90}, {7, White, 90, 255}, {27, 0, 90, 0},
        {13, 0, 255, 177}, {13, 0, 100, 100},
    };
    for (const Case& c : cases) {
        const QImage out = run(c.filter, grey(6, 6, c.level), c.param).image;
        EXPECT_EQ(at(out, 3, 3), c.expectInner) << c.filter;
        if (c.filter != 24) {
            EXPECT_EQ(at(out, 1, 1), c.level) << "border of " << c.filter;
        }
    }
    // On a flat picture the differences are 0, so what remains is the added colour. The mask
    // leaves alpha out of the comparison.
    for (int f : {8, 9, 10, 11}) {
        const QImage out = run(f, grey(4, 4, 90), EmbossColour).image;
        EXPECT_EQ(out.pixel(1, 1) & 0xFFFFFF, qRgb(0, 120, 120) & 0xFFFFFF) << f;
    }
}

TEST(NeighbourhoodFilters, EmbossAndEngraveOnTwoByTwo)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    img.setPixel(0, 0, qRgb(255, 255, 255));
    const FilterRun emboss = run(8, img, EmbossColour);
    // Blue is 255 - 0 + 120 = 375, held at 255. Engrave turns the difference round, 0 - 255 + 120
    // = -135, and the expected 135 is its size without the sign, unlike filter 11, which stops at
    // 0.
    EXPECT_EQ(qBlue(emboss.image.pixel(0, 0)), 255);
    EXPECT_EQ(qRed(emboss.image.pixel(0, 0)), 255);
    EXPECT_EQ(emboss.image.pixel(1, 1), img.pixel(1, 1));
    EXPECT_EQ(emboss.image.pixel(1, 0), img.pixel(1, 0));
    EXPECT_EQ(emboss.progress, (QList<int> {50, 100}));
    const QImage engrave = run(10, img, EmbossColour).image;
    EXPECT_EQ(qBlue(engrave.pixel(0, 0)), 135);
    EXPECT_EQ(qRed(engrave.pixel(0, 0)), 255);
}

TEST(NeighbourhoodFilters, ThinPicturesChangeNothingAndStillReport)
{
    QImage thin(1, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        thin.setPixel(0, y, qRgb(y * 40, y * 30, y * 20));
    // One column has no inner pixel, yet the inner rows 2 to 4 of 5 still report 40, 60 and 80
    // before the closing 100. With two rows there is no inner row, and 100 stands alone.
    for (int f : {1, 3, 5, 6, 7, 9, 11, 13, 25, 26, 27}) {
        const FilterRun r = run(f, thin, f == 7 ? White : 0);
        EXPECT_EQ(r.image, thin) << f;
        EXPECT_EQ(r.progress, (QList<int> {40, 60, 80, 100})) << f;
    }
    EXPECT_EQ(run(3, grey(4, 2, 9)).progress, (QList<int> {100}));
    EXPECT_EQ(run(8, thin, EmbossColour).image, thin);
}

TEST(NeighbourhoodFilters, DivisorsOfZeroChangeNothing)
{
    // The parameter is added to a fixed part of the divisor, 8 for filter 1 and 1 for filter 6, so
    // -8 and -1 bring it to 0.
    const QImage img = middleOf(50, 100);
    EXPECT_EQ(run(1, img, -8).image, img);
    EXPECT_EQ(run(6, img, -1).image, img);
}

TEST(NeighbourhoodFilters, AquaWindowsAndProgress)
{
    // This filter needs two pixels on every side, so a height of 7 leaves rows 3, 4 and 5: 300 /
    // 7, 400 / 7 and 500 / 7 give 42, 57 and 71. A 4 x 4 picture has no such pixel.
    EXPECT_EQ(run(24, grey(7, 7, 1)).progress, (QList<int> {42, 57, 71, 100}));
    QImage small = greys({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    EXPECT_EQ(run(24, small).image, small);

    // 6 x 5: only columns 3 and 4 of row 3 change.
    QImage six(6, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            six.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, 0, 0));
    const FilterRun r = run(24, six);
    EXPECT_EQ(r.progress, (QList<int> {60, 100}));
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 6; ++x)
            if (y != 3 || (x != 3 && x != 4)) {
                EXPECT_EQ(r.image.pixel(x - 1, y - 1), six.pixel(x - 1, y - 1)) << x << "," << y;
            }

    // Top-left (mean 12) and bottom-right (mean 44) tie at spread 32; the
    // other two windows spread far more. The top-left comes first.
    const QImage tie = greys({{10, 10, 10, 0, 255},
                              {10, 10, 10, 255, 0},
                              {10, 10, 28, 46, 46},
                              {0, 255, 46, 46, 46},
                              {255, 0, 46, 46, 46}});
    // Spread is the sum of distances from the mean: eight 10s and a 28 have mean 108 / 9 = 12 and
    // spread 8 x 2 + 16 = 32. Letting a later window win a tie would give 44.
    EXPECT_EQ(at(run(24, tie).image, 3, 3), 12);
}
