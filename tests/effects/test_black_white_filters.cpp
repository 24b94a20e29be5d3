/*
 * Runs the numbered black-and-white filters on tiny grey pictures and compares the result as rows
 * of letters, so that a failure prints a readable pattern. The run helper passes filter number,
 * picture and parameter to the engine and collects the progress values, which one test compares in
 * order. Pictures are small enough to list every pixel, except one that is large enough to strain
 * the grey sum.
 */
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

using namespace fx;

namespace {
// Rows of "B"/"W" as the filter left them.
QStringList bw(const QImage& img)
{
    QStringList rows;
    for (int y = 0; y < img.height(); ++y) {
        QString row;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            // Anything neither pure black nor pure white becomes "?", so a leftover grey fails the
            // comparison.
            row += p == 0xFFFFFF ? QLatin1Char('W') : p == 0 ? QLatin1Char('B') : QLatin1Char('?');
        }
        rows << row;
    }
    return rows;
}
}

TEST(BlackWhiteFilters, Threshold)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(179, 179, 179));
    // A single channel at 180 is enough for white, while 179 in all three stays black.
    img.setPixel(1, 0, qRgb(180, 0, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    EXPECT_EQ(bw(run(18, img, 11842740).image), QStringList {"BWW"});
}

TEST(BlackWhiteFilters, FlatPicturesTurnWhite)
{
    for (int f : {19, 21, 22, 23})
        for (int level : {0, 255})
            EXPECT_EQ(bw(run(f, grey(3, 2, level), 15).image), (QStringList {"WWW", "WWW"})) << f << " " << level;
}

TEST(BlackWhiteFilters, WorkedRows)
{
    // Two equal greys come out different, so the second depends on the first.
    EXPECT_EQ(bw(run(21, grey(2, 1, 100), 15).image), QStringList {"WB"});
    EXPECT_EQ(bw(run(19, grey(2, 1, 100)).image), QStringList {"WB"});
    QImage centre = grey(3, 3, 100);
    centre.setPixel(1, 1, qRgb(200, 200, 200));
    EXPECT_EQ(bw(run(19, centre).image), (QStringList {"BWB", "WWB", "WBW"}));
}

TEST(BlackWhiteFilters, GreyOf128IsACheckerboard)
{
    for (int f : {21, 22, 23})
        EXPECT_EQ(bw(run(f, grey(4, 4, 128), 15).image), (QStringList {"WBWB", "BWBW", "WBWB", "BWBW"})) << f;
}

TEST(BlackWhiteFilters, OrderedDither)
{
    // The pattern repeats every four pixels, hence white in all four corners of a 5 x 5 picture.
    EXPECT_EQ(bw(run(20, grey(5, 5, 0)).image), (QStringList {"WBBBW", "BBBBB", "BBBBB", "BBBBB", "WBBBW"}));
    EXPECT_EQ(bw(run(20, grey(4, 4, 255)).image), (QStringList {"WWWW", "WWWW", "WWWW", "WWWW"}));
    // Level 9: black where the matrix holds 10 to 16.
    EXPECT_EQ(bw(run(20, grey(4, 4, 128)).image), (QStringList {"WBWB", "WWBW", "WBWB", "BWBW"}));
}

TEST(BlackWhiteFilters, Progress)
{
    // Two rows share the way from 10 to 100, 45 each; the closing 100 is reported separately.
    EXPECT_EQ(run(21, grey(1, 2, 9), 15).progress, (QList<int> {2, 10, 55, 100, 100}));
    EXPECT_EQ(run(23, grey(1, 2, 9), 15).progress, (QList<int> {3, 10, 55, 100, 100}));
    EXPECT_EQ(run(19, grey(1, 2, 9)).progress, (QList<int> {5, 52, 100, 100}));
    EXPECT_EQ(run(18, grey(1, 4, 9), 0).progress, (QList<int> {25, 50, 75, 100, 100}));
}

TEST(BlackWhiteFilters, ErrorScaleBelowOneChangesNothing)
{
    const QImage img = grey(3, 3, 100);
    for (int f : {21, 22, 23})
        for (int p : {0, -3})
            EXPECT_EQ(run(f, img, p).image, img) << f << " " << p;
}

TEST(BlackWhiteFilters, BrightLargePictureKeepsItsMean)
{
    // 8.5 million white pixels: the grey sum passes 32 bits; a 64-bit sum
    // keeps every grey equal to the mean, so the picture stays white.
    const QImage img = grey(2920, 2920, 255);
    // 2920 x 2920 x 255 is 2,174,232,000, above the signed 32-bit limit of 2,147,483,647.
    for (int f : {19, 21})
        EXPECT_EQ(run(f, img, 15).image.pixel(1000, 1000) & 0xFFFFFF, 0xFFFFFFu) << f;
    EXPECT_EQ(at(run(17, img, 10).image, 5, 5), 255);
}
