#include "platform/controls/PictureReading.h"

#include <QMutex>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> s_running{0};

}

// What a job shares with the reading that started it: the reading lets go
// under the lock, so a job never posts to a reading that is gone.
struct PictureReading::Ticket {
    QMutex lock;
    PictureReading* owner = nullptr;
};

PictureReading::PictureReading(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

PictureReading::~PictureReading()
{
    drop();
}

QThreadPool& PictureReading::pool()
{
    // Never deleted: deleting a pool waits for its threads, and the program
    // would wait for the largest picture to decode before it ends.
    static QThreadPool* const readers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return *readers;
}

void PictureReading::run(std::function<void()> work)
{
    ++s_running;
    pool().start([work = std::move(work)] {
        work();
        --s_running;
    });
}

PictureReading::Counted::Counted()
{
    ++s_running;
}

PictureReading::Counted::~Counted()
{
    --s_running;
}

int PictureReading::running()
{
    return s_running.load();
}

void PictureReading::endUnlessReading(int code)
{
    if (running() == 0)
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

void PictureReading::start(Job job, Done done)
{
    drop();
    auto ticket = std::make_shared<Ticket>();
    ticket->owner = this;
    m_current = ticket;
    m_done = std::move(done);
    if (m_window)
        m_window->setCursor(Qt::BusyCursor);
    ++s_running;
    pool().start([job = std::move(job), ticket] {
        const Result result = job();
        QMutexLocker hold(&ticket->lock);
        if (PictureReading* owner = ticket->owner)
            QMetaObject::invokeMethod(
                owner, [owner, ticket, result] { owner->finished(ticket, result); }, Qt::QueuedConnection);
        // Counted down once the result is posted: whoever sees no read under
        // way finds every result already waiting in the event queue.
        --s_running;
    });
}

void PictureReading::cancel()
{
    drop();
}

void PictureReading::drop()
{
    if (!m_current)
        return;
    {
        QMutexLocker hold(&m_current->lock);
        m_current->owner = nullptr;
    }
    m_current.reset();
    m_done = nullptr;
    if (m_window)
        m_window->unsetCursor();
}

void PictureReading::finished(const std::shared_ptr<Ticket>& ticket, const Result& result)
{
    if (ticket != m_current)
        return;
    const Done done = std::move(m_done);
    drop();
    if (done)
        done(result);
}
