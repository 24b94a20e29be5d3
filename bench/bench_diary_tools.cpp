// The diary's tools. Over 10,000 entries of about 5 KB of markup each, the
// four searches through the search dialog, beside a bare sqlite3_step loop
// running the same query on the same connection (aim: at most twice). Spell
// check of a 10,000-word Portuguese text made from the dictionary's words
// with 5 % misspelt: our list of unknown words, the dictionary's load
// included, beside `hunspell -d pt_BR -l` on the same text (aim: at most
// 1.5 times); and the check alone with the dictionary loaded.
#include "diary/DiarySearch.h"
#include "diary/formDiario.h"
#include "diary/formPesquisas.h"
#include "platform/controls/RichTextBox.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"
#include "platform/services/Spelling.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 10000;

// Borrowed from main's local Database, for BM_BareSearch alone; the dialog search goes through the
// form.
Database* g_db = nullptr;
// The text to spell-check, held in memory for our checker and written to g_textFile for the
// hunspell program, so both read the same words.
QString g_text;
QString g_textFile;

// One search, described once for both sides: BM_DialogSearch turns match and field into option
// buttons, BM_BareSearch passes them to DiarySearch::build. The text is UTF-8; name is only
// printed.
struct Search {
    const char* name;
    const char* text;
    DiarySearch::Match match;
    DiarySearch::Field field;
};
// The position is the benchmark's argument and ends its name, as in BM_DialogSearch/2. Adding a
// search means widening both DenseRange calls and the loop in main. The result sizes differ
// widely: "caminhei" is in every text, "Nota 12" in 111 titles (12, 120 to 129, 1200 to 1299), and
// one title equals "Nota 4321".
const Search kSearches[] = {
    {"texto contém", "caminhei", DiarySearch::Match::Substring, DiarySearch::Field::Text},
    {"título contém", "Nota 12", DiarySearch::Match::Substring, DiarySearch::Field::Title},
    {"palavra no texto", "café", DiarySearch::Match::ExactWord, DiarySearch::Field::Text},
    {"título igual", "Nota 4321", DiarySearch::Match::ExactWord, DiarySearch::Field::Title},
};

// One transaction around all inserts, as SQLite would otherwise commit every row separately. The
// first failure returns false and main stops with the database's message.
bool fill(Database& db)
{
    RichTextBox box;
    QString body;
    // The phrase has 72 characters and the size is tested before each append, so 67 copies give
    // 4,824 characters; the markup around them brings an entry to about 5 KB.
    while (body.size() < 4800)
        body += QStringLiteral("Hoje acordei cedo e caminhei até a praça. Tomei café com pão de queijo. ");
    box.setPlainText(body);
    const QString markup = box.TextRTF();
    if (!db.execute(QStringLiteral("begin")))
        return false;
    for (int i = 0; i < kRows; ++i)
        if (!db.execute(QStringLiteral("insert into diario (assunto, data, hora, dayweek, local, texto, cript) "
                                       "values (?, ?, '10:00:00', 'Domingo,', 'Casa', ?, 'nao')"),
                        {QStringLiteral("Nota %1").arg(i), QDate(1990, 1, 1).addDays(i), markup}))
            return false;
    return db.execute(QStringLiteral("commit"));
}

