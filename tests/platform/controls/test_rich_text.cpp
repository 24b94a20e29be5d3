// The rich-text reader and writer, and the box over them.
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"
#include "platform/controls/RtfWriter.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

namespace {

class RichText : public CorvaneFixture {};

// UTF-8 text that a failed expectation can print legibly.
std::string str(const QString& s)
{
    return s.toStdString();
}

// The format of the first character of the text `word` in the document.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& word)
{
    // The search ignores case and takes the first match. A missing word gives an empty format,
    // which would satisfy a check that a format is absent, so callers need another check that the
    // text is there.
    const QTextCursor found = doc.find(word);
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // charFormat() describes the character before the cursor, hence one past the start: a word
    // found at 6 is read from position 7.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextBlockFormat blockOf(const QTextDocument& doc, const QString& word)
{
    // As with formatAt, a word not found yields the default format, so the result only means
    // something where the text is known to be present.
    const QTextCursor found = doc.find(word);
    return found.isNull() ? QTextBlockFormat() : found.block().blockFormat();
}

// Every character printable 7-bit.
bool onlyPrintableAscii(const QString& s)
{
    // The range 32 to 126 also excludes tab, carriage return and line feed, so markup that passes
    // is one unbroken line.
    for (QChar c : s)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

QString readBack(const QString& markup)
{
    // Raw text keeps the paragraph separator, the line separator and the no-break space as they
    // are. toPlainText() would turn them into newlines and ordinary spaces and hide a mix-up
    // between them.
    QTextDocument doc;
    RtfReader::read(markup, &doc);
    return doc.toRawText();
}

} // namespace

TEST_F(RichText, EachCharacterFormatSurvivesWritingAndReading)
{
    // One format per case: set applies it before writing, and holds recognises it after reading.
    // The same holds must fail on the text that follows.
    struct Case {
        const char* name;
        std::function<void(QTextCharFormat&)> set;
        std::function<bool(const QTextCharFormat&)> holds;
    };
    // The values are chosen to differ from the defaults and to be exact in the markup. Font sizes
    // are written in half points, so 15.5 becomes 31 with no rounding.
    const Case cases[] = {
        {"font", [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("DejaVu Serif")}); },
         [](const QTextCharFormat& f) { return f.fontFamilies().toStringList() == QStringList{"DejaVu Serif"}; }},
        {"size", [](QTextCharFormat& f) { f.setFontPointSize(15.5); },
         [](const QTextCharFormat& f) { return f.fontPointSize() == 15.5; }},
        {"bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); },
         [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
        {"italic", [](QTextCharFormat& f) { f.setFontItalic(true); },
         [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {"underline", [](QTextCharFormat& f) { f.setFontUnderline(true); },
         [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {"colour", [](QTextCharFormat& f) { f.setForeground(QColor(200, 16, 64)); },
         [](const QTextCharFormat& f) { return f.foreground().color() == QColor(200, 16, 64); }},
        {"superscript", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"subscript", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); },
         [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCursor cur(&doc);
        cur.insertText(QStringLiteral("antes "));
        QTextCharFormat f;
        c.set(f);
        cur.insertText(QStringLiteral("marcado"), f);
        // The empty format has to be passed explicitly. Without it insertText goes on with the
        // format at the cursor, and the last word would be marked too.
        cur.insertText(QStringLiteral(" depois"), QTextCharFormat());
        const QString markup = RtfWriter::write(doc);

        QTextDocument back;
        RtfReader::read(markup, &back);
        // Comes before the format checks, since a lost word would make the check on the text after
        // it pass for the wrong reason.
        EXPECT_EQ(back.toPlainText(), QStringLiteral("antes marcado depois")) << c.name;
        EXPECT_TRUE(c.holds(formatAt(back, QStringLiteral("marcado")))) << c.name << "\n" << str(markup);
        EXPECT_FALSE(c.holds(formatAt(back, QStringLiteral("depois")))) << c.name << ": the format did not end";
    }
}

TEST_F(RichText, EachParagraphFormatSurvivesWritingAndReading)
{
    struct Case {
        const char* name;
        std::function<void(QTextBlockFormat&)> set;
        std::function<bool(const QTextBlockFormat&)> holds;
    };
    // Margins are compared for exact equality, which works because whole pixels become whole
    // twips: -8 gives -120 and 30 gives 450.
    const Case cases[] = {
        {"centred", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); },
         [](const QTextBlockFormat& f) { return f.alignment() & Qt::AlignHCenter; }},
        {"right", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); },
         [](const QTextBlockFormat& f) { return f.alignment() & Qt::AlignRight; }},
        {"justified", [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); },
         [](const QTextBlockFormat& f) { return f.alignment() & Qt::AlignJustify; }},
        // 15 twips a pixel: 20 pixels are \li300.
        {"left indent", [](QTextBlockFormat& f) { f.setLeftMargin(20); },
         [](const QTextBlockFormat& f) { return f.leftMargin() == 20; }},
        {"first line", [](QTextBlockFormat& f) { f.setTextIndent(-8); },
         [](const QTextBlockFormat& f) { return f.textIndent() == -8; }},
        {"right indent", [](QTextBlockFormat& f) { f.setRightMargin(30); },
         [](const QTextBlockFormat& f) { return f.rightMargin() == 30; }},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCursor cur(&doc);
        cur.insertText(QStringLiteral("primeiro"));
        QTextBlockFormat f;
        c.set(f);
        // The format goes to the new block, so the first paragraph keeps the default and shows
        // whether a setting leaks backwards.
        cur.insertBlock(f);
        cur.insertText(QStringLiteral("segundo"));
        // A plain insertBlock() would inherit the format of the paragraph before; the default
        // format is what makes the third paragraph a test of the reset.
        cur.insertBlock(QTextBlockFormat());
        cur.insertText(QStringLiteral("terceiro"));
        const QString markup = RtfWriter::write(doc);

        QTextDocument back;
        RtfReader::read(markup, &back);
        EXPECT_EQ(back.blockCount(), 3) << c.name;
        EXPECT_TRUE(c.holds(blockOf(back, QStringLiteral("segundo")))) << c.name << "\n" << str(markup);
        EXPECT_FALSE(c.holds(blockOf(back, QStringLiteral("primeiro")))) << c.name;
        EXPECT_FALSE(c.holds(blockOf(back, QStringLiteral("terceiro")))) << c.name << ": \\pard did not reset";
    }
}

TEST_F(RichText, IndentsAreWrittenInTwips)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextBlockFormat f;
    f.setLeftMargin(20);
    f.setTextIndent(-8);
    f.setRightMargin(4);
    // A new document already holds one empty block, and this formats that block instead of adding
    // another.
    cur.setBlockFormat(f);
    cur.insertText(QStringLiteral("x"));
    const QString markup = RtfWriter::write(doc);
    // The three words must stand together in this order: 20, -8 and 4 pixels times 15 give 300,
    // -120 and 60.
    EXPECT_TRUE(markup.contains(QStringLiteral("\\li300\\fi-120\\ri60"))) << str(markup);
}

