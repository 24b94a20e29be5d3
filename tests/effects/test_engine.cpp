/*
 * Drives mFilterG::ApplyFilter the way a caller does, with a filter number, a picture, a
 * parameter, a progress variable and sometimes a callback that runs in the middle of the work. The
 * tests watch the state the engine shares between calls: the busy flag and the size of its pixel
 * array, which reads 24 bytes during a 3 x 2 run and 16 at rest. They also cover the helpers
 * around the engine, namely the colour split, the mirror and the seeded random generator. The last
 * two tests run filters twice under different conditions and expect equal pictures.
 */
#include "EffectsTestSupport.h"
#include "effects/FilterContext.h"
#include "effects/RowRunner.h"

#include <gtest/gtest.h>

using namespace fx;

TEST(FilterEngine, TableListsThirtyOneFiltersInDispatchOrder)
{
    const auto& table = mFilterG::filterTable();
    ASSERT_EQ(table.size(), 31);
    // A filter's number is its index plus one, so an entry put in the middle would shift the
    // numbers that callers pass.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(table[i].number, i + 1);
    EXPECT_STREQ(table[0].name, "FilterSharpen");
    EXPECT_EQ(table[6].kind, mFilterG::ParamKind::Colour);
    EXPECT_EQ(table[11].kind, mFilterG::ParamKind::None);
    EXPECT_STREQ(table[30].name, "FilterGamma");
}

TEST(FilterEngine, ArraysAreTheTopRowFirstAndHeldOnlyDuringTheRun)
{
    // A bottom-up source still reaches the filter top row first: negative of
    // a picture whose top row is 10 and bottom row 200.
    QImage img = greys({{10, 10, 10}, {200, 200, 200}}).convertToFormat(QImage::Format_BGR888);
    int progress = 0;
    qsizetype during = 0;
    // The size has to be read inside the callback, because the array is given up when the run
    // ends: 4 bytes x 3 columns x 2 rows is 24 during the run, then 16 again.
    mFilterG::ApplyFilter(2, img, 0, progress, [&] { during = mFilterG::pixelBytes(); });
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(during, 4 * 3 * 2);
    EXPECT_EQ(at(img, 1, 1), 245);
    EXPECT_EQ(at(img, 3, 2), 55);
    EXPECT_EQ(mFilterG::pixelBytes(), 16);
    EXPECT_FALSE(mFilterG::FilterBusy());
}

TEST(FilterEngine, NumbersOutsideTheTableTouchNothing)
{
    for (int no : {0, 32, -1}) {
        QImage img = greys({{1, 2}, {3, 4}});
        // QImage shares its pixels until one side writes, so a filter that wrote to img would
        // detach it and leave this one with the old values.
        const QImage before = img;
        int progress = 77;
        mFilterG::ApplyFilter(no, img, 5, progress);
        EXPECT_EQ(img, before) << no;
        EXPECT_EQ(progress, 77) << no;
        EXPECT_FALSE(mFilterG::FilterBusy());
    }
}

TEST(FilterEngine, ASecondCallDuringARunReturnsAtOnce)
{
    QImage img = grey(2, 3, 100);
    int progress = 0;
    int innerProgress = 55;
    bool innerRan = false;
    mFilterG::ApplyFilter(2, img, 0, progress, [&] {
        // The callback can come more than once in a run, and the nested call needs to be tried
        // just once.
        if (innerRan)
            return;
        innerRan = true;
        EXPECT_TRUE(mFilterG::FilterBusy());
        QImage other = grey(2, 2, 0);
        mFilterG::ApplyFilter(2, other, 0, innerProgress);
        // Still 0, where a negative would have made it 255; the outer run goes on undisturbed and
        // turns 100 into 155.
        EXPECT_EQ(at(other, 1, 1), 0);
    });
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(innerProgress, 55);
    EXPECT_EQ(at(img, 1, 1), 155);
    EXPECT_FALSE(mFilterG::FilterBusy());
}

TEST(FilterEngine, BusyEndsFalseWhenTheRunThrows)
{
    QImage img = grey(2, 2, 10);
    int progress = 0;
    // The exception passes through ApplyFilter to the caller, so the busy flag and the array must
    // be put back while the stack unwinds. A flag left set would turn away later calls.
    EXPECT_THROW(mFilterG::ApplyFilter(2, img, 0, progress, [] { throw 1; }), int);
    EXPECT_FALSE(mFilterG::FilterBusy());
    EXPECT_EQ(mFilterG::pixelBytes(), 16);
}

TEST(FilterEngine, AZeroSizePictureChangesNothing)
{
    QImage img;
    int progress = 3;
    mFilterG::ApplyFilter(21, img, 15, progress);
    EXPECT_EQ(progress, 3);
    EXPECT_FALSE(mFilterG::FilterBusy());
}

