// Start-up of the main program: from process start to the launcher bar shown
// with its reminders counted, over a book of 10,000 contacts and 10,000
// finance rows, with four plug-ins in the program folder (the test plug-in
// linked as CrPAlb, CrPCic, CrPSal and CrPTel). The aim is under half a second.
//
//   BM_LoadBarInProcess     what main() does after the application object:
//                           Forms::get<FormSol>() (counts, plug-in listing)
//                           and showing the bar
//   BM_StartCorvaneProcess  the real program, from QProcess::start until it
//                           answers the window directory with its bar up
//   BM_OpenBook             opening cadastro.mdb with its password (the key
//                           is derived once per open connection)
//   BM_FourReminderCounts   the four counts as the bar runs them
//   BM_FourCountsBareSqlite the same four SELECT COUNT(*), bare sqlite3 calls
//   BM_StartBareQtProcess   a Qt program that ends once its application object
//                           stands: the floor under any start. The aim is the
//                           bar up in under three times that.
//
// The window directory alone does not tell when the bar is up: the program
// answers it from the first plug-in wait on, while the listing is still
// going. So the process measure waits first for the last plug-in in name
// order (CrPTel) to end, which happens only after the program has released
// it at the end of the listing; an answer after that comes from the running
// program.
#include "platform/db/Database.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/StartProgram.h"
#include "platform/ipc/WindowDirectory.h"
#include "platform/services/Settings.h"
#include "shell/FormSol.h"
#include "shell/Reminders.h"
#include "shell/frmLembrete.h"
#include "shared/modShared.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kContacts = 10000;
constexpr int kFinanceRows = 10000;
const char* const kPlugins[] = {"CrPAlb", "CrPCic", "CrPSal", "CrPTel"};
constexpr int kPluginCount = int(std::size(kPlugins));
constexpr int kStartLimitMs = 20000;

// Build tree layout: bench/, bin/ (the programs) and tests/ (the test plug-in).
QString buildFile(const QString& relative)
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath(relative);
}

QString pluginSocket(const char* name)
{
    // The class server listens on the identifier in lower case.
    return QString::fromLatin1(name).toLower() + QStringLiteral(".clsplugininterface");
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every plug-in process has ended, so the next start lists them cold.
bool waitForPluginsToEnd()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        bool any = false;
        for (const char* name : kPlugins)
            any = any || QFile::exists(Ipc::path(pluginSocket(name)));
        if (!any)
            return true;
        pause(5);
    }
    return false;
}

Bench::QuietDialogs g_dialogs;
QString g_bookPath;
int g_expected[4] = {};

// Socket files appearing in and leaving the private folder, as they happen.
class FolderWatch {
public:
    explicit FolderWatch(const QString& dir)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0
            && ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_CREATE | IN_MOVED_TO | IN_DELETE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool ok() const { return m_fd >= 0; }