TEST_F(RichText, CharactersOfEveryKindGoOutAsPrintableAsciiAndComeBack)
{
    struct Case {
        const char* name;
        QString text;
        const char* escape; // how the writer spells it
    };
    // Characters found in code page 1252 go out as a hex byte, such as the euro sign as 80. Others
    // go out as a signed 16-bit number followed by a question mark, hex 3f, for readers without
    // Unicode. U+1F600 is the pair D83D DE00, and D83D is 55357, less 65536 gives -10179. The
    // ideograph 28450 is below 32768 and stays positive.
    const Case cases[] = {
        {"accents", QStringLiteral("Ação é já"), "A\\'e7\\'e3o \\'e9 j\\'e1"},
        {"code page 1252", QStringLiteral("€ – “x”"), "\\'80 \\'96 \\'93x\\'94"},
        {"escapes", QStringLiteral("a\\b{c}"), "a\\\\b\\{c\\}"},
        {"tab and line", QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c"), "a\\tab b\\line c"},
        {"greek", QStringLiteral("Ωμέγα"), "\\u937\\'3f"},
        {"beyond the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E"), "\\u-10179\\'3f\\u-8704\\'3f"},
        {"ideographs", QStringLiteral("漢字"), "\\u28450\\'3f\\u23383\\'3f"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(c.text);
        const QString markup = RtfWriter::write(doc);
        EXPECT_TRUE(onlyPrintableAscii(markup)) << c.name << ": " << str(markup);
        EXPECT_TRUE(markup.contains(QLatin1String(c.escape))) << c.name << ": " << str(markup);
        // Compared as raw text, so a line separator that came back as a paragraph break would
        // fail.
        EXPECT_EQ(readBack(markup), c.text) << c.name;
    }
}

TEST_F(RichText, ControlCharactersAreNotWritten)
{
    QTextDocument doc;
    // Covers a control below 32, the delete character and one from the range above 127. The
    // carriage return and line feed are taken by insertText as a paragraph break, not as text.
    QTextCursor(&doc).insertText(QStringLiteral("a") + QChar(1) + QChar(0x7F) + QChar(0x85) + QStringLiteral("b\r\nc"));
    const QString markup = RtfWriter::write(doc);
    EXPECT_TRUE(onlyPrintableAscii(markup)) << str(markup);
    // Separators are removed because only the loss of the control characters is in question; where
    // the break ends up does not matter here.
    EXPECT_EQ(readBack(markup).remove(QChar(QChar::ParagraphSeparator)).remove(QChar(QChar::LineSeparator)),
              QStringLiteral("abc"));
}

TEST_F(RichText, RewritingWhatWasReadGivesTheSameMarkup)
{
    // Our own output, and markup of another writer.
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::darkBlue);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cur.setBlockFormat(centred);
    cur.insertText(QStringLiteral("Título"), bold);
    cur.insertBlock(QTextBlockFormat());
    // Passing an empty format keeps the bold and the colour of the title out of the body text.
    cur.insertText(QStringLiteral("Corpo com "), QTextCharFormat());
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cur.insertText(QStringLiteral("nota"), sup);
    // Taken from a document built by hand, so it can be held against a rewrite with no normalising
    // pass in between.
    const QString ours = RtfWriter::write(doc);

    const QString foreign = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Outro 1.0;}\\viewkind4\\uc1\\pard\\qc\\f1\\fs28 "
        "Ol\\'e1\\par\r\n\\pard\\li720\\f0\\fs20\\cf1\\b vermelho\\b0\\cf0  e {\\i it\\'e1lico}\\par\r\n}");

    // Foreign markup may be spelled differently by our writer, so it is first read and written
    // once. From then on another read and write must change nothing; any drift would alter stored
    // text at each save.
    for (const QString& markup : {ours, foreign}) {
        QTextDocument once;
        RtfReader::read(markup, &once);
        const QString first = RtfWriter::write(once);
        QTextDocument twice;
        RtfReader::read(first, &twice);
        EXPECT_EQ(str(RtfWriter::write(twice)), str(first));
        EXPECT_EQ(twice.toPlainText(), once.toPlainText());
    }
    // A stricter check for our own markup: the very first rewrite must already match, character
    // for character.
    QTextDocument back;
    RtfReader::read(ours, &back);
    EXPECT_EQ(str(RtfWriter::write(back)), str(ours));
}

