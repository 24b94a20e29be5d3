// The period dialog over 100,000 appointments and 100,000 finance entries:
// "OK" for one year and for the whole range, in the agenda's and the
// finance book's search modes, until the book shows its first rows (and,
// for the finance book, its totals). Beside each, the bare sqlite3_step
// loops on the same connection over the same period queries and sums.
// Also the time to render a 10,000-row finance listing to a PDF.
#include "agenda/formAgenda.h"
#include "finance/formContabil.h"
#include "finance/formPesquisas.h"
#include "platform/db/BoundControls.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/reports/Reports.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Both books are filled to this many rows: main hands it to openFilledAgenda, and fillFinance
// counts from 0 to kRows - 1.
constexpr int kRows = 100000;
// Doubles as the pass mark: readFirstRows stops here, so a search that yields fewer rows returns a
// smaller number and the benchmark reports an error.
constexpr int kShownRows = 20;
// Borrowed from main's local Database; it is set only after the filling has succeeded and cleared
// before main returns.
Database* g_db = nullptr;

// Agenda: 1990 on, four a day (to 2058). Finance: ten years from mid-1995.
struct Period {
    // The same range is held twice: day/month/year as typed into the dialog, and ISO text for the
    // bare queries, where text order is also date order. Both spellings must name the same days,
    // or the ratio compares different rows.
    const char* from;
    const char* to;
    const char* isoFrom;
    const char* isoTo;
};
const Period kAgendaPeriods[] = {{"01/01/2000", "31/12/2000", "2000-01-01", "2000-12-31"},
                                 {"01/01/1990", "31/12/2060", "1990-01-01", "2060-12-31"}};
// With 27 entries on each day of 2000, the first range holds 366 * 27 = 9,882 of them. The second
// encloses all the data, which runs from 1995-06-01 to 2005-05-28.
const Period kFinancePeriods[] = {{"01/01/2000", "31/12/2000", "2000-01-01", "2000-12-31"},
                                  {"01/01/1990", "31/12/2010", "1990-01-01", "2010-12-31"}};

// Runs as one INSERT, so SQLite commits all the rows together. Row i falls i % 3650 days after
// 1995-06-01 and takes kind i % 4. Its valor is 10000 + (i * 7919) % 9000000, for example 17919
// for i = 1 and 13903 for i = 1137, where the product has wrapped.
bool fillFinance(Database& db)
{
    static const char* const kinds[] = {"Receita", "Despesa", "A Receber", "A Pagar"};
    // The modulo signs in the SQL need the space after them: QString::arg would read %97 as a
    // place marker.
    return db.execute(QStringLiteral(
        "INSERT INTO contabilidade (data, referencia, valor, tipo, agente, especie) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT date('1995-06-01', '+' || (i % 3650) || ' days'), 'Lançamento ' || i, 10000 + (i * 7919) % 9000000, "
        "       CASE i % 4 WHEN 0 THEN '%2' WHEN 1 THEN '%3' WHEN 2 THEN '%4' ELSE '%5' END, "
        "       'Agente ' || (i % 97), 'Dinheiro' FROM n")
                          .arg(kRows - 1)
                          .arg(QLatin1String(kinds[0]), QLatin1String(kinds[1]), QLatin1String(kinds[2]),
                               QLatin1String(kinds[3])));
}

