#include "platform/controls/ControlArray.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/ToolBar.h"
#include "support/CorvaneFixture.h"

#include <QEnterEvent>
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
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(status->text(), QString());
}

TEST_F(ToolBarTest, ControlArrayHandlerGetsTheIndex)
{
    ControlArray<ToolButton> ctbButton;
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
    EXPECT_EQ(ctbButton(3), nullptr);
    EXPECT_EQ(ctbButton.indexOf(ctbButton(7)), 7);
    EXPECT_EQ(ctbButton(7)->property("Index").toInt(), 7);
    EXPECT_EQ(ctbButton.indices(), (QList<int>{0, 1, 2, 4, 7}));
}

TEST_F(ToolBarTest, ThreeDButtonFollowsTheSameHintRule)
{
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
