/*
 * Checks which texts an amount or phone field takes, first by calling the validators on plain
 * strings, then on a live QLineEdit. The live tests bring text in by typing, by both kinds of
 * paste and by a drop, then compare the field's text and the number of beeps counted in dialogs.
 * That count adds up, so a test clears it before the step it measures. Text set from code serves
 * as the starting state and is not held to the amount rule.
 */
#include "platform/controls/FieldInput.h"
#include "platform/controls/FieldKeys.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>

using FieldInput::AmountValidator;
using FieldInput::PhoneValidator;

TEST(FieldInputRules, AnAmountHasDigitsAndAtMostTwoPlaces)
{
    // text is what the field would hold after the edit and before is what it holds now. The rule
    // needs both: a text with three places passes when the old one had three already, and fails
    // when the old one had two.
    struct Row { const char* text; const char* before; bool taken; };
    const Row rows[] = {
        {"", "", true}, {"12", "", true}, {"12,", "", true}, {"12,5", "", true}, {",50", "", true},
        {"1234567,89", "", true}, {"12,345", "12,34", false}, {"1,2,3", "", false}, {"12.5", "", false},
        {"-3", "", false}, {"12a", "", false}, {"1 2", "", false},
        // An older amount with three places: edited freely, as long as it gains none.
        {"210,999", "10,999", true}, {"10,99", "10,999", true}, {"10,9991", "10,999", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AmountValidator::takes(QString::fromUtf8(r.text), QString::fromUtf8(r.before), 2), r.taken)
            << r.text << " after " << r.before;
}

TEST(FieldInputRules, ANumberKeepsItsDigitsAndCommas)
{
    struct Row { const char* text; const char* kept; };   // kept: nullptr when refused
    const Row rows[] = {
        {"(11) 3088-6090", "1130886090"},
        {"+55 11 3088.6090", "551130886090"},
        {"193", "193"},
        {"3333,4444", "3333,4444"},
        {"0800 123 4567 89", "0800123456789"},
        {"ramal 21", nullptr},
        {"12a", nullptr},
        {"1234567890123456", nullptr},   // sixteen digits
    };
    for (const Row& r : rows) {
        QString text = QString::fromUtf8(r.text);
        int pos = int(text.size());
        // Both arguments are changed in place: text loses its punctuation and pos moves with it.
        // The limit counts what is left, so the thirteen digits of the 0800 number pass although
        // they were typed with spaces. After a refusal the text is not looked at.
        const bool taken = PhoneValidator::clean(text, pos, 15);
        EXPECT_EQ(taken, r.kept != nullptr) << r.text;
        if (taken) {
            EXPECT_EQ(text, QString::fromUtf8(r.kept));
            EXPECT_EQ(pos, text.size()) << r.text;
        }
    }
    // The cursor stays after the same digit.
    QString text = QStringLiteral("(11) 3088");
    // Two digits stand before the cursor; the brackets around them go, so position 4 becomes 2.
    int pos = 4;   // after "(11)"
    PhoneValidator::clean(text, pos, 15);
    EXPECT_EQ(pos, 2);
}

namespace {

// An amount field in a window, as the finance book has it: the key rule
// for typed characters and the amount rule for whatever comes in.
class FieldInputTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        field = new QLineEdit(&window);
        FieldKeys::digitsOnly(field, QStringLiteral(","));
        FieldInput::amount(field, 2);
        window.show();
        window.activateWindow();
        // Keys and focus need an active window. A failed ASSERT here keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // Each road a text comes in by, over the whole field.
    void typeIn(const QString& text) { QTest::keyClicks(field, text); }
    void pasteWithKeys(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(field, QKeySequence::Paste);
    }
    void pasteFromMenu(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        // Calls the slot directly, so no key event is sent and the key rule has no say; the amount
        // rule alone must catch a bad text.
        field->paste();
    }
    void drop(const QString& text)
    {
        QMimeData data;
        data.setText(text);
        // Close to the right edge, so a short text in the field lies to the left of it and the
        // drop lands at its end.
        const QPointF at(field->width() - 2, field->height() / 2);
        // The enter event goes first, as in a real drag. data may live on the stack because
        // sendEvent handles each event before it returns.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &dropped);
    }

    QWidget window;
    QLineEdit* field = nullptr;
};

} // namespace

TEST_F(FieldInputTest, AThirdDecimalIsRefusedHoweverItComesIn)
{
    struct Road { const char* name; std::function<void(const QString&)> in; };
    const Road roads[] = {
        {"typed", [this](const QString& t) { typeIn(t); }},
        {"pasted with the keys", [this](const QString& t) { pasteWithKeys(t); }},
        {"pasted from the menu", [this](const QString& t) { pasteFromMenu(t); }},
        {"dropped", [this](const QString& t) { drop(t); }},
    };
    for (const Road& road : roads) {
        field->setText(QStringLiteral("12,3"));
        // Puts the cursor at the end without selecting, so the next character is appended: "4"
        // makes "12,34" and is taken, "5" would make "12,345" and is refused with the one beep.
        field->end(false);
        dialogs.clear();
        road.in(QStringLiteral("4"));
        EXPECT_EQ(field->text(), QStringLiteral("12,34")) << road.name;
        road.in(QStringLiteral("5"));
        EXPECT_EQ(field->text(), QStringLiteral("12,34")) << road.name;
        EXPECT_EQ(dialogs.beeps(), 1) << road.name;
    }
    // A pasted amount with a third place is refused whole, not cut.
    field->clear();
    dialogs.clear();
    pasteFromMenu(QStringLiteral("1,234"));
    EXPECT_TRUE(field->text().isEmpty());
    // The key rule lets this Ctrl+V through because the clipboard holds digits and a comma. It
    // adds no beep, so the count below is still the one from the refused paste.
    pasteWithKeys(QStringLiteral("7,25"));
    EXPECT_EQ(field->text(), QStringLiteral("7,25"));
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(FieldInputTest, ALongBoxBeepsInsteadOfCuttingSilently)
{
    auto* name = new QLineEdit(&window);
    name->setMaxLength(5);
    FieldInput::beepOnRefusal(name);
    name->setFocus();
    // Five letters fit; "f" and "g" are refused one by one, which makes two beeps.
    QTest::keyClicks(name, QStringLiteral("abcdefg"));
    EXPECT_EQ(name->text(), QStringLiteral("abcde"));
    EXPECT_EQ(dialogs.beeps(), 2);
    // Text put in by code is no refusal.
    name->setText(QStringLiteral("xy"));
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(FieldInputTest, AFieldHoldingNoAmountStillRefusesAThirdDecimal)
{
    // As a stored record puts it there: the mark of an unreadable amount, or an older amount.
    for (const char* shown : {"ilegível", "10,999"}) {
        field->setText(QString::fromUtf8(shown));
        // With everything selected the paste would replace the whole text, so the rule judges
        // "1,2345" by itself: four places are too many even after "10,999" with its three. The
        // refusal must also leave the selection alone, or the second paste would not replace the
        // old text.
        field->selectAll();
        dialogs.clear();
        pasteFromMenu(QStringLiteral("1,2345"));
        EXPECT_EQ(field->text(), QString::fromUtf8(shown)) << shown;
        EXPECT_EQ(dialogs.beeps(), 1) << shown;
        pasteFromMenu(QStringLiteral("1,25"));
        EXPECT_EQ(field->text(), QStringLiteral("1,25")) << shown;
    }
}