TEST_F(RichText, ReadsMarkupOfOtherWriters)
{
    struct Case {
        const char* name;
        const char* markup;
        QString text;
    };
    const Case cases[] = {
        {"unknown destinations are skipped",
         "{\\rtf1{\\*\\generator Gerador;}{\\info{\\title T\\'edtulo}{\\author Eu}}{\\stylesheet{\\s0 Normal;}}"
         "{\\*\\unknowndest ignorado}Texto}",
         QStringLiteral("Texto")},
        {"pictures and objects are skipped",
         "{\\rtf1 A{\\pict\\wmetafile8\\picw10 0a0b0c0d}B{\\object\\objemb{\\*\\objdata 0102}{\\result R}}C}",
         QStringLiteral("ABC")},
        {"unknown control words are ignored", "{\\rtf1\\foo\\bar123 x\\baz-4 y}", QStringLiteral("xy")},
        {"\\uc2 skips two fallback characters", "{\\rtf1\\uc2\\u8364XYz}", QStringLiteral("€z")},
        {"\\uc0 skips none", "{\\rtf1\\uc0\\u8364 z}", QStringLiteral("€z")},
        {"\\uc is kept by its group", "{\\rtf1{\\uc3\\u937 abc}\\u937?d}", QStringLiteral("ΩΩd")},
        {"fallback of \\'xx counts as one", "{\\rtf1\\uc1\\u233\\'e9!}", QStringLiteral("é!")},
        {"\\'xx goes through code page 1252", "{\\rtf1\\ansicpg1251 \\'80\\'9c\\'e3}", QStringLiteral("€œã")},
        {"field results show, instructions do not",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt liga\\'e7\\'e3o}}}", QStringLiteral("ligação")},
        {"binary data is skipped", "{\\rtf1 a\\bin3 }{\\b}b}", QStringLiteral("ab")},
        {"symbols", "{\\rtf1 a\\~b\\emdash c\\lquote d\\rquote}", QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b—c‘d’")},
        {"raw line breaks are not text", "{\\rtf1 um\r\ndois\\\r\ntr\\'eas}",
         QStringLiteral("umdois") + QChar(QChar::ParagraphSeparator) + QStringLiteral("três")},
        {"hidden text is not shown", "{\\rtf1 a{\\v oculto}b\\v c\\v0 d}", QStringLiteral("abd")},
        {"font table without inner groups", "{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1 Courier;}\\f1 mono}", QStringLiteral("mono")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(readBack(QString::fromUtf8(c.markup))), str(c.text)) << c.name;

    QTextDocument doc;
    // The font table has no braces around its entries, so only the semicolons part them, and \f1
    // must still find Courier. Raising by 0 has to bring the text back to normal.
    RtfReader::read(QStringLiteral("{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1 Courier;}\\f1\\up6 mono\\up0 x\\dn4 y}"), &doc);
    EXPECT_EQ(formatAt(doc, QStringLiteral("mono")).fontFamilies().toStringList(), QStringList{"Courier"});
    EXPECT_EQ(formatAt(doc, QStringLiteral("mono")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, QStringLiteral("x")).verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_EQ(formatAt(doc, QStringLiteral("y")).verticalAlignment(), QTextCharFormat::AlignSubScript);
}

TEST_F(RichText, TextThatIsNoMarkupShowsAsPlainText)
{
    // The second text differs from a markup header by a single letter, so a loose test of the
    // opening would swallow it. Braces and backslashes in plain text must stay visible, and a
    // newline must come back as one.
    for (const QString& text : {QStringLiteral("Só texto {com chaves} e \\barras"), QStringLiteral("{\\rtx1 quase}"),
                                QString(), QStringLiteral("linha 1\nlinha 2")}) {
        QTextDocument doc;
        RtfReader::read(text, &doc);
        EXPECT_EQ(str(doc.toPlainText()), str(text));
    }
}

TEST_F(RichText, EveryPrefixOfDamagedMarkupReadsWithoutCrashing)
{
    const QString sample = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red1\\green2\\blue3;}"
        "\\pard\\qc\\li300\\fi-120\\f0\\fs24\\b T\\'edtulo\\b0\\par\\pard\\cf1\\i\\u937?\\u-10179?\\u-8704?"
        "{\\*\\x y}{\\pict 0a}\\bin4 ab\\tab\\line\\super 2\\nosupersub\\uc2\\u8364\\'80X end}");
    // The limit is inclusive, so the complete sample is read as well. The cuts fall inside control
    // words, numbers, hex pairs, skipped groups, binary data and between the two halves of a
    // surrogate pair.
    for (int len = 0; len <= sample.size(); ++len) {
        QTextDocument doc;
        RtfReader::read(sample.left(len), &doc);
        // Nothing is asserted about the text; reaching this point is the result.
        SUCCEED();
    }
    // Numbers too large, groups too deep, groups that never close.
    const QString damaged[] = {
        QStringLiteral("{\\rtf1\\fs99999999999999999999 a\\li-99999999999 b\\u99999999 c\\uc99999 d}"),
        QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("fundo"),
        QStringLiteral("{\\rtf1 a}}}}} depois"),
        QStringLiteral("{\\rtf1\\bin999999999 a}"),
        QStringLiteral("{\\rtf1\\'zz\\'4"),
        QStringLiteral("{\\rtf1\\") + QString(5000, QLatin1Char('a')) + QStringLiteral("123 ok}"),
    };
    // Times only the damaged samples, not the prefixes above. The limit is wide so that a slow
    // machine does not fail it, while a reader that stops advancing does.
    QElapsedTimer clock;
    clock.start();
    for (const QString& markup : damaged) {
        QTextDocument doc;
        RtfReader::read(markup, &doc);
    }
    EXPECT_LT(clock.elapsed(), 20000) << "damaged markup must not hang the reader";
    // Text below a hundred thousand open groups must still appear, which a reader recursing once
    // per group could pay for with its stack.
    EXPECT_EQ(str(readBack(damaged[1])), "fundo");
    // The first closing brace ends the document; surplus braces and whatever follows them are
    // dropped.
    EXPECT_EQ(str(readBack(damaged[2])), "a");
    // The control word of 5000 letters is skipped as a whole along with its number, and the space
    // that ends it is not text.
    EXPECT_EQ(str(readBack(damaged[5])), "ok");
}