// Follows the user's route: open the dialog, choose the options, type the text, press OK. All of
// it is timed, the dialog's opening and closing included. It relies on the diary that main has
// already shown.
void BM_DialogSearch(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    auto& diary = Forms::get<formDiario>();
    for (auto _ : state) {
        diary.ctbpesquisa_Click();
        auto& dialog = Forms::get<Vezevu::formPesquisas>();
        (s.match == DiarySearch::Match::ExactWord ? dialog.Option2 : dialog.Option3)->setChecked(true);
        // Index 1 selects the title and 0 the text, matching the field that the bare search passes
        // to build.
        dialog.Option1(s.field == DiarySearch::Field::Title ? 1 : 0)->setChecked(true);
        dialog.Text2->setText(QString::fromUtf8(s.text));
        dialog.ctbok_Click(0);
        // If OK has left the dialog loaded, it is closed here, so that the next pass opens it
        // again as this one did.
        if (auto* still = Forms::loaded<Vezevu::formPesquisas>())
            still->unload();
        // Every row of the result, as the list holds it; moving through
        // them would show each entry in the editor, which is not the search.
        benchmark::DoNotOptimize(diary.Data1->recordset().recordCount());
    }
}
BENCHMARK(BM_DialogSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Takes its SQL and parameters from DiarySearch::build, then runs them with nothing but SQLite
// around them. The conversion to UTF-8 is done before the loop and is not timed.
void BM_BareSearch(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    const DiarySearch::Query q = DiarySearch::build(QString::fromUtf8(s.text), s.match, s.field);
    const QByteArray sql = q.sql.toUtf8();
    QList<QByteArray> params;
    for (const QVariant& p : q.params)
        params << p.toString().toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(g_db->nativeHandle(), sql.constData(), -1, &st, nullptr);
        // SQLite numbers parameters from 1, the list from 0. SQLITE_STATIC tells it not to copy
        // the bytes, so params must stay unchanged until the statement is finalized.
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, i + 1, params[i].constData(), int(params[i].size()), SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Every column of every row is read, so SQLite has to deliver the long texto values
            // too and not just find the matches.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
        sqlite3_finalize(st);
    }
}
BENCHMARK(BM_BareSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Draws 10,000 words from the dictionary's own list, so that a word left unaltered is one the
// dictionary contains. If the list cannot be opened, g_text stays empty.
void makeText()
{
    QFile dic(QStringLiteral("/usr/share/hunspell/pt_BR.dic"));
    if (!dic.open(QIODevice::ReadOnly))
        return;
    QStringList words;
    // The first line of a Hunspell .dic file is the number of entries, not a word.
    dic.readLine();
    while (!dic.atEnd()) {
        QString w = QString::fromUtf8(dic.readLine()).trimmed();
        // Drops the affix flags after the slash: "casa/B" becomes "casa".
        w = w.section(QLatin1Char('/'), 0, 0);
        // A lower-case first letter leaves out proper names and acronyms. The length of at least 3
        // also gives the letter swap below a pair to choose from.
        if (w.size() > 2 && w.at(0).isLower())
            words << w;
    }
    // The fixed seed gives the same text in every run, as long as the dictionary file is the same.
    QRandomGenerator rng(2004);
    QStringList out;
    for (int i = 0; i < 10000; ++i) {
        QString w = words.at(int(rng.bounded(quint32(words.size()))));
        // True for 0 to 4 out of 0 to 99, so about 500 of the 10,000 words are altered.
        if (rng.bounded(100) < 5) {
            // The highest value is size - 2, so at + 1 is still inside the word. "casa" with at =
            // 1 becomes "csaa" and then "csaax". The added x matters when the two letters are
            // equal: swapping the r's of "carro" changes nothing, but "carrox" differs.
            const int at = int(rng.bounded(quint32(w.size() - 1)));
            std::swap(w[at], w[at + 1]);
            w += QLatin1Char('x');
        }
        out << w;
        // Ends a sentence at every twelfth word, so the checkers also have to separate punctuation
        // from words.
        if (i % 12 == 11)
            out.last() += QLatin1Char('.');
    }
    g_text = out.join(QLatin1Char(' '));
}

void BM_SpellWithLoad(benchmark::State& state)
{
    // The hunspell program reads its dictionary at every start, so choosing the folder and loading
    // stand inside the timed loop here too.
    for (auto _ : state) {
        Spelling::Dictionary::setFolder(QStringLiteral("/usr/share/hunspell"));
        Spelling::Dictionary& d = Spelling::Dictionary::instance();
        d.load();
        benchmark::DoNotOptimize(d.unknownWords(g_text));
    }
}
// A fixed count adds "/iterations:3" to the benchmark's name, and main has to look it up under
// that full name.
BENCHMARK(BM_SpellWithLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpellLoaded(benchmark::State& state)
{
    Spelling::Dictionary& d = Spelling::Dictionary::instance();
    // Loaded before the loop, which leaves the check itself as the timed work.
    d.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.unknownWords(g_text));
}
BENCHMARK(BM_SpellLoaded)->Unit(benchmark::kMillisecond);

void BM_HunspellTool(benchmark::State& state)
{
    // Each pass starts a new process, so its start and its dictionary load are part of the time.
    for (auto _ : state) {
        QProcess p;
        p.setStandardInputFile(g_textFile);
        p.start(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("pt_BR"), QStringLiteral("-l")});
        // False when the program could not be started as well as when it takes longer than two
        // minutes.
        if (!p.waitForFinished(120000)) {
            state.SkipWithError("hunspell did not run");
            break;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}
BENCHMARK(BM_HunspellTool)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    Clock::set(QDateTime(QDate(2005, 6, 1), QTime(9, 0)));

    Database db = Database::openBook(QStringLiteral("diario.mdb"));
    if (!db.isOpen() || !fill(db)) {
        std::printf("Could not fill the diary: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    g_db = &db;
    makeText();
    g_textFile = folder.path() + QStringLiteral("/texto.txt");
    QFile f(g_textFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(g_text.toUtf8()) < 0)
        return 1;
    // Flushes the text to disk, so that hunspell finds the complete file.
    f.close();
    // Opened once for all searches; BM_DialogSearch presses this form's button and does not show
    // the form itself.
    Forms::get<formDiario>().showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n10,000 entries of about 5 KB:\n");
    for (int i = 0; i < 4; ++i) {
        const double ours = reporter.ms(QStringLiteral("BM_DialogSearch/%1").arg(i));
        const double bare = reporter.ms(QStringLiteral("BM_BareSearch/%1").arg(i));
        std::printf("  %-18s dialog %.1f ms, bare loop %.1f ms, ratio %.2f (aim 2)\n", kSearches[i].name, ours, bare,
                    bare > 0 ? ours / bare : 0);
    }
    // The two spelling runs compared here both include the dictionary load. The figure without it
    // is only printed beside them.
    const double withLoad = reporter.ms(QStringLiteral("BM_SpellWithLoad/iterations:3"));
    const double tool = reporter.ms(QStringLiteral("BM_HunspellTool/iterations:3"));
    std::printf("Spell check of 10,000 words: ours with the dictionary's load %.1f ms, hunspell -l %.1f ms, "
                "ratio %.2f (aim 1.5); ours with it loaded %.1f ms\n",
                withLoad, tool, tool > 0 ? withLoad / tool : 0, reporter.ms(QStringLiteral("BM_SpellLoaded")));
    if (folder.dialogs.shown)
        std::printf("Note: %d message boxes were shown (searches without a result): %s\n", folder.dialogs.shown,
                    qPrintable(folder.dialogs.last));
    benchmark::Shutdown();
    g_db = nullptr;
    Dialogs::setProvider(nullptr);
    return 0;
}
