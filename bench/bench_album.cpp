// Opening an album of 2,000 photos: wallpaper photos of about 9 MP and 12 MP
// copies, hard-linked under 2,000 names, one portfolio row each. Side by
// side in the same run:
//  - time to the first and to the last cell against vipsthumbnail -s 64
//    over the same files on all cores (aim: all cells within its time,
//    first cells within 0.5 s);
//  - the longest stall of the GUI thread while the cells come (aim: 100 ms);
//  - resident memory growth while the album opens, against the browser's
//    strip over the same photos at the same count, both measured here
//    (aim: the album's growth under the browser's).
#include "plugins/album/formOpen.h"
#include "plugins/album/frmAlbum.h"
#include "browser/ThumbSheet.h"
#include "browser/ThumbnailBuilder.h"
#include "browser/frmPortfolio.h"
#include "platform/files/FileListBox.h"
#include "platform/db/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kNames = 2000;
constexpr double MB = 1024.0 * 1024.0;

QString g_photos;
QStringList g_paths;
QString g_vipsOut;
double g_firstMs = 0;
double g_lastMs = 0;
double g_stallMs = 0;
QMap<int, double> g_growthMB;
QMap<int, double> g_browserGrowthMB;

QStringList wallpapers()
{
    QStringList found;
    for (const char* root : {"/usr/share/backgrounds", "/usr/share/ukui-background", "/usr/share/wallpapers"}) {
        QDirIterator it(QString::fromLatin1(root), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QSize s = QImage(f).size();
            if (s.width() * s.height() >= 8000000)
                found << f;
        }
    }
    return found;
}

// The distinct photos are copied into the folder once (hard links cannot
// cross file systems), then linked under the 2,000 names.
// Without the wallpapers package: camera-sized pictures drawn here, with a
// grain that makes their files as large as a camera's.
QStringList drawnPhotos(const QString& folder)
{
    QStringList drawn;
    QRandomGenerator rng(2026);
    for (int k = 0; k < 3; ++k) {
        const QString path = QStringLiteral("%1/drawn%2.jpg").arg(folder).arg(k);
        drawn << path;
        if (QFile::exists(path))
            continue;
        QImage photo(3456, 2592, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int g = int(rng.bounded(25)) - 12;
                line[x] = qRgb(std::clamp((x * 255) / photo.width() + g, 0, 255),
                               std::clamp((y * 255) / photo.height() + g, 0, 255), std::clamp(80 * k + g, 0, 255));
            }
        }
        QImageWriter writer(path, "jpeg");
        writer.setQuality(92);
        if (!writer.write(photo))
            return {};
    }
    return drawn;
}

bool makePhotos(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList sources;
    QStringList walls = wallpapers();
    if (walls.isEmpty())
        walls = drawnPhotos(folder);
    if (walls.isEmpty()) {
        std::fprintf(stderr, "No photo could be drawn in %s\n", qPrintable(folder));
        return false;
    }
    for (int k = 0; k < walls.size(); ++k) {
        const QString copy = QStringLiteral("%1/src%2.jpg").arg(folder).arg(k, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(copy) && !QFile::copy(walls[k], copy))
            return false;
        sources << copy;
    }
    for (int k = 0; k < 2; ++k) {
        const QString big = QStringLiteral("%1/big%2.jpg").arg(folder).arg(k);
        if (!QFile::exists(big)) {
            const QImage photo = QImage(walls[k % walls.size()]).scaled(4000, 3000, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
            QImageWriter writer(big, "jpeg");
            writer.setQuality(92);
            if (!writer.write(photo))
                return false;
        }
        sources << big;
    }
    for (int i = 0; i < kNames; ++i) {
        const QString src = sources[i % sources.size()];
        const QString name = QStringLiteral("%1/foto%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::exists(name) && ::link(QFile::encodeName(src).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
        g_paths << name;
    }
    // The browser's strip reads a folder: the same photos, by count.
    for (int count : {500, kNames}) {
        const QString strip = QStringLiteral("%1/strip%2").arg(folder).arg(count);
        QDir().mkpath(strip);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("%1/foto%2.jpg").arg(strip).arg(i, 4, 10, QLatin1Char('0'));
            if (!QFile::exists(name)
                && ::link(QFile::encodeName(g_paths[i]).constData(), QFile::encodeName(name).constData()) != 0)
                return false;
        }
    }
    return true;
}

// Resident memory from here on: what was freed before goes back to the
// system first, so each measure starts level.
long levelledResident()
{
    ThumbnailBuilder::clearCache();
    QCoreApplication::processEvents();
    malloc_trim(0);
    return Bench::residentBytes();
}

bool fillAlbum(const QString& nick, int count)
{
    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen() || !db.execute(QStringLiteral("begin")))
        return false;
    for (int i = 0; i < count; ++i)
        if (!db.execute(QStringLiteral("insert into portfolio (titulo, caminho, legenda, nick) values (?, ?, ?, ?)"),
                        {QStringLiteral("Foto %1").arg(i), g_paths[i], QStringLiteral("Legenda %1").arg(i), nick}))
            return false;
    return db.execute(QStringLiteral("commit"));
}