TEST_F(RichText, TheBoxShowsMarkupFormattedAndHandsBackWhatItWasGiven)
{
    RichTextBox box;
    // Watches the base class signal, so each separate change made while loading would be counted.
    QSignalSpy changes(&box, &QTextEdit::textChanged);
    const QString stored = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b Negrito\\b0  normal\\par segunda}");
    box.setBoundValue(stored);
    EXPECT_EQ(changes.count(), 1) << "loading markup is one change";
    EXPECT_EQ(box.Text(), QStringLiteral("Negrito normal\nsegunda"));
    EXPECT_EQ(formatAt(*box.document(), QStringLiteral("Negrito")).fontWeight(), QFont::Bold);
    // Not rewritten just by showing it.
    EXPECT_EQ(box.boundValue(), stored);

    // A user's change hands back our own markup; emptied, nothing.
    box.show();
    box.setFocus();
    // The typed character must land right after the last word, since the markup is then searched
    // for both in one piece.
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("!"));
    EXPECT_TRUE(box.boundValue().startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(box.boundValue().contains(QStringLiteral("segunda!")));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.boundValue(), QString());

    // Content put by code is handed back too.
    box.setBoundValue(QStringLiteral("texto simples"));
    // Text that is no markup is also returned exactly as given, not wrapped into markup merely
    // because it was shown.
    EXPECT_EQ(box.boundValue(), QStringLiteral("texto simples"));
    // Unlike setBoundValue, this counts as a change of content, so the value handed back is
    // written anew from the document.
    box.setText(QStringLiteral("outro"));
    EXPECT_TRUE(box.boundValue().contains(QStringLiteral("outro")));
    EXPECT_TRUE(box.boundValue().startsWith(QStringLiteral("{\\rtf1")));
}