TEST(FilterEngine, FiltersWithoutAParameterGetNone)
{
    // Grayscale ignores whatever the caller passed.
    QImage a = greys({{10, 20}});
    // Unequal channels show which grey is meant: (31 + 20 + 10) / 3 is 20 once the fraction is
    // dropped.
    a.setPixel(0, 0, qRgb(31, 20, 10));
    QImage b = a;
    int p = 0;
    mFilterG::ApplyFilter(12, a, 0, p);
    mFilterG::ApplyFilter(12, b, 999, p);
    EXPECT_EQ(a, b);
    EXPECT_EQ(at(a, 1, 1), 20);
}

TEST(FilterEngine, SplitRGB)
{
    struct Case { qint32 colour; int r, g, b; };
    // Red sits in the lowest byte: 7895040 is 0x787800, so red is 0 and green and blue are 0x78 =
    // 120. The third case sets the top byte, which must not leak into a channel.
    for (const Case& c : {Case {7895040, 0, 120, 120}, Case {16777215, 255, 255, 255},
                          Case {0x7F000000 | 7895040, 0, 120, 120}, Case {11842740, 180, 180, 180}}) {
        qint32 r = -1, g = -1, b = -1;
        mFilterG::SplitRGB(c.colour, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(FilterEngine, FlipMirrorsInMemory)
{
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    const QImage h = mFilterG::FlipPicture(src, false);
    const QImage v = mFilterG::FlipPicture(src, true);
    EXPECT_EQ(h.pixel(0, 0), src.pixel(2, 0));
    EXPECT_EQ(v.pixel(0, 0), src.pixel(0, 1));
    EXPECT_EQ(mFilterG::FlipPicture(h, false), src);
}

TEST(FilterEngine, RandomGeneratorIsSeedableAndBelowOne)
{
    FilterRandom::seed(42);
    const float a = FilterRandom::next();
    // Seeding again restarts the sequence, so the next value must equal the first one exactly.
    FilterRandom::seed(42);
    EXPECT_EQ(FilterRandom::next(), a);
    for (int i = 0; i < 10000; ++i) {
        const float r = FilterRandom::next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(FilterEngine, RowsOnAllCoresGiveTheSameResultAndProgress)
{
    QImage img(37, 150, QImage::Format_RGB32);
    quint32 v = 12345;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, which gives the same scattered pixels on each
            // run without touching FilterRandom.
            v = v * 1103515245u + 12345u;
            img.setPixel(x, y, v >> 8);
        }
    for (const auto& entry : mFilterG::filterTable()) {
        // Filter 15 takes the side of a square and filter 16 a channel order, so they get small
        // values of their own; colour filters get a packed colour and the rest 15.
        const int param = entry.number == 15 ? 3 : entry.number == 16 ? 2 : entry.kind == mFilterG::ParamKind::Colour ? 7895040 : 15;
        setRowsParallel(false);
        FilterRandom::seed(9);
        const FilterRun one = run(entry.number, img, param);
        setRowsParallel(true);
        // Without the second seed, a filter that draws random numbers would continue the sequence
        // and differ for that reason alone.
        FilterRandom::seed(9);
        const FilterRun all = run(entry.number, img, param);
        EXPECT_EQ(one.image, all.image) << entry.name;
        EXPECT_EQ(one.progress, all.progress) << entry.name;
        if (entry.number != 28) { // random pixels already span every channel
            EXPECT_NE(one.image, img) << entry.name;
        }
    }
}

// A picture a window holds too is read where it lies: the run makes no copy
// of its own, leaves the held picture as it was, and computes what it
// computes on a picture of its own.
TEST(FilterEngine, APictureHeldElsewhereIsReadInPlaceAndKeptAsItWas)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage held(7, 5, format);
        for (int y = 0; y < held.height(); ++y)
            for (int x = 0; x < held.width(); ++x)
                held.setPixel(x, y, qRgba((x * 37 + y * 11) & 0xFF, (x * y * 23) & 0xFF, (200 - x * 19) & 0xFF, 90 + 20 * y));
        // A deep copy is needed here. A plain assignment would share the buffer, and a write
        // straight into it would change both pictures and go unnoticed.
        const QImage before = held.copy();
        // Filters 4 and 29 draw random numbers and are not in this list, since the generator is
        // not seeded again between the two runs.
        for (int number : {1, 2, 3, 5, 6, 7, 8, 12, 13, 16, 17, 21, 25, 26, 28, 30}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", filter " << number);
            QImage own = held.copy();
            int progress = 0;
            mFilterG::ApplyFilter(number, own, 3, progress);
            // The assignment makes a second holder of the same pixels, which is the condition
            // under test. An array of the run's own would show as 4 x 7 x 5 = 140 bytes instead of
            // 16.
            QImage shared = held;
            qsizetype during = 0;
            mFilterG::ApplyFilter(number, shared, 3, progress, [&] { during = mFilterG::pixelBytes(); });
            EXPECT_EQ(during, 16);
            EXPECT_EQ(shared, own);
            EXPECT_EQ(held, before);
        }
    }
}
