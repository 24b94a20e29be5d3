// The finance book over 100,000 entries of the four kinds across ten years:
// opening it until the grid shows its first rows and the totals, the view
// switch both ways, the whole-view totals and "Mês Atual". Beside them, on
// the same connection with the same SQL functions, the bare sqlite3_step
// loop that sums valor over the same rows, and the memory after 100 switches.
#include "finance/FinanceTotals.h"
#include "finance/Module1.h"
#include "finance/formContabil.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 100000;
// How many rows count as the grid's first screen. The benchmarks that check for rows expect
// exactly this number.
constexpr int kShownRows = 20;

// Borrowed from main's local Database; the bare loops and BM_MonthTotalsOnly use it without going
// through the form.
Database* g_db = nullptr;

// Fills the table in one transaction, since SQLite would otherwise commit 100,000 times. Kinds
// take turns, 25,000 rows each. The first failed insert returns false, and main prints the error
// and ends.
bool fillBook(Database& db)
{
    static const char* const kinds[] = {"Receita", "Despesa", "A Receber", "A Pagar"};
    if (!db.execute(QStringLiteral("BEGIN")))
        return false;
    const QDate first(1995, 6, 1);
    for (int i = 0; i < kRows; ++i) {
        // Ten years, about 27 entries a day; amounts with cents.
        const QDate day = first.addDays(i % 3650);
        // Amounts are whole numbers from 10,000 to 9,009,999, spread by the multiplication: i = 1
        // gives 17,919, and i = 1137 wraps round to 13,903. The product is computed as int and
        // reaches 791,892,081 here; above roughly 271,000 rows it would overflow.
        if (!db.execute(QStringLiteral("INSERT INTO contabilidade (data, referencia, valor, tipo, agente, especie) "
                                       "VALUES (?, ?, ?, ?, ?, 'Dinheiro')"),
                        {day, QStringLiteral("Lançamento %1").arg(i), qlonglong(10000 + (i * 7919) % 9000000),
                         QString::fromUtf8(kinds[i % 4]), QStringLiteral("Agente %1").arg(i % 97)}))
            return false;
    }
    return db.execute(QStringLiteral("COMMIT"));
}