// Opens the album from the chooser and runs until its last cell.
void openAlbum(benchmark::State& state, const QString& nick, int count)
{
    if (frmAlbum* open = Forms::loaded<frmAlbum>())
        open->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long before = levelledResident();
    double peak = 0;
    double stall = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
        peak = std::max(peak, double(Bench::residentBytes() - before) / MB);
    });
    QElapsedTimer clock;
    clock.start();
    auto& chooser = Forms::get<formOpen>();
    chooser.Combo1->setEditText(nick);
    chooser.cmdOk_Click();
    frmAlbum& album = Forms::get<frmAlbum>();
    sinceTick.start();
    ticker.start(5);
    double first = 0;
    while (album.isBuildingThumbnails()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (first == 0 && album.picSlide->cell(0).Visible)
            first = double(clock.nsecsElapsed()) / 1e6;
    }
    QCoreApplication::processEvents();
    const double last = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    peak = std::max(peak, double(Bench::residentBytes() - before) / MB);
    if (album.picSlide->count() != count)
        state.SkipWithError("not every photo got a cell");
    if (count == kNames) {
        g_firstMs = first;
        g_lastMs = last;
        g_stallMs = stall;
    }
    g_growthMB[count] = peak;
}

void BM_OpenAlbum(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString nick = QStringLiteral("album%1").arg(count);
    for (auto _ : state)
        openAlbum(state, nick, count);
}
// Two opens each, the second one kept, on both sides: the first thing
// measured after the warm-up paid about 30 to 60 MB more (new decoding
// threads and their heaps), whichever side it was.
BENCHMARK(BM_OpenAlbum)->Arg(500)->Arg(kNames)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The browser's window on a folder of the same photos, until its last cell.
void BM_BrowserStrip(benchmark::State& state)
{
    const int count = int(state.range(0));
    if (frmAlbum* open = Forms::loaded<frmAlbum>())
        open->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    w.File1->setPath(g_photos);
    w.thumbnailBuilder().cancel();
    for (auto _ : state) {
        const long before = levelledResident();
        double peak = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { peak = std::max(peak, double(Bench::residentBytes() - before) / MB); });
        ticker.start(5);
        w.File1->setPath(QStringLiteral("%1/strip%2").arg(g_photos).arg(count));
        while (w.isBuildingThumbnails())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        ticker.stop();
        peak = std::max(peak, double(Bench::residentBytes() - before) / MB);
        if (w.picSlide->count() != count)
            state.SkipWithError("not every photo got a cell");
        g_browserGrowthMB[count] = peak;
        w.File1->setPath(g_photos);
        w.thumbnailBuilder().cancel();
        w.picSlide->clearCells();
    }
}
BENCHMARK(BM_BrowserStrip)->Arg(500)->Arg(kNames)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_VipsThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        if (const QString why = Bench::vipsThumbnails(g_paths, 64, g_vipsOut); !why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            break;
        }
    }
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    // The album never starts the main program here.
    QDir::setCurrent(folder.path());

    g_photos = QDir::tempPath() + QStringLiteral("/corvane-bench-album");
    if (!makePhotos(g_photos) || !fillAlbum(QStringLiteral("album500"), 500) ||
        !fillAlbum(QStringLiteral("album%1").arg(kNames), kNames) || !fillAlbum(QStringLiteral("aquecer"), 20))
        return 1;
    // What loads once a run (the readers, the fonts, the windows' first
    // layout) is not counted against the first album measured.
    {
        auto& chooser = Forms::get<formOpen>();
        chooser.Combo1->setEditText(QStringLiteral("aquecer"));
        chooser.cmdOk_Click();
        while (Forms::get<frmAlbum>().isBuildingThumbnails())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        Forms::get<frmAlbum>().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir vips;
    g_vipsOut = vips.path();

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double theirs = reporter.ms(QStringLiteral("BM_VipsThumbnail/iterations:1/real_time"));
    const int distinct = int(std::max<qsizetype>(wallpapers().size(), 3)) + 2;
    std::printf("\n%d photos (about 9 MP, 2 in every %d of 12 MP), %d threads\n", kNames, distinct,
                QThread::idealThreadCount());
    std::printf("All cells %.0f ms, vipsthumbnail -s 64 %.0f ms: ratio %.2f (aim <= 1)\n", g_lastMs, theirs,
                theirs > 0 ? g_lastMs / theirs : 0.0);
    std::printf("First cell %.0f ms (aim < 500 ms)\n", g_firstMs);
    std::printf("Longest GUI-thread stall %.0f ms (aim < 100 ms)\n", g_stallMs);
    for (int count : {500, kNames}) {
        const double album = g_growthMB.value(count);
        const double browser = g_browserGrowthMB.value(count);
        std::printf("Memory growth at %d photos: album %+.1f MB, browser's strip %+.1f MB: ratio %.2f (aim < 1)\n",
                    count, album, browser, browser > 0 ? album / browser : 0.0);
    }
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown (last: %s)\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    Forms::unloadAll();
    return 0;
}