    // Waits up to ms for changes and reports each (name, created).
    void wait(int ms, const std::function<void(const QString&, bool)>& seen)
    {
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (const char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0)
                    seen(QFile::decodeName(e->name), (e->mask & IN_DELETE) == 0);
                at += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int m_fd = -1;
};

void BM_LoadBarInProcess(benchmark::State& state)
{
    g_dialogs.shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FormSol& bar = Forms::get<FormSol>();
        Ipc::showAsStarted(bar);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        const int listed = int(bar.mnuAllPlugins->actions().size()) - 2;
        const bool reminded = modShared::HasBirthdaysToday && modShared::HasPayablesToday
            && modShared::HasReceivablesToday && modShared::HasOverdueBills && Forms::loaded<frmLembrete>();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (listed != kPluginCount || !reminded || g_dialogs.shown > 0) {
            const QString why = QStringLiteral("plug-ins listed %1, reminders %2, message boxes %3 %4")
                                    .arg(listed)
                                    .arg(reminded ? "on" : "off")
                                    .arg(g_dialogs.shown)
                                    .arg(g_dialogs.last);
            state.SkipWithError(why.toStdString().c_str());
            break;
        }
        if (!waitForPluginsToEnd()) {
            state.SkipWithError("a plug-in process did not end");
            break;
        }
    }
    state.counters["plugins"] = kPluginCount;
}
BENCHMARK(BM_LoadBarInProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartCorvaneProcess(benchmark::State& state)
{
    const QString program = buildFile(QStringLiteral("bin/Corvane"));
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("bin/Corvane is not built");
        return;
    }
    FolderWatch watch(Ipc::folder());
    if (!watch.ok()) {
        state.SkipWithError("cannot watch the private folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVANE_FOLDER"), qEnvironmentVariable("CORVANE_FOLDER"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("CORVANE_WINDOW"));
    const QString firstSocket = pluginSocket(kPlugins[0]);
    const QString lastSocket = pluginSocket(kPlugins[kPluginCount - 1]);
    QStringList sockets;
    for (const char* name : kPlugins)
        sockets << pluginSocket(name);

    double firstUpMs = 0, lastEndedMs = 0;
    int iterations = 0;
    for (auto _ : state) {
        watch.wait(0, [](const QString&, bool) {});
        QProcess corvane;
        corvane.setProgram(program);
        corvane.setProcessEnvironment(env);
        corvane.setProcessChannelMode(QProcess::MergedChannels);

        QElapsedTimer timer;
        timer.start();
        corvane.start();
        if (!corvane.waitForStarted(10000)) {
            state.SkipWithError("Corvane did not start");
            break;
        }
        const qint64 pid = corvane.processId();
        qint64 firstUp = -1, lastEnded = -1;
        int pluginsUp = 0;
        while (lastEnded < 0 && timer.elapsed() < kStartLimitMs && Ipc::processAlive(pid)) {
            watch.wait(2, [&](const QString& name, bool created) {
                if (created && sockets.contains(name))
                    ++pluginsUp;
                if (created && name == firstSocket && firstUp < 0)
                    firstUp = timer.nsecsElapsed();
                if (!created && name == lastSocket)
                    lastEnded = timer.nsecsElapsed();
            });
        }
        bool answered = false;
        while (lastEnded >= 0 && !answered && timer.elapsed() < kStartLimitMs) {
            for (const auto& p : Ipc::listWindows())
                answered = answered || p.pid == pid;
            if (!answered)
                pause(1);
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        corvane.terminate();
        if (!corvane.waitForFinished(5000)) {
            corvane.kill();
            corvane.waitForFinished(5000);
        }
        if (!answered || pluginsUp != kPluginCount) {
            const QString why = QStringLiteral("plug-ins up %1 of %2, answered %3; output: %4")
                                    .arg(pluginsUp)
                                    .arg(kPluginCount)
                                    .arg(answered ? "yes" : "no")
                                    .arg(QString::fromLocal8Bit(corvane.readAll()).left(400));
            state.SkipWithError(why.toStdString().c_str());
            break;
        }
        if (!waitForPluginsToEnd()) {
            state.SkipWithError("a plug-in process did not end");
            break;
        }
        firstUpMs += double(firstUp) / 1e6;
        lastEndedMs += double(lastEnded) / 1e6;
        ++iterations;
    }
    if (iterations > 0) {
        // Start to the first plug-in serving: program start, book open, counts, one plug-in start.
        state.counters["first_plugin_up_ms"] = firstUpMs / iterations;
        // Start to the last plug-in ended: the listing done.
        state.counters["listing_done_ms"] = lastEndedMs / iterations;
    }
}
BENCHMARK(BM_StartCorvaneProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartBareQtProcess(benchmark::State& state)
{
    const QString program = buildFile(QStringLiteral("tests/corvane_ipc_helper"));
    for (auto _ : state) {
        QProcess bare;
        bare.start(program, {QStringLiteral("bare")});
        if (!bare.waitForFinished(10000) || bare.exitCode() != 0) {
            state.SkipWithError("the bare Qt process failed");
            break;
        }
    }
}
BENCHMARK(BM_StartBareQtProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_OpenBook(benchmark::State& state)
{
    const QString password = InstallationSettings::instance().password();
    for (auto _ : state) {
        Database db = Database::open(g_bookPath, password);
        if (!db.isOpen()) {
            state.SkipWithError(db.lastError().toStdString().c_str());
            break;
        }
        db.close();
    }
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FourReminderCounts(benchmark::State& state)
{
    Database db = Database::open(g_bookPath, InstallationSettings::instance().password());
    const QDate today = QDate::currentDate();
    const QString key = modShared::todayKey(today);
    using Reminders::Query;
    const Query queries[] = {Query::Birthdays, Query::PayablesToday, Query::ReceivablesToday, Query::Overdue};
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            if (Reminders::count(db, queries[i], key, today) != g_expected[i]) {
                state.SkipWithError("a count differs");
                return;
            }
    }
    state.counters["birthdays"] = g_expected[0];
    state.counters["payables_today"] = g_expected[1];
    state.counters["receivables_today"] = g_expected[2];
    state.counters["overdue"] = g_expected[3];
}
BENCHMARK(BM_FourReminderCounts)->Unit(benchmark::kMicrosecond);

void BM_FourCountsBareSqlite(benchmark::State& state)
{
    Database db = Database::open(g_bookPath, InstallationSettings::instance().password());
    sqlite3* handle = db.nativeHandle();
    const QDate today = QDate::currentDate();
    const QByteArray birthday = ("%" + modShared::todayKey(today) + "%").toUtf8();
    const QByteArray iso = Fmt::dateISO(today).toUtf8();
    struct Count {
        const char* sql;
        std::vector<QByteArray> params;
    };
    const Count counts[] = {
        {"SELECT COUNT(*) FROM contatos WHERE nascimento LIKE ?", {birthday}},
        {"SELECT COUNT(*) FROM contabilidade WHERE tipo LIKE ? AND data = ?", {"A Pagar", iso}},
        {"SELECT COUNT(*) FROM contabilidade WHERE tipo LIKE ? AND data = ?", {"A Receber", iso}},
        {"SELECT COUNT(*) FROM contabilidade WHERE data < ? AND (tipo LIKE ? OR tipo LIKE ?)",
         {iso, "%A Receber%", "%A Pagar%"}},
    };
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(handle, counts[i].sql, -1, &s, nullptr);
            for (size_t p = 0; p < counts[i].params.size(); ++p)
                sqlite3_bind_text(s, int(p) + 1, counts[i].params[p].constData(), int(counts[i].params[p].size()),
                                  SQLITE_STATIC);
            const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
            sqlite3_finalize(s);
            if (n != g_expected[i]) {
                state.SkipWithError("a count differs");
                return;
            }
        }
    }
}
BENCHMARK(BM_FourCountsBareSqlite)->Unit(benchmark::kMicrosecond);

// An installed program folder: the pictures beside the programs, the settings,
// the book and the plug-ins.
bool prepareFolder(const QString& folder, QString* why)
{
    const QDir bin(buildFile(QStringLiteral("bin")));
    for (const QFileInfo& f : bin.entryInfoList(QDir::Files))
        if (!f.isExecutable())
            QFile::copy(f.absoluteFilePath(), QDir(folder).filePath(f.fileName()));

    const QString helper = buildFile(QStringLiteral("tests/corvane_ipc_helper"));
    if (!QFileInfo(helper).isExecutable()) {
        *why = QStringLiteral("tests/corvane_ipc_helper is not built");
        return false;
    }
    for (const char* name : kPlugins)
        if (!QFile::link(helper, QDir(folder).filePath(QString::fromLatin1(name)))) {
            *why = QStringLiteral("cannot link the plug-ins");
            return false;
        }

    InstallationSettings::reload();
    if (!InstallationSettings::instance().ok()) {
        *why = InstallationSettings::instance().errorText();
        return false;
    }
    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen()) {
        *why = db.lastError();
        return false;
    }
    g_bookPath = db.path();
    const QDate today = QDate::currentDate();
    bool ok = db.execute(QStringLiteral("BEGIN"));
    // Birthdays spread over the days of a leap year: about 27 today.
    for (int i = 0; ok && i < kContacts; ++i) {
        const QDate born = QDate(2000, 1, 1).addDays(i % 366);
        const QString nascimento = QStringLiteral("%1/%2/%3")
                                       .arg(born.day(), 2, 10, QLatin1Char('0'))
                                       .arg(born.month(), 2, 10, QLatin1Char('0'))
                                       .arg(1940 + (i * 7) % 70);
        ok = db.execute(QStringLiteral("INSERT INTO contatos (nome, nick, nascimento, cidade) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("Contato %1").arg(i), QStringLiteral("c%1").arg(i), nascimento,
                         QStringLiteral("São Paulo")});
    }
    // Entries over two years back and one ahead, the four kinds mixed on each day.
    static const char* const kinds[] = {"Receita", "Despesa", "A Receber", "A Pagar"};
    for (int i = 0; ok && i < kFinanceRows; ++i) {
        const QDate day = today.addDays(i % 1093 - 730);
        ok = db.execute(QStringLiteral("INSERT INTO contabilidade (data, referencia, valor, tipo, agente, especie) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {Fmt::dateISO(day), QStringLiteral("Lançamento %1").arg(i), qlonglong(i % 1000) * 10000 + 5000,
                         QString::fromUtf8(kinds[i % 4]), QStringLiteral("Agente %1").arg(i % 50),
                         QStringLiteral("Dinheiro")});
    }
    ok = ok && db.execute(QStringLiteral("COMMIT"));
    if (!ok) {
        *why = db.lastError();
        return false;
    }
    using Reminders::Query;
    const QString key = modShared::todayKey(today);
    const Query queries[] = {Query::Birthdays, Query::PayablesToday, Query::ReceivablesToday, Query::Overdue};
    for (int i = 0; i < 4; ++i) {
        g_expected[i] = Reminders::count(db, queries[i], key, today);
        if (g_expected[i] <= 0) {
            *why = QStringLiteral("a reminder count is empty");
            return false;
        }
    }
    // No handle may stay open: each load must open the book afresh.
    db.close();
    return true;
}

// The offscreen platform cannot raise a window and says so at every show.
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir programFolder;
    QTemporaryDir runtime;
    qputenv("CORVANE_FOLDER", programFolder.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("CORVANE_WINDOW");

    qInstallMessageHandler(quietRaise);
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    Dialogs::setProvider(&g_dialogs);
    QString why;
    if (!prepareFolder(programFolder.path(), &why)) {
        std::fprintf(stderr, "bench_launcher: %s\n", qPrintable(why));
        return 1;
    }
    Ipc::serveProcess(QStringLiteral("Corvane"));

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double started = reporter.ms(QStringLiteral("BM_StartCorvaneProcess/iterations:10/manual_time"));
    const double bare = reporter.ms(QStringLiteral("BM_StartBareQtProcess/iterations:10/real_time"));
    if (started > 0 && bare > 0)
        std::printf("\nBar up %.1f ms, bare Qt process %.1f ms: %.2fx (aim under 3x)\n", started, bare, started / bare);
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Ipc::stopServing();
    Dialogs::setProvider(nullptr);
    return 0;
}
