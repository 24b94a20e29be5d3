// The image browser's commands, side by side in the same run:
//  - a 12 MP picture zoomed in eight steps: painting the visible area
//    against a bare drawImage of that region (aim: under 16 ms, memory flat);
//  - one magnifier tick (aim: under 5 ms; under Xvfb it reads the screen);
//  - moving 256 MB from /dev/shm to the build disk against cp then cmp;
//  - a print preview redraw after the first (aim: under 50 ms).
#include "browser/FileTransfer.h"
#include "browser/ZoomRules.h"
#include "browser/frmPortfolio.h"
#include "browser/frmTemp.h"
#include "platform/controls/ImageBox.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double MB = 1024.0 * 1024.0;
const QSize kVisible(1280, 800);
double g_growthMB = 0;
QString g_disk;

QImage photo()
{
    // Painted once and kept. QImage shares its pixels between copies, so returning it by value
    // does not duplicate the 48 million bytes, and calls inside timed loops stay cheap.
    static QImage p = [] {
        QImage i(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < i.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < i.width(); ++x)
                row[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
        }
        return i;
    }();
    return p;
}

QSize zoomedEightSteps()
{
    QSize s = photo().size();
    // When a step yields no size, value_or keeps the last one, so the result may stand for fewer
    // than eight enlargements. Both paint benchmarks take their size from here and therefore show
    // the same zoom.
    for (int i = 0; i < 8; ++i)
        s = ZoomRules::scaled(s, ZoomRules::Step).value_or(s);
    return s;
}

