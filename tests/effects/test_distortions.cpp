/*
 * Checks the distortion and rotation routines pixel by pixel, on pictures whose colours reveal
 * where each pixel came from. The distortions work on rows of packed bytes counted from the
 * bottom, so their tests convert between picture rows and memory rows and take row padding into
 * account. For rotation, canvasFor first makes a canvas of the right size and background,
 * radiansFor turns the typed angle into radians, and RotateByAngle then fills the canvas; whole
 * quarter turns have an exact routine of their own.
 */
#include "EffectsTestSupport.h"
#include "effects/ModDistort.h"
#include "effects/Rotation.h"
#include "platform/forms/Clock.h"

#include <QSet>
#include <QTransform>
#include <gtest/gtest.h>

using namespace ModDistort;

namespace {
// Every pixel a colour of its own.
QImage numbered(int w, int h)
{
    // qRgb keeps the low byte of each channel. Because 7 and 9 are odd, red and green do not
    // repeat within 256 columns or rows; in a wider picture, pixels 256 columns apart share a
    // colour.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 + 1, y * 9 + 2, (x + y) % 256));
    return img;
}
// Picture row of a memory row counted from the bottom.
int row(const QImage& img, int memoryRow) { return img.height() - 1 - memoryRow; }
}

TEST(Distortions, MosaicTenByTen)
{
    const QImage in = numbered(10, 10);
    // Ten pixels of three bytes are 30 bytes, padded to 32 because rows end on a multiple of four.
    EXPECT_EQ(ByteGrid::fromImage(in).rowBytes, 32);
    const QImage out = Mosaic(in, 4, 4, 0, 0);
    for (int m = 0; m < 10; ++m)
        for (int x = 0; x < 10; ++x) {
            QRgb expect = in.pixel(x, row(in, m));
            // Column 0 and memory rows 0 and 1 keep their pixels. Elsewhere a 4 x 4 block takes
            // one sample: column 7 in memory row 7 reads column (6 / 4) * 4 = 4 of memory row 5.
            if (x > 0 && m >= 2) {
                const int sampleRow = m >= 6 ? 5 : 1;
                const int sampleCol = ((x - 1) / 4) * 4;
                expect = in.pixel(sampleCol, row(in, sampleRow));
            }
            EXPECT_EQ(out.pixel(x, row(out, m)), expect) << "column " << x << " memory row " << m;
        }
}

TEST(Distortions, MosaicLeavesTheRowsBelowTheFirstBand)
{
    const QImage in = numbered(8, 9);
    const QImage out = Mosaic(in, 4, 4, 0, 0);
    // Nine rows leave one memory row untouched, where the ten rows of the test above left two.
    EXPECT_EQ(out.copy(0, 8, 8, 1), in.copy(0, 8, 8, 1)); // memory row 0
    EXPECT_NE(out.copy(0, 7, 8, 1), in.copy(0, 7, 8, 1));
}

TEST(Distortions, DottedKeepsEachByteInItsRowAndPaddingTravels)
{
    // The scatter is seeded from the clock, so a fixed time makes two runs comparable.
    Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
    auto rowsOf = [](int w) {
        QImage img(w, 60, QImage::Format_RGB32);
        // All pixels of a row share one colour, so a scatter within the row cannot be seen. No
        // channel is below 10, which means that a black pixel can only have come from padding.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb(10 + y, 20 + y, 30 + y));
        return img;
    };
    // No vertical spread: every byte stays in its row. Width 3 ends each row
    // in three padding bytes, scattered as one more (black) pixel; width 4 has none.
    bool blackSeen = false;
    for (int w : {3, 4}) {
        const QImage in = rowsOf(w);
        const QImage out = Dotted(in, 12, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = out.pixel(x, y);
                // At width 4 there is no padding, so a black pixel there goes to the comparison
                // below and fails it.
                if ((p & 0xFFFFFF) == 0 && w == 3) {
                    blackSeen = true;
                } else {
                    EXPECT_EQ(p, in.pixel(0, y)) << w << ": " << x << "," << y;
                }
            }
    }
    EXPECT_TRUE(blackSeen);
    // The clock's seed repeats the scatter.
    const QImage in = numbered(9, 7);
    EXPECT_EQ(Dotted(in, 12, 12), Dotted(in, 12, 12));
    EXPECT_NE(Dotted(in, 12, 12), in);
    // Gives the clock back, so that the fixed time does not reach later tests.
    Clock::reset();
}

