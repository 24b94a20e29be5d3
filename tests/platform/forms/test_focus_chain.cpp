// Tab inside a window passes over the controls that lie under another one.
#include "platform/forms/FocusChain.h"
#include "platform/forms/Form.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Two frames sharing one place between two fields, as the period dialog
// switches its kind frames; a caption label lies over the last field.
class FocusChainTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        form = new Form;
        form->resize(300, 220);
        first = new QLineEdit(form);
        first->setGeometry(10, 10, 100, 24);
        back = frame();
        behind = new QLineEdit(back);
        front = frame();
        inFront = new QLineEdit(front);
        last = new QLineEdit(form);
        last->setGeometry(10, 170, 100, 24);
        auto* caption = new QLabel(QStringLiteral("Data:"), form);
        caption->setGeometry(0, 160, 300, 50);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override
    {
        delete form;
        CorvaneFixture::TearDown();
    }
    QFrame* frame()
    {
        auto* f = new QFrame(form);
        f->setGeometry(10, 50, 200, 100);
        f->setAutoFillBackground(true);
        return f;
    }
    // The fields Tab (or Shift+Tab) visits from the first one.
    QList<QWidget*> walk(Qt::Key key, int steps)
    {
        QList<QWidget*> seen;
        for (int i = 0; i < steps; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at)
                break;
            QTest::keyClick(at, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << QApplication::focusWidget();
        }
        return seen;
    }

    Form* form = nullptr;
    QLineEdit* first = nullptr;
    QFrame* back = nullptr;
    QLineEdit* behind = nullptr;
    QFrame* front = nullptr;
    QLineEdit* inFront = nullptr;
    QLineEdit* last = nullptr;
};

} // namespace

TEST_F(FocusChainTest, TabAndShiftTabPassOverTheFrameBehind)
{
    EXPECT_TRUE(FocusChain::isCovered(behind));
    EXPECT_FALSE(FocusChain::isCovered(inFront));
    // A plain caption label hides nothing.
    EXPECT_FALSE(FocusChain::isCovered(last));

    first->setFocus();
    EXPECT_EQ(walk(Qt::Key_Tab, 3), (QList<QWidget*>{inFront, last, first}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 3), (QList<QWidget*>{last, inFront, first}));

    // The other frame brought to the front takes its place in the walk.
    back->raise();
    EXPECT_EQ(walk(Qt::Key_Tab, 2), (QList<QWidget*>{behind, last}));
    // The passed controls keep their own focus rule.
    EXPECT_EQ(inFront->focusPolicy(), Qt::StrongFocus);
}
