/*
 * Scripted key sequences drive the calculator, and the checks cover what it shows, holds and
 * reports. Calc ties a ZtCalc to a FakeDisplay and counts its signals, while pressKeys turns a
 * line of key names into key presses. Table rows go through runTable, which starts a new Calc per
 * row, so a row can't depend on the one before it. Tests written out step by step reuse one Calc
 * instead, and there the order of the steps matters. The last tests call the CalcText conversions
 * and the CalcOps table directly, with no calculator in between.
 */
#include "CalcKeys.h"
#include "calculator/CalcOperations.h"
#include "calculator/ZtCalc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Keeps the last painted text, so a test can compare what reached the display with what the
// calculator says it shows.
struct FakeDisplay : CalcDisplay {
    QString painted;
    int focusCount = 0;
    void paintText(const QString& text) override { painted = text; }
    void takeFocus() override { ++focusCount; }
};

// A calculator on a display, counting the messages it reports.
struct Calc {
    // Declared before calc, so it is built first and destroyed last: calc is given its address in
    // the constructor.
    FakeDisplay display;
    ZtCalc calc;
    QStringList messages;
    int redraws = 0;
    int refused = 0;
    Calc()
    {
        // The lambdas capture this and have no context object, so the connections last as long as
        // calc, which lives in the same Calc.
        QObject::connect(&calc, &ZtCalc::OperationFailed, [this](const QString& m) { messages << m; });
        QObject::connect(&calc, &ZtCalc::InputRefused, [this] { ++refused; });
        QObject::connect(&calc, &ZtCalc::DisplayChanged, [this] { ++redraws; });
        // Comes after the connections, so a redraw during ShowBox is counted too. A test on
        // redraws has to take its own starting count.
        calc.ShowBox(&display);
    }
};

// Both counts default to 0, so a row with just keys and a display also asserts that no message
// appeared and no key was refused.
struct Case {
    const char* keys;
    const char* display;  // what the display shows afterwards
    int messages = 0;     // how many "impossible" messages were shown
    int refused = 0;      // how many keys or pastes were refused
};

// Uses EXPECT, not ASSERT, so one failing row doesn't hide the rows after it. The keys printed
// with a failure tell which row it was.
void runTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Calc t;
        pressKeys(t.calc, QString::fromUtf8(c.keys));
        EXPECT_EQ(t.calc.displayText(), QString::fromUtf8(c.display)) << c.keys;
        // Catches a change of the text that was not painted.
        EXPECT_EQ(t.display.painted, t.calc.displayText()) << c.keys;
        EXPECT_EQ(t.messages.size(), c.messages) << c.keys;
        EXPECT_EQ(t.refused, c.refused) << c.keys;
    }
}

} // namespace

TEST(ZtCalc, StartsShowingZeroWithThePointAndPaintsEveryChange)
{
    Calc t;
    EXPECT_EQ(t.display.painted, QStringLiteral("0."));
    EXPECT_TRUE(t.calc.typedText().isEmpty());
    EXPECT_GE(t.display.focusCount, 1);
    // Taken after construction, since ShowBox may already have caused redraws. The two keys that
    // follow must add exactly two.
    const int before = t.redraws;
    pressKeys(t.calc, QStringLiteral("1 2"));
    EXPECT_EQ(t.redraws, before + 2);
    EXPECT_EQ(t.display.painted, QStringLiteral("12."));
}