// Asks the model for every cell of the first rows, as a grid does when it paints, so values
// fetched on demand are included in the time. Returns the number of rows read, which is below
// kShownRows when the model has fewer.
int readFirstRows(formContabil& book)
{
    auto* model = book.DBGrid1->model();
    const int rows = std::min(kShownRows, model->rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

// Shows the book and runs the pending events, so that rows and totals are in place on return. Each
// caller pairs it with unloadBook, after which the returned reference is no longer valid.
formContabil& openBook()
{
    auto& book = Forms::get<formContabil>();
    book.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    return book;
}

void unloadBook()
{
    if (auto* book = Forms::loaded<formContabil>())
        book->unload();
    // No event loop runs here to carry out deleteLater, so the old form's objects are deleted now,
    // before another book is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenFinance(benchmark::State& state)
{
    for (auto _ : state) {
        auto& book = openBook();
        if (readFirstRows(book) != kShownRows || book.Label3->text().isEmpty())
            state.SkipWithError("the book shows no rows or no totals");
        // Only the opening is timed; closing the book happens with the clock stopped.
        state.PauseTiming();
        unloadBook();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFinance)->Unit(benchmark::kMillisecond);

void BM_ToggleBothWays(benchmark::State& state)
{
    auto& book = openBook();
    for (auto _ : state) {
        // The second click undoes the first, so every pass starts from the same view. Rows are
        // read after each click to include the work of filling the grid.
        book.ctbMudar_Click();
        readFirstRows(book);
        book.ctbMudar_Click();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
    }
    unloadBook();
}
BENCHMARK(BM_ToggleBothWays)->Unit(benchmark::kMillisecond);

void BM_ComputeFinanceTotals(benchmark::State& state)
{
    // ComputeFinanceTotals takes no arguments, and its result is checked on the book's Label3, so
    // the book stays open for the whole run.
    auto& book = openBook();
    for (auto _ : state)
        Module1::ComputeFinanceTotals();
    if (book.Label3->text().isEmpty())
        state.SkipWithError("no totals");
    unloadBook();
}
BENCHMARK(BM_ComputeFinanceTotals)->Unit(benchmark::kMillisecond);

void BM_MesAtual(benchmark::State& state)
{
    auto& book = openBook();
    for (auto _ : state) {
        // "Current month" follows the Clock that main sets to 15 June 2000, the same month
        // BM_BareMonthLoop reads.
        book.optMesAtual_Click();
        readFirstRows(book);
    }
    unloadBook();
}
BENCHMARK(BM_MesAtual)->Unit(benchmark::kMillisecond);

void BM_MonthTotalsOnly(benchmark::State& state)
{
    // The month's sums straight from the database, without form or grid. Set against BM_MesAtual,
    // it shows how much of that time goes into the display.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FinanceTotals::monthTotals(*g_db, 2000, 6, QStringLiteral("Receita"), QStringLiteral("Despesa")).ok());
}
BENCHMARK(BM_MonthTotalsOnly)->Unit(benchmark::kMillisecond);

// The bare loop: the same rows, the same LIKE, summed by hand.
qint64 bareSum(const char* pattern)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_db->nativeHandle(), "SELECT valor FROM contabilidade WHERE tipo LIKE ?", -1, &s, nullptr);
    // SQLITE_STATIC leaves the text uncopied; the callers pass string literals, which outlive the
    // statement.
    sqlite3_bind_text(s, 1, pattern, -1, SQLITE_STATIC);
    qint64 total = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        total += sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return total;
}

void BM_BareSumLoop(benchmark::State& state)
{
    for (auto _ : state) {
        // Two separate passes, one per kind, over 25,000 matching rows each. "%Receita%" does not
        // match "A Receber".
        benchmark::DoNotOptimize(bareSum("%Receita%"));
        benchmark::DoNotOptimize(bareSum("%Despesa%"));
    }
}
BENCHMARK(BM_BareSumLoop)->Unit(benchmark::kMillisecond);

void BM_BareMonthLoop(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        // The upper bound is the first day of the next month and is excluded, so the month's
        // length does not matter. Without wildcards, LIKE is a comparison that ignores ASCII case.
        sqlite3_prepare_v2(g_db->nativeHandle(),
                           "SELECT valor, tipo FROM contabilidade WHERE data >= '2000-06-01' AND data < '2000-07-01' "
                           "AND (tipo LIKE 'Receita' OR tipo LIKE 'Despesa')",
                           -1, &s, nullptr);
        qint64 a = 0, b = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The pointer belongs to SQLite and is valid until the next step, so it is used at
            // once. qstricmp ignores case as LIKE does, and the query lets only two kinds through,
            // so whatever is not Receita goes to b.
            const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            (qstricmp(kind, "Receita") == 0 ? a : b) += sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(a + b);
    }
}
BENCHMARK(BM_BareMonthLoop)->Unit(benchmark::kMillisecond);

// Increase in MB between two readings, for allocated memory and for the process as a whole. Either
// can be negative.
struct Growth {
    double heapMB = 0, residentMB = 0;
};

Growth measureSwitches()
{
    constexpr double MB = 1024.0 * 1024.0;
    auto& book = openBook();
    // A few switches first, so that memory taken once and then kept is not counted as growth.
    for (int i = 0; i < 5; ++i) {
        book.ctbMudar_Click();
        readFirstRows(book);
    }
    const long heap = Bench::heapBytes(), resident = Bench::residentBytes();
    // An even number of switches, so both readings are taken in the same view and differ only by
    // what has been left behind.
    for (int i = 0; i < 100; ++i) {
        book.ctbMudar_Click();
        readFirstRows(book);
    }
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
    // Has to lie in June 2000: BM_MonthTotalsOnly and the dates in BM_BareMonthLoop name that
    // month directly.
    Clock::set(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));

    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen() || !fillBook(db)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;

    // Measured before the benchmarks run, so their allocations do not blur the readings.
    const Growth growth = measureSwitches();
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.ms(QStringLiteral("BM_BareSumLoop"));
    const double bareMonth = reporter.ms(QStringLiteral("BM_BareMonthLoop"));
    // Prints one time as a multiple of its base: 45 ms over a bare 30 ms gives 1.50x. A base of 0
    // prints 0.00x instead of dividing.
    auto ratio = [&](const char* name, double base) {
        const double ms = reporter.ms(QString::fromLatin1(name));
        std::printf("  %-24s %8.2f ms  %5.2fx the bare loop\n", name, ms, base > 0 ? ms / base : 0.0);
    };
    std::printf("\n100,000 entries over ten years; bare sqlite3_step sum of both kinds %.2f ms, of one month %.3f ms\n",
                bare, bareMonth);
    ratio("BM_ComputeFinanceTotals", bare);
    ratio("BM_OpenFinance", bare);
    // One pass of this benchmark fills the grid twice, so it is set against two bare loops.
    ratio("BM_ToggleBothWays", 2 * bare);
    ratio("BM_MesAtual", bareMonth);
    ratio("BM_MonthTotalsOnly", bareMonth);
    std::printf("Memory after 100 switches: %+.2f MB allocated, %+.2f MB resident\n", growth.heapMB, growth.residentMB);
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown: %s\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    // Unhooked while folder, with its record of dialogs, still exists.
    Dialogs::setProvider(nullptr);
    return 0;
}
