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
    QLineEdit field;
    AmountValidator amount(&field, 2);
    struct Row { const char* text; bool taken; };
    const Row rows[] = {
        {"", true}, {"12", true}, {"12,", true}, {"12,5", true}, {",50", true}, {"1234567,89", true},
        {"12,345", false}, {"1,2,3", false}, {"12.5", false}, {"-3", false}, {"12a", false}, {"1 2", false},
    };
    for (const Row& r : rows) {
        QString text = QString::fromUtf8(r.text);
        int pos = int(text.size());
        EXPECT_EQ(amount.validate(text, pos) == QValidator::Acceptable, r.taken) << r.text;
    }
    // An older amount with three places: edited freely, as long as it gains none.
    field.setText(QStringLiteral("10,999"));
    for (const Row& r : {Row{"210,999", true}, Row{"10,99", true}, Row{"10,9991", false}}) {
        QString text = QString::fromUtf8(r.text);
        int pos = 0;
        EXPECT_EQ(amount.validate(text, pos) == QValidator::Acceptable, r.taken) << r.text;
    }
}

TEST(FieldInputRules, ANumberKeepsItsDigitsAndCommas)
{
    PhoneValidator number(nullptr, 15);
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
        const bool taken = number.validate(text, pos) == QValidator::Acceptable;
        EXPECT_EQ(taken, r.kept != nullptr) << r.text;
        if (taken) {
            EXPECT_EQ(text, QString::fromUtf8(r.kept));
            EXPECT_EQ(pos, text.size()) << r.text;
        }
    }
    // The cursor stays after the same digit.
    QString text = QStringLiteral("(11) 3088");
    int pos = 4;   // after "(11)"
    number.validate(text, pos);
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
        field->paste();
    }
    void drop(const QString& text)
    {
        QMimeData data;
        data.setText(text);
        const QPointF at(field->width() - 2, field->height() / 2);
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
    QTest::keyClicks(name, QStringLiteral("abcdefg"));
    EXPECT_EQ(name->text(), QStringLiteral("abcde"));
    EXPECT_EQ(dialogs.beeps(), 2);
    // Text put in by code is no refusal.
    name->setText(QStringLiteral("xy"));
    EXPECT_EQ(dialogs.beeps(), 2);
}
