// A filled one-line field reached by anything but a click is typed over.
#include "platform/forms/Form.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// A form with an empty field that starts with the focus and a filled one that the tests move to by
// different roads.
class FieldSelectionTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        form = new Form;
        form->resize(300, 120);
        first = new QLineEdit(form);
        first->setGeometry(10, 10, 200, 24);
        second = new QLineEdit(form);
        second->setGeometry(10, 50, 200, 24);
        second->setText(QStringLiteral("18/12/2026"));
        form->show();
        form->activateWindow();
        // Focus events reach a field only in the active window, so set-up waits for activation
        // before giving the focus away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        first->setFocus();
    }
    void TearDown() override
    {
        // The form owns both fields, so this deletes them too, before the base fixture is torn
        // down.
        delete form;
        CorvaneFixture::TearDown();
    }

    Form* form = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

} // namespace

TEST_F(FieldSelectionTest, TheKeyboardAndTheProgramSelectAClickPlacesTheCaret)
{
    struct Road { const char* name; std::function<void()> reach; bool selected; };
    const Road roads[] = {
        {"Tab", [this] { QTest::keyClick(first, Qt::Key_Tab); }, true},
        {"moved there by the program", [this] { second->setFocus(); }, true},
        {"clicked", [this] { QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, 12)); }, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The previous road typed into the field, so the text is restored and the focus taken back
        // to `first`; otherwise the next road would not be an arrival.
        second->setText(QStringLiteral("18/12/2026"));
        first->setFocus();
        road.reach();
        ASSERT_TRUE(second->hasFocus());
        EXPECT_EQ(second->hasSelectedText(), road.selected);
        QTest::keyClicks(second, QStringLiteral("01012027"));
        // Typing shows what the selection means to the user: selected text is replaced, while the
        // click near the left edge puts the caret at 0, giving "0101202718/12/2026".
        EXPECT_EQ(second->text(), road.selected ? QStringLiteral("01012027") : QStringLiteral("01012027") + QStringLiteral("18/12/2026"));
    }
}

TEST_F(FieldSelectionTest, MovedThereWhileAMenuIsUpStillSelects)
{
    // As "Nova" -> "Receita" puts today's date in a field while its menu closes.
    QMenu menu(form);
    QAction* chosen = menu.addAction(QStringLiteral("Receita"));
    QObject::connect(chosen, &QAction::triggered, form, [this] { second->setFocus(); });
    menu.popup(form->mapToGlobal(QPoint(20, 20)));
    // The popup must really be up, or the trigger below would be a plain move by the program,
    // which the test above already covers.
    QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    chosen->trigger();
    menu.close();
    QTRY_VERIFY(second->hasFocus());
    EXPECT_TRUE(second->hasSelectedText());
}

TEST_F(FieldSelectionTest, ComingBackFromAMenuOrAnotherWindowKeepsTheCaret)
{
    second->setFocus();
    // Drops the selection made on arrival and leaves the caret at 3, neither the start nor the end
    // of the ten characters, so a reset either way would show.
    second->setCursorPosition(3);
    ASSERT_FALSE(second->hasSelectedText());

    QMenu menu(form);
    menu.addAction(QStringLiteral("nada"));
    menu.popup(form->mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    menu.close();
    QTRY_VERIFY(second->hasFocus());
    EXPECT_FALSE(second->hasSelectedText());
    EXPECT_EQ(second->cursorPosition(), 3);

    // The second half repeats the check with the whole window losing and regaining activation
    // instead of a popup.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(second->hasFocus());
    EXPECT_FALSE(second->hasSelectedText());
    EXPECT_EQ(second->cursorPosition(), 3);
}

TEST_F(FieldSelectionTest, AFocusThatReturnsToAFieldThatWasNotLeftSelectsIt)
{
    // The user is in another window while the program moves the focus here.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // In an inactive window this just notes which field is to have the focus; the focus event
    // comes with activation. That is why nothing is selected yet, and why the return counts as a
    // first arrival.
    second->setFocus();
    ASSERT_FALSE(second->hasSelectedText());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(second->hasFocus());
    EXPECT_TRUE(second->hasSelectedText());
}

TEST_F(FieldSelectionTest, AReadOnlyFieldIsNeverSelectedForTyping)
{
    // Moved there by the program, as a window that shows a record does.
    second->setReadOnly(true);
    second->setFocus();
    // Without this, a focus that did not arrive would pass the next check for the wrong reason.
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->hasSelectedText());
}
