// The diary over 10,000 entries: start until the first entry shows, and
// 1,000 moves to the next entry, beside a bare sqlite3_step loop over the
// same query (aim: at most twice). A 1 MB rich-text entry: loading it beside
// Qt's HTML import of the same document (aim: at most twice), typing 1,000
// characters with each change recorded (aim: median keystroke under 30 ms),
// 1,000 Undo steps, and the memory of 1,000 snapshots (aim: under 50 MB).
#include "diary/formDiario.h"
#include "platform/controls/RichTextBox.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One entry a day from 1990-01-01, so the last, "Nota 9999", is dated 2017-05-18 and comes first
// in kQuery's descending order.
constexpr int kRows = 10000;
// Must stay below kRows, so that every click in BM_ThousandMoves still has a next entry to go to.
constexpr int kMoves = 1000;
const char* const kQuery = "select * from diario order by data desc";

// Borrowed from main, which owns the Database on its stack: set once the rows are in, cleared
// before main returns. The bare loops reach the connection through it.
Database* g_db = nullptr;
// The same document as RTF here and as HTML below. makeMegabyte has to fill both before any
// measurement reads them.
QString g_megabyte;
QString g_megabyteHtml;

// Returns false at the first statement that fails, and main then prints lastError and stops. The
// inserts share one transaction because SQLite would otherwise commit each of the 10,000 rows on
// its own.
bool fill(Database& db)
{
    // The text goes through the control once, so each row holds markup as the editor itself writes
    // it, without paying for 10,000 conversions.
    RichTextBox box;
    box.setPlainText(QStringLiteral("Hoje acordei cedo e caminhei até a praça. Anotei três ideias."));
    const QString body = box.TextRTF();
    if (!db.execute(QStringLiteral("begin")))
        return false;
    for (int i = 0; i < kRows; ++i)
        if (!db.execute(QStringLiteral("insert into diario (assunto, data, hora, dayweek, local, texto, cript) "
                                       "values (?, ?, '10:00:00', 'Domingo,', 'Casa', ?, 'nao')"),
                        {QStringLiteral("Nota %1").arg(i), QDate(1990, 1, 1).addDays(i), body}))
            return false;
    return db.execute(QStringLiteral("commit"));
}

// Builds one document and exports it in both formats, so the RTF loader and Qt's HTML import are
// compared on equal content.
void makeMegabyte()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString words[] = {QStringLiteral("Hoje acordei cedo e caminhei até a praça. "),
                             QStringLiteral("Tomei café com pão de queijo; "), QStringLiteral("Anotei três ideias. ")};
    int n = 0;
    // characterCount counts text, not markup: the loop ends at 1,048,576 characters or just above,
    // and the exported RTF and HTML carry their formatting on top of that.
    while (doc.characterCount() < (1 << 20)) {
        // A new paragraph every 12 phrases. The test on n keeps the document from opening with an
        // empty paragraph.
        if (n % 12 == 0 && n)
            c.insertBlock();
        // A fresh format each time, so bold or colour does not run on into the next phrase.
        // Phrases repeat every 3 and formats every 5, so the pattern repeats after 15: n = 1 is a
        // bold second phrase, n = 3 a coloured first one, n = 6 a bold first one.
        QTextCharFormat f;
        if (n % 5 == 1)
            f.setFontWeight(QFont::Bold);
        if (n % 5 == 3)
            f.setForeground(QColor(30, 60, 150));
        c.insertText(words[n % 3], f);
        ++n;
    }
    RichTextBox box;
    box.setDocument(&doc);
    g_megabyte = box.TextRTF();
    g_megabyteHtml = doc.toHtml();
    // Takes the stack document out of the box before either is destroyed. The replacement is a
    // child of the box and is deleted with it.
    box.setDocument(new QTextDocument(&box));
}

// Does nothing when no diary is loaded. References obtained from Forms::get must not be used after
// this call.
void unloadDiary()
{
    if (auto* diary = Forms::loaded<formDiario>())
        diary->unload();
    // Qt carries out deleteLater when control returns to an event loop, and this program does not
    // run one. Flushing here removes the old form's objects before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_StartToFirstEntry(benchmark::State& state)
{
    for (auto _ : state) {
        auto& diary = Forms::get<formDiario>();
        diary.showModeless(Forms::OwnsItself);
        // Runs the events that showing the window has posted, so the time covers the entry
        // appearing and not just the form's construction.
        QCoreApplication::processEvents();
        if (diary.Label2->text().isEmpty())
            state.SkipWithError("no entry shown");
        // Closing the form is not part of the start, so it stays off the clock.
        state.PauseTiming();
        unloadDiary();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstEntry)->Unit(benchmark::kMillisecond);

void BM_ThousandMoves(benchmark::State& state)
{
    // The form is opened once, outside the loop; the timed part is the clicks alone.
    auto& diary = Forms::get<formDiario>();
    diary.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the first row with the clock stopped, so each pass walks the same stretch, from
        // row 0 to row 1,000.
        diary.Data1->recordset().moveFirst();
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i)
            diary.ZazedTBButton2_Click(1);
        benchmark::DoNotOptimize(diary.Label2->text());
    }
    unloadDiary();
}
BENCHMARK(BM_ThousandMoves)->Unit(benchmark::kMillisecond);