TEST_F(RichText, ReadOnlyBoxRefusesTyping)
{
    RichTextBox box;
    box.setTextRTF(QStringLiteral("{\\rtf1 fixo}"));
    box.setReadOnly(true);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("abc"));
    EXPECT_EQ(box.Text(), QStringLiteral("fixo"));
    // For a body shown whole, TextRTF equals a fresh write of the document and need not repeat the
    // string that was loaded.
    EXPECT_EQ(box.TextRTF(), RtfWriter::write(*box.document()));
}

TEST_F(RichText, SelectionFormatsSurviveTheMarkupAndMixedOnesHaveNoValue)
{
    RichTextBox box;
    // Positions count the newline as one character: um is 0 to 1, dois 3 to 6, the break 7 and
    // tres 8 to 11, so the whole is 12 long. The setSel arguments are a start and a length.
    box.setPlainText(QStringLiteral("um dois\ntres"));
    box.setSel(0, 2);
    box.setSelFontName(QStringLiteral("Serif Teste"));
    box.setSelFontSize(20);
    box.setSelColor(QColor(10, 120, 200));
    box.setSelBold(true);
    box.setSel(3, 4);
    box.setSelCharOffset(55);
    // Alignment and indent belong to the paragraph, so they reach the entire first line although
    // only dois is selected.
    box.setSelAlignment(2);
    box.changeSelIndent(330);
    box.setSel(8, 4);
    box.setSelCharOffset(-55);

    // Reading through a second box shows that the values travel in the markup and are not
    // remembered by the first box.
    RichTextBox back;
    back.setTextRTF(box.TextRTF());
    back.setSel(0, 2);
    EXPECT_EQ(back.selFontName(), std::optional<QString>(QStringLiteral("Serif Teste")));
    EXPECT_EQ(back.selFontSize(), std::optional<double>(20));
    EXPECT_EQ(back.selColor(), std::optional<QColor>(QColor(10, 120, 200)));
    EXPECT_EQ(back.selBold(), std::optional<bool>(true));
    back.setSel(3, 4);
    EXPECT_EQ(back.selCharOffset(), std::optional<int>(55));
    EXPECT_EQ(back.selAlignment(), std::optional<int>(2));
    EXPECT_EQ(back.selIndent(), 330);
    back.setSel(8, 4);
    EXPECT_EQ(back.selCharOffset(), std::optional<int>(-55));
    // The second paragraph was never aligned, so the setting of the first must have ended at the
    // break.
    EXPECT_EQ(back.selAlignment(), std::optional<int>(0));

    // Over both kinds of text there is no one value.
    back.setSel(0, 12);
    EXPECT_FALSE(back.selFontName());
    EXPECT_FALSE(back.selFontSize());
    EXPECT_FALSE(back.selBold());
    EXPECT_FALSE(back.selAlignment());
    EXPECT_TRUE(onlyPrintableAscii(box.TextRTF()));
}

