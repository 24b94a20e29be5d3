/*
 * Drives toolbar and 3D buttons with synthetic pointer and key events and checks status label
 * texts, signals, control array indices and keyboard focus. The fixture wires one label to a
 * toolbar holding a button with a hint and one without. Enter and leave events go straight to a
 * widget, so those tests need no real pointer and no shown window. The keyboard test builds its
 * own window, because focus needs one that is active.
 */
#include "platform/controls/ControlArray.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/ToolBar.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

class ToolBarTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        bar = new ToolBar(&window);
        status = new QLabel(bar);
        info = new ToolButton(bar);
        info->setHint(QStringLiteral("Info"));
        sair = new ToolButton(bar);     // its form writes the text itself
        bar->setStatusLabel(status);
    }
    // Owns the toolbar, the label and both buttons through Qt parentage; the pointers below only
    // refer to them and must not be deleted.
    QWidget window;
    ToolBar* bar = nullptr;
    QLabel* status = nullptr;
    ToolButton* info = nullptr;
    ToolButton* sair = nullptr;
};

} // namespace

TEST_F(ToolBarTest, HintIsWrittenOnEnterAndClearedOnLeave)
{
    QSignalSpy entered(info, &ToolButton::mouseEnter);
    QSignalSpy exited(info, &ToolButton::mouseExit);
    enter(info);
    EXPECT_EQ(status->text(), QStringLiteral("Info"));
    EXPECT_EQ(entered.count(), 1);
    leave(info);
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(exited.count(), 1);

    // A button without a hint leaves the label to its handlers.
    QObject::connect(sair, &ToolButton::mouseEnter, status, [this] { status->setText(QStringLiteral("Fechar")); });
    enter(sair);
    EXPECT_EQ(status->text(), QStringLiteral("Fechar"));
}

TEST_F(ToolBarTest, DisabledButtonTakesNoEnterButAnEnteredOneStillExits)
{
    QSignalSpy entered(info, &ToolButton::mouseEnter);
    QSignalSpy exited(info, &ToolButton::mouseExit);
    // Disabled before the pointer comes, so neither the enter nor the leave that follows may raise
    // a signal.
    info->setEnabled(false);
    enter(info);
    leave(info);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(status->text(), QString());

    // Disabled by its own click while the pointer is on it: the hint still goes.
    info->setEnabled(true);
    enter(info);
    info->setEnabled(false);
    leave(info);
    // One in total: the disabled round above added none, and this leave counts because its enter
    // was taken.
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(status->text(), QString());
}

TEST_F(ToolBarTest, ControlArrayHandlerGetsTheIndex)
{
    ControlArray<ToolButton> ctbButton;
    // The gap at 3 makes an index differ from a position: index 4 is the fourth button added.
    for (int i : {0, 1, 2, 4})
        ctbButton.add(i, new ToolButton(bar));
    QList<int> clicked;
    QList<int> entered;
    ctbButton.on(&ToolButton::clicked, [&](int i) { clicked.append(i); });
    ctbButton.on(&ToolButton::mouseEnter, [&](int i) { entered.append(i); });
    ctbButton.add(7, new ToolButton(bar));   // added after the handlers

    ctbButton(4)->click();
    ctbButton(7)->click();
    ctbButton(0)->click();
    enter(ctbButton(2));
    EXPECT_EQ(clicked, (QList<int>{4, 7, 0}));
    EXPECT_EQ(entered, QList<int>{2});
    // An index that was not added gives a null pointer, not the nearest button.
    EXPECT_EQ(ctbButton(3), nullptr);
    EXPECT_EQ(ctbButton.indexOf(ctbButton(7)), 7);
    EXPECT_EQ(ctbButton(7)->property("Index").toInt(), 7);
    EXPECT_EQ(ctbButton.indices(), (QList<int>{0, 1, 2, 4, 7}));
}

TEST_F(ToolBarTest, ThreeDButtonFollowsTheSameHintRule)
{
    // On the stack with the window as parent: it goes at the end of the test body, before the
    // window, and so is not deleted twice.
    Button3D ok(QStringLiteral("&Ok"), &window);
    ok.setHint(QStringLiteral("Confirmar"));
    ok.setStatusLabel(status);
    ok.setTag(QStringLiteral("x"));
    enter(&ok);
    EXPECT_EQ(status->text(), QStringLiteral("Confirmar"));
    leave(&ok);
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(ok.tag(), QStringLiteral("x"));
}

TEST(ToolBarKeys, TabReachesEveryButtonThatSpaceEnterAndItsAltLetterPress)
{
    QWidget window;
    window.resize(400, 100);
    // Creation order sets Qt's default tab order, here field, nova, ok; creating them in another
    // order would break the Tab checks below.
    auto* field = new QLineEdit(&window);
    auto* bar = new ToolBar(&window);
    bar->setGeometry(0, 40, 400, 50);
    auto* nova = new ToolButton(bar);
    nova->setCaption(QStringLiteral("&Nova"));
    nova->setGeometry(0, 0, 80, 40);
    auto* ok = new Button3D(QStringLiteral("&Gravar"), &window);
    ok->setGeometry(200, 0, 80, 30);
    QList<int> pressed; // 0 nova, 1 ok
    QObject::connect(nova, &ToolButton::clicked, [&] { pressed << 0; });
    QObject::connect(ok, &Button3D::clicked, [&] { pressed << 1; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A click presses the toolbar button but leaves the focus in the field.
    field->setFocus();
    QTest::mouseClick(nova, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(pressed, QList<int>{0});
    pressed.clear();

    // Taken while the field has the focus, to compare with the same button once Tab has reached
    // it.
    const QImage unfocused = nova->grab().toImage();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), nova);
    // It shows that it has the focus.
    EXPECT_NE(nova->grab().toImage(), unfocused);
    QTest::keyClick(nova, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ok);

    struct Case {
        QWidget* to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Both Return and the keypad's Enter are tried. The Alt cases start in the field, so the
    // letter has to find its button without the focus being there: N of "&Nova" gives 0, G of
    // "&Gravar" gives 1.
    const Case cases[] = {
        {nova, Qt::Key_Space, Qt::NoModifier, 0}, {nova, Qt::Key_Return, Qt::NoModifier, 0},
        {nova, Qt::Key_Enter, Qt::KeypadModifier, 0}, {ok, Qt::Key_Space, Qt::NoModifier, 1},
        {ok, Qt::Key_Return, Qt::NoModifier, 1},  {field, Qt::Key_N, Qt::AltModifier, 0},
        {field, Qt::Key_G, Qt::AltModifier, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a press counted twice shows as a longer list and fails.
        pressed.clear();
        c.to->setFocus();
        QTest::keyClick(c.to, c.key, c.modifiers);
        // An Alt letter presses the button after its short pressed look.
        QTRY_COMPARE(pressed, QList<int>{c.expected});
    }
    // A disabled button is passed by.
    nova->setEnabled(false);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
}