TEST(ZtCalc, TypingBuildsTheDisplayAndTheOperand)
{
    // A whole number shows a closing point whether or not the point was typed, so the rows use
    // later keys to tell the two states apart. In "1 . 5 bs 3" Backspace takes the 5 and the 3
    // lands behind the point, giving 1.3. In "1 . 5 bs bs 2" the second Backspace takes the point
    // itself, giving 12. A typed number keeps up to twenty digits and is computed with in full:
    // the two twenty-digit numbers differ by 1, which would be lost if they were cut to fifteen
    // digits. Results are shown with fifteen.
    runTable({
        // The display never shows leading zeros.
        {"0 5", "5."},
        {"0 0 0", "0."},
        {"0 0 . 5", "0.5"},
        {"0 . 5 bs bs 3", "3."},
        {"1 . . 5", "1.5"},
        {". 5", "0.5"},
        {"12 bs", "1."},
        {"1 . 5 bs", "1."},
        {"1 . 5 bs 3", "1.3"},
        {"0 . 5 bs", "0."},
        {"0 . 5 bs 3", "0.3"},
        {"0 . bs", "0."},
        {"bs bs", "0."},
        // Twenty digits at most, so the display can show every one of them.
        {"12345678901234567890", "12345678901234567890."},
        {"12345678901234567890 1", "12345678901234567890.", 0, 1},
        {"0 . 0000000000000000001 2", "0.0000000000000000001", 0, 1},
        {". 0000000000000000001 2", "0.0000000000000000001", 0, 1},
        {"12345678901234567890 + 1 =", "1.23456789012346E+19"},
        {"12345678901234567890 - 12345678901234567889 =", "1."},
        {"12345678901234567890 + 0 = 5", "5."},
        {"5 =", "5."},
        {"5 key:187 key:189 key:191", "5."},  // codes outside the key table do nothing
        // Backspace and +/- keep a number being typed as typed, never in exponent form.
        {"0 . 000012 bs", "0.00001"},
        {"0 . 000012 bs 3", "0.000013"},
        {"0 . 00001 +/- 5", "-0.000015"},
        {"12345678901234567 bs 8", "12345678901234568."},
        {"05 +/-", "-5."},
        {"5 +/- bs", "0."},
        // Backspace leaves the rest as typed, zeros and sign included.
        {"0 . 05 bs", "0.0"},
        {"0 . 05 bs 3", "0.03"},
        {"0 . 00001 bs 3", "0.00003"},
        {"0 . 00001 +/- bs", "-0.0000"},
        {"0 . 00001 +/- bs 7", "-0.00007"},
        {"0 . 10 bs 5", "0.15"},
        {"1 . bs", "1."},
        {"1 . bs 5", "15."},
        {"1 . 5 bs bs 2", "12."},
        {". 5 bs 3", "0.3"},
        {"0 bs 3", "3."},
    });
    // One calculator serves the rest of this test, so "C" has to clear the previous number before
    // a new one is started.
    Calc t;
    pressKeys(t.calc, QStringLiteral("0 5"));
    EXPECT_EQ(t.calc.operand1(), 5);
    // The typed text has no leading zero and lacks the closing point that the display adds.
    EXPECT_EQ(t.calc.typedText(), QStringLiteral("5"));

    // The operand follows the typed text through each edit.
    pressKeys(t.calc, QStringLiteral("C 0 . 00001 +/-"));
    EXPECT_EQ(t.calc.operand1(), Decimal("-0.00001"));
    pressKeys(t.calc, QStringLiteral("5"));
    EXPECT_EQ(t.calc.operand1(), Decimal("-0.000015"));
    pressKeys(t.calc, QStringLiteral("bs"));
    EXPECT_EQ(t.calc.operand1(), Decimal("-0.00001"));
    // Once "+" is pressed, digits and Backspace act on operand2. Taking the last of the seventeen
    // digits must leave the other sixteen exact.
    pressKeys(t.calc, QStringLiteral("+ 12345678901234567 bs"));
    EXPECT_EQ(t.calc.operand2(), Decimal("1234567890123456"));

    // +/- on a typed zero keeps its typed form as on any typed number: the
    // digits after it go on behind the zeros, as after a pasted negative zero.
    struct Twins { const char* keys; const char* pasted; const char* display; const char* operand; };
    const Twins twins[] = {
        {"0 . 0 +/-", "paste:-0,0", "-0.0", "0"},
        {"0 . 0 +/- 5", "paste:-0,0 5", "-0.05", "-0.05"},
        {". +/- 5", "paste:-0, 5", "-0.5", "-0.5"},
        {"0 +/- 5", "paste:-0 5", "-5.", "-5"},
        {"0 . 0 +/- +/- 5", "paste:0,0 5", "0.05", "0.05"},
        {"0 . 0 +/- 5 +/-", "paste:0,05", "0.05", "0.05"},
        {"5 + 0 . +/- 5 =", "paste:5 + paste:-0,5 =", "4.5", "4.5"},
    };
    for (const Twins& tw : twins) {
        // Typed and pasted forms run in separate calculators and must agree on both the text and
        // the value.
        for (const char* keys : {tw.keys, tw.pasted}) {
            Calc c;
            pressKeys(c.calc, QString::fromUtf8(keys));
            EXPECT_EQ(c.calc.displayText(), QString::fromUtf8(tw.display)) << keys;
            // While an operation is pending, the number being entered is operand2. The last row
            // ends with "=", so nothing is pending and operand1 holds the result, 5 + -0.5 = 4.5.
            const Decimal operand = c.calc.pending() ? c.calc.operand2() : c.calc.operand1();
            EXPECT_EQ(operand, Decimal(tw.operand)) << keys;
        }
    }

    // Down to zeros, the operand is 0 and the point stays a decimal point.
    pressKeys(t.calc, QStringLiteral("C 0 . 05 +/- bs"));
    // The value alone could not give this text back: sign and zeros live in the typed text while
    // the operand is plain 0.
    EXPECT_EQ(t.calc.typedText(), QStringLiteral("-0.0"));
    EXPECT_EQ(t.calc.operand1(), 0);
    EXPECT_TRUE(t.calc.decimalFlag());
    // The display reads "1." before and after this Backspace, so the flag is what shows that the
    // point is gone.
    pressKeys(t.calc, QStringLiteral("C 1 . bs"));
    EXPECT_FALSE(t.calc.decimalFlag());
}

