// The agenda's heavy paths over 100,000 appointments, each beside the same
// work done with a bare sqlite3_prepare/sqlite3_step loop on the same
// connection: open the book's query through a data control and show the
// first row; move to the last row; find the first row of a date; add
// 10,000 rows one addNew/update at a time; open the book, which reads the
// whole file once (PRAGMA quick_check), beside a bare open with the key.
// The ratios are printed at the end, with the memory the open 100,000-row
// set takes.
#include "platform/db/BoundControls.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 100000;
// Rows added in each pass of the BM_AddNew10k benchmarks.
constexpr int kAdded = 10000;
// Newest day first and, within a day, earliest hour first, so the first row found for a date is
// that day's earliest appointment.
const char* const kQuery = "select * from agenda order by data desc,hora asc";
const QDate kFirstDay(1990, 1, 1);

// Borrowed from main, which sets it before anything here runs. The record sets, the data controls
// and most bare loops share this one connection.
Database* g_db = nullptr;

// The agenda window's data side: a data control, its bound controls and grid.
struct AgendaSide {
    // Declared first because the pointers below take it as their parent while they are
    // initialized. It owns them and deletes them with itself, so the struct needs no destructor.
    QWidget window;
    DataControl* data = new DataControl(&window);
    QLabel* lbldata = new QLabel(&window);
    QLineEdit* txthora = new QLineEdit(&window);
    QPlainTextEdit* text1 = new QPlainTextEdit(&window);
    QLineEdit* txtrealizado = new QLineEdit(&window);
    DataGrid* grid = new DataGrid(&window);

    // Leaves the side ready for use: the find and add benchmarks and measureMemory take
    // data->recordset() straight after this, with no refresh of their own.
    AgendaSide()
    {
        data->setDatabase(*g_db);
        data->setRecordSource(QString::fromLatin1(kQuery));
        data->bind(lbldata, QStringLiteral("data"));
        data->bind(txthora, QStringLiteral("hora"));
        data->bind(text1, QStringLiteral("compromisso"));
        data->bind(txtrealizado, QStringLiteral("realizado"));
        grid->setDataSource(data);
        window.resize(800, 600);
        window.show();
    }
};

// The caller has to finalize the result. A statement that SQLite rejects comes back as null.
sqlite3_stmt* prepare(const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_db->nativeHandle(), sql, -1, &s, nullptr);
    return s;
}

// Reads each column as text, the bare counterpart of readValues.
void readRow(sqlite3_stmt* s)
{
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        benchmark::DoNotOptimize(sqlite3_column_text(s, c));
}

void readValues(Recordset& rs)
{
    for (int c = 0; c < rs.fieldCount(); ++c)
        benchmark::DoNotOptimize(rs.value(c));
}

// ---- Open the book's query and show the first row ----

void BM_Open_Recordset(benchmark::State& state)
{
    // One object is opened again in each pass, so the time includes letting go of the set opened
    // before.
    Recordset rs;
    for (auto _ : state) {
        rs.open(*g_db, QString::fromLatin1(kQuery));
        readValues(rs);
    }
}
BENCHMARK(BM_Open_Recordset)->Unit(benchmark::kMicrosecond);

void BM_Open_DataControl(benchmark::State& state)
{
    AgendaSide side;
    for (auto _ : state) {
        side.data->refresh();
        // The label is bound to the date, so reading it takes the value that the refresh brought
        // to the window.
        benchmark::DoNotOptimize(side.lbldata->text());
    }
}
BENCHMARK(BM_Open_DataControl)->Unit(benchmark::kMicrosecond);

void BM_Open_Bare(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = prepare(kQuery);
        if (sqlite3_step(s) == SQLITE_ROW)
            readRow(s);
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_Open_Bare)->Unit(benchmark::kMicrosecond);

// ---- Move to the last row ----

void BM_MoveLast_Recordset(benchmark::State& state)
{
    Recordset rs;
    for (auto _ : state) {
        rs.open(*g_db, QString::fromLatin1(kQuery));
        rs.moveLast();
        readValues(rs);
    }
}
BENCHMARK(BM_MoveLast_Recordset)->Unit(benchmark::kMillisecond);

void BM_MoveLast_DataControl(benchmark::State& state)
{
    AgendaSide side;
    for (auto _ : state) {
        side.data->refresh();
        side.data->recordset().moveLast();
        benchmark::DoNotOptimize(side.lbldata->text());
    }
}
BENCHMARK(BM_MoveLast_DataControl)->Unit(benchmark::kMillisecond);

