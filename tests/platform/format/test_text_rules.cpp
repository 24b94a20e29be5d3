/*
 * Runs tables of typed and stored text through the Fmt functions: dates with the day first, money
 * with a dot for thousands and a comma for decimals. Amounts travel as whole numbers of
 * ten-thousandths, so 12345000 is 1.234,50. A parser that refuses its text returns an empty
 * optional, which the tables turn into an invalid date or -1 so that one comparison covers both
 * outcomes. The last two tests cut text to a limit without splitting what is seen as one
 * character.
 */
#include "platform/format/TextRules.h"

#include <gtest/gtest.h>

using namespace Fmt;

TEST(TextRules, TypedDates)
{
    struct Case { const char* text; QDate expected; };
    // Two-digit years split between 29 and 30: 01/01/29 is 2029, 01/01/30 is 1930. 12/13/2004 is
    // refused, not read month first, and 31/02 does not roll over into March.
    const Case cases[] = {
        {"17/03/2004", QDate(2004, 3, 17)},
        {"1/2/2004", QDate(2004, 2, 1)},
        {"29/02/2004", QDate(2004, 2, 29)},
        {"05-03-2004", QDate(2004, 3, 5)},
        {"05.03.04", QDate(2004, 3, 5)},
        {"05/03/45", QDate(1945, 3, 5)},
        {"01/01/29", QDate(2029, 1, 1)},
        {"01/01/30", QDate(1930, 1, 1)},
        {" 31/12/1999 ", QDate(1999, 12, 31)},
        {"31/02/2004", QDate()},
        {"29/02/2003", QDate()},
        {"00/01/2004", QDate()},
        {"12/13/2004", QDate()},
        {"__/__/____", QDate()},
        {"05/0_/____", QDate()},
        {"17/03", QDate()},
        {"", QDate()},
        {"abc", QDate()},
    };
    for (const Case& c : cases) {
        const auto d = parseDate(QString::fromUtf8(c.text));
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text;
        EXPECT_EQ(isDate(QString::fromUtf8(c.text)), c.expected.isValid()) << c.text;
    }
}

TEST(TextRules, DateRenderingsAndStoredDates)
{
    const QDate d(2004, 3, 5);
    EXPECT_EQ(date(d), QStringLiteral("05/03/2004"));
    EXPECT_EQ(dateMDY(d), QStringLiteral("03/05/2004"));
    EXPECT_EQ(dateYMD(d), QStringLiteral("2004/03/05"));
    EXPECT_EQ(dateISO(d), QStringLiteral("2004-03-05"));
    EXPECT_EQ(parseStoredDate(QStringLiteral("2004-03-05")).value_or(QDate()), d);
    // Stored dates are taken in both forms, year first with dashes and day first with slashes.
    EXPECT_EQ(parseStoredDate(QStringLiteral("05/03/2004")).value_or(QDate()), d);
    EXPECT_FALSE(parseStoredDate(QStringLiteral("2004-02-31")).has_value());
}

TEST(TextRules, Times)
{
    EXPECT_EQ(parseTime(QStringLiteral("09:05")).value_or(QTime()), QTime(9, 5));
    EXPECT_EQ(parseTime(QStringLiteral("23:59:59")).value_or(QTime()), QTime(23, 59, 59));
    // Hours and minutes out of range are refused, not carried over: 25:00 does not become 01:00.
    EXPECT_FALSE(parseTime(QStringLiteral("25:00")).has_value());
    EXPECT_FALSE(parseTime(QStringLiteral("12:60")).has_value());
    EXPECT_FALSE(parseTime(QStringLiteral("__:__")).has_value());
}