// Works for either book, as both have a DBGrid1. Asking the model for every cell of the first rows
// makes the timed part include fetching what a user would see, not just running the query.
template <class Book>
int readFirstRows(Book& book)
{
    auto* model = book.DBGrid1->model();
    const int rows = std::min(kShownRows, model->rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

void BM_AgendaSearch(benchmark::State& state)
{
    // The benchmark argument is the index into the period table: 0 is one year, 1 the whole range.
    const Period& p = kAgendaPeriods[state.range(0)];
    auto& agenda = Forms::get<formAgenda>();
    agenda.showModeless(Forms::OwnsItself);
    for (auto _ : state) {
        // Only "OK" is timed: the dialog is built anew after each search.
        state.PauseTiming();
        formPesquisas::openForAgenda(&agenda, false);
        formPesquisas& d = Forms::get<formPesquisas>();
        d.mskinicio->setText(QLatin1String(p.from));
        d.mskfinal->setText(QLatin1String(p.to));
        // Events left over from opening the dialog are handled while the clock is stopped, so they
        // are not charged to "OK".
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // The handler is called directly, so the search has to be finished by the time it returns;
        // the check below relies on that and also expects the dialog to be gone.
        d.ctbok_Click(0);
        if (readFirstRows(agenda) != kShownRows || Forms::loaded<formPesquisas>())
            state.SkipWithError("the agenda shows no period");
    }
    agenda.unload();
}
BENCHMARK(BM_AgendaSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reads every matching row, whereas the agenda side reads only the first 20. At four appointments
// a day, the year 2000 gives 366 * 4 = 1,464 rows.
void BM_BareAgenda(benchmark::State& state)
{
    const Period& p = kAgendaPeriods[state.range(0)];
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        // Preparing and finalizing happen inside the loop, so each iteration pays for them too.
        sqlite3_prepare_v2(g_db->nativeHandle(), "SELECT * FROM agenda WHERE data >= ? AND data <= ? order by hora asc",
                           -1, &s, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer without copying; the texts are string
        // literals, which outlive the statement.
        sqlite3_bind_text(s, 1, p.isoFrom, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, p.isoTo, -1, SQLITE_STATIC);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Fetching each column as text makes SQLite decode the whole row; stepping alone would
            // leave that work out.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++n;
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareAgenda)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FinanceSearch(benchmark::State& state)
{
    const Period& p = kFinancePeriods[state.range(0)];
    auto& book = Forms::get<formContabil>();
    book.showModeless(Forms::OwnsItself);
    for (auto _ : state) {
        state.PauseTiming();
        // The book's own button handler opens the dialog, and Forms::get then returns that open
        // form to be filled in.
        book.ctbpesquisa_Click();
        formPesquisas& d = Forms::get<formPesquisas>();
        d.optRec(5)->setChecked(true);
        d.mskinicio->setText(QLatin1String(p.from));
        d.mskfinal->setText(QLatin1String(p.to));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        d.ctbok_Click(0);
        // Label7 must hold some text as well, so a search that fills the grid but leaves that
        // label blank counts as failed.
        if (readFirstRows(book) != kShownRows || book.Label7->text().isEmpty())
            state.SkipWithError("the finance book shows no period");
    }
    book.unload();
}
BENCHMARK(BM_FinanceSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Adds the values up row by row instead of using SQL's SUM. The pattern has no wildcard, so LIKE
// matches only the whole kind, ignoring ASCII case. The total needs 64 bits: 25,000 rows averaging
// about 4.5 million come to over 100 billion.
qint64 bareSum(const Period& p, const char* kind)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_db->nativeHandle(), "SELECT valor FROM contabilidade WHERE data >= ? AND data <= ? and (tipo like ?)",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, p.isoFrom, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, p.isoTo, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, kind, -1, SQLITE_STATIC);
    qint64 total = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        total += sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return total;
}

// Each iteration makes three passes over the period: one sum for each of the two kinds, then the
// rows themselves.
void BM_BareFinance(benchmark::State& state)
{
    const Period& p = kFinancePeriods[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareSum(p, "Receita") - bareSum(p, "Despesa"));
        sqlite3_stmt* s = nullptr;
        // The parentheses around the two kinds matter: AND binds tighter than OR, so without them
        // every "Despesa" row would match whatever its date.
        sqlite3_prepare_v2(g_db->nativeHandle(),
                           "SELECT * FROM contabilidade WHERE data >= ? AND data <= ? and (tipo like ? or tipo like ?)", -1,
                           &s, nullptr);
        sqlite3_bind_text(s, 1, p.isoFrom, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, p.isoTo, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, "Receita", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 4, "Despesa", -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_BareFinance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Depends on main having stored the query pDezMil and copied the report definition into the
// program folder.
void BM_FinanceListing10k(benchmark::State& state)
{
    for (auto _ : state) {
        QString error;
        if (!Reports::printStoredQuery(nullptr, *g_db, QStringLiteral("pDezMil"),
                                       Paths::inProgramFolder(QStringLiteral("pcontabil.rpt")), &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_FinanceListing10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    // A fixed clock, four days after the last finance entry, keeps the run independent of the real
    // date.
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));
    // The shipped definition, from the build's program folder beside this one.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pcontabil.rpt"),
                Paths::inProgramFolder(QStringLiteral("pcontabil.rpt")));

    // Declared after folder, so it is destroyed, and the book with it, before the folder goes.
    Database db;
    // The order counts: the agenda filler opens db, and the two steps after it work on that open
    // book.
    if (!Bench::openFilledAgenda(db, kRows) || !fillFinance(db)
        || !db.createQueryDef(QStringLiteral("pDezMil"), QStringLiteral("SELECT * FROM contabilidade WHERE rowid <= 10000"))) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n100,000 appointments and 100,000 finance entries (aim: at most 2x the bare loops)\n");
    const char* spans[] = {"one year", "whole range"};
    for (int i = 0; i < 2; ++i) {
        // The names must equal those Google Benchmark builds from the function and its argument,
        // such as BM_AgendaSearch/0. Adding UseRealTime or a fixed iteration count to a
        // registration would add a suffix and break the lookup.
        for (const auto& [ours, bare, what] :
             {std::tuple{QStringLiteral("BM_AgendaSearch/%1"), QStringLiteral("BM_BareAgenda/%1"), "agenda"},
              std::tuple{QStringLiteral("BM_FinanceSearch/%1"), QStringLiteral("BM_BareFinance/%1"), "finance"}}) {
            const double a = reporter.ms(ours.arg(i)), b = reporter.ms(bare.arg(i));
            std::printf("  %-8s %-12s %8.1f ms  bare %8.1f ms  ratio %.2f\n", what, spans[i], a, b, b > 0 ? a / b : 0.0);
        }
    }
    std::printf("  10,000-row finance listing to a PDF: %.0f ms\n", reporter.ms(QStringLiteral("BM_FinanceListing10k")));
    // A message box means some step took another path than the one being measured, so the figures
    // above it are doubtful.
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown: %s\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    // The locals of main are about to be destroyed, so Dialogs must not keep a provider among
    // them.
    Dialogs::setProvider(nullptr);
    return 0;
}
