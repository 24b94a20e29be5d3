/*
 * Checks a month calendar by acting on it as a user would: clicks and keys go to the item view
 * inside it, and the outcome is read from its date, the page shown, its selection signal and the
 * fixture's record of messages and beeps. Typed digits collect in a small box until Enter or a
 * pause settles them, or until Escape, an arrow or a click drops them. A date that cannot be taken
 * brings one message and one beep and leaves the calendar where it was. The last test drives the
 * object that holds the typed sections without any widget.
 */
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/TypedDate.h"
#include "support/CorvaneFixture.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Holds a visible calendar set to 17/03/2004. The view belongs to the calendar and is looked up
// once that is on screen.
class MonthCalendarTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        calendar.setDDate(QDate(2004, 3, 17));
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        view = calendar.findChild<QAbstractItemView*>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use view
        // without a check.
        ASSERT_NE(view, nullptr);
    }

    // The centre of a day's cell on the month shown.
    QPoint cellOf(int day) const
    {
        // The page also shows days of the months before and after, so a number can occur twice.
        // The search counts cells from the first that reads 1, which passes over a 29 left from
        // February. A cell whose text is no number, such as a day name, is skipped.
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

    // visualRect speaks in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    void clickDay(int day) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(day)); }

    // Types into the focused calendar; "\b" is Backspace.
    void type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(view, Qt::Key_Backspace);
            else
                QTest::keyClick(view, c.toLatin1());
        }
    }
    QFrame* typedBox() const { return calendar.findChild<QFrame*>(QStringLiteral("typedDate")); }
    QString typedText() const
    {
        const QFrame* box = typedBox();
        return box && box->isVisible() ? box->findChild<QLabel*>()->text() : QString();
    }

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
    // QCalendarWidget raises selectionChanged when the day differs, but clicked for the same day
    // as well. The calendar's own signal must come once for a new day, where both fire, and once
    // for the same day, where one does.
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
    // The page has to follow the date, or the click on 9 below would land in March.
    EXPECT_EQ(calendar.monthShown(), 7);
    EXPECT_EQ(picked.count(), 0);
    clickDay(9);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2004, 7, 9));
}

