/*
 * Fires the timers of windows and of the application object by a counter instead of real time. A
 * filter on qApp swallows their own timer events, look() copies the registered timers into
 * m_entries, and advance() sends the events itself once m_now reaches a due time. A timer stays
 * silent until look() has found it, so look() must come before the advance() meant to fire it.
 */
#include "support/SteppedClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {

bool onWindows(const QObject* o)
{
    const QObject* root = o;
    while (root->parent())
        root = root->parent();
    return root == qApp || root->isWidgetType();
}

} // namespace

SteppedClock::SteppedClock()
{
    qApp->installEventFilter(this);
}

void SteppedClock::look(const QList<QWidget*>& windows)
{
    ++m_round;
    auto visit = [this](QObject* o) {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(o);
        for (const auto& t : timers) {
            if (t.interval <= 0)
                continue;
            Entry* e = find(o, t.timerId);
            // A known id with another wait counts as a new timer: emptying the old entry's object
            // lets the sweep below drop it.
            if (e && e->interval != t.interval) {
                e->object = nullptr;
                e = nullptr;
            }
            if (!e) {
                m_entries.push_back({o, o, t.timerId, t.interval, m_now + t.interval, m_next++, m_round});
            } else {
                e->round = m_round;
            }
        }
    };
    auto visitTree = [&](QObject* root) {
        visit(root);
        for (QObject* c : root->findChildren<QObject*>())
            visit(c);
    };
    visitTree(qApp);
    for (QWidget* w : windows)
        if (!w->parentWidget())
            visitTree(w);
    std::erase_if(m_entries, [this](const Entry& e) { return !e.object || e.round != m_round; });
}

void SteppedClock::advance(int ms, const std::function<void()>& settle)
{
    m_now += ms;
    for (int fired = 0; fired < 1000; ++fired) {
        auto due = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.due, a.order) < std::tie(b.due, b.order);
        });
        if (due == m_entries.end() || due->due > m_now)
            return;
        QPointer<QObject> object = due->object;
        const int id = due->id;
        // Moved on before sending, since a handler or settle() may change m_entries under this
        // iterator. A 250 ms timer found at 0 fires when m_now reaches 300 and is next due at 500.
        due->due += due->interval;
        if (!object)
            continue;
        QTimerEvent event(id);
        m_passing = &event;
        QCoreApplication::sendEvent(object, &event);
        m_passing = nullptr;
        ++m_fired;
        settle();
    }
}

bool SteppedClock::eventFilter(QObject* o, QEvent* e)
{
    // m_passing lets through the event advance() is sending; timers with a zero wait pass too.
    if (e->type() != QEvent::Timer || e == m_passing || !onWindows(o))
        return false;
    const int id = static_cast<QTimerEvent*>(e)->timerId();
    for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(o))
        if (t.timerId == id)
            return t.interval > 0;
    return false;
}

SteppedClock::Entry* SteppedClock::find(const QObject* o, int id)
{
    for (Entry& e : m_entries)
        if (e.object && e.address == o && e.id == id)
            return &e;
    return nullptr;
}
