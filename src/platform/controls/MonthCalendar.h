#pragma once
#include <QCalendarWidget>
#include <QDate>

// The month calendar of the books. Picking a day (a click, also on the day
// already chosen, or moving with the keys) raises dateRangeSelect once, with
// start and end on that day. Code moves it through setDDate without raising
// the event, so a form can follow its own view without re-entering it.
// The weekday row shows the short names when they fit their columns and
// the first letters otherwise.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // The current date.
    QDate dDate() const { return selectedDate(); }
    void setDDate(const QDate& date);

signals:
    void dateRangeSelect(const QDate& dStart, const QDate& dEnd);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fitWeekdayNames();
    void colourWeekends();
    void userChanged();
    void userClicked(const QDate& date);

    bool m_fromCode = false;
    // The day the current mouse press already announced.
    QDate m_announced;
};
