// The agenda window over 100,000 appointments: loading the book until the
// grid shows its first rows, and switching to "Hoje" and back to
// "Histórico". Beside them the bare query that reads the same first rows
// with sqlite3_prepare/sqlite3_step, and the memory after 100 switches.
#include "agenda/formAgenda.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr int kShownRows = 20;
const char* const kQuery = "select * from agenda order by data desc,hora asc";

Database* g_db = nullptr;

// Nothing may block a benchmark: every box answers at once and is counted.
class SilentDialogs : public DialogProvider {
public:
    int shown = 0;
    int msgBox(const QString&, int, const QString&) override { ++shown; return Msg::OK; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const FileDialogRequest&) override { return {}; }
    QString saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    bool printSetup(QPrinter&) override { return false; }
    void beep() override {}
};

long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
}

// What the user sees first: the grid's first rows, cell by cell.
int readFirstRows(formAgenda& book)
{
    auto* model = book.DBGrid1->model();
    const int rows = std::min(kShownRows, model->rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

void unloadBook()
{
    if (auto* book = Forms::loaded<formAgenda>())
        book->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenAgenda(benchmark::State& state)
{
    for (auto _ : state) {
        auto& book = Forms::get<formAgenda>();
        book.showModeless();
        QCoreApplication::processEvents();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
        state.PauseTiming();
        unloadBook();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAgenda)->Unit(benchmark::kMillisecond);

void BM_SwitchTodayAndBack(benchmark::State& state)
{
    auto& book = Forms::get<formAgenda>();
    book.showModeless();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        book.Option2_Click();
        readFirstRows(book);
        book.Option1_Click();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
    }
    unloadBook();
}
BENCHMARK(BM_SwitchTodayAndBack)->Unit(benchmark::kMillisecond);

void BM_BareQuery(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(g_db->nativeHandle(), kQuery, -1, &s, nullptr);
        for (int r = 0; r < kShownRows && sqlite3_step(s) == SQLITE_ROW; ++r)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);

bool fillAgenda()
{
    // Four appointments a day from 1990 on; the clock is set inside them so
    // "Hoje" finds a day's rows.
    if (!g_db->execute(QStringLiteral(
            "INSERT INTO agenda (data, hora, compromisso, realizado, detalhes, cript) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT date('1990-01-01', '+' || (i / 4) || ' days'), "
            "       printf('%02d:%02d', 8 + (i % 4) * 3, (i * 7) % 60), "
            "       'compromisso ' || i, CASE i % 3 WHEN 0 THEN 'Sim' ELSE 'Não' END, "
            "       'detalhes do compromisso número ' || i, 'nao' FROM n")
                           .arg(kRows - 1)))
        return false;
    return g_db->scalar(QStringLiteral("SELECT count(*) FROM agenda")).toInt() == kRows;
}

struct Growth {
    double heapMB = 0, residentMB = 0;
};

// Memory taken by 100 switches after a first warm-up round.
Growth measureSwitches()
{
    constexpr double MB = 1024.0 * 1024.0;
    auto& book = Forms::get<formAgenda>();
    book.showModeless();
    QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i) {
        book.Option2_Click();
        book.Option1_Click();
        readFirstRows(book);
    }
    const long heap = heapBytes(), resident = residentBytes();
    for (int i = 0; i < 100; ++i) {
        book.Option2_Click();
        readFirstRows(book);
        book.Option1_Click();
        readFirstRows(book);
    }
    Growth g{double(heapBytes() - heap) / MB, double(residentBytes() - resident) / MB};
    unloadBook();
    return g;
}

class Collecting : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                ms[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedRealTime()
                    / (r.time_unit == benchmark::kMillisecond ? 1 : r.time_unit == benchmark::kMicrosecond ? 1e3 : 1e6);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("CORVANE_FOLDER", dir.path().toLocal8Bit());
    InstallationSettings::reload();
    SilentDialogs dialogs;
    Dialogs::setProvider(&dialogs);
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));

    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;
    if (!fillAgenda()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }

    const Growth growth = measureSwitches();
    benchmark::Initialize(&argc, argv);
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.ms.value(QStringLiteral("BM_BareQuery"));
    std::printf("\n100,000 appointments: opening the book %.1f ms, \"Hoje\" and back %.1f ms, "
                "bare query of the first %d rows %.3f ms\n",
                reporter.ms.value(QStringLiteral("BM_OpenAgenda")),
                reporter.ms.value(QStringLiteral("BM_SwitchTodayAndBack")), kShownRows, bare);
    std::printf("Memory after 100 switches: %+.2f MB allocated, %+.2f MB resident\n", growth.heapMB, growth.residentMB);
    if (dialogs.shown)
        std::printf("Warning: %d message boxes were shown\n", dialogs.shown);
    benchmark::Shutdown();
    g_db = nullptr;
    Dialogs::setProvider(nullptr);
    return 0;
}
