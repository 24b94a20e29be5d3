#pragma once
#include "platform/controls/TypedDate.h"

#include <QCalendarWidget>
#include <QDate>
#include <QTimer>

class QFrame;
class QKeyEvent;
class QLabel;

// The month calendar of the books. Picking a day (a click, also on the day
// already chosen, or moving with the keys) raises dateRangeSelect once, with
// start and end on that day. Code moves it through setDDate without raising
// the event, so a form can follow its own view without re-entering it.
// The weekday row shows the short names when they fit their columns and
// the first letters otherwise.
// Typing a date (digits, with or without separators and leading zeros) shows
// it in a small box over the days; Enter or a pause (dateEditAcceptDelay)
// goes to that day as a pick, Escape drops it. A date that is not a whole real day, or lies outside
// the years the books store, is refused and the calendar stays where it was.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // The current date.
    QDate dDate() const { return selectedDate(); }
    void setDDate(const QDate& date);

    // The days the books can store: four-digit years from 100 on, as dates
    // are typed and kept everywhere in the suite.
    static QDate firstDay() { return QDate(100, 1, 1); }
    static QDate lastDay() { return QDate(9999, 12, 31); }

signals:
    void dateRangeSelect(const QDate& dStart, const QDate& dEnd);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fitWeekdayNames();
    void colourWeekends();
    void userChanged();
    void userClicked(const QDate& date);

    bool typedKey(QKeyEvent* key);
    void showTyped();
    void closeTyped();
    void acceptTyped();

    bool m_fromCode = false;
    // The day the current mouse press already announced.
    QDate m_announced;

    // The date being typed, its box, and the pause that accepts it.
    TypedDate m_typed;
    QFrame* m_typedBox = nullptr;
    QLabel* m_typedText = nullptr;
    // Its child, as every timer of a window, so whoever drives the window's timers finds it.
    QTimer m_typedPause{this};
};
