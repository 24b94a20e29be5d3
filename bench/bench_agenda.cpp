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
#include "support/BenchSupport.h"

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Rows the book is filled with. The printed summary spells out "100,000" by hand, so the two have
// to change together.
constexpr int kRows = 100000;
// Upper bound of rows read on both sides: readFirstRows and BM_BareQuery stop at the same count,
// which keeps their times comparable.
constexpr int kShownRows = 20;
const char* const kQuery = "select * from agenda order by data desc,hora asc";

// Borrowed pointer to the Database that lives in main. It is set before BM_BareQuery dereferences
// it and cleared before that object goes out of scope.
Database* g_db = nullptr;

// What the user sees first: the grid's first rows, cell by cell.
int readFirstRows(formAgenda& book)
{
    auto* model = book.DBGrid1->model();
    // A shorter book yields fewer rows, and the returned count lets callers notice it: with 7 rows
    // they get 7 and compare it with 20.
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
    // Deferred deletions are not delivered by a plain processEvents outside a running event loop,
    // so they are flushed by name here. Otherwise a closed window could linger into the next
    // measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenAgenda(benchmark::State& state)
{
    for (auto _ : state) {
        auto& book = Forms::get<formAgenda>();
        book.showModeless(Forms::OwnsItself);
        QCoreApplication::processEvents();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
        // Tearing the window down is kept out of the time, yet it must happen in each round so
        // that the next Forms::get does not find the book still loaded.
        state.PauseTiming();
        unloadBook();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAgenda)->Unit(benchmark::kMillisecond);

void BM_SwitchTodayAndBack(benchmark::State& state)
{
    auto& book = Forms::get<formAgenda>();
    book.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        book.Option2_Click();
        // The count is ignored here, since a single day may hold fewer than 20 rows. Only the full
        // list read after Option1_Click has to fill the grid.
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
        // Preparing and finalizing stay inside the timed loop, so each round pays for parsing the
        // statement as well as for the ordering and the first 20 steps.
        sqlite3_prepare_v2(g_db->nativeHandle(), kQuery, -1, &s, nullptr);
        for (int r = 0; r < kShownRows && sqlite3_step(s) == SQLITE_ROW; ++r)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond);

struct Growth {
    double heapMB = 0, residentMB = 0;
};

// Memory taken by 100 switches after a first warm-up round.
Growth measureSwitches()
{
    constexpr double MB = 1024.0 * 1024.0;
    auto& book = Forms::get<formAgenda>();
    book.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    // Five untimed rounds let one-time allocations settle before the baseline is taken, so that
    // the difference below reflects repeated switching.
    for (int i = 0; i < 5; ++i) {
        book.Option2_Click();
        book.Option1_Click();
        readFirstRows(book);
    }
    const long heap = Bench::heapBytes(), resident = Bench::residentBytes();
    for (int i = 0; i < 100; ++i) {
        book.Option2_Click();
        readFirstRows(book);
        book.Option1_Click();
        readFirstRows(book);
    }
    // Signed differences: a release of 524,288 bytes shows as -0.50 MB, hence the %+ in the
    // printout.
    Growth g{double(Bench::heapBytes() - heap) / MB, double(Bench::residentBytes() - resident) / MB};
    unloadBook();
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    // A fixed clock keeps "Hoje" on the same day in each run.
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));

    Database db;
    if (!Bench::openFilledAgenda(db, kRows))
        return 1;
    g_db = &db;

    // Runs ahead of the benchmarks, so their allocations cannot blur the memory baseline.
    const Growth growth = measureSwitches();
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.ms(QStringLiteral("BM_BareQuery"));
    std::printf("\n100,000 appointments: opening the book %.1f ms, \"Hoje\" and back %.1f ms, "
                "bare query of the first %d rows %.3f ms\n",
                reporter.ms(QStringLiteral("BM_OpenAgenda")),
                reporter.ms(QStringLiteral("BM_SwitchTodayAndBack")), kShownRows, bare);
    std::printf("Memory after 100 switches: %+.2f MB allocated, %+.2f MB resident\n", growth.heapMB, growth.residentMB);
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown\n", folder.dialogs.shown);
    benchmark::Shutdown();
    g_db = nullptr;
    Dialogs::setProvider(nullptr);
    return 0;
}