TEST_F(MonthCalendarTest, AWeekendIsRedOnlyWhileDaysCanBePicked)
{
    // Reads the text colour the model gives the cell for 14. That number lies too far from either
    // end of the month to appear a second time among the neighbouring days. If no cell matches,
    // the invalid colour returned equals none of those expected.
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

namespace {

enum class Ending { Enter, Pause, Escape };

struct TypedRow {
    const char* keys;
    Ending ending;
    const char* shown;  // the small box just before the ending
    QDate lands;        // invalid: refused, or dropped by Escape
};

} // namespace

// The calendar starts on 17/03/2004; whatever is typed lands on the day it
// says, or leaves the calendar there.
TEST_F(MonthCalendarTest, ATypedDateLandsOnItsDayOrIsRefused)
{
    // A full day or month adds its own slash, so 12 shows as 12/, and a slash typed right after it
    // is swallowed. In the row with \b, 12/06/ loses the slash, the 6 and the 0, leaving 12/, and
    // 05/2026 completes it. A year typed as 26 is taken as 2026, but one of one or three digits is
    // refused.
    const TypedRow rows[] = {
        // A month with a leading zero once turned into year -4714.
        {"12/05/2026", Ending::Enter, "12/05/2026", QDate(2026, 5, 12)},
        {"05/09/2026", Ending::Enter, "05/09/2026", QDate(2026, 9, 5)},
        {"05/12/2026", Ending::Enter, "05/12/2026", QDate(2026, 12, 5)},
        {"1/5/2026", Ending::Enter, "1/5/2026", QDate(2026, 5, 1)},
        {"01052026", Ending::Enter, "01/05/2026", QDate(2026, 5, 1)},
        {"1-5-2026", Ending::Enter, "1/5/2026", QDate(2026, 5, 1)},
        {"7.10.1999", Ending::Enter, "7/10/1999", QDate(1999, 10, 7)},
        {"12/05/26", Ending::Enter, "12/05/26", QDate(2026, 5, 12)},
        {"29/02/2024", Ending::Pause, "29/02/2024", QDate(2024, 2, 29)},
        {"12/06\b\b\b05/2026", Ending::Pause, "12/05/2026", QDate(2026, 5, 12)},
        {"01/01/0100", Ending::Enter, "01/01/0100", QDate(100, 1, 1)},
        {"31/12/9999", Ending::Enter, "31/12/9999", QDate(9999, 12, 31)},
        {"17/03/2004", Ending::Enter, "17/03/2004", QDate(2004, 3, 17)},
        // A day or a month out of range.
        {"32/01/2026", Ending::Enter, "32/01/2026", {}},
        {"31/04/2026", Ending::Enter, "31/04/2026", {}},
        {"29/02/2025", Ending::Pause, "29/02/2025", {}},
        {"00/05/2026", Ending::Enter, "00/05/2026", {}},
        {"12/13/2026", Ending::Enter, "12/13/2026", {}},
        {"12/00/2026", Ending::Pause, "12/00/2026", {}},
        // A year the books cannot store, or one that is not whole.
        {"31/12/0099", Ending::Enter, "31/12/0099", {}},
        {"12/05/202", Ending::Enter, "12/05/202", {}},
        {"12/05/2", Ending::Enter, "12/05/2", {}},
        // A partial date.
        {"12", Ending::Pause, "12/", {}},
        {"12/05", Ending::Pause, "12/05/", {}},
        {"1/5", Ending::Enter, "1/5", {}},
        {"12/05", Ending::Escape, "12/05/", {}},
        {"12/05/2026", Ending::Escape, "12/05/2026", {}},
    };
    // The delay is in milliseconds. It is kept short so that the rows ending in a pause do not
    // hold up the run.
    calendar.setDateEditAcceptDelay(30);
    QSignalSpy picked(&calendar, &MonthCalendar::dateRangeSelect);
    const QDate start(2004, 3, 17);
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(row.keys);
        // Each row starts from the same day, so a refusal shows as a date that did not move.
        // Typing 17/03/2004 itself changes nothing and must still count as a pick.
        calendar.setDDate(start);
        picked.clear();
        dialogs.clear();
        view->setFocus();
        type(QString::fromLatin1(row.keys));
        EXPECT_EQ(typedText(), QString::fromLatin1(row.shown));
        switch (row.ending) {
        case Ending::Enter:
            QTest::keyClick(view, Qt::Key_Return);
            break;
        case Ending::Escape:
            QTest::keyClick(view, Qt::Key_Escape);
            break;
        case Ending::Pause:
            EXPECT_TRUE(QTest::qWaitFor([this] { return !typedBox()->isVisible(); }, 30000));
            break;
        }
        EXPECT_FALSE(typedBox()->isVisible());
        if (row.lands.isValid()) {
            EXPECT_EQ(calendar.dDate(), row.lands);
            EXPECT_EQ(calendar.yearShown(), row.lands.year());
            EXPECT_EQ(calendar.monthShown(), row.lands.month());
            ASSERT_EQ(picked.count(), 1);
            EXPECT_EQ(picked[0][0].toDate(), row.lands);
            EXPECT_EQ(picked[0][1].toDate(), row.lands);
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        EXPECT_EQ(calendar.dDate(), start);
        EXPECT_EQ(calendar.yearShown(), 2004);
        EXPECT_EQ(calendar.monthShown(), 3);
        EXPECT_EQ(picked.count(), 0);
        // Escape is the user's own choice, so even a good date is dropped without a message or
        // beep.
        if (row.ending == Ending::Escape) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(dialogs.beeps(), 0);
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data Inválida"));
            EXPECT_EQ(dialogs.messages()[0].style, Msg::Information);
            EXPECT_EQ(dialogs.beeps(), 1);
        }
    }
}

