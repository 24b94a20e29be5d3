// The image browser over a folder of camera-sized photos: 16 distinct
// 4000 x 3000 JPEGs (crops, flips, grain) hard-linked under 2,000 names.
// Side by side in the same run:
//  - the thumbnail strip's build against vipsthumbnail -s 100 on all cores;
//  - memory growth of the build against threads x one full decode plus the cache;
//  - a folder click until the first cell is painted (aim: under 200 ms);
//  - a list click on a 12 MP photo until it is painted against
//    `convert photo.jpg null:` on one thread;
//  - the repaint after a resize (aim: under 16 ms).
#include "browser/ThumbSheet.h"
#include "browser/ThumbnailBuilder.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/files/FileListBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

// With 2,000 names over 16 files, each picture appears 125 times.
constexpr int kDistinct = 16;
constexpr int kNames = 2000;
constexpr int kThumb = 80;
constexpr double MB = 1024.0 * 1024.0;

QString g_photos;      // the 2,000 names
QString g_onePhoto;    // one 12 MP photo, alone in its folder
QString g_vipsOut;
// Highest growth seen by the sampler in BM_StripBuild. It is not reset between iterations, so the
// worst of them is what main prints.
double g_peakGrowthMB = 0;

QString sourcePicture()
{
    // The largest picture of the wallpapers package.
    QString best;
    // Compares file sizes in bytes, not pixel dimensions. With no picture found the path stays
    // empty, and makePhotos then fails on the null image.
    qint64 bestSize = 0;
    for (const char* root : {"/usr/share/backgrounds", "/usr/share/ukui-background", "/usr/share/wallpapers"}) {
        QDirIterator it(QString::fromLatin1(root), {QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.jpeg")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            if (f.size() > bestSize) {
                bestSize = f.size();
                best = f.filePath();
            }
        }
    }
    return best;
}