TEST(ZtCalc, OperationChains)
{
    // Intermediate results are rounded to the fifteen digits shown before the next step. 10 / 3
    // becomes 3.33333333333333, times 3 is 9.99999999999999, and less 10 is -1E-14. Likewise
    // 6.00000000000009 / 6 is 1.000000000000015, which rounds to 1.00000000000002 and times 6
    // gives 6.00000000000012. The range is much wider than a double's: three cubes of 1E-300 reach
    // 1E-8100. Beyond it the two directions differ: a result too small becomes 0 without a
    // message, while one too large fails and keeps the operand. Inverse angles are in degrees and
    // negative ones are shifted up, so -30 shows as 330 and -45 as 135.
    runTable({
        {"2 + 3 =", "5."},
        {"2 + 3 = =", "8."},
        {"2 + 3 = = =", "11."},
        {"9 sqrt", "3."},
        {"2 + 9 sqrt", "3.3166247903554"},
        {"8 / 0 =", "8.", 1},
        {"5 % 0 =", "5.", 1},
        {"50 % 200 =", "25."},
        {"7 . 6 mod 2 . 5 =", "0."},
        {"7 +/- mod 3 =", "-1."},
        {"3 . 5 mod 3 =", "1."},  // 3.5 is taken as 4
        // What is shown is what the next key computes with: a chain gives
        // what the same keys with "=" between them give.
        {"1 / 3 = x 3 =", "0.999999999999999"},
        {"1 / 3 x 3 =", "0.999999999999999"},
        {"10 / 3 = x 3 = - 10 =", "-1E-14."},
        {"10 / 3 x 3 - 10 =", "-1E-14."},
        {"1 / 7 x 7 int", "1."},
        {"1 / 7 = x 7 = int", "1."},
        {"987 % 6 int", "16450."},
        {"987 % 6 = int", "16450."},
        {"987 / 6 x 2 - 329 =", "0."},
        {"6 . 00000000000003 / 6 =", "1.00000000000001"},
        {"6 . 00000000000009 / 6 x 6 =", "6.00000000000012"},
        {"2 / 3 + 1 - 1 =", "0.66666666666667"},
        {"5 + C 12345678901234567890 + 12345678901234600000 +/- =", "0."},
        {"12345678901234567890 CE - 12345678901234600000 =", "0."},
        {"paste:1E+20 MS paste:1 M+ C MR - paste:1E+20 =", "0."},
        {"5 + C 3 =", "3."},
        {"7 MS C . MR 1", "7.1"},
        {"4 +/- sqrt", "-4.", 1},
        {"2 x2", "4."},
        {"2 x3", "8."},
        {"2 pow 10 =", "1024."},
        {"7 . 9 int", "7."},
        {"7 . 9 +/- int", "-8."},
        {"27 root 3 =", "3."},
        {"4 1/x", "0.25"},
        {"10000000000 x2", "1E+20."},
        {"1 / 3 =", "0.333333333333333"},
        {"2 pow 50 =", "1.12589990684262E+15"},
        // Powers below the smallest normal double keep 15 right digits.
        {"10 pow 310 +/- =", "1E-310."},
        {"2 pow 1074 +/- =", "4.94065645841247E-324"},
        {"2 pow 1100 +/- =", "7.36215182902286E-332"},
        {"3 pow 700 +/- =", "1.03543227065814E-334"},
        {"0 . 5 pow 1030 =", "8.69169475979376E-311"},
        {"10 pow 320 . 5 +/- =", "3.16227766016838E-321"},
        {"2 +/- pow 1075 +/- =", "-2.47032822920623E-324"},
        {"paste:1E-200 x2 sqrt", "1E-200."},
        {"paste:1E-200 x2 pow 0 . 5 =", "1E-200."},
        {"paste:1E-300 x3 root 3 =", "1E-300."},
        {"paste:1E-300 x3 +/- cbrt", "-1E-300."},
        {"paste:1E-300 pow 2 +/- =", "1E-300.", 1},
        {"paste:1E-300 x3 x3 x3 pow 1234567890123456789 . 5 =", "0."},
        {"paste:1E-300 x3 x3 x3 pow 1234567890123456789 =", "0."},
        {"paste:1E-300 x3 x3 x3 pow 1234567890123456789 . 5 +/- =", "1E-8100.", 1},
        {"0 . 5 +/- sen-1", "330."},
        {"1 +/- tan-1", "135."},
        {"0 . 5 sen-1", "30."},
        {"0 . 5 cos-1", "60."},
        {"1 sen-1", "1.", 1},
        {"1 +/- cos-1", "-1.", 1},
        {"1 tan-1", "45."},
    });
}

