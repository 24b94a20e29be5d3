/*
 * Places two panes and a bar inside a SplitBar and checks their pixel geometry after sizing,
 * turning, dragging and applying minimum sizes. The percentage is a share of what the bar leaves
 * over, not of the whole control. Geometry is read straight after each call, so a new layout must
 * take effect without a turn of the event loop.
 */
#include "platform/controls/SplitBar.h"
#include "support/CorvaneFixture.h"

#include <QSignalSpy>
#include <QTest>

TEST(SplitBar, PercentageAndOrientationPlaceThePanes)
{
    SplitBar bar;
    bar.resize(1050, 500);
    auto* grid = new QWidget;
    auto* right = new QWidget;
    QSignalSpy resized(&bar, &SplitBar::resized);
    bar.setSplitterWidth(50);
    bar.setSplitPercent(38);
    bar.setPanes(grid, right);
    EXPECT_GE(resized.count(), 1);
    EXPECT_EQ(grid->parentWidget(), &bar);
    // Side by side: 38 % of the width beside the bar.
    EXPECT_EQ(grid->geometry(), QRect(0, 0, 380, 500));
    EXPECT_EQ(bar.barRect(), QRect(380, 0, 50, 500));
    EXPECT_EQ(right->geometry(), QRect(430, 0, 620, 500));

    bar.setOrientation(SplitBar::Stacked);
    // Of 500 high, 450 remain beside the 50 of the bar: 48 % is 216, the bar ends at 266 and 234
    // are left.
    bar.setSplitPercent(48);
    EXPECT_EQ(grid->geometry(), QRect(0, 0, 1050, 216));
    EXPECT_EQ(right->geometry(), QRect(0, 266, 1050, 234));

    // Sizing the bar sizes the panes and raises the event after it.
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    resized.clear();
    QRect seen;
    QObject::connect(&bar, &SplitBar::resized, [&] { seen = right->geometry(); });
    bar.resize(1050, 1050);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(seen, QRect(0, 530, 1050, 520));
}

TEST(SplitBar, DraggingTheBarMovesTheSplit)
{
    SplitBar bar;
    bar.resize(410, 300);
    auto* a = new QWidget;
    auto* b = new QWidget;
    bar.setSplitterWidth(10);
    bar.setSplitPercent(50);
    bar.setPanes(a, b);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QWidget* handle = bar.childAt(bar.barRect().center());
    ASSERT_NE(handle, nullptr);
    QSignalSpy resized(&bar, &SplitBar::resized);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 150));
    // Built by hand to carry the left button as held. The handle starts at 200, half of 410 - 10,
    // so 100 to the left gives 100 / 400 = 25 %.
    QMouseEvent move(QEvent::MouseMove, QPointF(5 - 100, 150), handle->mapToGlobal(QPointF(5 - 100, 150)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5 - 100, 150));
    EXPECT_DOUBLE_EQ(bar.splitPercent(), 25.0);
    EXPECT_EQ(a->width(), 100);
    EXPECT_GE(resized.count(), 1);
}

TEST(SplitBar, NeitherPaneGoesBelowItsMinimumSize)
{
    SplitBar bar;
    bar.resize(410, 300);
    auto* list = new QWidget;
    auto* editor = new QWidget;
    list->setMinimumWidth(150);
    editor->setMinimumWidth(100);
    bar.setSplitterWidth(10);
    bar.setSplitPercent(28);
    bar.setPanes(list, editor);
    // 28 % of 400 would be 112, below the minimum of 150, so the minimum wins.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 150, 300));
    EXPECT_EQ(editor->geometry(), QRect(160, 0, 250, 300));
    // Dragged far right: the other pane keeps its minimum, nothing overlaps.
    bar.dragTo(QPoint(405, 10));
    // The editor keeps its 100, so it starts at 410 - 100 = 310 and the bar at 300.
    EXPECT_EQ(editor->geometry(), QRect(310, 0, 100, 300));
    EXPECT_EQ(list->geometry().right() + 1, bar.barRect().left());
    // With room for both, the share holds again.
    bar.resize(1010, 300);
    bar.setSplitPercent(50);
    EXPECT_EQ(list->width(), 500);
}
