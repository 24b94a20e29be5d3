// The psalms reader on the whole book (2,461 verses): opening the reader up
// to its first verse, the find's worst cases on the reader's cursor (psalm
// 150, and "0", which passes every verse and goes back to the first), and a
// search of a word over every verse with the suite's LIKE. Beside each, the
// same query through a plain sqlite3 connection to the same file.
#include "plugins/psalms/frmSalmo.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/StartProgram.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Read-only, so main makes its change to the preferences through Database before opening it.
sqlite3* g_bare = nullptr;
// SQLite's built-in LIKE folds case for ASCII letters only, so its Ã matches no ã. That is why the
// two searches may count different numbers of verses.
const QString kWord = QStringLiteral("%SIÃO%");

void unloadReader()
{
    if (auto* reader = Forms::loaded<frmSalmo>())
        reader->unload();
    // No event loop runs between passes, so deletions put off with deleteLater are carried out
    // here; otherwise they would pile up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmSalmo& openReader()
{
    auto& reader = Forms::get<frmSalmo>();
    reader.showModeless(Forms::OwnsItself);
    // Sent directly, so the reader's activation handling is done before this returns and falls
    // inside the measured opening.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&reader, &activate);
    return reader;
}

// The bare side: one statement, stepped to its first row or to its end.
int stepQuery(const char* sql, int bindInt = -1, const char* bindText = nullptr, bool all = false)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_bare, sql, -1, &s, nullptr);
    // -1 stands for no number, while 0 is a real value that BM_BareFind binds. Number and text
    // both go to parameter 1, so a caller gives one or the other.
    if (bindInt >= 0)
        sqlite3_bind_int(s, 1, bindInt);
    if (bindText)
        sqlite3_bind_text(s, 1, bindText, -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Fetching the columns as text makes the bare side pay for reading the row, not just for
        // finding it.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
        // Without `all` the result is 0 or 1, which is enough to tell whether anything matched.
        if (!all)
            break;
    }
    sqlite3_finalize(s);
    return rows;
}

void BM_OpenReader(benchmark::State& state)
{
    for (auto _ : state) {
        frmSalmo& reader = openReader();
        // Holds only because main sets the preferences to open at psalm 23 before the benchmarks
        // run.
        if (reader.lblTitulo->text() != QLatin1String("Salmo:23:1"))
            state.SkipWithError("the reader does not show psalm 23");
        benchmark::DoNotOptimize(reader.rtfSalmo->toPlainText());
        // Unloading stays out of the measured time, yet must happen in each pass so that the next
        // one opens the reader afresh.
        state.PauseTiming();
        unloadReader();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenReader)->Unit(benchmark::kMillisecond);

// The part of the opening that is not the reader's: starting the main program beside it.
void BM_StartMainProgram(benchmark::State& state)
{
    for (auto _ : state)
        if (!Ipc::startProgram(QStringLiteral("corvane"), Ipc::WindowMode::MinimizedFocus))
            state.SkipWithError("the main program did not start");
}
BENCHMARK(BM_StartMainProgram)->Unit(benchmark::kMillisecond);

void BM_BareOpen(benchmark::State& state)
{
    for (auto _ : state) {
        // These calls stop at the first row. The 23 in the last one is the psalm main writes into
        // the preferences.
        stepQuery("Select * from salmos order by numero asc");
        stepQuery("select * from prefs");
        stepQuery("select * from salmos where salmo = ? order by numero asc", 23);
    }
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond);

void BM_FindPsalm(benchmark::State& state)
{
    const int psalm = int(state.range(0));
    frmSalmo& reader = openReader();
    for (auto _ : state) {
        // Puts the cursor back at the first verse; otherwise the second pass would start from
        // where the previous find ended.
        reader.Data1->recordset().moveFirst();
        const bool found = reader.goToPsalm(psalm);
        // Psalm 150 must be found and 0 must not; any other outcome means a different search was
        // timed.
        if (found != (psalm == 150))
            state.SkipWithError("unexpected find result");
    }
    unloadReader();
}
BENCHMARK(BM_FindPsalm)->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareFind(benchmark::State& state)
{
    const int psalm = int(state.range(0));
    for (auto _ : state) {
        // Psalm 0 gives no row, so a second statement fetches the first verse, matching the
        // reader's return to the start. Psalm 150 needs one statement only.
        if (stepQuery("select * from salmos where salmo = ? order by numero asc", psalm) == 0)
            stepQuery("Select * from salmos order by numero asc");
    }
}
BENCHMARK(BM_BareFind)->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

// Set by the two searches and printed by main; they stay 0 if a filter leaves the searches out.
int g_suiteMatches = 0;
int g_bareMatches = 0;

void BM_SearchWord(benchmark::State& state)
{
    // Opened outside the loop, so the passes time the query and not the opening of the book.
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    for (auto _ : state) {
        auto rs = db.openRecordset(QStringLiteral("select * from salmos where texto like ? order by numero"), {kWord});
        g_suiteMatches = rs->recordCount();
        benchmark::DoNotOptimize(rs->value(QStringLiteral("texto")));
    }
}
BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond);