void BM_MoveLast_Bare(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = prepare(kQuery);
        // Stepping to the end; the row stepped last is the one kept.
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_MoveLast_Bare)->Unit(benchmark::kMillisecond);

// ---- Find the first appointment of a day ----

QDate dayOf(int i)
{
    // Steps of 7919 modulo 25,000 scatter the searches: i = 1, 2, 3 and 4 give offsets of 7919,
    // 15838, 23757 and 6676 days, the first being 2011-09-07. The two numbers share no factor, so
    // the first 25,000 values of i give 25,000 different days.
    return kFirstDay.addDays((i * 7919) % (kRows / 4));
}

void BM_FindFirst_Recordset(benchmark::State& state)
{
    Recordset rs;
    rs.open(*g_db, QString::fromLatin1(kQuery));
    // Reads the set to its end before timing starts, so the searches are measured on a complete
    // set and the first one does not pay for loading it.
    rs.moveLast();
    int i = 0;
    for (auto _ : state) {
        rs.findFirst(QStringLiteral("data = ?"), {dayOf(i++)});
        readValues(rs);
    }
}
BENCHMARK(BM_FindFirst_Recordset)->Unit(benchmark::kMicrosecond);

void BM_FindFirst_DataControl(benchmark::State& state)
{
    AgendaSide side;
    Recordset& rs = side.data->recordset();
    rs.moveLast();
    int i = 0;
    for (auto _ : state) {
        rs.findFirst(QStringLiteral("data = ?"), {dayOf(i++)});
        benchmark::DoNotOptimize(side.lbldata->text());
    }
}
BENCHMARK(BM_FindFirst_DataControl)->Unit(benchmark::kMicrosecond);

void BM_FindFirst_Bare(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Lets SQL do the search: the date goes into the where clause, and the same order makes
        // the first row the one findFirst looks for. Preparing is part of each timed search.
        sqlite3_stmt* s = prepare("select * from agenda where data = ? order by data desc,hora asc");
        // Dates are compared as ISO text, the form in which BM_AddNew10k_Bare stores them.
        const QByteArray day = dayOf(i++).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(s, 1, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW)
            readRow(s);
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_FindFirst_Bare)->Unit(benchmark::kMicrosecond);

// ---- Add 10,000 rows one at a time ----

void removeAdded()
{
    // Counts on the original appointments having codes up to kRows, so that any higher code
    // belongs to a row added by a benchmark.
    g_db->execute(QStringLiteral("DELETE FROM agenda WHERE codigo > ?"), {kRows});
}

