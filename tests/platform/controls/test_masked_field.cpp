/*
 * Tests text entry in three layers: a mask that lays typed characters into fixed positions, a
 * formatter that turns typed text into shown text, and the line edit that uses both. The first two
 * work on plain strings and are driven by tables. The field is driven by key and mouse events and
 * by calls for its text and selection, mostly on one date mask set by the fixture. Within a field
 * test the steps build on each other: a key starts from the text, cursor and selection left before
 * it.
 */
#include "platform/controls/DisplayFormat.h"
#include "platform/controls/InputMask.h"
#include "platform/controls/MaskedField.h"
#include "support/CorvaneFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct TypeCase {
    const char* mask;
    const char* typed;
    const char* text;
};

// What typing into an empty field leaves in its text.
const TypeCase typeCases[] = {
    {"99/99/9999", "050", "05/0_/____"},
    {"99/99/9999", "05032004", "05/03/2004"},
    {"99/99/9999", "5/3/2004", "5_/3_/2004"},      // a separator jumps to the next part
    {"99/99/9999", "05a03", "05/03/____"},          // letters are not digits
    {"99:99", "1430", "14:30"},
    {"99:99", "14:30", "14:30"},
    {"99:99", "143099", "14:30"},                   // no room beyond the mask
    {"##/##/####", "1", "1_/__/____"},
    {"(##) ####-####", "1133334444", "(11) 3333-4444"},
    {"\\A-??", "xy", "A-xy"},                        // an escaped literal
};

} // namespace

TEST(InputMask, TypingFillsPositionsAndKeepsSeparators)
{
    // Typing starts at position 0 of the blank text. For 050 the 0 and 5 fill the day, the slash
    // is stepped over and the last 0 opens the month, which gives 05/0_/____.
    for (const auto& c : typeCases) {
        const InputMask mask(QString::fromUtf8(c.mask));
        QString text = mask.blank();
        mask.typeIn(text, 0, QString::fromUtf8(c.typed));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.mask << " typed " << c.typed;
        EXPECT_TRUE(mask.fits(text));
    }
}

TEST(InputMask, NormalizedKeepsFittingTextAndShapesTheRest)
{
    const InputMask mask(QStringLiteral("99/99/9999"));
    EXPECT_EQ(mask.normalized(QStringLiteral("05/0_/____")), QStringLiteral("05/0_/____"));
    EXPECT_EQ(mask.normalized(QString()), QStringLiteral("__/__/____"));
    EXPECT_EQ(mask.normalized(QStringLiteral("14/12/2026")), QStringLiteral("14/12/2026"));
    // Separators and prompts are no input; one digit is, even with empty positions before it.
    EXPECT_FALSE(mask.hasInput(QStringLiteral("__/__/____")));
    EXPECT_TRUE(mask.hasInput(QStringLiteral("__/_1/____")));
}

