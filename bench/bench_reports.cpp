// The telephone listing rendered to a PDF without the preview, at 2,000
// and 20,000 contacts: the time, and the peak memory, which must stay flat
// because the rows are drawn as they are read. Beside it, the bare
// sqlite3_step loop over the same stored query in the same order.
#include "contacts/ContactSearches.h"
#include "platform/db/Database.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/reports/Reports.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Both pointers borrow objects that live in main; they must be set before a benchmark runs.
Database* g_db = nullptr;
Bench::QuietDialogs* g_dialogs = nullptr;

// Inserts through one reused statement inside one transaction, as a commit for each row would make
// the filling far slower. Returns false at the first failed insert, or if the commit fails.
bool fillContacts(Database& db, int rows)
{
    sqlite3* h = db.nativeHandle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "insert into contatos (nome, telresid, telcel, teltrab, ramal) values (?, ?, ?, ?, ?)", -1, &s,
                       nullptr);
    for (int i = 0; i < rows; ++i) {
        // Since 7919 shares no factor with 20,000, each number turns up once but out of order:
        // rows 1, 2 and 3 get 007919, 015838 and 003757. Sorting by nome therefore has real work
        // to do. The product stays within int up to about 271,000 rows.
        const QByteArray nome = QStringLiteral("Contato %1 da Silva Sauro").arg((i * 7919) % rows, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray fone = QStringLiteral("3%1").arg(i % 10000000, 7, 10, QLatin1Char('0')).toUtf8();
        // SQLITE_TRANSIENT has SQLite copy the text, because nome and fone are destroyed at the
        // end of each pass.
        sqlite3_bind_text(s, 1, nome.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, fone.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, fone.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, fone.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 5, "123", -1, SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_DONE) {
            sqlite3_finalize(s);
            return false;
        }
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One place for the stored query's name, for example pFones2000, since main creates it and both
// the listing and the bare loop look it up.
QString queryFor(int rows)
{
    return QStringLiteral("pFones%1").arg(rows);
}

// Reads the kernel's high-water mark of resident memory, given in kB, and returns bytes; 0 if the
// file or the line cannot be read. The mark does not drop when memory is freed, so only its growth
// tells anything.
long peakResident()
{
    long kb = 0;
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                kb = line.mid(6).trimmed().split(' ').value(0).toLong();
    return kb * 1024;
}

void BM_PhoneListing(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString report = Paths::inProgramFolder(QStringLiteral("pContatos2.rpt"));
    for (auto _ : state) {
        QString error;
        if (!Reports::printStoredQuery(nullptr, *g_db, queryFor(rows), report, &error))
            state.SkipWithError(qPrintable(error));
    }
    // Read once after the loop, so it reflects the last listing printed.
    state.counters["pages"] = g_dialogs->lastPages;
}
BENCHMARK(BM_PhoneListing)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void bareRead(int rows)
{
    // The name is put into the text because SQL parameters can stand for values only, not for
    // tables or views.
    const QByteArray sql = QStringLiteral("SELECT * FROM %1 ORDER BY nome").arg(queryFor(rows)).toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_db->nativeHandle(), sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    sqlite3_finalize(s);
}

void BM_BareRead(benchmark::State& state)
{
    for (auto _ : state)
        bareRead(int(state.range(0)));
}
BENCHMARK(BM_BareRead)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Peak resident memory while the work runs, above the peak that came before.
template <class Work>
double peakGrowthMB(Work work)
{
    // Work that stays under an earlier peak shows as 0.00, even if it used much memory; a rise
    // from 100 MB to 103 MB shows as 3.00.
    const long before = peakResident();
    work();
    return double(peakResident() - before) / (1024.0 * 1024.0);
}

void listing(int rows)
{
    QString error;
    Reports::printStoredQuery(nullptr, *g_db, queryFor(rows), Paths::inProgramFolder(QStringLiteral("pContatos2.rpt")), &error);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    g_dialogs = &folder.dialogs;
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));
    // The shipped definition, from the build's program folder beside this one.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pContatos2.rpt"),
                Paths::inProgramFolder(QStringLiteral("pContatos2.rpt")));

    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen() || !fillContacts(db, 20000)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    // The where clause is glued straight on, so phonesStatement() has to end in white space and
    // have no where clause of its own. The two queries differ only in the highest codigo they let
    // through.
    for (int rows : {2000, 20000})
        db.createQueryDef(queryFor(rows), ContactSearches::phonesStatement() + QStringLiteral("where codigo <= ") + QString::number(rows));
    // Needed from here on: the warm-up listing below already reads through it.
    g_db = &db;

    // Warm once so fonts and the PDF engine are loaded before memory is
    // watched; the bare loop's own peak (SQLite's sort) comes first.
    listing(2000);
    const double bareSmall = peakGrowthMB([] { bareRead(2000); });
    const double bareLarge = peakGrowthMB([] { bareRead(20000); });
    // Small before large: after the 20,000-row listing has raised the peak, the 2,000-row one
    // could hardly show any growth.
    const double small = peakGrowthMB([] { listing(2000); });
    const double large = peakGrowthMB([] { listing(20000); });

    // The timed runs come after the memory figures, because their repeated listings would raise
    // the peak first.
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nThe telephone listing to a PDF (aim: under 3 s at 20,000 rows, memory flat)\n");
    for (int rows : {2000, 20000}) {
        const QString ours = QStringLiteral("BM_PhoneListing/%1").arg(rows);
        const QString bare = QStringLiteral("BM_BareRead/%1").arg(rows);
        // The ratio falls back to 0.0 when there is no bare time to divide by, for instance when a
        // filter left that benchmark out.
        std::printf("  %6d rows  %8.1f ms  bare read %6.1f ms  ratio %.1f\n", rows, reporter.ms(ours), reporter.ms(bare),
                    reporter.ms(bare) > 0 ? reporter.ms(ours) / reporter.ms(bare) : 0.0);
    }
    std::printf("  peak resident growth, bare read first: %+.2f MB at 2,000 rows, %+.2f MB at 20,000 rows\n", bareSmall,
                bareLarge);
    std::printf("  then the listing above that:         %+.2f MB at 2,000 rows, %+.2f MB at 20,000 rows\n", small, large);
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown: %s\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    Dialogs::setProvider(nullptr);
    return 0;
}
