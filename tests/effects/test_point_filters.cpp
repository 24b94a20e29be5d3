/*
 * Checks filters that work on channel values, channel orders, squares of pixels or random draws,
 * with results worked out by hand. Most cases run a tiny picture through run() and compare one
 * pixel or the whole image with the expected value. The random filters share FilterRandom, so a
 * test that needs repeatable output seeds it right before the run. Parameters that ask for no
 * change, or that have no meaning, must give back the same picture.
 */
#include "EffectsTestSupport.h"
#include "effects/FilterContext.h"

#include <gtest/gtest.h>

using namespace fx;

namespace {
QImage colour(int r, int g, int b)
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(r, g, b));
    return img;
}
// Counts from 1 as at() does, and drops alpha so that the result compares with rgb() below.
QRgb px(const QImage& img, int x = 1, int y = 1) { return img.pixel(x - 1, y - 1) & 0xFFFFFF; }
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }
}

TEST(PointFilters, ChannelValueTables)
{
    struct Case { const char* what; int filter; int param; int in; int out; };
    // The change is rounded, not the sum: 10% of 15 is 1.5, taken as 2, so 15 goes up to 17 and
    // down to 13. Gamma 200 is a square root on the 0 to 1 scale: 255 x sqrt(64 / 255) is 127.7,
    // so 128.
    const std::vector<Case> cases = {
        {"brighter 15", 14, 10, 15, 17},   {"brighter 35", 14, 10, 35, 39},   {"brighter 75", 14, 10, 75, 83},
        {"brighter 135", 14, 10, 135, 149}, {"brighter 155", 14, 10, 155, 171}, {"brighter 100", 14, 10, 100, 110},
        {"brighter 232", 14, 10, 232, 255}, {"darker 15", 14, -10, 15, 13},    {"black", 14, -100, 200, 0},
        {"gamma 200", 31, 200, 64, 128},   {"gamma 100", 31, 100, 77, 77},    {"negative", 2, 0, 40, 215},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(run(c.filter, grey(2, 2, c.in), c.param).image, 2, 2), c.out) << c.what;
}

TEST(PointFilters, ColourRules)
{
    EXPECT_EQ(px(run(12, colour(31, 20, 10)).image), rgb(20, 20, 20));
    EXPECT_EQ(px(run(16, colour(255, 0, 0), 4).image), rgb(0, 0, 255));
    // Three different values tell the five orders apart; 0 and 6 lie just outside them and change
    // nothing.
    const QImage odd = colour(1, 2, 3);
    for (int p : {0, 6})
        EXPECT_EQ(run(16, odd, p).image, odd);
    // new red, green, blue from old blue(3), green(2), red(1)
    EXPECT_EQ(px(run(16, odd, 1).image), rgb(3, 1, 2));
    // Orders 1 and 2 rotate the channels, while 3, 4 and 5 swap a pair: green with blue, red with
    // blue, and red with green.
    EXPECT_EQ(px(run(16, odd, 2).image), rgb(2, 3, 1));
    EXPECT_EQ(px(run(16, odd, 3).image), rgb(1, 3, 2));
    EXPECT_EQ(px(run(16, odd, 5).image), rgb(2, 1, 3));
    const QImage c = colour(200, 90, 31);
    // At -100 no colour is left, so the result must match grayscale exactly, including how the
    // mean (200 + 90 + 31) / 3 = 107 is rounded.
    EXPECT_EQ(run(30, c, -100).image, run(12, c).image);
    const QImage twice = run(2, run(2, c).image).image;
    EXPECT_EQ(twice, c);
}

TEST(PointFilters, ContrastSettlesAndReports)
{
    // A one-row picture of mean 0: p so large that table values leave the range.
    QImage img = greys({{0, 255}});
    const FilterRun r = run(17, img, -100);
    EXPECT_EQ(at(r.image, 1, 1), 127);
    EXPECT_EQ(at(r.image, 2, 1), 127);
    // A 5 comes before the rows, then 100 for the single row, then the closing 100.
    EXPECT_EQ(r.progress, (QList<int> {5, 100, 100}));

    // Mean 100 and p = 100 make the table 2i - 100: blue 200, green 175,
    // red 50 give (300, 250, 0); blue 40, green 100, red 150 give (-20, 100, 200).
    QImage pic(3, 1, QImage::Format_RGB32);
    // Greys drop their fraction: 425 / 3 gives 141, 290 / 3 gives 96 and 189 / 3 is 63, which sum
    // to 300 for three pixels.
    pic.setPixel(0, 0, qRgb(50, 175, 200));
    pic.setPixel(1, 0, qRgb(150, 100, 40));
    pic.setPixel(2, 0, qRgb(70, 34, 85)); // greys 141, 96, 63: mean 100
    const QImage out = run(17, pic, 100).image;
    // Excess over 255 is shared in halves between the other two channels until none is left.
    // Blue's 45 gives 22 each, so green is 272 and red 22; green's 17 gives 8 each, then 4, 2 and
    // 1 follow, and red ends at 0 + 22 + 8 + 4 + 2 + 1 = 37.
    EXPECT_EQ(px(out, 1), rgb(37, 255, 255));
    // (-20, 100, 200) as blue, green, red: from blue 40, green 100, red 150.
    EXPECT_EQ(px(out, 2), rgb(190, 90, 0));
}

