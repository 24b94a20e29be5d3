/*
 * Pins down the arithmetic of the thumbnail strip with exact numbers: cutting a size setting into
 * its texts, placing a picture inside its square, laying cells out in rows and shortening
 * captions. The functions under test get what they need as arguments and hand back plain values,
 * so these checks need no window. Only the caption test depends on the running application,
 * because it measures text with the application's font. The tests share no state and can run in
 * any order.
 */
#include "browser/ThumbLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

using namespace ThumbLayout;

TEST(ThumbLayoutTest, TheSevenOfferedSettingsCutIntoCellAndPictureSizes)
{
    // The blanks are part of the expected values: the first two pieces are four characters long
    // and the third is three, so "120 x 100 - 80 x 80" gives "120 ", " 100" and " 80".
    const struct {
        const char* setting;
        const char *t1, *t2, *t3;
    } rows[] = {
        {" 80 x 80 - 64 x 64", " 80 ", " 80 ", " 64"},     {" 80 x 96 - 64 x 64", " 80 ", " 96 ", " 64"},
        {" 96 x 80 - 64 x 64", " 96 ", " 80 ", " 64"},     {"100 x 100 - 80 x 80", "100 ", " 100", " 80"},
        {"100 x 120 - 80 x 80", "100 ", " 120", " 80"},    {"120 x 100 - 80 x 80", "120 ", " 100", " 80"},
        {"120 x 120 - 100 x 100", "120 ", " 120", "100"},
    };
    for (const auto& r : rows) {
        // The fallback texts "a", "b" and "c" match no expected piece, so a piece that was not cut
        // shows up as a failure.
        const SizeTexts t = parseThumbSizes(QString::fromLatin1(r.setting), {QStringLiteral("a"), QStringLiteral("b"),
                                                                             QStringLiteral("c")});
        EXPECT_EQ(t.text1, QString::fromLatin1(r.t1)) << r.setting;
        EXPECT_EQ(t.text2, QString::fromLatin1(r.t2)) << r.setting;
        EXPECT_EQ(t.text3, QString::fromLatin1(r.t3)) << r.setting;
    }
}

TEST(ThumbLayoutTest, ASettingWithoutItsXKeepsWhatTheCutCannotReach)
{
    const SizeTexts old{QStringLiteral("100 "), QStringLiteral(" 100"), QStringLiteral(" 80")};
    // Without an x only the first text falls back to the old one; the other two are still cut,
    // here to "120 " and "120".
    const SizeTexts noX = parseThumbSizes(QStringLiteral("120 120"), old);
    EXPECT_EQ(noX.text1, old.text1);
    EXPECT_EQ(noX.text2, QStringLiteral("120 "));
    EXPECT_EQ(noX.text3, QStringLiteral("120"));
    // One character is enough for the second piece but leaves nothing for the third, which keeps
    // its old value.
    const SizeTexts shortText = parseThumbSizes(QStringLiteral("9"), old);
    EXPECT_EQ(shortText.text1, old.text1);
    EXPECT_EQ(shortText.text2, QStringLiteral("9"));
    EXPECT_EQ(shortText.text3, old.text3);
    // Only a lowercase x counts.
    EXPECT_EQ(parseThumbSizes(QStringLiteral(" 80 X 96 - 64 x 64"), old).text1, QStringLiteral(" 64 "));
}