// The rows go on computing after the point, because the display alone could not show a stale
// operand. If the 5 from 2 + 3 were still held, "x 4 =" would give 20 and not 0. In "2 + 3 = . ="
// the repeated "+ 3" acts on the new 0 and gives 3. The same must hold after a failed operation.
// After MR the point extends the recalled 7 instead, so 7.5 x 2 is 15.
TEST(ZtCalc, APointAfterAFinishedNumberStartsANewOne)
{
    // The display and the number computed with stay one: after a result the
    // point shows 0. and 0 is what the next key takes, as after a digit.
    runTable({
        {"2 + 3 = .", "0."},
        {"2 + 3 = . x 4 =", "0."},
        {"2 + 3 = . 5 x 4 =", "2."},
        {"2 + 3 = . =", "3."},
        {"8 / 0 = . x 2 =", "0.", 1},
        {"8 / 0 = . 5 + 1 =", "1.5", 1},
        {"8 / 0 x . x 2 =", "0.", 1},
        {"4 +/- sqrt . x 2 =", "0.", 1},
        {"2 + 3 = +/- . x 4 =", "0."},
        {"50 % 200 = . x 4 =", "0."},
        {"9 sqrt . + 1 =", "1."},
        {"paste:1E+20 . x 2 =", "0."},
        {"90 cos . x 2 =", "0."},
        {"key:50 key:107 key:51 key:13 key:190 key:106 key:52 key:13", "0."},
        // An operation key leaves its second operand at 0, and a recalled
        // memory is a number being typed: the point goes on from them.
        {"5 x . 5 =", "2.5"},
        {"7 MS C MR . 5 x 2 =", "15."},
    });
}

// The codes follow the Windows virtual-key numbering, where the digit row and the numeric keypad
// have separate codes: 50 and 98 both type a 2. The point likewise has two, 190 and 110. Code 13
// acts as "=" and 8 as Backspace.
TEST(ZtCalc, KeyCodesActAsTheirKeys)
{
    runTable({
        {"key:49 key:190 key:101 key:107 key:98 key:13", "3.5"},      // 1.5 + 2 = 
        {"key:57 key:111 key:100 key:96 key:13", "0.225"},              // 9 / 40 =
        {"key:55 key:106 key:54 key:109 key:50 key:13", "40."},        // 7 x 6 - 2 =
        {"key:49 key:110 key:50 key:8", "1."},
        {"key:48 key:57", "9."},
    });
}

