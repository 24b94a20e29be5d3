// Opening an album of 2,000 photos: wallpaper photos of about 9 MP and 12 MP
// copies, hard-linked under 2,000 names, one portfolio row each. Side by
// side in the same run:
//  - time to the first and to the last cell against vipsthumbnail -s 64
//    over the same files on all cores (aim: all cells within its time,
//    first cells within 0.5 s);
//  - the longest stall of the GUI thread while the cells come (aim: 100 ms);
//  - resident memory growth against 500 and 2,000 photos (aim: flat, only
//    the small squares are kept).
#include "plugins/album/formOpen.h"
#include "plugins/album/frmAlbum.h"
#include "browser/ThumbSheet.h"
#include "browser/ThumbnailBuilder.h"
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
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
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
bool makePhotos(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList sources;
    const QStringList walls = wallpapers();
    if (walls.isEmpty()) {
        std::fprintf(stderr, "No wallpaper photo found (ukui-wallpapers)\n");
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
    return true;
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
    ThumbnailBuilder::clearCache();
    if (frmAlbum* open = Forms::loaded<frmAlbum>())
        open->unload();
    QCoreApplication::processEvents();
    const long before = Bench::residentBytes();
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
BENCHMARK(BM_OpenAlbum)->Arg(500)->Arg(kNames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
        !fillAlbum(QStringLiteral("album%1").arg(kNames), kNames))
        return 1;
    QTemporaryDir vips;
    g_vipsOut = vips.path();

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double theirs = reporter.ms(QStringLiteral("BM_VipsThumbnail/iterations:1/real_time"));
    std::printf("\n%d photos (about 9 MP, 2 in every %d of 12 MP), %d threads\n", kNames,
                int(wallpapers().size()) + 2, QThread::idealThreadCount());
    std::printf("All cells %.0f ms, vipsthumbnail -s 64 %.0f ms: ratio %.2f (aim <= 1)\n", g_lastMs, theirs,
                theirs > 0 ? g_lastMs / theirs : 0.0);
    std::printf("First cell %.0f ms (aim < 500 ms)\n", g_firstMs);
    std::printf("Longest GUI-thread stall %.0f ms (aim < 100 ms)\n", g_stallMs);
    std::printf("Memory growth: %d photos %+.1f MB, %d photos %+.1f MB (aim: flat)\n", 500, g_growthMB.value(500),
                kNames, g_growthMB.value(kNames));
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown (last: %s)\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    Forms::unloadAll();
    return 0;
}
