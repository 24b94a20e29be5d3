#pragma once
#include <QObject>
#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// The program's timers on a clock of their own. Every timer of a window, of
// a control or of the application object with a wait above zero is kept from
// firing by the wall clock; the clock finds the timers started since its last
// look, each due its wait after that look, and fires them in due order as it
// moves. Timers of no window (a local loop's, the driver's own, a worker's)
// keep the wall clock.
class SteppedClock : public QObject {
public:
    SteppedClock();

    // Milliseconds moved since the clock was made.
    qint64 now() const { return m_now; }
    // How many timer events the clock has fired.
    int fired() const { return m_fired; }

    // Finds the timers started and stopped since the last look.
    void look(const QList<QWidget*>& windows);
    // Moves the clock on and fires each timer come due, earliest first,
    // `settle` after each.
    void advance(int ms, const std::function<void()>& settle);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Entry {
        QPointer<QObject> object;
        const QObject* address;
        int id;
        int interval;
        qint64 due;
        quint64 order;
        quint64 round;
    };
    Entry* find(const QObject* o, int id);

    std::vector<Entry> m_entries;
    QEvent* m_passing = nullptr;
    qint64 m_now = 0;
    quint64 m_next = 0;
    quint64 m_round = 0;
    int m_fired = 0;
};