TEST(ZtCalc, PiAndRandomKeys)
{
    // Pi is held to the decimal type's precision; the display shows 15 digits of it.
    runTable({{"pi", "3.14159265358979"}, {"2 x pi =", "6.28318530717959"},
              {"pi - 3 . 14159265358979 =", "3.23846264338328E-15"}});
    Calc t;
    // A fixed source makes the key repeatable: 0.25 x 1000 + 1 is 251.
    t.calc.setRandomSource([] { return 0.25; });
    pressKeys(t.calc, QStringLiteral("ran"));
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("251."));
    // Close to the top of the source's range the number must stay below 1001: 0.9999999 x 1000 + 1
    // is 1000.9999.
    t.calc.setRandomSource([] { return 0.9999999; });
    pressKeys(t.calc, QStringLiteral("ran"));
    EXPECT_LT(t.calc.operand1(), 1001);
    EXPECT_GE(t.calc.operand1(), 1000);
}

TEST(ZtCalc, MemoryKeepsExactDecimals)
{
    Calc t;
    EXPECT_FALSE(t.calc.IsMemAvailable());
    // M+ adds the shown 0.1 twice to the stored one, and the memory survives C. In binary floating
    // point the sum would miss 0.3 slightly, and the subtraction further down would leave a tiny
    // rest instead of 0.
    pressKeys(t.calc, QStringLiteral("0 . 1 MS M+ M+ C MR"));
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("0.3"));
    EXPECT_TRUE(t.calc.IsMemAvailable());
    pressKeys(t.calc, QStringLiteral("- 0 . 3 ="));
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("0."));
    pressKeys(t.calc, QStringLiteral("MC"));
    EXPECT_FALSE(t.calc.IsMemAvailable());
    // MS reads the number shown, also right after "=".
    pressKeys(t.calc, QStringLiteral("C 2 + 3 = MS C MR"));
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("5."));
    // MR gives the second operand while an operation waits for it.
    pressKeys(t.calc, QStringLiteral("C 10 - MR ="));
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("5."));
}

TEST(ZtCalc, ClipboardCopiesTheDisplayAndPastesOnlyNumbers)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    Calc t;
    pressKeys(t.calc, QStringLiteral("12"));
    // Action 0 copies and action 1 pastes. The copied text drops the closing point, so "12." on
    // the display becomes "12".
    t.calc.ClipboardAction(0);
    EXPECT_EQ(clipboard->text(), QStringLiteral("12"));

    struct Paste { const char* text; bool canPaste; const char* display; };
    // Pasting wants the whole text to be a number, so "12abc" is refused although readNumber would
    // take 12 from it.
    const Paste pastes[] = {
        {"3.25 reais", false, "12."},
        {"12abc", false, "12."},
        {"  -7", true, "-7."},
        {"1E+20", true, "1E+20."},
        {"0", true, "0."},
        {"abc", false, "12."},
        {"0abc", false, "12."},
        {"", false, "12."},
        {".", false, "12."},
    };
    for (const Paste& p : pastes) {
        Calc c;
        // The 12 typed first makes a refused paste visible: the display must still read "12."
        // afterwards.
        pressKeys(c.calc, QStringLiteral("12"));
        clipboard->setText(QString::fromUtf8(p.text));
        EXPECT_EQ(c.calc.CanPaste(), p.canPaste) << p.text;
        c.calc.ClipboardAction(1);
        EXPECT_EQ(c.calc.displayText(), QString::fromUtf8(p.display)) << p.text;
        EXPECT_EQ(c.calc.operand1(), CalcText::readNumber(c.calc.displayText()).value) << p.text;
    }
    // A paste is a typed number: Backspace and digits go on from it.
    struct Typed { const char* keys; const char* display; };
    // Pasted digits can be taken back one by one, closing zeros included: -5,00 is held as -5.00,
    // and three Backspaces remove both zeros and the point. A number shown as a result has no
    // typed digits, so Backspace leaves 1.5E+300 alone.
    const Typed typed[] = {
        {"paste:0,000012", "0.000012"},
        {"paste:0,000012 bs 3", "0.000013"},
        {"paste:0,000012 3", "0.0000123"},
        {"paste:12345678901234567", "12345678901234567."},
        {"paste:12345678901234567 bs 8", "12345678901234568."},
        {"paste:R$~37,50 bs", "37.5"},
        {"paste:-R$~5,00 bs bs bs", "-5."},
        {"paste:12345678901234567890", "12345678901234567890."},
        // More digits than the keypad types, or an exponent, show as a result.
        {"paste:123456789012345678901", "1.23456789012346E+20"},
        {"paste:1,5E+300 bs", "1.5E+300"},
    };
    for (const Typed& p : typed) {
        Calc c;
        pressKeys(c.calc, QString::fromUtf8(p.keys));
        EXPECT_EQ(c.calc.displayText(), QString::fromUtf8(p.display)) << p.keys;
        // For the twenty-one digit paste this means that the operand is the rounded number shown,
        // not the longer one pasted.
        EXPECT_EQ(c.calc.operand1(), CalcText::readNumber(c.calc.displayText()).value) << p.keys;
    }
    // A pasted decimal continues as a decimal; digits after an exponent form start anew.
    Calc d;
    clipboard->setText(QStringLiteral("2.5"));
    pressKeys(d.calc, QStringLiteral("paste:2.5 1 + 1 ="));
    EXPECT_EQ(d.calc.displayText(), QStringLiteral("3.51"));
    pressKeys(d.calc, QStringLiteral("C paste:1E+20 4 ."));
    EXPECT_EQ(d.calc.displayText(), QStringLiteral("4."));
    EXPECT_EQ(d.calc.operand1(), 4);
}