void BM_BareSearchWord(benchmark::State& state)
{
    const QByteArray word = kWord.toUtf8();
    // Passing true steps through all the rows, which gives the full count of matches to set beside
    // the suite's.
    for (auto _ : state)
        g_bareMatches = stepQuery("select * from salmos where texto like ? order by numero", -1, word.constData(), true);
}
BENCHMARK(BM_BareSearchWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    // A fixed date and time keep anything that depends on the clock the same from run to run.
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));

    // The reader starts the main program at every load: a stand-in that ends at once.
    QFile main(Paths::inProgramFolder(QStringLiteral("Corvane")));
    if (!main.open(QIODevice::WriteOnly) || main.write("#!/bin/sh\nexit 0\n") < 0)
        return 1;
    // Closing writes out what QFile still buffers, and Linux refuses to execute a file that is
    // open for writing.
    main.close();
    main.setPermissions(main.permissions() | QFile::ExeOwner);

    {
        // The inner block ends this handle's life before the read-only connection opens.
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        if (!db.execute(QStringLiteral("update prefs set abertura = 'especificado', salmo = '23'"))) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
    }
    const QByteArray path = QFile::encodeName(Paths::inProgramFolder(QStringLiteral("sm.mdb")));
    if (sqlite3_open_v2(path.constData(), &g_bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto line = [&](const char* what, const char* ours, const char* bare) {
        const double a = reporter.ms(QString::fromLatin1(ours)), b = reporter.ms(QString::fromLatin1(bare));
        std::printf("%-34s %8.3f ms   bare sqlite3 %8.3f ms   ratio %6.1fx   aim < 50 ms: %s\n", what, a, b,
                    b > 0 ? a / b : 0.0, a < 50 ? "met" : "MISSED");
    };
    std::printf("\nThe whole book, 2,461 verses:\n");
    line("opening the reader (psalm 23)", "BM_OpenReader", "BM_BareOpen");
    std::printf("%-34s %8.3f ms   (of the opening)\n", "  starting the main program",
                reporter.ms(QStringLiteral("BM_StartMainProgram")));
    // The library adds the argument to the name, so each Arg is looked up as its own run.
    line("find psalm 150", "BM_FindPsalm/150", "BM_BareFind/150");
    line("find \"0\" (no verse, back to 1:1)", "BM_FindPsalm/0", "BM_BareFind/0");
    line("search a word in every verse", "BM_SearchWord", "BM_BareSearchWord");
    std::printf("\"%s\" matches %d verses with the suite's LIKE (accented capitals folded), %d with plain "
                "sqlite3's\n",
                qPrintable(kWord), g_suiteMatches, g_bareMatches);
    // The dialogs answer by themselves, so a message raised during the run would otherwise go
    // unnoticed.
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown (last: %s)\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    // Closing succeeds only with no statement left open, which stepQuery ensures by finalizing its
    // own.
    sqlite3_close(g_bare);
    // The provider is a member of `folder`, which is destroyed when main returns, so the pointer
    // is dropped first.
    Dialogs::setProvider(nullptr);
    return 0;
}