TEST_F(RichText, FindHonoursWholeWordAndMatchCase)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("Casa casamento casa"));
    struct Case {
        int start;
        int options;
        int expected;
    };
    // The text holds Casa at 0, casamento at 5 and casa at 15. From 1 a whole-word search passes
    // over casamento and gives 15; from 0 matching case passes over the capital and gives 5. From
    // 16 nothing is left, and -1 shows that the search does not wrap to the start.
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 5}, {1, RichTextBox::WholeWord, 15}, {0, RichTextBox::MatchCase, 5},
        {6, RichTextBox::WholeWord | RichTextBox::MatchCase, 15}, {16, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.find(QStringLiteral("casa"), c.start, c.options), c.expected) << c.start << " " << c.options;
        if (c.expected >= 0) {
            // A hit is also selected, four characters long even inside casamento.
            EXPECT_EQ(box.selStart(), c.expected);
            EXPECT_EQ(box.selLength(), 4);
        }
    }
}

TEST_F(RichText, AHugeBodyIsReadUpToTheBoundsAndSaysSo)
{
    const QString emptyParagraphs = QStringLiteral("{\\rtf1 come\\'e7o") + QString(QStringLiteral("\\par ")).repeated(1000000)
                                    + QStringLiteral("fim}");
    const QString longRun = QStringLiteral("{\\rtf1 come\\'e7o ") + QString(3000000, QLatin1Char('a')) + QStringLiteral("}");
    // Plain text takes another path through the reader but must obey the same bounds.
    const QString plainLines = QStringLiteral("começo") + QString(1000000, QLatin1Char('\n')) + QStringLiteral("fim");
    const QString plainRun = QStringLiteral("começo ") + QString(3000000, QLatin1Char('a'));
    QString bigTables = QStringLiteral("{\\rtf1{\\fonttbl");
    // A single arg() call fills both places marked %1, so entry 7 becomes font f7 named Fonte7.
    for (int i = 0; i < 100000; ++i)
        bigTables += QStringLiteral("{\\f%1 Fonte%1;}").arg(i);
    bigTables += QStringLiteral("}{\\colortbl") + QString(QStringLiteral("\\red1;")).repeated(100000) + QStringLiteral("}começo}");
    struct Case {
        const char* name;
        // A reference to one of the strings above, which must outlive the table.
        const QString& markup;
        bool whole;
    } const cases[] = {
        {"a million empty paragraphs", emptyParagraphs, false},
        {"three million characters", longRun, false},
        {"a million plain lines", plainLines, false},
        {"three million plain characters", plainRun, false},
        {"huge font and colour tables", bigTables, true},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        // The return value is true when the whole body was taken in and false when it was cut.
        // Large tables alone do not count, as they add no text.
        EXPECT_EQ(RtfReader::read(c.markup, &doc), c.whole) << c.name;
        EXPECT_LE(doc.blockCount(), RtfReader::MaxParagraphs) << c.name;
        // characterCount() includes one separator for each paragraph, hence the sum of both
        // bounds.
        EXPECT_LE(doc.characterCount(), RtfReader::MaxCharacters + RtfReader::MaxParagraphs) << c.name;
        // A cut must keep the beginning; an empty document would satisfy the two limits above.
        EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("começo"))) << c.name;
    }
    // Right at the bounds nothing is left out.
    const QString atTheBound = QStringLiteral("{\\rtf1 a") + QString(QStringLiteral("\\par a")).repeated(RtfReader::MaxParagraphs - 1)
                               + QStringLiteral("}");
    QTextDocument doc;
    // The first a plus MaxParagraphs - 1 breaks make exactly MaxParagraphs paragraphs, which
    // catches a bound that is off by one.
    EXPECT_TRUE(RtfReader::read(atTheBound, &doc));
    EXPECT_EQ(doc.blockCount(), RtfReader::MaxParagraphs);
}

