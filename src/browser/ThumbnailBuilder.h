#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

// Builds a folder's thumbnails off the GUI thread: one job per file on a
// pool of QThread::idealThreadCount() threads, each reading the picture's
// size from its header, decoding it small and drawing its square. The GUI
// thread takes the results in list order (early ones wait for those before
// them), about every 50 ms. A new build or cancel() ends the one under way:
// its queued jobs return at once and its late results are dropped.
//
// Squares are kept for the program's run in a cache bounded by bytes, one
// for each file, square size and face, with the stamp of the file as it was
// drawn: a folder seen again decodes nothing, and a changed file is drawn
// again in place of its old square, so a file another program keeps writing
// does not fill the cache with squares of what it was.
class ThumbnailBuilder : public QObject {
    Q_OBJECT
public:
    struct Result {
        int index = -1;      // position in the list
        QString name;
        QImage picture;      // null: the file gave no picture
    };

    explicit ThumbnailBuilder(QObject* parent = nullptr);
    ~ThumbnailBuilder() override;

    // Starts a build and gives its number.
    int start(const QString& folder, const QStringList& names, int size, const QColor& face);
    void cancel();
    // Waits for the jobs already running (at most one decode each). A close
    // never does: the builder's end lets a decode under way finish alone.
    void waitForDone();
    bool isRunning() const { return m_running; }

    // Files decoded since the program started (cache hits are not).
    static int decodeCount();
    static void clearCache();
    // The squares of a file that is gone.
    static void forget(const QString& path);
    static qint64 cacheBytes();
    static constexpr qint64 CacheLimitBytes = 256ll * 1024 * 1024;

signals:
    // Results in list order, the pictures and the failures alike.
    void arrived(int build, const QList<ThumbnailBuilder::Result>& results, int done, int total);
    void finished(int build);

private:
    void take(int build, const Result& r);
    void flush();

    // What a job shares with the builder: the builder lets go under the
    // lock, so a job never posts to a builder that is gone.
    struct Link;
    std::shared_ptr<Link> m_link;
    // Left to end on its own when the builder goes during a decode.
    QThreadPool* m_pool;
    QTimer m_batch;
    std::shared_ptr<std::atomic<int>> m_current;
    int m_build = 0;
    bool m_running = false;
    int m_total = 0;
    int m_next = 0;
    QMap<int, Result> m_waiting;
};