TEST(ZtCalc, TheMessageIsTheCalculatorsOwn)
{
    Calc t;
    pressKeys(t.calc, QStringLiteral("8 / 0 ="));
    // Must stop the test on a mismatch, because the next check reads the first message.
    ASSERT_EQ(t.messages.size(), 1);
    EXPECT_EQ(t.messages[0], QStringLiteral("Impossível realizar a operação.\r\nEla será cancelada."));
    // Cancelled: nothing pending, the next "=" does nothing.
    EXPECT_EQ(t.calc.operation(), 0);
    EXPECT_FALSE(t.calc.pending());
    // If the failed division were still held, this key would try it again and report a second
    // message.
    pressKeys(t.calc, QStringLiteral("="));
    EXPECT_EQ(t.messages.size(), 1);
    EXPECT_EQ(t.calc.displayText(), QStringLiteral("8."));
}

TEST(NumberText, WritesFifteenDigitsWithAPoint)
{
    // Numbers of 1E+15 and up, or below 0.0001, are written with an exponent. That choice follows
    // the rounding: 999999999999999.5 rounds up to sixteen digits and so becomes 1E+15. Rounding
    // is done once, from the full value: 1.2345678901234449999 ends in 344, whereas going through
    // sixteen digits first would give 345.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"}, {"12", "12"}, {"0.5", "0.5"}, {"-0.5", "-0.5"}, {"-2.5", "-2.5"}, {"100", "100"},
        {"1e20", "1E+20"}, {"1.6e-15", "1.6E-15"}, {"123456789012345", "123456789012345"},
        {"1234567890123456", "1.23456789012346E+15"}, {"0.0001", "0.0001"}, {"0.00001", "1E-05"},
        {"0.333333333333333333", "0.333333333333333"}, {"0.99999999999999999", "1"},
        {"-123.456", "-123.456"}, {"1e-300", "1E-300"},
        // Halves are rounded away from zero.
        {"0.02042450156250005", "0.0204245015625001"}, {"-1.234567890123445", "-1.23456789012345"},
        {"999999999999999.5", "1E+15"}, {"1.2345678901234449999", "1.23456789012344"},
        {"4.940656458412465441765e-324", "4.94065645841247E-324"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CalcText::numberText(Decimal(value)), QString::fromLatin1(text)) << value;
}

TEST(NumberText, ReadsTheNumberAtTheStart)
{
    // Inside this test the name hides the Case used by the key tables. found and inRange are
    // separate answers: "abc" has no number yet counts as in range, and "1E+999999999" has one
    // that is too large and reads as 0. A caller needs both before it can use the value.
    struct Case { const char* text; bool found; bool inRange; const char* value; };
    const Case cases[] = {
        {"12abc", true, true, "12"}, {"  -3.5x", true, true, "-3.5"}, {"1E+20", true, true, "1e20"},
        {"1E", true, true, "1"}, {"1e-3", true, true, "0.001"}, {".5", true, true, "0.5"},
        {"007", true, true, "7"}, {"1.2.3", true, true, "1.2"}, {"5.", true, true, "5"},
        {"abc", false, true, "0"}, {".", false, true, "0"}, {"", false, true, "0"}, {"-", false, true, "0"},
        {"1E+999999999", true, false, "0"}, {"1E+99999999999999999999", true, false, "0"},
        {"1E-99999999999999999999", true, true, "0"}, {"0E+99999999999", true, true, "0"},
    };
    for (const Case& c : cases) {
        const CalcText::Reading r = CalcText::readNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(r.found, c.found) << c.text;
        EXPECT_EQ(r.inRange, c.inRange) << c.text;
        EXPECT_EQ(r.value, Decimal(c.value)) << c.text;
    }
}