TEST(PointFilters, ContrastStretch)
{
    QImage full = greys({{0, 255}, {10, 20}});
    EXPECT_EQ(run(28, full).image, full);
    QImage narrow = greys({{100, 110}, {105, 120}});
    narrow.setPixel(0, 0, qRgb(100, 7, 100)); // green has another range
    const FilterRun r = run(28, narrow);
    // Blue's own lowest value is 100, so it maps to 0. A range shared with green, which starts at
    // 7, would leave it well above.
    EXPECT_EQ(qBlue(r.image.pixel(0, 0)), 0);
    EXPECT_EQ(qBlue(r.image.pixel(1, 1)), 255);
    EXPECT_EQ(qBlue(r.image.pixel(0, 1)), 64); // (5 x 255) / 20 = 63.75
    EXPECT_EQ(r.progress, (QList<int> {5, 10, 10, 55, 100, 100}));
    // A channel with one value everywhere stays.
    const QImage constant = grey(3, 2, 77);
    // Highest and lowest are equal here, so the stretch would have a range of 0 to divide by.
    EXPECT_EQ(run(28, constant).image, constant);
}

TEST(PointFilters, PixelizeSquares)
{
    QImage img(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, x * 10 + y * 40));
    const QImage out = run(15, img, 3).image;
    EXPECT_EQ(at(out, 1, 1), (0 + 10 + 20 + 40 + 50 + 60 + 80 + 90 + 100) / 9);
    // Squares of 3 are cut off at the edge of a 4 x 4 picture, and the mean must divide by the
    // pixels really there: 3 on the right and at the bottom, 1 in the corner.
    EXPECT_EQ(at(out, 4, 2), (30 + 70 + 110) / 3);
    EXPECT_EQ(at(out, 2, 4), (120 + 130 + 140) / 3);
    EXPECT_EQ(at(out, 4, 4), 150);
    // A square larger than the picture covers all 16 pixels, whose mean is 75.
    const QImage all = run(15, img, 9).image;
    EXPECT_EQ(at(all, 3, 2), 75);
    EXPECT_EQ(run(15, img, 1).image, img);
    EXPECT_EQ(run(15, img, 0).image, img);
}

TEST(PointFilters, RandomFilters)
{
    const QImage img = greys({{10, 20, 30}, {40, 50, 60}});
    FilterRandom::seed(7);
    EXPECT_EQ(run(4, img, 0).image, img);
    // A single pixel has no neighbour to take a value from, whatever the distance.
    EXPECT_EQ(run(4, grey(1, 1, 5), 12).image, grey(1, 1, 5));
    // Diffuse takes every value from a pixel of the picture.
    FilterRandom::seed(7);
    const QImage d = run(4, img, 6).image;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(qBlue(d.pixel(x, y)) % 10, 0);
    // Noise 0 keeps a value or raises it by one; 255 stays.
    const QImage n = run(29, greys({{255, 100, 0}}), 0).image;
    EXPECT_EQ(at(n, 1, 1), 255);
    EXPECT_TRUE(at(n, 2, 1) == 100 || at(n, 2, 1) == 101);
    // Seeded runs repeat.
    FilterRandom::seed(3);
    const QImage a = run(29, img, 50).image;
    FilterRandom::seed(3);
    EXPECT_EQ(run(29, img, 50).image, a);
}

TEST(PointFilters, GammaOfZeroOrBelowChangesNothing)
{
    // The gamma cases fit an exponent of 100 / parameter, which has no value at 0.
    const QImage img = grey(2, 2, 90);
    EXPECT_EQ(run(31, img, 0).image, img);
    EXPECT_EQ(run(31, img, -5).image, img);
}
