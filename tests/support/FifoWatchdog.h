#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO for tests of code that must never wait on one, and a watchdog for
// the call under test: when the call has not returned in time, the watchdog
// opens the FIFO's other end once, so a call stuck on it returns and the
// test fails instead of hanging the run.
class FifoWatchdog {
public:
    static bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

    FifoWatchdog(const QString& fifo, int ms = 3000)
        : m_fifo(QFile::encodeName(fifo))
        , m_thread([this, ms] { watch(ms); })
    {
    }
    ~FifoWatchdog() { done(); }

    // The call returned; true when it did so by itself.
    bool done()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_rescued;
    }

private:
    void watch(int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; }))
            return;
        m_rescued = true;
        // Both ends, so a reader and a writer stuck in open() are both let go.
        for (int i = 0; i < 50 && !m_done; ++i) {
            const int w = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
            const int r = ::open(m_fifo.constData(), O_RDONLY | O_NONBLOCK);
            if (w >= 0)
                ::close(w);
            if (r >= 0)
                ::close(r);
            m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
    }

    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_rescued {false};
    std::thread m_thread;
};
