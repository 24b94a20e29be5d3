#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;
class SteppedClock;

// Seeded random input over whatever windows of the program are up, as a user
// who presses anything would: letters, digits, Tab, Enter, Escape, arrows,
// Delete, Backspace, Ctrl+Z/Y/C/V, Shift+Insert, Alt letters, Alt+F4 and
// clicks on random points, with the clipboard now empty, now text, now a
// picture. The program is started again whenever the input ends it, and every
// end is checked: the program's last window going ends it (the toolkit's quit
// road, or the program's own end).
//
// The same seed gives the same events, alone or after other seeds, in this
// process or another: the windows are taken in the order they appeared, each
// step waits for the program's work off the GUI thread and for its queued
// events, and the program's timers run on a clock of their own that moves
// 100 ms a step (the set clock moves with it), never on the wall clock.
class RandomInput {
public:
    // The fixed seeds, or those of CORVANE_RANDOM_SEED ("7" or "7,8,9").
    static QList<quint32> seeds(const QList<quint32>& fixed);
    // The fixed count, or CORVANE_RANDOM_EVENTS.
    static int events(int fixed);

    explicit RandomInput(quint32 seed);
    ~RandomInput();

    // Opens the program's windows afresh.
    std::function<void()> start;
    // How many times the program asked to end by its own road (endProgram).
    std::function<int()> endRequests;
    // Widgets never touched, nor their children (places outside the test's folder).
    std::function<bool(QWidget*)> avoid;
    // Boxes whose text the program takes as a path: after each step a text
    // that leads out of the working folder (the test's folder) loses its
    // leading slashes and its ".." parts, so it names a place inside.
    std::function<bool(QWidget*)> pathBox;
    // True once the program's work off the GUI thread is done (pictures
    // drawn, a filter run); each step waits for it.
    std::function<bool()> settled;
    // Left out of the trace: the test's folder differs from one process to another.
    QString folder;
    // The form classes that live on their own, as their openers say; any
    // other window that is no main window must have its owner.
    QStringList onTheirOwn;

    // Sends `count` events.
    void run(int count);
    // Closes every window by random roads (close box, Alt+F4, Escape, a
    // closing button, code) until the program ends.
    void closeAll();

    // What went wrong, each once, with the seed and the step.
    const QStringList& problems() const { return m_problems; }
    // The last steps taken, to read with a failure.
    QString recent() const;
    int starts() const { return m_starts; }
    int steps() const { return m_step; }
    // How many of the program's timers fired on the input's clock.
    int timersFired() const;
    // Every step taken, with the window and control it hit, and every start.
    const QStringList& trace() const { return m_trace; }
    // A short digest of the trace, to compare runs of one seed.
    QString traceDigest() const;
    // Each step moves the program's timers and the set clock this far.
    static constexpr int StepMs = 100;

private:
    bool ownEnd() const;
    bool programEnded() const;
    void startProgram();
    // Runs up to `count` steps in the program's event loop; how many it took.
    int drive(const std::function<void()>& oneStep, int count);
    void cleanUp();
    // Runs what the last event queued, waits for the work off the GUI thread,
    // then moves the program's clock one step and fires the timers due.
    void settle();
    void waitForWork();
    void step();
    void closingStep();
    void checkOwners();
    void problem(const QString& text);
    void note(const QString& text);
    QWidget* pickWindow();
    QWidget* hitAt(QWidget* window, QPoint* local);
    bool avoided(QWidget* w) const;
    void keepPathsInside();
    void key(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});
    void closeBox(QWidget* window);
    void changeClipboard();
    int pick(int n) { return int(m_random.bounded(quint32(n))); }

    quint32 m_seed;
    QRandomGenerator m_random;
    QStringList m_problems;
    QStringList m_recent;
    QStringList m_trace;
    QDateTime m_clockStart;
    std::unique_ptr<SteppedClock> m_clock;
    int m_step = 0;
    int m_starts = 0;
    int m_endsSeen = 0;
    bool m_quitRoad = false;
    bool m_inStep = false;
    bool m_ended = false;
    QElapsedTimer m_inEvent;
    QTimer m_watchdog;
};
