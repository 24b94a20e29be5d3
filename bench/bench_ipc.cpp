// Listing plug-ins as the launcher does at start: four plug-in processes
// started together, identified and released, the menu in name order. Beside
// it, the floor: one bare process started and ended, and one plug-in created
// cold. The aim is the listing within 1.5 times one plug-in's start.
//
// The plug-ins are this program itself, linked into a temporary program
// folder as CrPBench1..4; started under such a name it serves the class.
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/PluginServer.h"
#include "pluginhost/modPlugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "support/BenchSupport.h"

namespace {

// The links made in main, the ids polled between iterations and the expected menu length all
// follow this count; ids run from 1 to it, not from 0.
constexpr int kPlugins = 4;

class BenchWindow : public Form {
public:
    Ipc::HostRef objHost;
};

class BenchPlugin : public PluginClassFor<BenchWindow> {
public:
    explicit BenchPlugin(QString caption)
        : m_caption(std::move(caption))
    {
    }
    QString Identify() override { return m_caption; }

private:
    QString m_caption;
};

// The menu starts with two fixed entries, the title and the separator. The listing benchmark
// counts on exactly these two: it expects 2 + 4 = 6 actions after a listing and trims back to 2.
class Launcher : public Form {
public:
    Launcher()
    {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuplugin"));
        menu->addAction(QStringLiteral("Lista de Plugins:"));
        menu->addSeparator();
    }
    QMenu* menu;
};

// The part before the dot must equal a link name made in main: 1 gives
// CrPBench1.clsPluginInterface, served by the link CrPBench1.
QString progId(int i)
{
    return QStringLiteral("CrPBench%1.clsPluginInterface").arg(i);
}

// Between iterations every plug-in process must have ended, so each listing starts them cold.
bool waitForServersToEnd()
{
    // A plug-in counts as running while the file at its IPC path exists, looked up by the
    // lower-case id. Gives up with false after about ten seconds.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        bool any = false;
        for (int i = 1; i <= kPlugins; ++i)
            any = any || QFile::exists(Ipc::path(progId(i).toLower()));
        if (!any)
            return true;
        // A short event loop rather than a sleep, so this process keeps handling its own events
        // between polls.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

void BM_ListFourPlugins(benchmark::State& state)
{
    auto& launcher = Forms::get<Launcher>();
    for (auto _ : state) {
        const bool listed = modPlugin::LoadPlugins(launcher);
        // Checking, emptying the menu and waiting for the processes to end stay out of the
        // measured time.
        state.PauseTiming();
        if (!listed || launcher.menu->actions().size() != 2 + kPlugins) {
            state.SkipWithError("the listing failed");
            break;
        }
        // Deleting a QAction also takes it out of the menu, so the loop ends with the two fixed
        // entries left for the next iteration.
        while (launcher.menu->actions().size() > 2)
            delete launcher.menu->actions().last();
        if (!waitForServersToEnd()) {
            state.SkipWithError("a plug-in process did not end");
            break;
        }
        state.ResumeTiming();
    }
}
// Wall-clock time, because the work happens largely in other processes, whose CPU time is not
// counted here. The iteration count and the real-time setting become part of the benchmark's
// reported name, which main looks up.
BENCHMARK(BM_ListFourPlugins)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_CreateIdentifyReleaseOne(benchmark::State& state)
{
    for (auto _ : state) {
        QString error;
        auto object = Ipc::AutomationObject::create(progId(1), &error);
        if (!object || !object->identify()) {
            state.SkipWithError("the plug-in did not answer");
            break;
        }
        // The release belongs to the measured time; the wait for the process to end does not.
        object.reset();
        state.PauseTiming();
        waitForServersToEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateIdentifyReleaseOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartAndEndBareProcess(benchmark::State& state)
{
    // Reads the folder main put in the environment, so main must set it before the benchmarks run.
    const QString self = QDir(qEnvironmentVariable("CORVANE_FOLDER")).filePath(QStringLiteral("CrPBench1"));
    for (auto _ : state) {
        QProcess process;
        process.start(self, {QStringLiteral("--bare")});
        if (!process.waitForFinished(10000) || process.exitCode() != 0) {
            state.SkipWithError("the bare process failed");
            break;
        }
    }
}
BENCHMARK(BM_StartAndEndBareProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The name it was started under decides the role, so it comes from argv[0]: the links all lead
    // to the same executable.
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    if (self.startsWith(QLatin1String("CrP"))) {
        QApplication app(argc, argv);
        // A bare process: what every plug-in pays before it can serve.
        if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
            return 0;
        setupApplication(app, self);
        // The prefix CrPBench is eight characters long, so CrPBench3 leaves 3 and the caption
        // becomes Plug-in 3.
        BenchPlugin plugin(QStringLiteral("Plug-in %1").arg(self.mid(8)));
        return PluginServer::exec(app, plugin);
    }

    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    QTemporaryDir programFolder;
    QTemporaryDir runtime;
    // Both variables are set before any plug-in starts, since child processes inherit the
    // environment as it is at their start.
    qputenv("CORVANE_FOLDER", programFolder.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    for (int i = 1; i <= kPlugins; ++i)
        QFile::link(QCoreApplication::applicationFilePath(), programFolder.filePath(QStringLiteral("CrPBench%1").arg(i)));
    Ipc::serveProcess(QStringLiteral("Corvane"));

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names must match the registrations exactly, including iterations:10; change the count
    // there and here together.
    const double four = reporter.ms(QStringLiteral("BM_ListFourPlugins/iterations:10/real_time"));
    const double one = reporter.ms(QStringLiteral("BM_CreateIdentifyReleaseOne/iterations:10/real_time"));
    // Both figures must be positive, which also guards the division: 60 ms against 50 ms prints
    // 1.20x.
    if (four > 0 && one > 0)
        std::printf("\nFour plug-ins listed %.1f ms, one plug-in started %.1f ms: %.2fx (aim at most 1.5x)\n", four, one,
                    four / one);
    Forms::unloadAll();
    Ipc::stopServing();
    return 0;
}