TEST(DisplayFormat, DatesTimesAndAmounts)
{
    // The format is written with comma and dot the other way round from the text: #,##0.00 turns
    // 1234567,891 into 1.234.567,89, rounded to two places. The part after the semicolon serves
    // negative amounts, so -12,5 loses its minus sign and gains brackets, while a format of one
    // part keeps the sign: -3 becomes -3,00.
    struct Case {
        const char* text;
        const char* format;
        // Text that is no time, date or amount comes back as typed, as 31/02/2004 does.
        const char* shown;
    } cases[] = {
        {"14:30", "hh:mm", "14:30"},
        {"9:05", "hh:mm", "09:05"},
        {"25:00", "hh:mm", "25:00"},               // not a time: shown as typed
        {"05/03/2004", "dd/mm/yyyy", "05/03/2004"},
        {"5/3/04", "dd/mm/yyyy", "05/03/2004"},
        {"31/02/2004", "dd/mm/yyyy", "31/02/2004"},
        {"12,5", "$#,##0.00;($#,##0.00)", "$12,50"},
        {"1234567,891", "$#,##0.00;($#,##0.00)", "$1.234.567,89"},
        {"-12,5", "$#,##0.00;($#,##0.00)", "($12,50)"},
        {"0,5", "$#,##0.00;($#,##0.00)", "$0,50"},
        {"-3", "#,##0.00", "-3,00"},
        {"abc", "$#,##0.00;($#,##0.00)", "abc"},
        {"", "hh:mm", ""},
        {"anything", "", "anything"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayFormat::apply(QString::fromUtf8(c.text), QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
            << c.text << " as " << c.format;
}

// Gives each test a fresh field, since googletest builds a new fixture object per test, so no
// text, mask or selection leaks into the next.
class MaskedFieldTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        field.setEditMask(QStringLiteral("99/99/9999"));
    }
    MaskedField field;
};

TEST_F(MaskedFieldTest, PartialTypingKeepsSeparatorsAndPrompts)
{
    EXPECT_EQ(field.text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(field.maxLength(), 10);
    field.setCursorPosition(0);
    QTest::keyClicks(&field, QStringLiteral("050"));
    EXPECT_EQ(field.text(), QStringLiteral("05/0_/____"));
    // Backspace puts a prompt back and does not remove a character, so what stands further right
    // keeps its position.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("05/__/____"));
    // The cursor is now at 3, just behind the slash. One key has to step over the slash and empty
    // position 1, or the user could not get back into the day.
    QTest::keyClick(&field, Qt::Key_Backspace);   // over the separator
    EXPECT_EQ(field.text(), QStringLiteral("0_/__/____"));
}

TEST_F(MaskedFieldTest, AClickPastWhatWasTypedStartsAtTheFirstEmptyPosition)
{
    field.resize(240, 24);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // Middle and right of an empty field, then of a partly typed one.
    struct Case {
        const char* before;
        int x;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"", 120, "05031970", "05/03/1970"},
        {"", 230, "05031970", "05/03/1970"},
        {"050", 230, "31970", "05/03/1970"},
    };
    for (const Case& c : cases) {
        field.setText(QString::fromUtf8(c.before));
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(c.x, 12));
        QTest::keyClicks(&field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.after)) << c.before << " clicked at " << c.x;
    }
    // A click inside what was typed keeps its place, to correct a digit.
    field.setText(QStringLiteral("05/03/1970"));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(2, 12));
    EXPECT_EQ(field.cursorPosition(), 0);

    // A digit with no room left is not dropped silently.
    dialogs.clear();
    field.setCursorPosition(10);
    QTest::keyClicks(&field, QStringLiteral("1"));
    EXPECT_EQ(field.text(), QStringLiteral("05/03/1970"));
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(MaskedFieldTest, TypingOverwritesAndSelectionIsReplaced)
{
    field.setText(QStringLiteral("05/03/2004"));
    field.setSelStart(3);
    field.setSelLength(2);
    EXPECT_EQ(field.selText(), QStringLiteral("03"));
    // The first key empties both selected places and fills the first, so 03 becomes 1_ and not 13.
    // The cursor then stands at 4 for the next key.
    QTest::keyClicks(&field, QStringLiteral("1"));
    EXPECT_EQ(field.text(), QStringLiteral("05/1_/2004"));
    QTest::keyClicks(&field, QStringLiteral("2"));
    EXPECT_EQ(field.text(), QStringLiteral("05/12/2004"));

    // A key the mask refuses leaves the selected date as it was.
    field.setSelStart(0);
    field.setSelLength(14);
    // The mask must be asked before the selection is emptied; the other way round, a wrong key
    // would wipe the date.
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("05/12/2004"));
    EXPECT_EQ(field.selText(), QStringLiteral("05/12/2004"));
}

TEST_F(MaskedFieldTest, TextSetByCodeThenALengthSelectsFromTheStart)
{
    // The print dialog is given today's date and a selection length of 10.
    field.setText(QStringLiteral("17/03/2004"));
    // No start is set here. QLineEdit leaves the cursor at the end after setText, and ten
    // characters from there would select nothing, so the field has to begin at 0.
    field.setSelLength(10);
    EXPECT_EQ(field.selStart(), 0);
    EXPECT_EQ(field.selText(), QStringLiteral("17/03/2004"));
    field.setSelText(QString());
    EXPECT_EQ(field.text(), QStringLiteral("__/__/____"));
}

TEST_F(MaskedFieldTest, SelTextReplacesWithinTheMask)
{
    // The books put a date in by selecting more than the whole text.
    field.setSelStart(0);
    field.setSelLength(14);
    EXPECT_EQ(field.selLength(), 10);
    field.setSelText(QStringLiteral("14/12/2026"));
    EXPECT_EQ(field.text(), QStringLiteral("14/12/2026"));

    // Replacing a selection by nothing empties those positions only.
    field.setSelStart(3);
    field.setSelLength(7);
    field.setSelText(QString());
    EXPECT_EQ(field.text(), QStringLiteral("14/__/____"));
    EXPECT_EQ(field.selStart(), 3);
    EXPECT_EQ(field.selLength(), 0);
}