void BM_AddNew10k_Recordset(benchmark::State& state)
{
    Recordset rs;
    rs.open(*g_db, QString::fromLatin1(kQuery));
    for (auto _ : state) {
        for (int i = 0; i < kAdded; ++i) {
            rs.addNew();
            // Positions follow the table's columns: 1 to 4 are data, hora, compromisso and
            // realizado. Field 0 is left unset.
            rs.setValue(1, QDate(2004, 3, 17));
            rs.setValue(2, QStringLiteral("08:30"));
            rs.setValue(3, QStringLiteral("novo compromisso"));
            rs.setValue(4, QStringLiteral("Não"));
            rs.update();
        }
        state.PauseTiming();
        removeAdded();
        // The deleted rows would otherwise remain in the open set; querying again starts the next
        // pass from the original appointments.
        rs.requery();
        state.ResumeTiming();
    }
}
// The fixed count also adds "/iterations:3" to the reported name, which timeOf in main relies on.
// Change both together.
BENCHMARK(BM_AddNew10k_Recordset)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddNew10k_DataControl(benchmark::State& state)
{
    AgendaSide side;
    Recordset& rs = side.data->recordset();
    for (auto _ : state) {
        for (int i = 0; i < kAdded; ++i) {
            rs.addNew();
            // The same row as in the record set benchmark, but given through the bound controls,
            // so update has to collect the values from the window. The date is written as a user
            // would type it.
            side.lbldata->setText(QStringLiteral("17/03/2004"));
            side.txthora->setText(QStringLiteral("08:30"));
            side.text1->setPlainText(QStringLiteral("novo compromisso"));
            side.txtrealizado->setText(QStringLiteral("Não"));
            rs.update();
        }
        state.PauseTiming();
        removeAdded();
        side.data->refresh();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddNew10k_DataControl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddNew10k_Bare(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = prepare("INSERT INTO agenda (data, hora, compromisso, realizado) VALUES (?, ?, ?, ?)");
        // No transaction is begun around the loop, so the inserts are not grouped into one commit.
        for (int i = 0; i < kAdded; ++i) {
            sqlite3_bind_text(s, 1, "2004-03-17", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, "08:30", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 3, "novo compromisso", -1, SQLITE_STATIC);
            // The escapes are the two UTF-8 bytes of "ã", so the stored text is the same "Não" as
            // in the other two benchmarks.
            sqlite3_bind_text(s, 4, "N\xc3\xa3o", -1, SQLITE_STATIC);
            sqlite3_step(s);
            // Makes the statement ready to run again; the next pass binds all four values anew.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        state.PauseTiming();
        removeAdded();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddNew10k_Bare)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Open a book: the key, the first read and the whole-file check ----
// Copies of the book outside the shared connection, so every open is a
// first one: a book of a few years of appointments and the 100,000-row one.
QString g_copies[2];
QString g_password;
// Index 0 is the small book and 1 the large one, here, in g_copies and in the benchmarks' Arg
// values.
const int kCopyRows[2] = {2000, kRows};

void BM_OpenBook_Database(benchmark::State& state)
{
    for (auto _ : state) {
        // The book goes out of scope within the timed loop, just as the bare versions close their
        // connection there.
        Database book = Database::open(g_copies[state.range(0)], g_password);
        if (!book.isOpen())
            state.SkipWithError(qPrintable(book.lastError()));
    }
}
BENCHMARK(BM_OpenBook_Database)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opens a connection of its own, which the caller has to close. Errors are not reported from here.
sqlite3* bareOpen(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = g_password.toUtf8();
    // The key has to be given before anything is read. This call does not test it; the count below
    // is the first read, and so the first use of the key on the file.
    sqlite3_key(h, key.constData(), int(key.size()));
    sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    return h;
}

void BM_OpenBook_Bare(benchmark::State& state)
{
    for (auto _ : state)
        sqlite3_close(bareOpen(g_copies[state.range(0)]));
}
BENCHMARK(BM_OpenBook_Bare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same bare open followed by the check, each on a fresh connection as a
// program's first open is.
void BM_OpenBook_BareChecked(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3* h = bareOpen(g_copies[state.range(0)]);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &s, nullptr);
        // On a sound book the check gives a single row, so this one step goes through the whole
        // file.
        if (sqlite3_step(s) != SQLITE_ROW)
            state.SkipWithError("quick_check failed");
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
}
BENCHMARK(BM_OpenBook_BareChecked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Fills g_password and g_copies, which the BM_OpenBook benchmarks need, and returns false at the
// first failure. QFile::copy never overwrites, so the folder must not already hold the copies.
bool makeCopies(const QString& folder)
{
    g_password = InstallationSettings::instance().password();
    // The large copy is the filled book itself, with its log folded in.
    g_db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    g_copies[1] = folder + QStringLiteral("/copia-grande.mdb");
    if (!QFile::copy(g_db->path(), g_copies[1]))
        return false;
    g_copies[0] = folder + QStringLiteral("/copia-pequena.mdb");
    Database small = Database::open(folder + QStringLiteral("/pequeno/cadastro.mdb"), g_password);
    if (!small.isOpen() || !Bench::fillAgenda(small, kCopyRows[0]))
        return false;
    // Only the main file is copied, so rows still in the write-ahead log would be missing from the
    // copy without this.
    small.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return QFile::copy(small.path(), g_copies[0]);
}

// Memory of the open set read to its end and found in: the record set
// alone, and the agenda's data control with its bound controls and grid.
struct Memory {
    double setHeapMB = 0, setResidentMB = 0, windowHeapMB = 0;
};

Memory measureMemory()
{
    Memory m;
    constexpr double MB = 1024.0 * 1024.0;
    {
        // Each block takes its baseline before building anything and reads again while the set is
        // open. The braces destroy the record set before the second baseline, so the two cases do
        // not add up.
        const long heap = Bench::heapBytes(), resident = Bench::residentBytes();
        Recordset rs;
        rs.open(*g_db, QString::fromLatin1(kQuery));
        rs.moveLast();
        rs.findFirst(QStringLiteral("data = ?"), {dayOf(1)});
        m.setHeapMB = double(Bench::heapBytes() - heap) / MB;
        m.setResidentMB = double(Bench::residentBytes() - resident) / MB;
    }
    {
        const long heap = Bench::heapBytes();
        AgendaSide side;
        Recordset& rs = side.data->recordset();
        rs.moveLast();
        // The same search as above, so the difference between the two heap figures comes from the
        // window, its controls and the grid.
        rs.findFirst(QStringLiteral("data = ?"), {dayOf(1)});
        m.windowHeapMB = double(Bench::heapBytes() - heap) / MB;
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("CORVANE_FOLDER", dir.path().toLocal8Bit());
    InstallationSettings::reload();
    Database db;
    if (!Bench::openFilledAgenda(db, kRows))
        return 1;
    g_db = &db;

    // makeCopies opens the small book in this folder, which has to exist by then; the copies
    // themselves go one level up.
    QDir(dir.path()).mkdir(QStringLiteral("pequeno"));
    if (!makeCopies(dir.path())) {
        std::fprintf(stderr, "could not copy the book\n");
        return 1;
    }
    // Measured before the benchmarks, whose own allocations would disturb the readings.
    const Memory memory = measureMemory();
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Tries the name with the fixed iteration count first, as in "BM_AddNew10k_Bare/iterations:3",
    // and falls back to the plain name, so one lookup serves all four rows of the table.
    auto timeOf = [&](const QString& name) {
        const double fixed = reporter.ns(name + QStringLiteral("/iterations:3"));
        return fixed > 0 ? fixed : reporter.ns(name);
    };
    std::printf("\n%-30s %14s %14s %12s %11s %11s\n", "100,000 appointments", "record set", "data control",
                "bare loop", "set/bare", "window/bare");
    // The second text is the start of the benchmark names; the suffixes _Recordset, _DataControl
    // and _Bare are added below, so renaming a benchmark empties its row.
    const char* const pairs[][2] = {{"Open and show the first row", "BM_Open"},
                                    {"Move to the last row", "BM_MoveLast"},
                                    {"FindFirst on a date", "BM_FindFirst"},
                                    {"Add 10,000 rows", "BM_AddNew10k"}};
    for (const auto& p : pairs) {
        const QString base = QString::fromLatin1(p[1]);
        const double set = timeOf(base + QStringLiteral("_Recordset"));
        const double window = timeOf(base + QStringLiteral("_DataControl"));
        const double bare = timeOf(base + QStringLiteral("_Bare"));
        // A row is printed only when all three times are there, which also keeps the divisions
        // from having a zero below. Times are in nanoseconds, so 2,500,000 prints as 2.500 ms.
        if (set > 0 && window > 0 && bare > 0)
            std::printf("%-30s %11.3f ms %11.3f ms %9.3f ms %10.2fx %10.2fx\n", p[0], set / 1e6, window / 1e6,
                        bare / 1e6, set / bare, window / bare);
    }
    for (int i = 0; i < 2; ++i) {
        const QString arg = QStringLiteral("/%1").arg(i);
        const double open = reporter.ns(QStringLiteral("BM_OpenBook_Database") + arg);
        const double bare = reporter.ns(QStringLiteral("BM_OpenBook_Bare") + arg);
        const double checked = reporter.ns(QStringLiteral("BM_OpenBook_BareChecked") + arg);
        // The cost of the check is the checked bare open less the plain one: 10 ms against 2 ms
        // would print 8 ms.
        if (open > 0 && bare > 0 && checked > 0)
            std::printf("Open a book of %d appointments (%.1f MB): %.2f ms; bare open with the key %.2f ms (%.2fx), "
                        "bare open and quick_check %.2f ms (%.2fx): the check costs %.2f ms\n",
                        kCopyRows[i], double(QFileInfo(g_copies[i]).size()) / (1024.0 * 1024.0), open / 1e6,
                        bare / 1e6, open / bare, checked / 1e6, open / checked, (checked - bare) / 1e6);
    }
    std::printf("Memory of the open 100,000-row set: %.1f MB allocated (%.1f MB resident); "
                "with the window's controls and grid: %.1f MB\n",
                memory.setHeapMB, memory.setResidentMB, memory.windowHeapMB);
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}
