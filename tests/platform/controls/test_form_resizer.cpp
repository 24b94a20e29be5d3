#include "platform/controls/FormResizer.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/TabDialog.h"
#include "support/CorvaneFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// A window of 400 x 300 with a label, a panel holding a field, and a split
// bar whose pane holds a box.
class FormResizerTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        form.resize(400, 300);
        label = new QLabel(QStringLiteral("Data:"), &form);
        label->setGeometry(40, 30, 80, 20);
        panel = new QWidget(&form);
        panel->setGeometry(200, 0, 200, 150);
        field = new QLineEdit(panel);
        field->setGeometry(20, 10, 100, 30);
        split = new SplitBar(&form);
        split->setGeometry(0, 150, 400, 150);
        split->setSplitterWidth(0);
        split->setSplitPercent(50);
        pane = new QWidget;
        box = new QLineEdit(pane);
        box->setGeometry(10, 10, 100, 20);
        split->setPanes(pane, new QWidget);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        resizer = new FormResizer(&form);
    }

    void resizeTo(int w, int h)
    {
        form.resize(w, h);
        QTRY_COMPARE(form.size(), QSize(w, h));
    }

    QWidget form;
    QLabel* label = nullptr;
    QWidget* panel = nullptr;
    QLineEdit* field = nullptr;
    SplitBar* split = nullptr;
    QWidget* pane = nullptr;
    QLineEdit* box = nullptr;
    FormResizer* resizer = nullptr;
};

} // namespace

TEST_F(FormResizerTest, KeepsProportionsAfterAResize)
{
    resizer->setEnabled(true);
    resizeTo(800, 600);
    EXPECT_EQ(label->geometry(), QRect(80, 60, 160, 40));
    EXPECT_EQ(panel->geometry(), QRect(400, 0, 400, 300));
    EXPECT_EQ(field->geometry(), QRect(40, 20, 200, 60));
    EXPECT_EQ(split->geometry(), QRect(0, 300, 800, 300));
    // The split bar places its pane; what lies in the pane scales with the window.
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(box->geometry(), QRect(20, 20, 200, 40));

    resizeTo(200, 150);
    EXPECT_EQ(label->geometry(), QRect(20, 15, 40, 10));
    EXPECT_EQ(field->geometry(), QRect(10, 5, 50, 15));
    resizeTo(400, 300);
    EXPECT_EQ(label->geometry(), QRect(40, 30, 80, 20));
}

TEST_F(FormResizerTest, PlacementByCodeIsKeptInProportion)
{
    resizer->setEnabled(true);
    resizeTo(800, 600);
    label->move(0, 100);      // the form's own layout rule
    resizeTo(400, 300);
    EXPECT_EQ(label->geometry(), QRect(0, 50, 80, 20));
}

TEST_F(FormResizerTest, SetUpRecordsTheDesignAndFitsAtOnce)
{
    resizer->setEnabled(true);
    // Laid out by the form's load, then taken as the design.
    label->setGeometry(0, 0, 100, 100);
    resizer->recordDesign();
    // A hidden window gets its resize event only when shown again.
    form.hide();
    form.resize(800, 300);
    resizer->applyNow();
    EXPECT_EQ(label->geometry(), QRect(0, 0, 200, 100));
}

TEST_F(FormResizerTest, APaneGivenAfterSwitchingOnIsLeftToItsSplitBar)
{
    // The books switch the resizer on before they give the split bars their panes.
    auto* first = new QWidget(&form);
    first->setGeometry(300, 200, 50, 50);
    auto* later = new SplitBar(&form);
    later->setGeometry(0, 0, 200, 100);
    later->setSplitterWidth(50);
    later->show();
    resizer->setEnabled(true);
    later->setPanes(first, new QWidget);
    resizeTo(800, 600);
    EXPECT_EQ(later->geometry(), QRect(0, 0, 400, 200));
    EXPECT_EQ(first->geometry(), QRect(0, 0, 175, 200));
}

TEST_F(FormResizerTest, SwitchedOffItLeavesTheControlsAlone)
{
    resizer->setEnabled(true);
    resizer->setEnabled(false);
    resizeTo(800, 600);
    EXPECT_EQ(label->geometry(), QRect(40, 30, 80, 20));
    EXPECT_EQ(resizer->trackedCount(), 0);
}

TEST_F(FormResizerTest, ScalesTheControlsOnTabPagesButNotThePages)
{
    auto* tabs = new TabDialog(&form);
    tabs->setGeometry(0, 0, 200, 100);
    QWidget* page = tabs->addPage(QStringLiteral("&Pessoais"));
    auto* nome = new QLineEdit(page);
    nome->setGeometry(10, 10, 60, 20);
    resizer->setEnabled(true);
    resizeTo(800, 600);
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, 400, 200));
    EXPECT_EQ(nome->geometry(), QRect(20, 20, 120, 40));
}
