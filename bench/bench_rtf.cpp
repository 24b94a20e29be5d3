// The rich-text box's markup: writing a 1 MB formatted document through
// TextRTF and reading it back, beside Qt's own HTML round trip of the same
// document in the same run. Aim: at most the HTML round trip's time.
#include "platform/controls/RichTextBox.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

// Counted in characters as QTextDocument counts them, 1,048,576 of them, not in bytes of markup.
constexpr int kSize = 1 << 20;

// A diary-like document: paragraphs of accented Portuguese with bold,
// italic, underlined, coloured, resized and raised words, alignments and indents.
void fill(QTextDocument& doc)
{
    QTextCursor c(&doc);
    const QString words[] = {
        QStringLiteral("Hoje acordei cedo e caminhei até a praça. "), QStringLiteral("Tomei café com pão de queijo; "),
        QStringLiteral("a manhã estava fria, mas o sol apareceu às nove. "), QStringLiteral("Anotei três ideias "),
        QStringLiteral("para o projeto da reunião de sexta-feira. "),
    };
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignJustify, Qt::AlignHCenter, Qt::AlignRight};
    int n = 0;
    bool first = true;
    // The size is tested only between paragraphs, so the last one is written whole and the
    // document ends up slightly over kSize.
    while (doc.characterCount() < kSize) {
        QTextBlockFormat block;
        block.setAlignment(aligns[n % 4]);
        block.setLeftMargin((n % 3) * 20);
        block.setTextIndent(n % 2 ? 12 : 0);
        // A new QTextDocument already holds one empty block. Formatting that block instead of
        // inserting another keeps an empty paragraph off the top.
        if (first)
            c.setBlockFormat(block);
        else
            c.insertBlock(block);
        first = false;
        for (int w = 0; w < 12; ++w, ++n) {
            QTextCharFormat f;
            // n runs on across paragraphs, so with 12 pieces to a paragraph the seven formats
            // begin at a different place in the next one. As 7 and 5 share no factor, each phrase
            // meets each format within 35 pieces. For n = 11, 11 % 7 = 4 gives a size of 10 + 11 %
            // 5 = 11 points.
            switch (n % 7) {
            case 1: f.setFontWeight(QFont::Bold); break;
            case 2: f.setFontItalic(true); break;
            // Red reaches at most 20 * 11 = 220, within QColor's 0 to 255.
            case 3: f.setForeground(QColor(20 * (n % 12), 60, 120)); break;
            case 4: f.setFontPointSize(10 + n % 5); break;
            case 5: f.setFontUnderline(true); break;
            case 6: f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
            default: break;
            }
            c.insertText(words[n % 5], f);
        }
    }
}

// Borrowed from main, which sets it before the benchmarks run and keeps the document alive until
// they end.
QTextDocument* g_source = nullptr;

void BM_WriteRtf(benchmark::State& state)
{
    RichTextBox box;
    box.setDocument(g_source);
    for (auto _ : state)
        benchmark::DoNotOptimize(box.TextRTF());
    // The box only borrowed the shared document and lets go of it before being destroyed, since
    // later benchmarks use it again.
    box.setDocument(nullptr);
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state)
{
    RichTextBox box;
    box.setDocument(g_source);
    // Written once, outside the timed loop, so that only the reading is measured.
    const QString markup = box.TextRTF();
    box.setDocument(nullptr);
    RichTextBox back;
    for (auto _ : state)
        back.setTextRTF(markup);
    state.counters["bytes"] = double(markup.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_TextRtfRoundTrip(benchmark::State& state)
{
    RichTextBox box;
    box.setDocument(g_source);
    // Reading into a second box leaves the source as it was, so each pass writes the same
    // document.
    RichTextBox back;
    for (auto _ : state)
        back.setTextRTF(box.TextRTF());
    box.setDocument(nullptr);
}
BENCHMARK(BM_TextRtfRoundTrip)->Unit(benchmark::kMillisecond);

void BM_HtmlRoundTrip(benchmark::State& state)
{
    RichTextBox back;
    for (auto _ : state)
        back.document()->setHtml(g_source->toHtml());
}
BENCHMARK(BM_HtmlRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor chooses the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextDocument source;
    fill(source);
    g_source = &source;

    benchmark::Initialize(&argc, argv);
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // These names must match the registered functions. A benchmark left out by a command-line
    // filter reads as 0, hence the test before the division.
    const double ours = reporter.ms(QStringLiteral("BM_TextRtfRoundTrip"));
    const double html = reporter.ms(QStringLiteral("BM_HtmlRoundTrip"));
    std::printf("\n%d characters: TextRTF written %.1f ms, read %.1f ms, round trip %.1f ms; "
                "HTML round trip %.1f ms; ratio %.2f (aim: at most 1)\n",
                source.characterCount(), reporter.ms(QStringLiteral("BM_WriteRtf")),
                reporter.ms(QStringLiteral("BM_ReadRtf")), ours, html, html > 0 ? ours / html : 0.0);
    benchmark::Shutdown();
    return 0;
}