// Crops and flips of the source at 4000 x 3000 with a mild grain, so each is
// as large as a camera's file.
bool makePhotos(const QString& folder)
{
    // Only the number of files is compared: 2,000 names plus 16 sources, 2,016 in all. After a
    // change to the crops, grain or quality the folder has to be emptied by hand, or the old
    // photos are used again.
    if (QDir(folder).entryList(QDir::Files).size() == kNames + kDistinct)
        return true;
    QDir().mkpath(folder);
    const QString source = sourcePicture();
    QImage base(source);
    if (base.isNull()) {
        std::fprintf(stderr, "No wallpaper picture found (ukui-wallpapers): %s\n", qPrintable(source));
        return false;
    }
    // Expanding keeps the proportions and makes both sides at least 4800 and 3600, which leaves
    // 800 x 600 pixels or more for shifting the crops. A 16:9 source becomes 6400 x 3600. RGB32 is
    // needed because the grain loop below reads the scan lines as QRgb.
    base = base.convertToFormat(QImage::Format_RGB32).scaled(4800, 3600, Qt::KeepAspectRatioByExpanding,
                                                             Qt::SmoothTransformation);
    // The fixed seed gives the same grain each time, so a folder completed by a later run matches
    // one made in a single go.
    QRandomGenerator rng(2026);
    for (int k = 0; k < kDistinct; ++k) {
        // Shifts each crop by a different amount while staying inside the base. On a 4800 x 3600
        // base, k = 15 gives dx = 795 and dy = 465, so the crop ends at 4795 x 3465. The max keeps
        // the modulo from dividing by zero.
        const int dx = (k * 53) % std::max(1, base.width() - 4000);
        const int dy = (k * 31) % std::max(1, base.height() - 3000);
        // The two low bits of k pick the flip: 0 none, 1 horizontal, 2 vertical, 3 both, then the
        // cycle repeats.
        QImage photo = base.copy(dx, dy, 4000, 3000).mirrored(k & 1, k & 2);
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                // One offset from -9 to 9 for all three channels, so the grain changes brightness
                // rather than colour. The clamp stops a value such as 250 + 9 from running past
                // 255.
                const int g = int(rng.bounded(19)) - 9;
                const QRgb p = line[x];
                line[x] = qRgb(std::clamp(qRed(p) + g, 0, 255), std::clamp(qGreen(p) + g, 0, 255),
                               std::clamp(qBlue(p) + g, 0, 255));
            }
        }
        QImageWriter writer(QStringLiteral("%1/src%2.jpg").arg(folder).arg(k, 2, 10, QLatin1Char('0')), "jpeg");
        writer.setQuality(95);
        if (!writer.write(photo))
            return false;
    }
    // foto0017.jpg becomes a link to src01.jpg, as 17 % 16 = 1. Links cost no extra disk space,
    // and names already there are skipped, so an interrupted run can be completed. Sources and
    // links share one folder because hard links cannot cross file systems.
    for (int i = 0; i < kNames; ++i) {
        const QString src = QStringLiteral("%1/src%2.jpg").arg(folder).arg(i % kDistinct, 2, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("%1/foto%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::exists(name) && ::link(QFile::encodeName(src).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

QStringList photoNames()
{
    // The pattern leaves out the src files lying in the same folder; with them the strip would get
    // 2,016 photos and the cell check in BM_StripBuild would fail.
    QStringList names = QDir(g_photos).entryList({QStringLiteral("foto*.jpg")}, QDir::Files, QDir::Name);
    return names;
}

// Drives a ThumbnailBuilder without a window: start is called, then a local event loop runs until
// the finished signal quits it. Only that span is meant to be timed; the setup and the check of
// the cell count happen while timing is paused.
void BM_StripBuild(benchmark::State& state)
{
    const QStringList names = photoNames();
    const QColor face(240, 240, 240);
    for (auto _ : state) {
        state.PauseTiming();
        // Thumbnails kept from the previous iteration would spare the decoding, so the cache is
        // emptied before the memory baseline is read as well.
        ThumbnailBuilder::clearCache();
        ThumbnailBuilder builder;
        QEventLoop loop;
        int cells = 0;
        // Results arrive in batches, so the sizes are added up and compared with kNames once the
        // loop ends.
        QObject::connect(&builder, &ThumbnailBuilder::arrived, [&](int, const QList<ThumbnailBuilder::Result>& r, int, int) {
            cells += int(r.size());
        });
        QObject::connect(&builder, &ThumbnailBuilder::finished, &loop, &QEventLoop::quit);
        const long before = Bench::residentBytes();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            g_peakGrowthMB = std::max(g_peakGrowthMB, double(Bench::residentBytes() - before) / MB);
        });
        // The timer fires from the event loop every 20 ms at best, so a peak shorter than that, or
        // one during a long handler, can go unseen.
        sampler.start(20);
        state.ResumeTiming();
        builder.start(g_photos + QLatin1Char('/'), names, kThumb, face);
        loop.exec();
        state.PauseTiming();
        sampler.stop();
        if (cells != kNames)
            state.SkipWithError("not every photo got a cell");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripBuild)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_VipsThumbnail(benchmark::State& state)
{
    QStringList files;
    // The tool gets full paths to the same 2,000 names the builder reads; listing them stays
    // outside the timed loop.
    for (const QString& n : photoNames())
        files << g_photos + QLatin1Char('/') + n;
    for (auto _ : state) {
        if (const QString why = Bench::vipsThumbnails(files, 100, g_vipsOut); !why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            break;
        }
    }
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_FolderClickToFirstPaintedCell(benchmark::State& state)
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    QDir().mkpath(g_photos + QStringLiteral("/../vazia"));
    for (auto _ : state) {
        state.PauseTiming();
        // Going to an empty folder first makes the timed setPath a real change of folder, and the
        // cleared cache forces the first thumbnail to be made again.
        w.File1->setPath(QDir::cleanPath(g_photos + QStringLiteral("/../vazia")));
        ThumbnailBuilder::clearCache();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w.File1->setPath(g_photos);
        while (!w.picSlide->cell(0).Visible)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // repaint paints at once instead of queuing an update, so the time includes the pixels and
        // not just the cell turning visible.
        w.picSlide->repaint();
        state.PauseTiming();
        // The remaining thumbnails are abandoned; otherwise their decoding would go on into the
        // next iteration and compete with its first cell.
        w.thumbnailBuilder().cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FolderClickToFirstPaintedCell)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ListClickOn12MP(benchmark::State& state)
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    w.resize(1280, 900);
    w.File1->setPath(QFileInfo(g_onePhoto).path());
    // Stops the strip for this folder, so that its work does not share the processor with the
    // timed click.
    w.thumbnailBuilder().cancel();
    for (auto _ : state) {
        w.File1->setCurrentRow(0);
        // The handler is called directly and followed by a synchronous repaint, so loading and
        // painting the photo both fall within the iteration.
        w.File1_Click();
        w.Image1->repaint();
    }
}
BENCHMARK(BM_ListClickOn12MP)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ConvertNull(benchmark::State& state)
{
    QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFile::exists(convert))
        convert = QStringLiteral("convert");
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Holds ImageMagick to one thread. The "null:" target below discards the picture, which
        // leaves reading and decoding plus the start of the process as the measured cost.
        env.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(convert, {g_onePhoto, QStringLiteral("null:")});
        // -1 waits without a time limit. A program that cannot be started makes the wait return
        // false, and the benchmark is then reported as skipped.
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("convert failed (imagemagick)");
            break;
        }
    }
}
BENCHMARK(BM_ConvertNull)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RepaintAfterResize(benchmark::State& state)
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    w.File1->setPath(QFileInfo(g_onePhoto).path());
    w.thumbnailBuilder().cancel();
    w.File1->setCurrentRow(0);
    w.File1_Click();
    int k = 0;
    for (auto _ : state) {
        // Alternates between 1200 and 1240 pixels, since resizing to the current size would cause
        // no new layout.
        w.resize(1200 + (k++ % 2) * 40, 860);
        // Lets pending resize and layout events run before the repaint, so the painted frame has
        // the new size.
        QCoreApplication::processEvents();
        w.repaint();
    }
}
BENCHMARK(BM_RepaintAfterResize)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;

    // The photos are kept between runs: making them takes a while.
    const QString cache = QDir::tempPath() + QStringLiteral("/corvane-bench-photos");
    g_photos = cache + QStringLiteral("/fotos");
    if (!makePhotos(g_photos))
        return 1;
    QDir().mkpath(cache + QStringLiteral("/uma"));
    g_onePhoto = cache + QStringLiteral("/uma/foto.jpg");
    // A real copy in a folder of its own, so row 0 of the list is this photo and no other. Like
    // the 2,000 names, it is kept for later runs.
    if (!QFile::exists(g_onePhoto))
        QFile::copy(g_photos + QStringLiteral("/src00.jpg"), g_onePhoto);
    QTemporaryDir vips;
    g_vipsOut = vips.path();
    QDir::setCurrent(folder.path());

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Google Benchmark adds the iteration count and "real_time" to the name. Changing Iterations
    // or UseRealTime at a registration means changing the key here too.
    const double ours = reporter.ms(QStringLiteral("BM_StripBuild/iterations:2/real_time"));
    const double theirs = reporter.ms(QStringLiteral("BM_VipsThumbnail/iterations:2/real_time"));
    const double click = reporter.ms(QStringLiteral("BM_ListClickOn12MP/iterations:5/real_time"));
    const double convert = reporter.ms(QStringLiteral("BM_ConvertNull/iterations:5/real_time"));
    const int threads = QThread::idealThreadCount();
    // One full decode takes 4000 x 3000 x 4 bytes, about 45.8 MB; with 8 threads that is about 366
    // MB, to which the cache limit is added.
    const double budget = threads * 4000.0 * 3000 * 4 / MB + ThumbnailBuilder::CacheLimitBytes / MB;
    std::printf("\n%d photos of 4000 x 3000 (%d distinct), %d threads\n", kNames, kDistinct, threads);
    std::printf("Strip build %.0f ms, vipsthumbnail %.0f ms: ratio %.2f (aim <= 1)\n", ours, theirs,
                theirs > 0 ? ours / theirs : 0.0);
    std::printf("Memory growth during the build: peak %+.1f MB (aim < %.0f MB: %d full decodes plus the cache)\n",
                g_peakGrowthMB, budget, threads);
    std::printf("Folder click to first painted cell: %.1f ms (aim < 200 ms)\n",
                reporter.ms(QStringLiteral("BM_FolderClickToFirstPaintedCell/iterations:5/real_time")));
    std::printf("List click on a 12 MP photo until painted %.0f ms, convert null: %.0f ms: ratio %.2f (aim <= 1)\n",
                click, convert, convert > 0 ? click / convert : 0.0);
    std::printf("Repaint after a resize: %.2f ms (aim < 16 ms)\n",
                reporter.ms(QStringLiteral("BM_RepaintAfterResize/iterations:20/real_time")));
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown (last: %s)\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    Forms::unloadAll();
    // Delivers the deletions posted while unloading, as long as the QApplication still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setProvider(nullptr);
    return 0;
}