TEST_F(RichText, ABoxShowingPartOfABodyKeepsItWholeAndTakesNoTyping)
{
    // A hundred thousand breaks make 100001 paragraphs, more than the reader takes in, so the
    // document holds only a part of this string.
    const QString huge = QStringLiteral("{\\rtf1 in\\'edcio") + QString(QStringLiteral("\\par ")).repeated(100000) + QStringLiteral("fim}");
    RichTextBox box;
    box.show();
    box.setBoundValue(huge);
    EXPECT_TRUE(box.isPartlyShown());
    EXPECT_TRUE(box.isReadOnly());
    // Not even through the toolkit's own setter.
    static_cast<QTextEdit&>(box).setReadOnly(false);
    // QTextEdit::setReadOnly is not virtual, so a call through the base class bypasses any setter
    // of the box. The lock must hold regardless: markup written from an edited part would lose the
    // rest of the body.
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("início")));
    EXPECT_EQ(box.textCursor().position(), 0);
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("x"));
    // Each setter is called with a real selection, so an ignored call cannot be put down to there
    // being nothing to change.
    box.setSel(0, 3);
    box.setSelText(QStringLiteral("y"));
    box.setSelBold(true);
    box.setSelAlignment(2);
    box.changeSelIndent(300);
    EXPECT_FALSE(box.Text().contains(QLatin1Char('x')));
    // Had the replacement gone through, the first three letters would now be a y.
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("início")));
    EXPECT_EQ(box.selBold(), std::optional<bool>(false));
    EXPECT_EQ(box.selAlignment(), std::optional<int>(0));
    EXPECT_EQ(box.selIndent(), 0);
    // Handed back as it came, through the binding and as markup.
    EXPECT_EQ(box.boundValue(), huge);
    EXPECT_EQ(box.TextRTF(), huge);
    // Loading through the other setter must keep the full string just the same.
    box.setTextRTF(huge);
    EXPECT_EQ(box.TextRTF(), huge);

    // A whole body makes the box writable again; one read-only before stays so.
    box.setBoundValue(QStringLiteral("{\\rtf1 curto}"));
    EXPECT_FALSE(box.isPartlyShown());
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_EQ(box.boundValue(), QStringLiteral("{\\rtf1 curto}"));
    // The caller's own read-only state and the one forced by a partial body have to be kept apart.
    // Here the forced one ends when setText loads a short text, and the caller's must survive it.
    box.setReadOnly(true);
    box.setTextRTF(huge);
    box.setText(QStringLiteral("simples"));
    EXPECT_FALSE(box.isPartlyShown());
    EXPECT_TRUE(box.isReadOnly());
}