void BM_BareFirstRow(benchmark::State& state)
{
    // Prepare and finalize stand inside the loop, so the figure is for the whole query and not for
    // the step alone. Reading each column as text makes SQLite fetch the long texto value as well.
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(g_db->nativeHandle(), kQuery, -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_BareFirstRow)->Unit(benchmark::kMillisecond);

void BM_BareThousandRows(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(g_db->nativeHandle(), kQuery, -1, &s, nullptr);
        // The <= reads 1,001 rows: the one the diary already shows before the first click, plus
        // one for each of the 1,000 moves.
        for (int r = 0; r <= kMoves && sqlite3_step(s) == SQLITE_ROW; ++r)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        sqlite3_finalize(s);
    }
}
BENCHMARK(BM_BareThousandRows)->Unit(benchmark::kMillisecond);

void BM_LoadMegabyteEntry(benchmark::State& state)
{
    RichTextBox box;
    for (auto _ : state)
        box.setTextRTF(g_megabyte);
}
BENCHMARK(BM_LoadMegabyteEntry)->Unit(benchmark::kMillisecond);

void BM_QtHtmlImport(benchmark::State& state)
{
    // A bare document with no widget around it, whereas BM_LoadMegabyteEntry goes through the
    // RichTextBox.
    QTextDocument doc;
    for (auto _ : state)
        doc.setHtml(g_megabyteHtml);
}
BENCHMARK(BM_QtHtmlImport)->Unit(benchmark::kMillisecond);

// medianMs is for one keystroke, undoMs for all 1,000 Undo steps together. heapMB is a difference
// between two readings and can be negative.
struct Typing {
    double medianMs = 0;
    double undoMs = 0;
    double snapshotsMB = 0;
    double heapMB = 0;
};

// Types 1,000 characters into the 1 MB entry, then undoes them all.
Typing measureTyping()
{
    constexpr double MB = 1024.0 * 1024.0;
    auto& diary = Forms::get<formDiario>();
    diary.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    diary.rtbAstros->setTextRTF(g_megabyte);
    diary.rtbAstros->setFocus();
    // Read after the large entry is loaded, so the growth is that of typing. The vector of times
    // adds about 8 KB to it.
    const long heap = Bench::heapBytes();
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < 1000; ++i) {
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // sendEvent returns after the handlers have run, so the time includes the work they do on
        // the spot, such as recording the change. Events they post for later are not waited for.
        QCoreApplication::sendEvent(diary.rtbAstros, &press);
        QCoreApplication::sendEvent(diary.rtbAstros, &release);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    Typing out;
    out.heapMB = double(Bench::heapBytes() - heap) / MB;
    // Two bytes a character, as QString stores them: 524,288 characters make 1.00 MB. Both memory
    // figures have to be taken before the Undo loop changes the history.
    out.snapshotsMB = double(diary.history().storedChars()) * 2 / MB;
    // Puts the value that sorting would place at index 500 there without sorting the rest. With
    // 1,000 times it is the upper of the two middle ones. The vector is no longer in typing order
    // afterwards.
    std::nth_element(times.begin(), times.begin() + 500, times.end());
    out.medianMs = times[500];
    t.start();
    for (int i = 0; i < 1000; ++i)
        diary.Undo();
    out.undoMs = t.nsecsElapsed() / 1e6;
    // Leaves no diary loaded, so that BM_StartToFirstEntry begins with a form that has to be
    // created.
    unloadDiary();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before db, and so destroyed after it.
    Bench::ProgramFolder folder;
    // A fixed date keeps runs on different days comparable.
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));

    Database db = Database::openBook(QStringLiteral("diario.mdb"));
    if (!db.isOpen() || !fill(db)) {
        std::printf("Could not fill the diary: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;
    makeMegabyte();

    // Timed by hand, outside the benchmark library, because a median needs every single
    // keystroke's time.
    const Typing typing = measureTyping();
    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The names must match the registered functions letter for letter. A base time of 0 prints a
    // ratio of 0 instead of dividing by it.
    const double start = reporter.ms(QStringLiteral("BM_StartToFirstEntry"));
    const double bareFirst = reporter.ms(QStringLiteral("BM_BareFirstRow"));
    const double moves = reporter.ms(QStringLiteral("BM_ThousandMoves"));
    const double bareMoves = reporter.ms(QStringLiteral("BM_BareThousandRows"));
    const double load = reporter.ms(QStringLiteral("BM_LoadMegabyteEntry"));
    const double html = reporter.ms(QStringLiteral("BM_QtHtmlImport"));
    std::printf("\n10,000 entries: start to the first entry %.1f ms (bare first row %.2f ms, ratio %.1f); "
                "1,000 moves %.1f ms (bare 1,000 rows %.2f ms, ratio %.1f; aim 2)\n",
                start, bareFirst, bareFirst > 0 ? start / bareFirst : 0, moves, bareMoves,
                bareMoves > 0 ? moves / bareMoves : 0);
    std::printf("1 MB entry: loading %.1f ms, Qt's HTML import %.1f ms, ratio %.2f (aim 2)\n", load, html,
                html > 0 ? load / html : 0);
    std::printf("Typing 1,000 characters: median keystroke %.2f ms (aim 30); 1,000 Undo steps %.1f ms\n",
                typing.medianMs, typing.undoMs);
    std::printf("1,000 snapshots: %.2f MB of differences, heap %+.2f MB (aim under 50 MB)\n", typing.snapshotsMB,
                typing.heapMB);
    if (folder.dialogs.shown)
        std::printf("Warning: %d message boxes were shown: %s\n", folder.dialogs.shown, qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    // Unhooked while folder, which holds the record of dialogs, is still alive.
    Dialogs::setProvider(nullptr);
    return 0;
}