TEST(ThumbLayoutTest, DrawThumbnailPlacesAndNeverEnlarges)
{
    // The picture gets the square less one pixel on each side. At size 64, 300 x 200 shrinks to 62
    // x 41, and the top is (64 - 41) / 2 = 11.5, cut to 11. 50 x 30 already fits, so it keeps its
    // size and is only centred.
    const struct {
        int w, h, size, x, y, nw, nh;
    } rows[] = {
        {50, 30, 64, 7, 17, 50, 30},  {300, 200, 64, 1, 11, 62, 41}, {200, 300, 64, 11, 1, 41, 62},
        {300, 300, 64, 1, 1, 62, 62}, {63, 40, 64, 1, 12, 62, 39},   {62, 62, 64, 1, 1, 62, 62},
        {4000, 3000, 80, 1, 11, 78, 58},   // 58.5 in single precision goes to the even 58
    };
    for (const auto& r : rows) {
        const Placement p = drawThumbnail(r.w, r.h, r.size);
        EXPECT_EQ(p.x, r.x) << r.w << "x" << r.h;
        EXPECT_EQ(p.y, r.y) << r.w << "x" << r.h;
        EXPECT_EQ(p.width, r.nw) << r.w << "x" << r.h;
        EXPECT_EQ(p.height, r.nh) << r.w << "x" << r.h;
    }
    // The frame of the 50 x 30 picture runs from (6, 16) to (57, 47).
    const QRect frame = drawThumbnail(50, 30, 64).frame();
    EXPECT_EQ(frame.topLeft(), QPoint(6, 16));
    // QRect::bottomRight is the last pixel inside: the picture ends at 7 + 50 - 1 = 56, and the
    // frame lies one pixel further out.
    EXPECT_EQ(frame.bottomRight(), QPoint(57, 47));
}

TEST(ThumbLayoutTest, RedimensLaysRowsAndTheScrollRange)
{
    // The scroll bar's 16 pixels come off first: (300 - 16) / 80 gives 3 columns. Seven cells then
    // need 3 rows of 100, and the range is 300 - 200 = 100.
    const Rows r = redimens(300, 200, 16, 80, 100, 7);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.sheet, QSize(240, 300));
    ASSERT_EQ(r.positions.size(), 7);
    EXPECT_EQ(r.positions[4], QPoint(80, 100));
    EXPECT_EQ(r.positions[6], QPoint(0, 200));
    EXPECT_TRUE(r.scrollEnabled);
    EXPECT_EQ(r.scrollMax, 100);
    EXPECT_EQ(r.smallStep, 100);
    EXPECT_EQ(r.largeStep, 200);

    const Rows fits = redimens(300, 400, 16, 80, 100, 6);
    EXPECT_FALSE(fits.scrollEnabled);
    EXPECT_EQ(fits.scrollMax, 0);
    // No cell but cell 0: one row high.
    EXPECT_EQ(redimens(300, 400, 16, 80, 100, 1).sheet.height(), 100);
}

TEST(ThumbLayoutTest, ANarrowViewportStillHasOneColumnAndTallSheetsKeepTheirRange)
{
    // (50 - 16) / 80 is 0, and the empty viewport below even goes negative; both must still yield
    // one column.
    const Rows narrow = redimens(50, 100, 16, 80, 100, 3);
    EXPECT_EQ(narrow.columns, 1);
    EXPECT_EQ(narrow.positions[2], QPoint(0, 200));
    const Rows zero = redimens(0, 0, 16, 80, 100, 2);
    EXPECT_EQ(zero.columns, 1);
    // 20,000 pictures in one column: far past 32767 pixels.
    const Rows tall = redimens(100, 400, 16, 80, 100, 20000);
    EXPECT_EQ(tall.scrollMax, 20000 * 100 - 400);
    EXPECT_EQ(tall.positions.last(), QPoint(0, 19999 * 100));
}

TEST(ThumbLayoutTest, CaptionsAreShortenedLetterByLetter)
{
    const QFontMetrics fm(QApplication::font());
    const QString longName = QStringLiteral("ferias_na_praia_com_a_familia_2003.jpg");
    const QString shortened = shortenCaption(longName, 100, fm);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("...")));
    // The room for text is the cell width less 15 pixels, and the dots are paid for out of it.
    EXPECT_LE(fm.horizontalAdvance(shortened.chopped(3)), 100 - 15 - fm.horizontalAdvance(QStringLiteral("...")));
    EXPECT_TRUE(longName.startsWith(shortened.chopped(3)));
    // A name exactly as wide as the room is shown whole.
    QString exact = QStringLiteral("a.jpg");
    // The narrowest width that still shows the whole name; one pixel less must bring the dots.
    const int width = fm.horizontalAdvance(exact) + 15;
    EXPECT_EQ(shortenCaption(exact, width, fm), exact);
    EXPECT_EQ(shortenCaption(exact, width - 1, fm).right(3), QStringLiteral("..."));
}

}