TEST_F(RichText, ReadOnlySetThroughAnyRoadRefusesEveryEdit)
{
    RichTextBox box;
    box.show();
    box.setTextRTF(QStringLiteral("{\\rtf1 texto fixo\\par segunda}"));
    // The complete markup serves as the reference, so a change of format alone is noticed as well
    // as a change of text.
    const QString before = box.TextRTF();
    // Through the toolkit's own class, as any caller may reach it.
    QTextEdit* plain = &box;
    plain->setReadOnly(true);
    EXPECT_FALSE(box.takesEdits());
    // Read-only in QTextEdit stops the user's input but not changes made by code through a cursor,
    // so each formatting or replacing call has to refuse by itself. The alignment and indent
    // entries select nothing and act on the selection left by the entry before them.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"digitar", [&] { box.setFocus(); QTest::keyClicks(&box, QStringLiteral("x")); }},
        {"substituir", [&] { box.setSel(0, 5); box.setSelText(QStringLiteral("y")); }},
        {"corrigir", [&] { EXPECT_FALSE(box.replaceRanges({{0, 5, QStringLiteral("z")}})); }},
        {"negrito", [&] { box.setSel(0, 5); box.setSelBold(true); }},
        {"fonte e tamanho", [&] { box.setSel(0, 5); box.setSelFontName(QStringLiteral("Serif")); box.setSelFontSize(30); }},
        {"cor", [&] { box.setSel(0, 5); box.setSelColor(Qt::red); }},
        {"alinhar", [&] { box.setSelAlignment(2); }},
        {"recuo", [&] { box.changeSelIndent(300); }},
        {"sobrescrito", [&] { box.setSel(0, 5); box.setSelCharOffset(55); }},
        {"colar", [&] { QApplication::clipboard()->setText(QStringLiteral("w")); box.setSel(0, 0); box.paste(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        EXPECT_EQ(box.TextRTF(), before);
    }
    // The same range is accepted once the state is lifted, which shows that the refusal came from
    // read-only and not from a bad range.
    plain->setReadOnly(false);
    EXPECT_TRUE(box.takesEdits());
    EXPECT_TRUE(box.replaceRanges({{0, 5, QStringLiteral("Texto")}}));
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("Texto fixo")));
}

TEST_F(RichText, AReplacedRangeTakesTheFormatOfTheWordItReplaces)
{
    RichTextBox box;
    box.setPlainText(QStringLiteral("um dia bunito e outro bunito"));
    // The misspelt word stands at 7 and at 22, six letters each, and only the first is made bold.
    box.setSel(7, 6);
    box.setSelBold(true);
    // The first replacement keeps the length and the second shortens it from six letters to five,
    // so the last check selects 22 to 26.
    ASSERT_TRUE(box.replaceRanges({{7, 6, QStringLiteral("bonito")}, {22, 6, QStringLiteral("lindo")}}));
    EXPECT_EQ(box.Text(), QStringLiteral("um dia bonito e outro lindo"));
    box.setSel(7, 6);
    EXPECT_EQ(box.selBold(), std::optional<bool>(true));
    // Includes the space just before the word, where bold spreading to the left would show.
    box.setSel(0, 7);
    EXPECT_EQ(box.selBold(), std::optional<bool>(false));
    // The second replacement must stay plain: each range takes its own old format, not that of the
    // range handled before it.
    box.setSel(22, 5);
    EXPECT_EQ(box.selBold(), std::optional<bool>(false));
}
