// The contacts window over 20,000 contacts, 1,000 of them with a 400 KB
// photo: opening the book until the grid shows its first rows, each sort,
// moving to the last row, the birthday filter and back. Beside each, the
// bare sqlite3_prepare/sqlite3_step loop over the same statement, and the
// memory while moving through every row; and saving a new contact
// through the data-entry form beside one open of the book.
#include "contacts/formContatos.h"
#include "contacts/formDados.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLineEdit>
#include <QRandomGenerator>
#include "platform/controls/MaskedField.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 20000;
constexpr int kPhotoEvery = 20; // 1,000 photos
// Rows read after each operation and stepped by most bare loops, so both sides do like work. A
// benchmark reports an error when the grid gives fewer.
constexpr int kShownRows = 20;
// Fixed, so the birthday filter finds the same contacts in each run. The clock set in main and the
// bare pattern must both come from this date.
const QDate kToday(2005, 6, 1);

// Borrowed from main for bare(): set before the benchmarks run and cleared while the database
// still exists.
Database* g_db = nullptr;

// A real JPEG of about 400 KB: noise compresses badly.
QByteArray photo()
{
    QImage image(900, 700, QImage::Format_RGB32);
    // A fixed seed gives the same pixels, and so the same decoding work, in each run.
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(int(rng.bounded(256)), (x + y) % 256, int(rng.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

// Inserts the rows with one prepared statement inside one transaction, which spares a commit for
// each row. A failed step returns false at once, and main then ends the program.
bool fillContacts(Database& db)
{
    sqlite3* h = db.nativeHandle();
    const QByteArray picture = photo();
    std::printf("photo: %lld KB\n", static_cast<long long>(picture.size() / 1024));
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "insert into contatos (nome, nick, nascimento, signo, cidade, email, foto) "
                          "values (?, ?, ?, ?, ?, ?, ?)", -1, &s, nullptr);
    QRandomGenerator rng(42);
    for (int i = 0; i < kRows; ++i) {
        // The number is padded to six digits so that text order is also number order: 42 gives
        // "Contato 000042". The nick is not padded, so "n100" sorts before "n42". Both may repeat
        // between contacts.
        const QByteArray nome = QStringLiteral("Contato %1").arg(rng.bounded(1000000), 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nick = QStringLiteral("n%1").arg(rng.bounded(1000000)).toUtf8();
        // Days stay within 1 to 28, valid in any month; the month moves on after 28 rows and the
        // year cycles through 60. Row 29 gives 02/02/1969. Row 140 is born on 1 June, as is each
        // 336th row after it, 60 rows in all.
        const QByteArray born = QStringLiteral("%1/%2/%3")
                                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                    .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1940 + i % 60)
                                    .toUtf8();
        // These three buffers die at the end of each pass, so SQLite has to take its own copy; the
        // literals and the picture below outlive the statement and are bound without one.
        sqlite3_bind_text(s, 1, nome.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, nick.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, born.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, "Leão", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 5, "Recife", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, "contato@exemplo.com.br", -1, SQLITE_STATIC);
        // Bindings survive sqlite3_reset, so a row without a photo has to bind null, or it would
        // store the picture bound before it. Rows 0, 20, 40 and so on get the photo.
        if (i % kPhotoEvery == 0)
            sqlite3_bind_blob(s, 7, picture.constData(), int(picture.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(s, 7);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            sqlite3_finalize(s);
            return false;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What the user sees first: the grid's first rows, cell by cell.
int readFirstRows(formContatos& book)
{
    auto* model = book.DBGrid1->model();
    // With fewer than kShownRows rows in the model the result is smaller, which is how the callers
    // notice an empty or short grid.
    const int rows = std::min(kShownRows, model->rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

// Handles the window's pending events before returning, so showing and first painting fall within
// the caller's timing. Each call needs an unloadBook later, so that the next benchmark starts
// without this window.
formContatos& openBook()
{
    auto& book = Forms::get<formContatos>();
    book.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    return book;
}

// Does nothing to a book that is not loaded. No event loop runs here, and processEvents leaves
// deferred deletions waiting, so they are sent by name; otherwise closed windows could pile up
// between iterations.
void unloadBook()
{
    if (auto* book = Forms::loaded<formContatos>())
        book->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The bare loop: prepare, bind, step `rows` rows (all of them for -1)
// reading every column, finalize.
int bare(const char* sql, int rows, const char* param = nullptr)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_db->nativeHandle(), sql, -1, &s, nullptr);
    // Bound without a copy, so the caller's text has to live until the statement is finalized.
    if (param)
        sqlite3_bind_text(s, 1, param, -1, SQLITE_STATIC);
    int n = 0;
    // The count is tested before the step, so a limit of 20 never makes SQLite produce a 21st row.
    while ((rows < 0 || n < rows) && sqlite3_step(s) == SQLITE_ROW) {
        // Asking for the blob makes SQLite load the whole value, so the bare time includes reading
        // the photos.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_blob(s, c));
        ++n;
    }
    sqlite3_finalize(s);
    return n;
}

void BM_OpenBook(benchmark::State& state)
{
    for (auto _ : state) {
        auto& book = openBook();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
        // Taking the window down is not part of opening it, but it has to happen in each iteration
        // so that the next one builds the book anew.
        state.PauseTiming();
        unloadBook();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

// The list alone, in a window already built: what opening adds to the bare loop
// besides building the window's controls.
void BM_RefreshList(benchmark::State& state)
{
    auto& book = openBook();
    for (auto _ : state) {
        book.Data1->refresh();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
    }
    unloadBook();
}
BENCHMARK(BM_RefreshList)->Unit(benchmark::kMillisecond);

void BM_BareOpen(benchmark::State& state)
{
    for (auto _ : state)
        bare("select * from contatos", kShownRows);
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond);

// Each sort entry from the start marks ("Data", "Descendente"); the
// argument picks the entry.
struct Sort {
    const char* name;
    void (formContatos::*entry)();
    void (formContatos::*setup)(); // brings the marks to where the entry gives the statement
    // The statement the entry should leave in the data control; BM_BareSort runs this same text.
    const char* sql;
};
// The position here is the benchmark's argument. Adding an entry also means widening both
// DenseRange calls and the loop in main that prints the sorts.
const Sort kSorts[] = {
    {"nome asc", &formContatos::mnuNome_Click, &formContatos::mnuAsc_Click, "select * from contatos order by nome asc"},
    {"nome desc", &formContatos::mnuNome_Click, &formContatos::mnuDesc_Click, "select * from contatos order by nome desc"},
    {"nick asc", &formContatos::mnuNick_Click, &formContatos::mnuAsc_Click, "select * from contatos order by nick asc"},
    {"nick desc", &formContatos::mnuNick_Click, &formContatos::mnuDesc_Click, "select * from contatos order by nick desc"},
    {"codigo asc", &formContatos::mnuData_Click, &formContatos::mnuAsc_Click, "select * from contatos order by codigo asc"},
    {"codigo desc", &formContatos::mnuData_Click, &formContatos::mnuDesc_Click, "select * from contatos order by codigo desc"},
};

void BM_Sort(benchmark::State& state)
{
    const Sort& sort = kSorts[state.range(0)];
    state.SetLabel(sort.name);
    auto& book = openBook();
    (book.*sort.setup)();
    // The setup ran once before the loop, so each pass repeats the same menu entry and reads the
    // rows it brings.
    for (auto _ : state) {
        (book.*sort.entry)();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
    }
    // The texts must agree to the letter; otherwise the ratio would compare two different sorts.
    // Only the statement left by the last pass is checked.
    if (book.Data1->recordSource() != QLatin1String(sort.sql))
        state.SkipWithError("another statement ran");
    unloadBook();
}
// Gives the names BM_Sort/0 to BM_Sort/5, which main looks up to print the table.
BENCHMARK(BM_Sort)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_BareSort(benchmark::State& state)
{
    const Sort& sort = kSorts[state.range(0)];
    state.SetLabel(sort.name);
    for (auto _ : state)
        bare(sort.sql, kShownRows);
}
BENCHMARK(BM_BareSort)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_MoveLast(benchmark::State& state)
{
    auto& book = openBook();
    for (auto _ : state) {
        book.Data1->recordset().moveLast();
        QCoreApplication::processEvents();
        // Returning to the first row is left out of the time, so each measured move crosses the
        // whole set.
        state.PauseTiming();
        book.Data1->recordset().moveFirst();
        state.ResumeTiming();
    }
    unloadBook();
}
BENCHMARK(BM_MoveLast)->Unit(benchmark::kMillisecond);

void BM_BareToLast(benchmark::State& state)
{
    for (auto _ : state)
        bare("select * from contatos", -1);
}
BENCHMARK(BM_BareToLast)->Unit(benchmark::kMillisecond);

void BM_BirthdaysAndBack(benchmark::State& state)
{
    auto& book = openBook();
    for (auto _ : state) {
        // Raises the flag and sends the activation by hand, as no user switches windows here.
        // sendEvent returns only after the window has handled it, so the event can live on the
        // stack. The filtered list's length is not checked, only that the full list is back after
        // ctbfechar_Click.
        modShared::HasBirthdaysToday = true;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&book, &activate);
        readFirstRows(book);
        book.ctbfechar_Click();
        if (readFirstRows(book) != kShownRows)
            state.SkipWithError("the grid shows no rows");
    }
    unloadBook();
}
BENCHMARK(BM_BirthdaysAndBack)->Unit(benchmark::kMillisecond);

void BM_BareBirthdaysAndBack(benchmark::State& state)
{
    // Kept outside the loop because bare() binds it without copying. The leading % matches the key
    // anywhere in the text, which also makes SQLite go through the whole table.
    const QByteArray pattern = ("%" + modShared::todayKey(kToday) + "%").toUtf8();
    for (auto _ : state) {
        // Today's birthdays are few and spread over the table: the list holds them all.
        bare("select * from contatos where nascimento like ?", -1, pattern.constData());
        bare("select * from contatos", kShownRows);
    }
}
BENCHMARK(BM_BareBirthdaysAndBack)->Unit(benchmark::kMillisecond);

// "&Salvar" on a new contact until the book shows the saved data: the
// form's own refresh and the book's.
void BM_SaveContact(benchmark::State& state)
{
    auto& book = openBook();
    // Starts again at 1 whenever the library calls this function for another trial, so names can
    // repeat. The contacts stay in the table; being registered last, this benchmark leaves the
    // 20,000 rows untouched for the others.
    int n = 0;
    for (auto _ : state) {
        // Opening the entry form and typing the fields are left out; the time starts at the click
        // that saves and ends when the book's first rows have been read.
        state.PauseTiming();
        book.Button1_Click(0);
        auto* entry = Forms::loaded<formDados>();
        entry->txtnome->setText(QStringLiteral("Novo contato %1").arg(++n));
        entry->msknascimento->setText(QStringLiteral("05/08/1975"));
        state.ResumeTiming();
        entry->Button1_Click(0);
        if (readFirstRows(book) != kShownRows || entry->isEditing())
            state.SkipWithError("the contact was not saved");
    }
    unloadBook();
    if (auto* entry = Forms::loaded<formDados>())
        entry->unload();
}
BENCHMARK(BM_SaveContact)->Unit(benchmark::kMillisecond);

// The memory figures are growth since the start of the walk, so the two taken at the end can be
// negative.
struct Walk {
    double heapMB = 0, residentMB = 0, peakHeapMB = 0, seconds = 0;
};

// Every row in turn, with the grid following and each photo shown.
Walk walkEveryRow()
{
    constexpr double MB = 1024.0 * 1024.0;
    auto& book = openBook();
    Recordset& rs = book.Data1->recordset();
    for (int i = 0; i < 2000; ++i) // warm-up: the grid's first pages and the decoder
        rs.moveNext();
    rs.moveFirst();
    QCoreApplication::processEvents();
    // Taken only after the warm-up is back at the first row and its events are handled, so that
    // memory kept from the warm-up is not counted as growth of the walk.
    const long heap = Bench::heapBytes(), resident = Bench::residentBytes();
    long peak = heap;
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    while (!rs.isEOF()) {
        rs.moveNext();
        // Events are handled in batches of 500 moves, and the heap is sampled just after: 40
        // samples for 20,000 rows. A shorter rise between two samples goes unseen. As peak starts
        // at the first reading, its growth is never below zero.
        if (++n % 500 == 0) {
            QCoreApplication::processEvents();
            peak = std::max(peak, Bench::heapBytes());
        }
    }
    QCoreApplication::processEvents();
    // Read while the book is still open, so the figures show what the window holds after the walk
    // and not what is left once it is gone.
    Walk w{double(Bench::heapBytes() - heap) / MB, double(Bench::residentBytes() - resident) / MB,
           double(peak - heap) / MB, double(clock.elapsed()) / 1000.0};
    unloadBook();
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    Clock::set(QDateTime(kToday, QTime(9, 0)));

    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!db.isOpen() || !fillContacts(db)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;

    // Walks before any benchmark runs, so that the memory they leave allocated does not blur the
    // readings.
    const Walk walk = walkEveryRow();
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Gives 0.0 instead of dividing when the bare time is not positive, so a ratio of 0.00 means
    // there is nothing to compare with.
    auto ratio = [&reporter](const QString& ours, const QString& theirs) {
        const double b = reporter.ms(theirs);
        return b > 0 ? reporter.ms(ours) / b : 0.0;
    };
    std::printf("\n20,000 contacts, 1,000 photos (aim: at most 2x the bare loop)\n");
    std::printf("  opening the book   %8.2f ms  bare %8.2f ms  ratio %.2f\n", reporter.ms(QStringLiteral("BM_OpenBook")),
                reporter.ms(QStringLiteral("BM_BareOpen")),
                ratio(QStringLiteral("BM_OpenBook"), QStringLiteral("BM_BareOpen")));
    std::printf("  of which the list  %8.2f ms  (the same rows again in the built window; the first has a photo)\n",
                reporter.ms(QStringLiteral("BM_RefreshList")));
    for (int i = 0; i < 6; ++i) {
        const QString ours = QStringLiteral("BM_Sort/%1").arg(i);
        const QString theirs = QStringLiteral("BM_BareSort/%1").arg(i);
        std::printf("  sort %-13s %8.2f ms  bare %8.2f ms  ratio %.2f\n", kSorts[i].name, reporter.ms(ours),
                    reporter.ms(theirs), ratio(ours, theirs));
    }
    std::printf("  to the last row    %8.2f ms  bare %8.2f ms  ratio %.2f\n", reporter.ms(QStringLiteral("BM_MoveLast")),
                reporter.ms(QStringLiteral("BM_BareToLast")),
                ratio(QStringLiteral("BM_MoveLast"), QStringLiteral("BM_BareToLast")));
    std::printf("  birthdays and back %8.2f ms  bare %8.2f ms  ratio %.2f\n",
                reporter.ms(QStringLiteral("BM_BirthdaysAndBack")),
                reporter.ms(QStringLiteral("BM_BareBirthdaysAndBack")),
                ratio(QStringLiteral("BM_BirthdaysAndBack"), QStringLiteral("BM_BareBirthdaysAndBack")));
    // Saving has no bare loop of its own; its ratio is taken against one opening of the book.
    std::printf("  saving a contact   %8.2f ms  one open %8.2f ms  ratio %.2f (aim: at most 2x one open)\n",
                reporter.ms(QStringLiteral("BM_SaveContact")), reporter.ms(QStringLiteral("BM_OpenBook")),
                ratio(QStringLiteral("BM_SaveContact"), QStringLiteral("BM_OpenBook")));
    std::printf("Moving through every row (%.1f s): %+.2f MB allocated at the end, %+.2f MB at the most, "
                "%+.2f MB resident\n",
                walk.seconds, walk.heapMB, walk.peakHeapMB, walk.residentMB);
    // A message box means some step took a path that the timings are not meant to include, so the
    // count and the last text are printed with the results.
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown: %s\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    Dialogs::setProvider(nullptr);
    return 0;
}
