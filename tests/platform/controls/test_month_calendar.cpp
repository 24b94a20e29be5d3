#include "platform/controls/MonthCalendar.h"
#include "support/CorvaneFixture.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

namespace {

class MonthCalendarTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        calendar.setDDate(QDate(2004, 3, 17));
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        view = calendar.findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
    }

    // The centre of a day's cell on the month shown.
    QPoint cellOf(int day) const
    {
        const auto* model = view->model();
        bool inMonth = false;
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex i = model->index(r, c);
                bool ok = false;
                const int n = model->data(i).toString().toInt(&ok);
                if (ok && n == 1)
                    inMonth = true;
                if (ok && inMonth && n == day)
                    return view->visualRect(i).center();
            }
        return {};
    }

    void clickDay(int day) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(day)); }

    MonthCalendar calendar;
    QAbstractItemView* view = nullptr;
};

} // namespace

TEST_F(MonthCalendarTest, OnePickRaisesOneSelectionWithStartEqualToEnd)
{
    QSignalSpy picked(&calendar, &MonthCalendar::dateRangeSelect);
    clickDay(5);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(picked[0][1].toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(calendar.dDate(), QDate(2004, 3, 5));

    // Picking the chosen day again is a pick too.
    clickDay(5);
    EXPECT_EQ(picked.count(), 2);

    clickDay(20);
    ASSERT_EQ(picked.count(), 3);
    EXPECT_EQ(picked[2][0].toDate(), QDate(2004, 3, 20));

    // Moving with the keys picks the next day.
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_EQ(picked.count(), 4);
    EXPECT_EQ(picked[3][0].toDate(), QDate(2004, 3, 21));
}

TEST_F(MonthCalendarTest, CodeSetsTheCurrentDateWithoutRaisingTheEvent)
{
    QSignalSpy picked(&calendar, &MonthCalendar::dateRangeSelect);
    calendar.setDDate(QDate(2004, 7, 1));
    EXPECT_EQ(calendar.dDate(), QDate(2004, 7, 1));
    EXPECT_EQ(calendar.monthShown(), 7);
    EXPECT_EQ(picked.count(), 0);
    clickDay(9);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2004, 7, 9));
}

TEST_F(MonthCalendarTest, AWeekendIsRedOnlyWhileDaysCanBePicked)
{
    const auto sundayInk = [this] {
        const auto* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex i = model->index(r, c);
                if (model->data(i).toString() == QStringLiteral("14"))
                    return model->data(i, Qt::ForegroundRole).value<QBrush>().color();
            }
        return QColor();
    };
    // 14/03/2004 is a Sunday.
    EXPECT_EQ(sundayInk(), QColor(Qt::red));
    calendar.setEnabled(false);
    EXPECT_EQ(sundayInk(), calendar.palette().color(QPalette::Disabled, QPalette::Text));
    calendar.setEnabled(true);
    EXPECT_EQ(sundayInk(), QColor(Qt::red));
}