TEST_F(MaskedFieldTest, TextSetThroughAPlainLineEditIsShapedOnce)
{
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    // QLineEdit::setText is not virtual, so a call through this pointer runs the base version, and
    // the mask has to take hold by another route.
    QLineEdit* plain = &field;
    plain->setText(QString());
    EXPECT_EQ(field.text(), QStringLiteral("__/__/____"));
    plain->setText(QStringLiteral("5/3/2004"));
    EXPECT_EQ(field.text(), QStringLiteral("5_/3_/2004"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(MaskedFieldTest, DisplayFormatIsEmptyUntilSomethingIsTyped)
{
    MaskedField hour;
    hour.setEditMask(QStringLiteral("99:99"));
    hour.setDisplayFormat(QStringLiteral("hh:mm"));
    EXPECT_EQ(hour.text(), QStringLiteral("__:__"));
    EXPECT_EQ(hour.formattedText(), QString());
    hour.setText(QStringLiteral("9:05"));
    EXPECT_EQ(hour.text(), QStringLiteral("9_:05"));
    hour.setText(QStringLiteral("14:30"));
    EXPECT_EQ(hour.formattedText(), QStringLiteral("14:30"));
}

TEST_F(MaskedFieldTest, ShowsTheFormattedTextOnlyWithoutTheFocus)
{
    // Fields that must look alike side by side: one formats "9:05", the
    // other shows "09:05" as typed, or "9:05" as typed.
    QWidget window;
    auto* hour = new MaskedField(&window);
    hour->setDisplayFormat(QStringLiteral("hh:mm"));
    hour->setText(QStringLiteral("9:05"));
    auto* formatted = new MaskedField(&window);
    formatted->setText(QStringLiteral("09:05"));
    auto* typed = new MaskedField(&window);
    typed->setText(QStringLiteral("9:05"));
    auto* elsewhere = new QLineEdit(&window);
    for (auto* w : {hour, formatted, typed})
        w->resize(80, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Away from the focus, hour has to be drawn just like a field that holds 09:05. The images can
    // be compared because the fields have one size.
    elsewhere->setFocus();
    EXPECT_EQ(hour->grab().toImage(), formatted->grab().toImage());
    hour->setFocus();
    // Taken with the focus in hour and compared with typed when that has the focus, so both
    // pictures show a field being edited.
    const QImage typing = hour->grab().toImage();
    typed->setFocus();
    EXPECT_EQ(typing, typed->grab().toImage());
}

TEST_F(MaskedFieldTest, WithoutMaskItIsFreeTextUpToItsLength)
{
    MaskedField cep;
    cep.setMaxLength(9);
    cep.setText(QStringLiteral("12345-678"));
    EXPECT_EQ(cep.text(), QStringLiteral("12345-678"));
    cep.setCursorPosition(9);
    QTest::keyClicks(&cep, QStringLiteral("9"));
    EXPECT_EQ(cep.text(), QStringLiteral("12345-678"));
    cep.setSelStart(0);
    cep.setSelLength(5);
    cep.setSelText(QStringLiteral("X"));
    EXPECT_EQ(cep.text(), QStringLiteral("X-678"));

    MaskedField valor;
    valor.setDisplayFormat(QStringLiteral("$#,##0.00;($#,##0.00)"));
    valor.setText(QStringLiteral("12,5"));
    EXPECT_EQ(valor.formattedText(), QStringLiteral("$12,50"));
}

TEST_F(MaskedFieldTest, ChangingTheMaskKeepsWhatWasTyped)
{
    field.setText(QStringLiteral("05/03/2004"));
    field.setEditMask(QStringLiteral("##/##/####"));
    EXPECT_EQ(field.text(), QStringLiteral("05/03/2004"));
    // The new prompt shows in places emptied from now on: the day turns into two blanks.
    field.setPromptChar(QLatin1Char(' '));
    field.setSelStart(0);
    field.setSelLength(2);
    field.setSelText(QString());
    EXPECT_EQ(field.text(), QStringLiteral("  /03/2004"));
}
