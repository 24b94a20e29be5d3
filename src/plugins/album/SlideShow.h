#pragma once
#include <QObject>
#include <QTimer>

#include <functional>

// The album's slide show as a state machine on timers rather than a nested
// wait: a pass shows every path in turn for the pause, then the next pass
// starts 40 ms after it if the show is still on. Stopping sets the index to
// the last path, so the waiting picture is the pass's last and no further
// pass starts. Owned by the window, so a closed window stops it.
class SlideShow : public QObject {
    Q_OBJECT
public:
    explicit SlideShow(QObject* parent = nullptr);

    // Shows the path at this index; the count is read at every step.
    std::function<void(int index)> show;
    std::function<int()> count;
    // A pass has ended; first is true for the pass that the start ran.
    std::function<void(bool first)> passEnded;

    void start();
    void stop();
    // Timer1's tick: a new pass, unless one runs.
    void tick();

    bool isOn() const { return m_on; }
    bool isPassRunning() const { return m_running; }
    int SlideIndex = 0;

    static constexpr int TickMs = 40;
    static constexpr int PauseMs = 3000;
    // Tests: a shorter pause.
    static void setPauseForTests(int ms);

private:
    void step();
    void afterWait();

    // Its children, as every timer of a window, so whoever drives the window's timers finds them.
    QTimer m_timer1{this};
    QTimer m_wait{this};
    bool m_on = false;
    bool m_running = false;
    bool m_firstPass = false;
    int m_last = -1;
};

namespace Marquee {
// One step of the caption, in twips: 30 to the left; once wholly past the
// left edge it starts again with its left edge on the panel's right edge.
int step(int left, int width, int panelWidth);
}
