/*
 * Checks the key rules that FieldKeys puts on single fields: Enter moving on, digits only, and
 * computed boxes. The fixture builds one window with a fixed tab order and installs no rule; each
 * test adds the rules it needs, sends keys and looks at text, focus and beeps. The beep count in
 * dialogs is not reset within a test, so later expectations include the earlier beeps.
 */
#include "platform/controls/FieldKeys.h"
#include "platform/controls/MaskedField.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Three fields and a button in tab order, as an entry dialog has them.
class FieldKeysTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        window.resize(300, 200);
        date = new MaskedField(&window);
        date->setEditMask(QStringLiteral("99/99/9999"));
        amount = new QLineEdit(&window);
        name = new QLineEdit(&window);
        ok = new QPushButton(QStringLiteral("&Ok"), &window);
        // The chain date, amount, name, ok is what the Enter and Tab tests walk along; changing it
        // changes the focus they expect.
        QWidget::setTabOrder(date, amount);
        QWidget::setTabOrder(amount, name);
        QWidget::setTabOrder(name, ok);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    MaskedField* date = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(FieldKeysTest, EnterMovesToTheNextFieldOfTheTabOrder)
{
    FieldKeys::enterMovesNext(date);
    FieldKeys::enterMovesNext(amount);
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), amount);
    // Key_Enter is the keypad key and Key_Return the main one; the rule has to know both.
    QTest::keyClick(amount, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), name);
    // A field without the rule keeps its Enter.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(FieldKeysTest, NumericFieldDropsOtherKeysWithABeep)
{
    FieldKeys::digitsOnly(amount, QStringLiteral(","));
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("12,5"));
    EXPECT_EQ(amount->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dialogs.beeps(), 0);

    // Neither the letter nor the point is in the allowance, so each one beeps and the text stays.
    QTest::keyClicks(amount, QStringLiteral("a."));
    EXPECT_EQ(amount->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dialogs.beeps(), 2);

    // Backspace takes the 5 and leaves "12,"; Left then puts the cursor before the comma, so the
    // Delete sent below removes the comma and "12" remains.
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClick(amount, Qt::Key_Left);
    // Delete as X11 delivers it, with the text "\x7f": it types nothing.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QCoreApplication::sendEvent(amount, &del);
    EXPECT_EQ(amount->text(), QStringLiteral("12"));
    EXPECT_EQ(dialogs.beeps(), 2);
    // Escape types nothing either: it is left to the window, unrefused.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(amount, &escape);
    // A key event starts out accepted, so false here means that the field passed it on and nothing
    // else took it.
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_EQ(dialogs.beeps(), 2);

    // Without the comma allowance a comma is refused too.
    FieldKeys::digitsOnly(name);
    QTest::keyClicks(name, QStringLiteral("4,2"));
    EXPECT_EQ(name->text(), QStringLiteral("42"));
    EXPECT_EQ(dialogs.beeps(), 3);
}

TEST_F(FieldKeysTest, EnterInANumericFieldMovesOnAndBeeps)
{
    // Either order of installing gives the same rule.
    FieldKeys::digitsOnly(date);
    FieldKeys::enterMovesNext(date);
    FieldKeys::enterMovesNext(amount);
    FieldKeys::digitsOnly(amount);
    date->setFocus();
    date->setCursorPosition(0);
    // "0" goes in, "x" beeps and leaves the cursor where it was, and "5" fills the second place of
    // the day.
    QTest::keyClicks(date, QStringLiteral("0x5"));
    EXPECT_EQ(date->text(), QStringLiteral("05/__/____"));
    EXPECT_EQ(dialogs.beeps(), 1);
    // Both rules act on the one key: the focus moves on, and the digit rule still beeps because
    // Enter is no digit.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_EQ(dialogs.beeps(), 2);
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(dialogs.beeps(), 3);
}

TEST_F(FieldKeysTest, NumericFieldTakesShortcutsAndOnlyAPasteOfItsOwnCharacters)
{
    FieldKeys::digitsOnly(amount, QStringLiteral(","));
    // Never sent to a field: isDigitKey judges it directly, and for a paste its answer depends on
    // what the clipboard holds at that moment. An empty clipboard counts as refused.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    struct Clip { const char* text; bool taken; };
    for (const Clip& c : {Clip{"12,5", true}, Clip{"1597", true}, Clip{"12.5", false}, Clip{"-3", false},
                          Clip{"1E+30", false}, Clip{"", false}}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(FieldKeys::isDigitKey(paste, QStringLiteral(",")), c.taken) << c.text;
    }
    // An arrow key carries no text, so there is nothing to refuse.
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(FieldKeys::isDigitKey(arrow));

    // Ctrl+A selects the number instead of beeping; a pasted amount lands whole.
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("42"));
    // The selection matters for the next step too: the paste replaces "42" instead of joining it.
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(amount->selectedText(), QStringLiteral("42"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7,25"));
    QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("7,25"));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST_F(FieldKeysTest, EnterInANumericFieldGoesToTheDefaultButton)
{
    FieldKeys::digitsOnly(amount);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(dialogs.beeps(), 1);   // no default button: Enter is no digit
    ok->setDefault(true);
    bool passed = false;
    // QLineEdit emits returnPressed when it handles the key itself, so the signal proves that the
    // digit rule let Enter through once a default button was there. The beep count stays at the
    // one from before.
    QObject::connect(amount, &QLineEdit::returnPressed, &window, [&] { passed = true; });
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_TRUE(passed);
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(FieldKeysTest, AComputedBoxIsPassedByTabYetTakesAClick)
{
    // Code can still set the text, as the next line does; the user can neither change it nor reach
    // it by tabbing. Tab from date therefore lands on name, and Shift+Tab goes straight back.
    FieldKeys::computed(amount);
    amount->setText(QStringLiteral("46"));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), date);
    // A click still reaches it, to read or copy; typing changes nothing.
    QTest::mouseClick(amount, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), amount);
    QTest::keyClicks(amount, QStringLiteral("7"));
    EXPECT_EQ(amount->text(), QStringLiteral("46"));
}