TEST_F(MonthCalendarTest, TypingLeavesTheOtherKeysToTheDays)
{
    QSignalSpy picked(&calendar, &MonthCalendar::dateRangeSelect);
    view->setFocus();
    // A letter starts nothing; an arrow still moves a day.
    QTest::keyClick(view, 'a');
    EXPECT_FALSE(typedBox()->isVisible());
    type(QStringLiteral("1"));
    EXPECT_EQ(typedText(), QStringLiteral("1"));
    // Letters and a fifth year digit have no place in a date: a beep.
    QTest::keyClick(view, 'x');
    // One beep for two letters: the a came before any digit and passed in silence, the x had a
    // date to spoil.
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(typedText(), QStringLiteral("1"));
    // Backspace past the first digit drops the box.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_FALSE(typedBox()->isVisible());
    type(QStringLiteral("1"));
    // An arrow leaves the typing and moves as before.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_FALSE(typedBox()->isVisible());
    ASSERT_EQ(picked.count(), 1);
    // From the 17th to the 18th: the typed 1 was dropped and not taken as a day.
    EXPECT_EQ(picked[0][0].toDate(), QDate(2004, 3, 18));
    // A click on a day, too.
    type(QStringLiteral("05/"));
    clickDay(9);
    EXPECT_FALSE(typedBox()->isVisible());
    EXPECT_EQ(calendar.dDate(), QDate(2004, 3, 9));
    // Hidden, the calendar forgets what was typed.
    type(QStringLiteral("05/"));
    calendar.hide();
    calendar.show();
    EXPECT_FALSE(typedBox()->isVisible());
    // If 05/ had outlived the hiding, Enter would refuse it with a message; the check below finds
    // none.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(calendar.dDate(), QDate(2004, 3, 9));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A calendar that picks no day takes no typed date, and one kept to a range
// of days refuses a typed day outside it.
TEST_F(MonthCalendarTest, ATypedDateKeepsToWhatTheCalendarAllows)
{
    QSignalSpy picked(&calendar, &MonthCalendar::dateRangeSelect);
    calendar.setSelectionMode(QCalendarWidget::NoSelection);
    view->setFocus();
    QTest::keyClick(view, '1');
    EXPECT_FALSE(typedBox()->isVisible());
    calendar.setSelectionMode(QCalendarWidget::SingleSelection);

    calendar.setDateRange(QDate(2004, 1, 1), QDate(2004, 12, 31));
    view->setFocus();
    // A real date, one day past the end of the range, so the refusal can come from the range
    // alone.
    type(QStringLiteral("01/01/2005"));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(calendar.dDate(), QDate(2004, 3, 17));
    EXPECT_EQ(picked.count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data Inválida"));
}

TEST_F(MonthCalendarTest, TheCalendarKeepsToTheYearsTheBooksStore)
{
    EXPECT_EQ(calendar.minimumDate(), QDate(100, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(9999, 12, 31));
    // These are the object names QCalendarWidget gives its own buttons and year box; the assertion
    // below guards against a Qt that names them otherwise.
    auto* previous = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    auto* year = calendar.findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_TRUE(previous && next && year);
    EXPECT_EQ(year->minimum(), 100);
    EXPECT_EQ(year->maximum(), 9999);
    calendar.setDDate(QDate(100, 1, 20));
    // January 100 is the first month allowed, so going back must leave the page as it is.
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(calendar.yearShown(), 100);
    EXPECT_EQ(calendar.monthShown(), 1);
    calendar.setDDate(QDate(9999, 12, 1));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(calendar.yearShown(), 9999);
    EXPECT_EQ(calendar.monthShown(), 12);
}

TEST(TypedDate, SectionsEndAtTwoDigitsOrASeparator)
{
    // Feeds the keys to a new date and ignores what each call returns, so a refused key simply
    // leaves no trace in the text.
    const auto typed = [](const QString& keys) {
        TypedDate t;
        for (const QChar c : keys)
            if (c == QLatin1Char('\b'))
                t.backspace();
            else
                t.type(c);
        return t;
    };
    EXPECT_EQ(typed(QStringLiteral("1205")).text(), QStringLiteral("12/05/"));
    EXPECT_EQ(typed(QStringLiteral("12/")).text(), QStringLiteral("12/"));
    // Backspace takes the added slash first. The day 12 stays full, so a 5 typed next opens the
    // month by itself and gives 12/5.
    EXPECT_EQ(typed(QStringLiteral("12/\b")).text(), QStringLiteral("12"));
    EXPECT_EQ(typed(QStringLiteral("12/\b5")).text(), QStringLiteral("12/5"));
    EXPECT_EQ(typed(QStringLiteral("3/\b/4")).text(), QStringLiteral("3/4"));
    EXPECT_EQ(typed(QStringLiteral("1/2/20261")).text(), QStringLiteral("1/2/2026"));
    // Keys that have no place: each refused, the date as it was.
    const struct {
        const char* before;
        QChar key;
        const char* shown;
    } refused[] = {
        {"1/2/2026", QLatin1Char('1'), "1/2/2026"},  // a fifth year digit
        {"1/2/20", QLatin1Char('/'), "1/2/20"},      // a separator after the year
        {"1", QLatin1Char('a'), "1"},
        {"1", QChar(0x0663), "1"},                   // a digit of another script
    };
    // QChar::isDigit would accept the last key, so the check has to be for 0 to 9.
    for (const auto& r : refused) {
        TypedDate d = typed(QString::fromLatin1(r.before));
        EXPECT_FALSE(d.type(r.key)) << r.before;
        EXPECT_EQ(d.text(), QString::fromLatin1(r.shown)) << r.before;
    }
    EXPECT_EQ(typed(QStringLiteral("1/2/2026\b")).text(), QStringLiteral("1/2/202"));
    // Backspace with nothing typed takes nothing away from what comes next.
    TypedDate empty;
    // False means nothing is left: on an empty date, and also further down when the one digit
    // typed is removed.
    EXPECT_FALSE(empty.backspace());
    for (const QChar c : QStringLiteral("1/2/2026"))
        empty.type(c);
    EXPECT_EQ(empty.text(), QStringLiteral("1/2/2026"));
    EXPECT_EQ(empty.date(), QDate(2026, 2, 1));
    TypedDate t;
    EXPECT_FALSE(t.type(QLatin1Char('/')));
    EXPECT_FALSE(t.type(QLatin1Char('a')));
    EXPECT_TRUE(t.type(QLatin1Char('9')));
    EXPECT_FALSE(t.backspace());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(typed(QStringLiteral("1/2/2026")).date(), QDate(2026, 2, 1));
    // With the year missing there is no date yet, so the result is empty and not a guess.
    EXPECT_EQ(typed(QStringLiteral("1/2")).date(), std::nullopt);
}
