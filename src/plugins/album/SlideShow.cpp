/*
 * Runs the slide show on two single-shot timers and moves the caption. step() shows a slide and
 * starts the pause, afterWait() advances the index, and tick() begins each pass.
 */
#include "plugins/album/SlideShow.h"

namespace {
int g_pauseMs = SlideShow::PauseMs;
}

void SlideShow::setPauseForTests(int ms)
{
    g_pauseMs = ms;
}

SlideShow::SlideShow(QObject* parent)
    : QObject(parent)
{
    m_timer1.setInterval(TickMs);
    m_timer1.setSingleShot(true);
    m_wait.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &SlideShow::tick);
    connect(&m_wait, &QTimer::timeout, this, &SlideShow::afterWait);
}

void SlideShow::start()
{
    m_firstPass = !m_running;
    tick();
}

void SlideShow::tick()
{
    m_on = true;
    if (m_running)
        return;
    m_running = true;
    m_last = count ? count() - 1 : -1;
    SlideIndex = 0;
    step();
}

void SlideShow::step()
{
    if (SlideIndex > m_last) {
        // The pass has ended: the next one starts 40 ms later while the show is on.
        m_running = false;
        const bool first = m_firstPass;
        m_firstPass = false;
        // Started before the callback, so a stop() called from passEnded still cancels the next
        // pass.
        if (m_on)
            m_timer1.start();
        if (passEnded)
            passEnded(first);
        return;
    }
    if (show)
        show(SlideIndex);
    m_wait.start(g_pauseMs);
}

void SlideShow::afterWait()
{
    ++SlideIndex;
    step();
}

void SlideShow::stop()
{
    // A pause under way is left to run out; afterWait() then steps past the end and passEnded is
    // still called.
    SlideIndex = count ? count() - 1 : -1;
    m_on = false;
    m_timer1.stop();
}

int Marquee::step(int left, int width, int panelWidth)
{
    left -= 30;
    // With width 600, -570 moves to -600 and stays, while -580 moves to -610 and restarts at
    // panelWidth.
    if (left < -width)
        left = panelWidth + 30 - 30;
    return left;
}
