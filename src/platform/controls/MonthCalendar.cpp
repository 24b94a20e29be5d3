#include "platform/controls/MonthCalendar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyle>
#include <QTextCharFormat>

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
    // Made inside a window that already rests: no enabled change will come.
    colourWeekends();
}

// Weekends are red only while days can be picked: a resting calendar greys
// them with the rest, so it does not look as if it took clicks.
void MonthCalendar::colourWeekends()
{
    const QColor ink = isEnabled() ? QColor(Qt::red) : palette().color(QPalette::Disabled, QPalette::Text);
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat format = weekdayTextFormat(day);
        format.setForeground(ink);
        setWeekdayTextFormat(day, format);
    }
}

void MonthCalendar::changeEvent(QEvent* e)
{
    QCalendarWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        colourWeekends();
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
    else if (e->type() == QEvent::Resize)
        fitWeekdayNames();
    return QCalendarWidget::eventFilter(watched, e);
}

void MonthCalendar::fitWeekdayNames()
{
    const auto* view = findChild<QAbstractItemView*>();
    if (!view)
        return;
    QFont face = view->font();
    if (headerTextFormat().fontWeight() > QFont::Normal)
        face.setBold(true);
    const QFontMetrics fm(face);
    int widest = 0;
    for (int day = 1; day <= 7; ++day)
        widest = qMax(widest, fm.horizontalAdvance(locale().dayName(day, QLocale::ShortFormat)));
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const auto wanted = widest + margins <= view->viewport()->width() / 7 ? ShortDayNames : SingleLetterDayNames;
    if (horizontalHeaderFormat() != wanted)
        setHorizontalHeaderFormat(wanted);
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