TEST(Distortions, Colourless)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(200, 10, 20));
    src.setPixel(1, 0, qRgb(1, 2, 3));
    src.setPixel(0, 1, qRgb(50, 60, 70));
    src.setPixel(1, 1, qRgb(255, 0, 255));
    // The target is one pixel wider and taller than the source, to reach the case of reading
    // outside it.
    QImage dst(3, 3, QImage::Format_RGB32);
    dst.fill(Qt::white);
    int yields = 0;
    Colourless(src, dst, 1, true, [&] { ++yields; });
    // Mode 1 puts green in the place of red: (200, 10, 20) becomes (10, 10, 20).
    EXPECT_EQ(dst.pixel(0, 0), qRgb(10, 10, 20));
    EXPECT_EQ(dst.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(dst.pixel(2, 0), qRgb(0, 0, 0)); // outside the source reads as -1
    EXPECT_EQ(dst.pixel(2, 2), qRgb(0, 0, 0));
    // Three calls for a 3 x 3 target: one for each line, not one for each pixel.
    EXPECT_EQ(yields, 3);
    Colourless(src, dst, 2, false);
    // Mode 2 spreads blue over all channels: (50, 60, 70) becomes (70, 70, 70). An unknown mode
    // such as 7 gives black instead of leaving the earlier result.
    EXPECT_EQ(dst.pixel(0, 1), qRgb(70, 70, 70));
    Colourless(src, dst, 7, false);
    EXPECT_EQ(dst.pixel(0, 0), qRgb(0, 0, 0));
}

// The point-by-point turn, now only for angles that are not whole quarters:
// on a quarter canvas it leaves column 0 and row 0 to the background.
TEST(Rotation, PointByPointTurnOnAQuarterCanvas)
{
    const QImage pic = numbered(300, 200);
    QImage canvas = Rotation::canvasFor(QStringLiteral("90"), pic, Qt::magenta);
    ASSERT_EQ(canvas.size(), QSize(200, 300));
    Rotation::RotateByAngle(pic, canvas, Rotation::radiansFor(QStringLiteral("90"), true));
    // Canvas (x, y) takes picture (y, 200 - x). Column 0 would need picture row 200, one past the
    // last, so it keeps the background.
    EXPECT_EQ(canvas.pixel(199, 1), pic.pixel(1, 1));
    EXPECT_EQ(canvas.pixel(1, 299), pic.pixel(299, 199));
    EXPECT_EQ(canvas.pixel(0, 150), QColor(Qt::magenta).rgb());
    EXPECT_EQ(canvas.pixel(100, 0), QColor(Qt::magenta).rgb());
    // Every written point takes exactly its turned source pixel.
    for (int y = 1; y < 300; y += 37)
        for (int x = 1; x < 200; x += 23)
            EXPECT_EQ(canvas.pixel(x, y), pic.pixel(y, 200 - x)) << x << "," << y;
}

TEST(Rotation, QuarterTurnsAreExactEitherWay)
{
    const QImage pic = numbered(7, 4);
    EXPECT_EQ(Rotation::quarterTurns(QStringLiteral("90"), true), 1);
    // Three clockwise quarters equal one quarter the other way, so the direction changes 90 and
    // 270 but not 180.
    EXPECT_EQ(Rotation::quarterTurns(QStringLiteral("90"), false), 3);
    EXPECT_EQ(Rotation::quarterTurns(QStringLiteral("180"), false), 2);
    EXPECT_EQ(Rotation::quarterTurns(QStringLiteral("270"), true), 3);
    // The angle is matched as text: "090" is not taken for a quarter turn, nor are "0" and "360".
    for (const char* odd : {"090", "0", "360", "45", ""})
        EXPECT_EQ(Rotation::quarterTurns(QLatin1String(odd), true), 0) << odd;

    // Clockwise: the transposed picture read right to left, as convert -rotate 90 gives it.
    QImage transposed(pic.height(), pic.width(), QImage::Format_RGB32);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            transposed.setPixel(y, x, pic.pixel(x, y));
    EXPECT_EQ(Rotation::turnedQuarters(pic, 1), transposed.mirrored(true, false));
    EXPECT_EQ(Rotation::turnedQuarters(pic, 3), transposed.mirrored(false, true));
    EXPECT_EQ(Rotation::turnedQuarters(pic, 2), pic.mirrored(true, true));
    const QImage once = Rotation::turnedQuarters(pic, 1);
    // In the exact turn, canvas (x, y) takes picture (y, 3 - x) for a height of 4, so no row or
    // column is lost.
    EXPECT_EQ(once.pixel(3, 0), pic.pixel(0, 0));
    EXPECT_EQ(once.pixel(0, 6), pic.pixel(6, 3));
    // Larger than a tile and odd on both sides.
    const QImage big = numbered(131, 70);
    EXPECT_EQ(Rotation::turnedQuarters(Rotation::turnedQuarters(big, 1), 3), big);
    EXPECT_EQ(Rotation::turnedQuarters(big, 1), big.transformed(QTransform().rotate(90)));
    EXPECT_EQ(Rotation::turnedQuarters(big, 3), big.transformed(QTransform().rotate(270)));
}