void BM_ZoomedPaintOfTheVisibleArea(benchmark::State& state)
{
    ImageBox box;
    box.setPicture(photo());
    box.setStretch(true);
    box.resize(zoomedEightSteps());
    QImage target(kVisible, QImage::Format_RGB32);
    // A window-sized piece starting at the centre of the enlarged box. render paints just this
    // region and moves its corner to the target's origin, so the target needs only 1280 x 800
    // pixels.
    const QRect visible(QPoint(box.width() / 2, box.height() / 2), kVisible);
    // Read after the box and target exist, so the growth covers the painting alone.
    const long before = Bench::residentBytes();
    for (auto _ : state) {
        box.render(&target, QPoint(), QRegion(visible));
        benchmark::DoNotOptimize(target.bits());
    }
    g_growthMB = (Bench::residentBytes() - before) / MB;
}
BENCHMARK(BM_ZoomedPaintOfTheVisibleArea)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDrawImageOfThatRegion(benchmark::State& state)
{
    const QSize zoomed = zoomedEightSteps();
    // Photo pixels per zoomed pixel, used to map the visible area back onto the photo. If the
    // zoomed width were 8000, fx would be 0.5: the source would start at 4000 x 0.5 = 2000 and be
    // 640 pixels wide.
    const double fx = double(photo().width()) / zoomed.width();
    const double fy = double(photo().height()) / zoomed.height();
    const QRectF source(zoomed.width() / 2 * fx, zoomed.height() / 2 * fy, kVisible.width() * fx, kVisible.height() * fy);
    QImage target(kVisible, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(QRectF(QPointF(0, 0), kVisible), photo(), source);
        p.end();
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_BareDrawImageOfThatRegion)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagnifierTick(benchmark::State& state)
{
    auto& w = Forms::get<frmPortfolio>();
    w.show();
    w.MouseOverPicture = true;
    for (auto _ : state) {
        // Set again before each tick, so the measurement does not depend on what the previous tick
        // left in the flag. The handler is called directly, without waiting for its timer.
        w.MouseOverPicture = true;
        w.Timer2_Timer();
    }
}
BENCHMARK(BM_MagnifierTick)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

QString makeShmFile()
{
    const QString path = QStringLiteral("/dev/shm/corvane-bench-move.bin");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // One block of 1,048,576 bytes written 256 times gives the 256 MB. /dev/shm is held in memory,
    // so reading the source costs no disk access.
    const QByteArray block(int(MB), '\x5a');
    for (int i = 0; i < 256; ++i)
        f.write(block);
    return path;
}

void BM_Move256MBFromShm(benchmark::State& state)
{
    const QString target = g_disk + QStringLiteral("/moved.bin");
    for (auto _ : state) {
        // A move uses up its source, so a new one is written for each iteration. That, and
        // clearing the old target, stays outside the time.
        state.PauseTiming();
        QFile::remove(target);
        const QString source = makeShmFile();
        state.ResumeTiming();
        if (FileTransfer::moveFile(source, target, false) != FileTransfer::Result::Done)
            state.SkipWithError("move failed");
    }
    QFile::remove(target);
}
BENCHMARK(BM_Move256MBFromShm)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpThenCmp(benchmark::State& state)
{
    const QString target = g_disk + QStringLiteral("/copied.bin");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        const QString source = makeShmFile();
        state.ResumeTiming();
        QProcess::execute(QStringLiteral("cp"), {source, target});
        QProcess::execute(QStringLiteral("cmp"), {source, target});
        // Removing the source is timed as well, because a move also ends with the source gone.
        QFile::remove(source);
    }
    QFile::remove(target);
}
BENCHMARK(BM_CpThenCmp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewRedrawAfterTheFirst(benchmark::State& state)
{
    auto& d = Forms::get<frmTemp>();
    QImage p(1600, 1200, QImage::Format_RGB32);
    p.fill(Qt::darkCyan);
    const QString file = g_disk + QStringLiteral("/p.bmp");
    p.save(file);
    d.txtFileName->setText(file);
    // The first draw happens before the loop, so one-time work such as reading the picture does
    // not count towards the redraws.
    d.DrawPreview();
    for (auto _ : state)
        d.DrawPreview();
}
BENCHMARK(BM_PreviewRedrawAfterTheFirst)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    // With a display available the normal platform is kept, so the magnifier has a real screen to
    // read. The report prints the platform name, as its timings depend on it.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    // Has to be created before setCurrent moves the process into the program folder: the move is
    // meant to end on the build disk. The path is absolute, so g_disk stays valid afterwards.
    QTemporaryDir disk(QDir::currentPath() + QStringLiteral("/bench-move-XXXXXX"));
    g_disk = disk.path();
    QDir::setCurrent(folder.path());

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // These keys repeat the iteration counts from the registrations and have to follow them when
    // they change.
    const double paint = reporter.ms(QStringLiteral("BM_ZoomedPaintOfTheVisibleArea/iterations:20/real_time"));
    const double bare = reporter.ms(QStringLiteral("BM_BareDrawImageOfThatRegion/iterations:20/real_time"));
    const double move = reporter.ms(QStringLiteral("BM_Move256MBFromShm/iterations:3/real_time"));
    const double cp = reporter.ms(QStringLiteral("BM_CpThenCmp/iterations:3/real_time"));
    std::printf("\nZoomed 12 MP paint of %dx%d: %.2f ms (aim < 16 ms), bare drawImage %.2f ms: ratio %.2f; "
                "memory growth %+.1f MB (aim: flat)\n",
                kVisible.width(), kVisible.height(), paint, bare, bare > 0 ? paint / bare : 0.0, g_growthMB);
    std::printf("Magnifier tick (%s): %.2f ms (aim < 5 ms)\n", qPrintable(QGuiApplication::platformName()),
                reporter.ms(QStringLiteral("BM_MagnifierTick/iterations:50/real_time")));
    std::printf("Move 256 MB from /dev/shm %.0f ms, cp then cmp %.0f ms: ratio %.2f (aim <= 1)\n", move, cp,
                cp > 0 ? move / cp : 0.0);
    std::printf("Preview redraw after the first: %.2f ms (aim < 50 ms)\n",
                reporter.ms(QStringLiteral("BM_PreviewRedrawAfterTheFirst/iterations:20/real_time")));
    benchmark::Shutdown();
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::setProvider(nullptr);
    // A benchmark that stops early can leave its source behind, and 256 MB in /dev/shm would go on
    // occupying memory after the program ends.
    QFile::remove(QStringLiteral("/dev/shm/corvane-bench-move.bin"));
    return 0;
}