// Unlike readNumber, this takes the whole text or nothing. It returns text, not a value, so
// closing zeros survive: "R$ 37,50" becomes "37.50". "2.000" is two thousand, but "1.0000" has
// four digits after its point and stays a decimal.
TEST(NumberText, ReadsAPasteAsOneNumber)
{
    // Points grouping by three are thousands; a comma is the decimal mark.
    const std::pair<const char*, const char*> numbers[] = {
        {"1.000.000", "1000000"}, {"2.000", "2000"}, {"R$ 1.234,56", "1234.56"}, {"-R$ 5,00", "-5.00"},
        {"R$ -5,00", "-5.00"}, {"R$  -12,00", "-12.00"}, {"R$ 37,50", "37.50"}, {"R$\u00a01.234,56", "1234.56"},
        {"0,000012", "0.000012"}, {"1234,5", "1234.5"}, {"12,", "12."}, {",5", "0.5"},
        {"12345678901234567", "12345678901234567"}, {"3.25", "3.25"}, {"1.0000", "1.0000"}, {".5", "0.5"},
        {"007", "7"}, {"-007", "-7"}, {"000,5", "0.5"}, {"00", "0"},
        // After a lone zero a point is the decimal mark, three digits or not.
        {"0.001", "0.001"}, {"0.500", "0.500"}, {"-0.900", "-0.900"}, {"R$ 0.001", "0.001"}, {"012.345", "12.345"},
        // The display's own texts read back as shown.
        {"1E+20.", "1E+20"}, {"-1E-14.", "-1E-14"}, {"4.201E-235", "4.201E-235"}, {"-1.234E+20", "-1.234E+20"},
        {"12.", "12."}, {"-0.0000", "-0.0000"},
        {"  -7\n", "-7"}, {"+7", "7"}, {"1E+20", "1E+20"}, {"-1,5E+300", "-1.5E+300"},
        {"1,26765060022823E+30", "1.26765060022823E+30"}, {"2e-5", "2E-5"},
    };
    for (const auto& [text, number] : numbers) {
        const std::optional<QString> read = CalcText::pastedNumber(QString::fromUtf8(text));
        // Stops the test on an empty result, which the next line would dereference.
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, QString::fromLatin1(number)) << text;
    }
    // Anything else is not one number.
    for (const char* text : {"12abc", "12 34", "3.25 reais", "abc", "", " ", ".", ",", "R$", "-", "--5",
                             "-R$ -5", "1.23,4", "1.000.00", "1,234.56", "1.2.3", "1E", "0abc", "R$ 12,3x",
                             "5 R$", "12,5,0", "0.001,5", "0.000.001", "1E+20..", "1E+20.5",
                             "1.234.567E+5"})
        EXPECT_FALSE(CalcText::pastedNumber(QString::fromUtf8(text)).has_value()) << text;
}

TEST(CalcOperations, TheTableHoldsTheFourteenCodes)
{
    for (int code = 1; code <= 14; ++code) {
        ASSERT_NE(CalcOps::operation(code), nullptr) << code;
        EXPECT_EQ(CalcOps::operation(code)->code, code);
    }
    EXPECT_EQ(CalcOps::operation(0), nullptr);
    EXPECT_EQ(CalcOps::operation(15), nullptr);
    // An unknown code gives 0 and is not marked as failed, so the outcome doesn't tell it from a
    // real result of 0.
    const CalcOps::Outcome none = CalcOps::compute(0, 5, 3);
    EXPECT_EQ(none.value, 0);
    EXPECT_FALSE(none.failed);
    // Halves go to the even neighbour here, unlike in numberText, which rounds them away from
    // zero.
    for (const auto& [value, rounded] : {std::pair{"2.5", "2"}, {"3.5", "4"}, {"-2.5", "-2"}, {"-2.6", "-3"}})
        EXPECT_EQ(CalcOps::roundHalfEven(Decimal(value)), Decimal(rounded)) << value;
}