TEST(Rotation, HalfTurnKeepsCanvasAndEdges)
{
    const QImage pic = numbered(100, 100);
    QImage canvas = Rotation::canvasFor(QStringLiteral("180"), pic, Qt::magenta);
    // For a half turn the canvas starts as a copy of the picture, not as plain background. Row 0
    // and column 0, which the turn does not write, therefore keep the original pixels.
    EXPECT_EQ(canvas, pic);
    Rotation::RotateByAngle(pic, canvas, Rotation::radiansFor(QStringLiteral("180"), true));
    EXPECT_EQ(canvas.copy(0, 0, 100, 1), pic.copy(0, 0, 100, 1));
    EXPECT_EQ(canvas.copy(0, 0, 1, 100), pic.copy(0, 0, 1, 100));
    // Point (x, y) takes (100 - x, 100 - y), which leaves (50, 50) in place.
    EXPECT_EQ(canvas.pixel(99, 99), pic.pixel(1, 1));
    EXPECT_EQ(canvas.pixel(50, 50), pic.pixel(50, 50));
}

TEST(Rotation, AnyAngleOnASquareCanvasAndStops)
{
    const QImage pic = numbered(30, 40);
    QImage canvas = Rotation::canvasFor(QStringLiteral("45"), pic, Qt::magenta);
    // The side is the picture's diagonal: 30 x 40 gives 50, enough for any angle.
    EXPECT_EQ(canvas.size(), QSize(50, 50));
    int columns = 0;
    Rotation::RotateByAngle(pic, canvas, Rotation::radiansFor(QStringLiteral("45"), false), [&] {
        ++columns;
        return true;
    });
    // The callback runs once for each step from 0 to r, with r = 50 / 2 - 1.
    EXPECT_EQ(columns, 25); // r = 24
    EXPECT_EQ(canvas.pixel(1, 1), QColor(Qt::magenta).rgb());
    EXPECT_NE(canvas.pixel(25, 25), QColor(Qt::magenta).rgb());
    EXPECT_EQ(Rotation::canvasFor(QStringLiteral("090"), pic, Qt::black).size(), QSize(50, 50));
    QImage stopped = Rotation::canvasFor(QStringLiteral("45"), pic, Qt::magenta);
    columns = 0;
    // Returning false ends the turn; the third call does so, and no fourth follows.
    Rotation::RotateByAngle(pic, stopped, 0.3, [&] { return ++columns < 3; });
    EXPECT_EQ(columns, 3);
}

TEST(Rotation, APictureWithTransparencyTurnsOnAClearCanvasKeepingItsAlpha)
{
    QImage pic(30, 40, QImage::Format_ARGB32);
    // Left third clear, the rest half clear down to row 20 and solid below. Blending neighbours
    // would produce other alpha values, which the set below would show.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            pic.setPixel(x, y, qRgba(x * 8, y * 6, 50, x < 10 ? 0 : y <= 20 ? 128 : 255));
    for (const char* angle : {"45", "33", "180"}) {
        QImage canvas = Rotation::canvasFor(QLatin1String(angle), pic, Qt::magenta);
        ASSERT_TRUE(canvas.hasAlphaChannel()) << angle;
        Rotation::RotateByAngle(pic, canvas, Rotation::radiansFor(QLatin1String(angle), true));
        QSet<int> alphas;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                alphas << qAlpha(canvas.pixel(x, y));
        EXPECT_EQ(alphas, (QSet<int>{0, 128, 255})) << angle << ": no alpha the picture does not have";
        // The centre of either canvas shape shows picture point (15, 20), which is half clear.
        const QPoint centre(canvas.width() / 2, canvas.height() / 2);
        EXPECT_EQ(canvas.pixel(centre), pic.pixel(15, 20)) << angle;
        if (canvas.size() != pic.size()) {
            EXPECT_EQ(canvas.pixel(1, 1), qRgba(0, 0, 0, 0)) << angle << ": the corners are clear";
        }
    }
    // An opaque picture keeps the background around it.
    QImage opaque = pic.convertToFormat(QImage::Format_RGB32);
    QImage canvas = Rotation::canvasFor(QStringLiteral("45"), opaque, Qt::magenta);
    EXPECT_FALSE(canvas.hasAlphaChannel());
    Rotation::RotateByAngle(opaque, canvas, 0.5);
    EXPECT_EQ(canvas.pixel(1, 1), QColor(Qt::magenta).rgb());
}

TEST(Rotation, ShakeGrid)
{
    QImage source(100, 60, QImage::Format_RGB32);
    source.fill(qRgb(10, 200, 30));
    QImage canvas(100, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QList<int> rows;
    Rotation::Shake(canvas, source, {}, [&](int y) { rows << y; });
    // Steps of 4 report 4, 8, up to 68: seventeen calls, the last one already past the limit of 60
    // + 7.
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows.first(), 4);
    EXPECT_EQ(rows.last(), 68);
    EXPECT_EQ(Rotation::shakeStatus(rows.last(), 60 + 7), QStringLiteral("AGUARDE... Linha 68 de 67"));
    // The circle round (4, 0) of radius 7 passes through (11, 0).
    EXPECT_EQ(canvas.pixel(11, 0), qRgb(10, 200, 30));
    QImage untouched = canvas;
    // With a first value of 0 the call must return without drawing; a step of zero could not
    // advance.
    Rotation::Shake(canvas, source, {0, 4, 7});
    EXPECT_EQ(canvas, untouched);
}
