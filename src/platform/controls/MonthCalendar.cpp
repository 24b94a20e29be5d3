#include "platform/controls/MonthCalendar.h"

#include <QAbstractItemView>
#include <QEvent>

MonthCalendar::MonthCalendar(QWidget* parent)
    : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::userChanged);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::userClicked);
    // A press on a new day changes the selection and its release then
    // clicks the same day; the press marks the start of one pick.
    if (auto* view = findChild<QAbstractItemView*>())
        view->viewport()->installEventFilter(this);
}

void MonthCalendar::setDDate(const QDate& date)
{
    m_fromCode = true;
    setSelectedDate(date);
    m_fromCode = false;
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        m_announced = QDate();
    return QCalendarWidget::eventFilter(watched, e);
}

void MonthCalendar::userChanged()
{
    if (m_fromCode)
        return;
    const QDate d = selectedDate();
    m_announced = d;
    emit dateRangeSelect(d, d);
}

void MonthCalendar::userClicked(const QDate& date)
{
    if (date == m_announced) {
        m_announced = QDate();
        return;
    }
    m_announced = QDate();
    if (date == selectedDate())
        emit dateRangeSelect(date, date);
}
