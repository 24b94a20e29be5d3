#include "browser/ThumbnailBuilder.h"

#include "browser/PictureFile.h"
#include "platform/controls/PictureReading.h"
#include "platform/files/FileStamp.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct Square {
    QImage picture;
    FileStamp stamp;   // the file as it was when the square was drawn
};

// Never destroyed: a job still running while the program ends may reach them.
QMutex& cacheLock()
{
    static auto* m = new QMutex;
    return *m;
}

// Cost in kilobytes, so the bound fits the cache's int.
QCache<QString, Square>& cache()
{
    static auto* c = new QCache<QString, Square>(int(ThumbnailBuilder::CacheLimitBytes / 1024));
    return *c;
}

// The keys each file's squares are kept under (one a square size and face).
QHash<QString, QStringList>& keysOf()
{
    static auto* k = new QHash<QString, QStringList>;
    return *k;
}

std::atomic<int> g_decodes{0};

constexpr int LargeBlockBytes = 4 * 1024 * 1024;

// One square a file, a size and a face: a file written anew replaces its
// square instead of adding one beside it.
QString cacheKey(const QString& file, int size, const QColor& face)
{
    return file + QLatin1Char('\n') + QString::number(size) + QLatin1Char('\n') + face.name();
}

// Drops the file's squares that are not of stamp (all of them for a
// missing one: two missing files are not the same). Called with the lock held.
void dropOlder(const QString& file, const FileStamp& stamp)
{
    const auto keys = keysOf().find(file);
    if (keys == keysOf().end())
        return;
    for (auto key = keys->begin(); key != keys->end();) {
        const Square* s = cache().object(*key);
        if (!s || !s->stamp.sameAs(stamp)) {
            cache().remove(*key);
            key = keys->erase(key);
        } else {
            ++key;
        }
    }
    if (keys->isEmpty())
        keysOf().erase(keys);
}

QImage makeSquare(const QString& path, int size, const QColor& face)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QString file = info.absoluteFilePath();
    const QString key = cacheKey(file, size, face);
    // Taken before the decode: a change while it runs leaves the square older
    // than the file, and the next look draws it again.
    const FileStamp stamp = FileStamp::of(path);
    {
        // Squares of what the file was go now, even when it no longer reads.
        QMutexLocker lock(&cacheLock());
        if (const Square* s = cache().object(key); s && s->stamp.sameAs(stamp))
            return s->picture;
        dropOlder(file, stamp);
    }
    ++g_decodes;
    QImage picture = PictureFile::thumbnail(path, size, face);
    if (!picture.isNull()) {
        QMutexLocker lock(&cacheLock());
        cache().insert(key, new Square{picture, stamp}, int(std::max<qint64>(1, picture.sizeInBytes() / 1024)));
        if (cache().contains(key) && !keysOf()[file].contains(key))
            keysOf()[file].append(key);
    }
    return picture;
}

}

struct ThumbnailBuilder::Link {
    QMutex lock;
    ThumbnailBuilder* owner = nullptr;
};

namespace {

// Pools of builders that went while a decode ran; deleted once idle.
QList<QThreadPool*>& leftPools()
{
    static QList<QThreadPool*> pools;
    return pools;
}

void deleteIdlePools()
{
    QList<QThreadPool*>& pools = leftPools();
    for (auto it = pools.begin(); it != pools.end();) {
        if ((*it)->activeThreadCount() == 0) {
            delete *it;
            it = pools.erase(it);
        } else {
            ++it;
        }
    }
}

}

ThumbnailBuilder::ThumbnailBuilder(QObject* parent)
    : QObject(parent)
    , m_link(std::make_shared<Link>())
    , m_pool(new QThreadPool)
    , m_current(std::make_shared<std::atomic<int>>(0))
{
    m_link->owner = this;
#ifdef __GLIBC__
    // Each pool thread gets its own heap, and the C library raises its
    // threshold for returning large blocks to the system after the first
    // one is freed: every thread would keep the size of its largest decode
    // (a progressive photo's tens of megabytes) for the program's run.
    // Large blocks always go back at once.
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, LargeBlockBytes) == 1;
    Q_UNUSED(fixed)
#endif
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    m_batch.setInterval(50);
    connect(&m_batch, &QTimer::timeout, this, &ThumbnailBuilder::flush);
}

ThumbnailBuilder::~ThumbnailBuilder()
{
    cancel();
    {
        QMutexLocker hold(&m_link->lock);
        m_link->owner = nullptr;
    }
    // A decode under way cannot be stopped: it ends alone, posting nothing,
    // and the program's end does not wait for it (it is counted as a read).
    deleteIdlePools();
    if (m_pool->activeThreadCount() == 0)
        delete m_pool;
    else
        leftPools().append(m_pool);
}

int ThumbnailBuilder::start(const QString& folder, const QStringList& names, int size, const QColor& face)
{
    cancel();
    m_build = ++*m_current;
    m_running = true;
    m_total = int(names.size());
    m_next = 0;
    m_waiting.clear();
    const int build = m_build;
    auto current = m_current;
    for (int i = 0; i < m_total; ++i) {
        const QString name = names.at(i);
        const QString path = folder + name;
        m_pool->start([link = m_link, current, build, i, name, path, size, face] {
            // A job of an ended build returns at once.
            if (current->load() != build)
                return;
            const PictureReading::Counted counted;
            Result r{i, name, makeSquare(path, size, face)};
            QMutexLocker hold(&link->lock);
            ThumbnailBuilder* owner = link->owner;
            if (!owner || current->load() != build)
                return;
            QMetaObject::invokeMethod(owner, [owner, build, r] { owner->take(build, r); }, Qt::QueuedConnection);
        });
    }
    // Even an empty list ends through the timer, after the caller has its number.
    m_batch.start();
    return build;
}

void ThumbnailBuilder::cancel()
{
    ++*m_current;
    m_pool->clear();
    m_batch.stop();
    m_waiting.clear();
    m_running = false;
}

void ThumbnailBuilder::waitForDone()
{
    m_pool->waitForDone();
}

void ThumbnailBuilder::take(int build, const Result& r)
{
    if (build != m_build || !m_running)
        return;
    m_waiting.insert(r.index, r);
    // The first square shows at once; the rest come in batches.
    if (r.index == 0 && m_next == 0)
        flush();
}

void ThumbnailBuilder::flush()
{
    if (!m_running)
        return;
    QList<Result> ready;
    while (!m_waiting.isEmpty() && m_waiting.firstKey() == m_next) {
        ready.append(m_waiting.take(m_next));
        ++m_next;
    }
    const int build = m_build;
    if (!ready.isEmpty() || m_total == 0)
        emit arrived(build, ready, m_next, m_total);
    // A handler may have started another build.
    if (build == m_build && m_running && m_next >= m_total) {
        m_running = false;
        m_batch.stop();
        emit finished(build);
    }
}

int ThumbnailBuilder::decodeCount()
{
    return g_decodes.load();
}

void ThumbnailBuilder::clearCache()
{
    QMutexLocker lock(&cacheLock());
    cache().clear();
    keysOf().clear();
}

void ThumbnailBuilder::forget(const QString& path)
{
    QMutexLocker lock(&cacheLock());
    dropOlder(QFileInfo(path).absoluteFilePath(), FileStamp());
}

qint64 ThumbnailBuilder::cacheBytes()
{
    QMutexLocker lock(&cacheLock());
    return qint64(cache().totalCost()) * 1024;
}