TEST(TextRules, MoneyFormats)
{
    struct Case { qint64 units; const char* pattern; const char* expected; };
    // In the pattern, # leaves out a leading zero, so 5000 units give ,50, and 0 keeps it, giving
    // 0,50. 9999999 is 999,9999, and rounding it up to 1.000,00 also brings in a thousands dot.
    const Case cases[] = {
        {12345000, "##,###.00", "1.234,50"},
        {1234567890000, "##,###.00", "123.456.789,00"},
        {5000, "##,###.00", ",50"},
        {5000, "##,##0.00", "0,50"},
        {0, "##,###.00", ",00"},
        {0, "##,##0.00", "0,00"},
        {-12345000, "##,###.00", "-1.234,50"},
        {1000050, "##,###.00", "100,01"},   // 100,005 rounds half away from zero
        {-1000050, "##,##0.00", "-100,01"},
        {-40, "##,##0.00", "0,00"},          // no "-0,00"
        {9999999, "##,###.00", "1.000,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(currency(c.units, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.expected))
            << c.units << " " << c.pattern;
    EXPECT_EQ(money(12345000), QStringLiteral("R$  1.234,50"));
    EXPECT_EQ(number(1234.5, QStringLiteral("##,##0.00")), QStringLiteral("1.234,50"));
}

TEST(TextRules, TypedMoney)
{
    EXPECT_EQ(parseMoney(QStringLiteral("1.234,56")).value_or(-1), 12345600);
    EXPECT_EQ(parseMoney(QStringLiteral("1234,5")).value_or(-1), 12345000);
    EXPECT_EQ(parseMoney(QStringLiteral("12")).value_or(-1), 120000);
    EXPECT_EQ(parseMoney(QStringLiteral("R$  0,01")).value_or(-1), 100);
    EXPECT_EQ(parseMoney(QStringLiteral(",5")).value_or(-1), 5000);
    EXPECT_FALSE(parseMoney(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(parseMoney(QStringLiteral("")).has_value());
    EXPECT_FALSE(parseMoney(QStringLiteral("1,2,3")).has_value());
    // Beyond what the currency type holds: refused, never wrapped round to another amount.
    EXPECT_FALSE(parseMoney(QStringLiteral("99999999999999999999")).has_value());
    // Times 10000 this is 9223372036854780000, above the qint64 limit of 9223372036854775807; the
    // amount in the next line is two less and still fits.
    EXPECT_FALSE(parseMoney(QStringLiteral("922337203685478")).has_value());
    EXPECT_EQ(parseMoney(QStringLiteral("922337203685476")).value_or(-1), 9223372036854760000LL);
}

TEST(TextRules, ValReadsTheLeadingNumber)
{
    struct Case { const char* text; double expected; };
    // Blanks are skipped even between digits, so 1 2 3 gives 123. A comma ends the number, a dot
    // does not, and text without a number gives 0 rather than a refusal.
    const Case cases[] = {
        {"42", 42}, {"  42abc", 42}, {"-3.5x", -3.5}, {"abc", 0}, {"", 0},
        {"1 2 3", 123}, {"12,5", 12}, {".5", 0.5}, {"1e3", 1000}, {"&HFF", 255}, {"+7", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(TextRules, RoundingIsHalfToEvenAndTwips)
{
    struct Case { double v; qint64 expected; };
    // A tie goes to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike currency(), which rounds
    // ties away from zero. 2.4999 and 2.5001 are no ties and go to the nearer side.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.v), c.expected) << c.v;
    // The divisor is 15: 1500 / 15 is 100, and -30 / 15 is -2.
    EXPECT_EQ(twips(1500), 100);
    EXPECT_EQ(twips(22), 1);   // 1.47
    EXPECT_EQ(twips(7), 0);    // 0.47
    EXPECT_EQ(twips(-30), -2);
}

// The tests' own printers: a failing comparison shows the text itself.
TEST(TestPrinters, TextShowsAsTextWithItsBlanksVisible)
{
    EXPECT_EQ(testing::PrintToString(QStringLiteral("ação \"x\"\\\n\t\x01")), "\"ação \\\"x\\\"\\\\\\n\\t\\x01\"");
    EXPECT_EQ(testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("é")}), "{ \"a\", \"é\" }");
    // The type is shown as well, so a number 3 and a text 3 that fail to match can be told apart.
    EXPECT_EQ(testing::PrintToString(QVariant(3)), "int(\"3\")");
    EXPECT_EQ(testing::PrintToString(QDate(2029, 1, 1)), "2029-01-01");
}

TEST(TextRules, FieldLengthsCountCharactersAndCutsKeepThemWhole)
{
    const QString emoji = QStringLiteral("\U0001F600");       // two halves in a QString
    const QString accent = QStringLiteral("e\u0301");          // a letter and its combining accent
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one picture, five code points
    struct Case { QString text; int count; int limit; QString cut; };
    // The count is in code points: an emoji is 1 though it fills two places in a QString, and the
    // family is 5. A cut that would split a group drops it all, so the letter a plus the family, 6
    // in count, comes back as just a at a limit of 5.
    const Case cases[] = {
        {QStringLiteral("abc"), 3, 2, QStringLiteral("ab")},
        {QStringLiteral("ação"), 4, 3, QStringLiteral("açã")},
        {QStringLiteral("ab") + emoji, 3, 3, QStringLiteral("ab") + emoji},
        {QStringLiteral("ab") + emoji, 3, 2, QStringLiteral("ab")},
        {emoji + emoji + QStringLiteral("x"), 3, 1, emoji},
        {QStringLiteral("a") + accent, 3, 2, QStringLiteral("a")},
        {QStringLiteral("a") + family, 6, 5, QStringLiteral("a")},
        {QStringLiteral("a") + family, 6, 6, QStringLiteral("a") + family},
        {QString(), 0, 5, QString()},
        {QStringLiteral("abc"), 3, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " limit " + std::to_string(c.limit));
        EXPECT_EQ(charCount(c.text), c.count);
        EXPECT_EQ(leftChars(c.text, c.limit), c.cut);
    }
}

TEST(TextRules, ACutBeforeTheCursorTakesTheEndOfWhatWasInserted)
{
    const QString emoji = QStringLiteral("\U0001F600");
    struct Case { QString text; int cursor; int limit; QString cut; int cursorAfter; bool cuts; };
    // The cursor counts QString places and the limit counts characters, so 59 letters and an emoji
    // put the cursor at 61 with a count of 60. In the third row 7 characters have to become 5: the
    // two before cursor 6, X and Y, go, and the cursor moves back to 4.
    const Case cases[] = {
        // 59 letters and an emoji pasted at the end: 60 characters fit 60.
        {QString(59, QLatin1Char('a')) + emoji, 61, 60, QString(59, QLatin1Char('a')) + emoji, 61, false},
        // One past: the emoji goes whole, never half of it.
        {QString(60, QLatin1Char('a')) + emoji, 62, 60, QString(60, QLatin1Char('a')), 60, true},
        // Pasted in the middle: the end of the paste goes, the text after the cursor stays.
        {QStringLiteral("ab") + emoji + QStringLiteral("XYcd"), 6, 5, QStringLiteral("ab") + emoji + QStringLiteral("cd"), 4, true},
        // Set by code with the cursor at the start: the end goes.
        {QStringLiteral("abcdef"), 0, 4, QStringLiteral("abcd"), 4, true},
        // Pasted at the start of a full field: the whole paste goes, none of what was there.
        {QStringLiteral("XYabcdefghij"), 2, 10, QStringLiteral("abcdefghij"), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // cutBeforeCursor() changes both text and cursor in place, so the constant row is copied
        // first.
        QString text = c.text;
        int cursor = c.cursor;
        EXPECT_EQ(cutBeforeCursor(text, cursor, c.limit), c.cuts);
        EXPECT_EQ(text, c.cut);
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}
