#include "platform/controls/MonthCalendar.h"

#include "platform/forms/Dialogs.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTextCharFormat>
#include <QVBoxLayout>

MonthCalendar::MonthCalendar(QWidget* parent)
    : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::userChanged);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::userClicked);
    // A press on a new day changes the selection and its release then
    // clicks the same day; the press marks the start of one pick. The days
    // also take the keys of a typed date.
    if (auto* view = findChild<QAbstractItemView*>()) {
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }
    // The toolkit's own date box turns a month typed with a leading zero
    // into an invalid date and then shows the first day it knows (year
    // -4714); typing is read here instead, by the suite's date rules.
    setDateEditEnabled(false);
    setDateRange(firstDay(), lastDay());

    m_typedBox = new QFrame(this);
    m_typedBox->setObjectName(QStringLiteral("typedDate"));
    m_typedBox->setFrameShape(QFrame::Box);
    m_typedBox->setAutoFillBackground(true);
    m_typedBox->setBackgroundRole(QPalette::Window);
    m_typedText = new QLabel(m_typedBox);
    m_typedText->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(m_typedBox);
    box->addWidget(m_typedText);
    m_typedBox->hide();
    m_typedPause.setSingleShot(true);
    connect(&m_typedPause, &QTimer::timeout, this, &MonthCalendar::acceptTyped);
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
    if (e->type() == QEvent::EnabledChange) {
        colourWeekends();
        if (!isEnabled())
            closeTyped();
    }
}

void MonthCalendar::hideEvent(QHideEvent* e)
{
    closeTyped();
    QCalendarWidget::hideEvent(e);
}

void MonthCalendar::setDDate(const QDate& date)
{
    m_fromCode = true;
    setSelectedDate(date);
    m_fromCode = false;
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* e)
{
    const auto* view = findChild<QAbstractItemView*>();
    if (view && watched == view) {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (typedKey(static_cast<QKeyEvent*>(e)))
                return true;
            break;
        case QEvent::ShortcutOverride:
            // While a date is being typed its keys (Escape, Enter, digits)
            // are the box's, not a shortcut's or the window's.
            if (!m_typed.isEmpty()) {
                const auto* key = static_cast<QKeyEvent*>(e);
                if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                    e->accept();
                    return true;
                }
            }
            break;
        case QEvent::FocusOut:
            closeTyped();
            break;
        default:
            break;
        }
        return QCalendarWidget::eventFilter(watched, e);
    }
    if (e->type() == QEvent::MouseButtonPress) {
        m_announced = QDate();
        closeTyped();
    } else if (e->type() == QEvent::Resize) {
        fitWeekdayNames();
    }
    return QCalendarWidget::eventFilter(watched, e);
}

// True when the key went to the typed date.
bool MonthCalendar::typedKey(QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    if (m_typed.isEmpty()) {
        // Only a digit starts a date; other keys keep moving through the days.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || selectionMode() == NoSelection)
            return false;
        m_typed.type(c);
        showTyped();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        closeTyped();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptTyped();
        return true;
    case Qt::Key_Backspace:
        if (m_typed.backspace())
            showTyped();
        else
            closeTyped();
        return true;
    default:
        break;
    }
    if (c.isPrint()) {
        if (!m_typed.type(c))
            Dialogs::beep();
        showTyped();
        return true;
    }
    // Arrows, Tab and the page keys leave the typing and do their own work.
    closeTyped();
    return false;
}

void MonthCalendar::showTyped()
{
    m_typedText->setText(m_typed.text());
    const auto* view = findChild<QAbstractItemView*>();
    const QRect over = view ? view->geometry() : rect();
    // As wide as a whole date from the first key, so the box does not grow.
    m_typedText->setMinimumWidth(m_typedText->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    m_typedBox->adjustSize();
    QRect box(QPoint(), m_typedBox->sizeHint());
    box.moveCenter(over.center());
    m_typedBox->setGeometry(box);
    m_typedBox->raise();
    m_typedBox->show();
    m_typedPause.start(dateEditAcceptDelay());
}

void MonthCalendar::closeTyped()
{
    m_typedPause.stop();
    m_typed = TypedDate();
    if (m_typedBox)
        m_typedBox->hide();
}

void MonthCalendar::acceptTyped()
{
    const auto date = m_typed.date();
    closeTyped();
    if (!date || *date < minimumDate() || *date > maximumDate()) {
        Dialogs::beep();
        Dialogs::msgBox(this, QStringLiteral("Data Inválida"), Msg::Information, Dialogs::appTitle());
        return;
    }
    if (*date != selectedDate()) {
        setSelectedDate(*date); // a pick: raises the event through userChanged
        return;
    }
    // The day already chosen, typed again, is a pick too.
    showSelectedDate();
    emit dateRangeSelect(*date, *date);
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
