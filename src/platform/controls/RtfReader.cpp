/*
 * Parses rich-text markup in one pass and builds the content of a QTextDocument from it. Braces
 * push and pop a stack of groups, backslashes lead to control words or symbols, and the remaining
 * characters go where the current group's destination sends them: into the text, the font table,
 * the colour table or nowhere. Text gathers in a run of equal formatting that is inserted when the
 * formatting changes or the paragraph ends. Font and colour numbers are resolved at that moment,
 * so the tables have to come before the text that uses them. The public entry clears the document,
 * runs the parser inside one edit block and reports whether a bound stopped it.
 */
#include "platform/controls/RtfReader.h"

#include "platform/controls/RtfCodePage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// A twip is 1/1440 inch and a pixel is taken as 1/96 inch, so 720 twips become 48 pixels.
constexpr double TwipsPerPixel = 15.0;
// Largest number a control word may carry; longer digit runs are cut.
constexpr int MaxDigits = 10;
// The base entry of the stack counts too, so 1999 nested groups are stored before the rest are
// only counted.
constexpr int MaxDepth = 2000;

// Where characters of a group go. Nested groups inherit it, so everything inside a skipped group
// is skipped too.
enum class Destination { Text, Skip, FontTable, ColorTable };

// Character formatting as the markup states it, with table numbers still unresolved. The defaults
// are also what \plain goes back to.
struct CharState {
    int font = -1; // -1: the default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Index into the colour table; 0 is the automatic colour and sets no foreground.
    int colour = 0;
    // 1 is superscript, -1 subscript, 0 the baseline.
    int vertical = 0;
    bool hidden = false;
    bool operator==(const CharState&) const = default;
};

// What an opening brace copies and the closing brace drops again. Paragraph formatting is not part
// of it, so an alignment set inside a group still holds after the group ends.
struct Group {
    CharState chars;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// Destinations whose content is not text of the document.
bool isSkippedDestination(QStringView w)
{
    // Compared whole and case-sensitively, and only for the first word of a group. Other
    // destinations are skipped when \* marks them.
    static const char* const names[] = {
        "info", "stylesheet", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "fldinst", "xe", "tc",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "pgdsctbl",
        "nonshppict", "shp", "shpinst", "shppict", "template", "docvar", "bkmkstart", "bkmkend",
        "generator", "mmathPr", "passwordhash", "private"};
    for (const char* n : names)
        if (w == QLatin1String(n))
            return true;
    return false;
}

// Parser for a single run over one text. It keeps only a view of the markup, and it inserts at the
// document's start without clearing anything, so the caller empties the document first.
class Reader {
public:
    Reader(QStringView in, QTextDocument* doc) : m_in(in), m_doc(doc), m_cursor(doc) {}

    void run()
    {
        // The base group stays for the whole run, which lets group() take the last entry without
        // checking for an empty stack.
        m_groups.append(Group{});
        qsizetype i = 0;
        const qsizetype n = m_in.size();
        while (i < n && !m_cut) {
            const QChar c = m_in[i];
            if (c == QLatin1Char('{')) {
                ++i;
                // Groups nested past any sane depth only count, so damaged
                // markup cannot eat memory.
                if (m_groups.size() >= MaxDepth) {
                    // Content this deep is read with the state of the deepest stored group;
                    // closeGroup() counts these braces down before it pops a real one.
                    ++m_tooDeep;
                } else {
                    const Group inner = m_groups.last();
                    m_groups.append(inner);
                }
                m_groupStart = true;
                m_pendingSkip = 0;
                continue;
            }
            if (c == QLatin1Char('}')) {
                ++i;
                closeGroup();
                m_pendingSkip = 0;
                m_groupStart = false;
                // The outermost group ends the document.
                if (m_groups.size() <= 1 && m_sawOuter)
                    break;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                // control() gives the position after what it consumed. The group-start flag is
                // cleared only afterwards, because word() and symbol() still need to see it.
                i = control(i + 1);
                m_groupStart = false;
                continue;
            }
            ++i;
            m_groupStart = false;
            const char16_t u = c.unicode();
            // Line breaks in the markup are mere layout; paragraphs come from \par or from a
            // backslash before the break.
            if (u == '\r' || u == '\n')
                continue;
            if (u == '\t') {
                put(QChar(u'\t'));
                continue;
            }
            if (u < 32)
                continue;
            put(c);
        }
        // Also reached after a cut, so the text gathered up to the bound still gets into the
        // document.
        finish();
    }

    bool wasCut() const { return m_cut; }

private:
    Group& group() { return m_groups.last(); }

    void closeGroup()
    {
        if (m_tooDeep > 0) {
            --m_tooDeep;
            return;
        }
        if (m_groups.size() <= 1)
            return;
        const Group closing = m_groups.takeLast();
        // Covers an entry such as {\f0 Arial} that lacks its semicolon: the name is stored when
        // the entry's own group closes inside the table.
        if (closing.destination == Destination::FontTable && !m_fontName.trimmed().isEmpty()
            && m_groups.last().destination == Destination::FontTable)
            storeFont();
        // Only the base is left, so the outermost group has closed and run() can stop.
        if (m_groups.size() == 1)
            m_sawOuter = true;
    }

    // A control word or symbol after the backslash at `at`; the position after it.
    qsizetype control(qsizetype at)
    {
        const qsizetype n = m_in.size();
        // A backslash as the last character has nothing to act on.
        if (at >= n)
            return at;
        const QChar c = m_in[at];
        if (!isAsciiLetter(c))
            return symbol(at);
        qsizetype end = at;
        while (end < n && end - at < 32 && isAsciiLetter(m_in[end]))
            ++end;
        const QStringView name = m_in.sliced(at, end - at);
        while (end < n && isAsciiLetter(m_in[end])) // overlong words are cut
            ++end;
        bool hasValue = false;
        bool negative = false;
        long long value = 0;
        // A hyphen belongs to the number only if a digit follows; otherwise it stays in the input
        // and is read as text.
        if (end < n && m_in[end] == QLatin1Char('-') && end + 1 < n && m_in[end + 1].isDigit()) {
            negative = true;
            ++end;
        }
        int digits = 0;
        while (end < n && m_in[end] >= QLatin1Char('0') && m_in[end] <= QLatin1Char('9')) {
            // Further digits are consumed but not added. Ten digits reach at most 9999999999,
            // which a long long holds, and the clamp below brings that to 2147483647.
            if (digits < MaxDigits)
                value = value * 10 + (m_in[end].unicode() - '0');
            ++digits;
            hasValue = true;
            ++end;
        }
        // One space ends the word and is swallowed; a second one is text, so "\b  x" shows " x".
        if (end < n && m_in[end] == QLatin1Char(' '))
            ++end;
        if (negative)
            value = -value;
        const int v = int(std::clamp<long long>(value, -2147483647LL, 2147483647LL));
        // Handled before word() so that the data is jumped over whatever the group's destination;
        // braces in it would otherwise upset the nesting.
        if (name == QLatin1String("bin")) {
            // Binary data: its length is given; never past the end.
            return std::min<qsizetype>(n, end + std::max(0, v));
        }
        word(name, hasValue, v);
        return end;
    }

    // A control symbol: one character that is not a letter after the backslash. The result is the
    // position after it.
    qsizetype symbol(qsizetype at)
    {
        const QChar c = m_in[at];
        switch (c.unicode()) {
        case '\\': case '{': case '}':
            put(c);
            return at + 1;
        // Two hex digits name a byte of code page 1252: \'93 gives 9 * 16 + 3 = 147, which maps to
        // the left double quote. With fewer than two digits nothing is put, and the digits found
        // are consumed.
        case '\'': {
            const qsizetype n = m_in.size();
            int byte = 0;
            int got = 0;
            qsizetype i = at + 1;
            while (got < 2 && i < n) {
                const int d = hexValue(m_in[i]);
                if (d < 0)
                    break;
                byte = byte * 16 + d;
                ++got;
                ++i;
            }
            if (got == 2)
                put(RtfCodePage::toUnicode(static_cast<unsigned char>(byte)));
            return i;
        }
        case '*':
            // Marks the group before its name is read. word() then returns early, so even a
            // destination it knows is skipped when it comes after \*.
            if (m_groupStart)
                group().destination = Destination::Skip;
            return at + 1;
        case '~':
            put(QChar(QChar::Nbsp));
            return at + 1;
        case '_':
            put(QChar(0x2011));
            return at + 1;
        // Acts like \par. Of a CR LF pair the CR makes the paragraph and run() drops the LF.
        case '\r': case '\n':
            paragraph();
            return at + 1;
        case '\t':
            put(QChar(u'\t'));
            return at + 1;
        default: // \- \| \: and the unknown
            return at + 1;
        }
    }

    // Carries out one control word. Destination names are tried first at a group's start, then the
    // word is read in the light of the destination; formatting words count only in text.
    void word(QStringView w, bool hasValue, int v)
    {
        Group& g = group();
        const bool atStart = m_groupStart;
        if (atStart && g.destination != Destination::Skip) {
            if (w == QLatin1String("fonttbl")) {
                g.destination = Destination::FontTable;
                return;
            }
            if (w == QLatin1String("colortbl")) {
                g.destination = Destination::ColorTable;
                m_colourSet = false;
                return;
            }
            if (isSkippedDestination(w)) {
                g.destination = Destination::Skip;
                return;
            }
        }
        switch (g.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (w == QLatin1String("f")) {
                // An entry without a semicolon is still pending here and must be stored under the
                // old number before that changes.
                if (!m_fontName.trimmed().isEmpty())
                    storeFont();
                m_fontNumber = v;
                m_fontName.clear();
            }
            return;
        case Destination::ColorTable:
            if (w == QLatin1String("red"))
                m_colour.setRed(std::clamp(v, 0, 255));
            else if (w == QLatin1String("green"))
                m_colour.setGreen(std::clamp(v, 0, 255));
            else if (w == QLatin1String("blue"))
                m_colour.setBlue(std::clamp(v, 0, 255));
            else
                return;
            // One component is enough to make the entry a real colour; an entry with none stays
            // automatic.
            m_colourSet = true;
            return;
        case Destination::Text:
            break;
        }

        CharState& s = g.chars;
        // A toggle is on without a number or with any but 0: \b and \b1 switch on, \b0 off.
        const bool on = !hasValue || v != 0;
        if (w == QLatin1String("par") || w == QLatin1String("page") || w == QLatin1String("sect")
            || w == QLatin1String("row")) {
            // Tables are flattened: a row ends like a paragraph, and a cell further down becomes a
            // tab.
            paragraph();
        } else if (w == QLatin1String("line")) {
            put(QChar(QChar::LineSeparator));
        } else if (w == QLatin1String("tab") || w == QLatin1String("cell")) {
            put(QChar(u'\t'));
        } else if (w == QLatin1String("pard")) {
            // Resets the paragraph only; bold, font and the like go on until \plain or the end of
            // the group.
            m_para = QTextBlockFormat();
        } else if (w == QLatin1String("ql")) {
            m_para.setAlignment(Qt::AlignLeft);
        } else if (w == QLatin1String("qc")) {
            m_para.setAlignment(Qt::AlignHCenter);
        } else if (w == QLatin1String("qr")) {
            m_para.setAlignment(Qt::AlignRight);
        } else if (w == QLatin1String("qj")) {
            m_para.setAlignment(Qt::AlignJustify);
        } else if (w == QLatin1String("li")) {
            // Paragraph words only change m_para. It is applied when the paragraph ends, so a word
            // in the middle of a paragraph formats all of it.
            m_para.setLeftMargin(indent(v));
        } else if (w == QLatin1String("ri")) {
            m_para.setRightMargin(indent(v));
        } else if (w == QLatin1String("fi")) {
            // May be negative for a hanging first line, unlike the side margins. The limit of
            // 31680 twips is 22 inches or 2112 pixels.
            m_para.setTextIndent(std::clamp(v, -31680, 31680) / TwipsPerPixel);
        } else if (w == QLatin1String("v")) {
            s.hidden = on;
        } else if (w == QLatin1String("plain")) {
            s = CharState();
        } else if (w == QLatin1String("f")) {
            s.font = v;
        } else if (w == QLatin1String("fs")) {
            // A missing, zero or negative size keeps the current one. The cap of 3276 half-points
            // is 1638 points.
            if (hasValue && v > 0)
                s.halfPoints = std::min(v, 3276);
        } else if (w == QLatin1String("b")) {
            s.bold = on;
        } else if (w == QLatin1String("i")) {
            s.italic = on;
        } else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb")
                   || w == QLatin1String("ulw") || w == QLatin1String("uldash") || w == QLatin1String("ulth")) {
            s.underline = on;
        } else if (w == QLatin1String("ulnone")) {
            s.underline = false;
        } else if (w == QLatin1String("cf")) {
            s.colour = std::max(0, v);
        } else if (w == QLatin1String("super")) {
            s.vertical = 1;
        } else if (w == QLatin1String("sub")) {
            s.vertical = -1;
        } else if (w == QLatin1String("nosupersub")) {
            s.vertical = 0;
        } else if (w == QLatin1String("up")) {
            s.vertical = hasValue && v == 0 ? 0 : 1;
        } else if (w == QLatin1String("dn")) {
            s.vertical = hasValue && v == 0 ? 0 : -1;
        } else if (w == QLatin1String("deff")) {
            m_defaultFont = v;
        } else if (w == QLatin1String("uc")) {
            g.unicodeSkip = std::clamp(v, 0, 16);
        } else if (w == QLatin1String("u")) {
            const int code = v < 0 ? v + 65536 : v;
            if (code >= 0 && code <= 0xFFFF)
                putRaw(QChar(char16_t(code)));
            // Replaces what was left of an earlier count instead of adding to it.
            m_pendingSkip = g.unicodeSkip;
        } else if (w == QLatin1String("emdash")) {
            put(QChar(0x2014));
        } else if (w == QLatin1String("endash")) {
            put(QChar(0x2013));
        } else if (w == QLatin1String("bullet")) {
            put(QChar(0x2022));
        } else if (w == QLatin1String("lquote")) {
            put(QChar(0x2018));
        } else if (w == QLatin1String("rquote")) {
            put(QChar(0x2019));
        } else if (w == QLatin1String("ldblquote")) {
            put(QChar(0x201C));
        } else if (w == QLatin1String("rdblquote")) {
            put(QChar(0x201D));
        } else if (w == QLatin1String("emspace") || w == QLatin1String("enspace")) {
            put(QChar(u' '));
        } else {
            // Unknown control words are ignored, but still count as a
            // fallback character after \u.
            if (m_pendingSkip > 0)
                --m_pendingSkip;
        }
    }

    // Twips to pixels for the side margins; a negative margin becomes 0.
    static double indent(int twips) { return std::clamp(twips, 0, 31680) / TwipsPerPixel; }

    // A character of the text (or of a table's entry).
    void put(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        putRaw(c);
    }

    // Sends a character to the place the group's destination names. In text it joins the current
    // run, and hidden or skipped characters do not count towards the bound.
    void putRaw(QChar c)
    {
        Group& g = group();
        switch (g.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // The semicolon ends an entry; a name is cut at 256 characters so that broken markup
            // cannot grow it without end.
            if (c == QLatin1Char(';'))
                storeFont();
            else if (m_fontName.size() < 256)
                m_fontName += c;
            return;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // The place in the list is the colour's number, so an entry without components is
                // appended as an invalid colour to keep the later numbers right.
                if (m_colours.size() < RtfReader::MaxTableEntries)
                    m_colours << (m_colourSet ? m_colour : QColor());
                // The next entry starts from black, so one that gives only \red255 is pure red.
                m_colour = QColor(0, 0, 0);
                m_colourSet = false;
            }
            return;
        case Destination::Text:
            break;
        }
        // Hidden text is not shown (nor kept).
        if (g.chars.hidden)
            return;
        // The character that would pass the bound is dropped and run() stops after it.
        if (m_characters >= RtfReader::MaxCharacters) {
            m_cut = true;
            return;
        }
        ++m_characters;
        // Formatting is compared only when a character arrives, so words that cancel out, like
        // \b\b0, do not split the run.
        if (!m_runText.isEmpty() && !(g.chars == m_runState))
            flush();
        if (m_runText.isEmpty())
            m_runState = g.chars;
        m_runText += c;
    }

    // Ends the pending table entry. The first name for a number wins, and the pending name is
    // emptied in either case so that it cannot be stored again under a later number.
    void storeFont()
    {
        const QString name = m_fontName.trimmed();
        if (!name.isEmpty() && !m_fonts.contains(m_fontNumber) && m_fonts.size() < RtfReader::MaxTableEntries)
            m_fonts.insert(m_fontNumber, name);
        m_fontName.clear();
    }

    QTextCharFormat formatOf(const CharState& s) const
    {
        QTextCharFormat f;
        // An unknown font number falls back to the default font; if that is missing as well, no
        // family is set.
        const auto font = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
        if (font != m_fonts.constEnd())
            f.setFontFamilies({*font});
        else if (auto def = m_fonts.constFind(m_defaultFont); def != m_fonts.constEnd())
            f.setFontFamilies({*def});
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // Entry 0 of the table is the automatic colour.
        if (s.colour > 0 && s.colour < m_colours.size() && m_colours[s.colour].isValid())
            f.setForeground(m_colours[s.colour]);
        if (s.vertical > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vertical < 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return f;
    }

    // Inserts the gathered run with its own state, not the group's current one, which may have
    // moved on.
    void flush()
    {
        if (m_runText.isEmpty())
            return;
        m_cursor.insertText(m_runText, formatOf(m_runState));
        m_runText.clear();
    }

    void paragraph()
    {
        if (group().destination != Destination::Text)
            return;
        // A text with n breaks has n + 1 paragraphs, so the last break allowed is number 19999.
        if (m_paragraphs >= RtfReader::MaxParagraphs - 1) {
            m_cut = true;
            return;
        }
        ++m_paragraphs;
        m_pendingSkip = 0;
        // The run belongs to the paragraph that ends, so it goes in before the new block is
        // opened.
        flush();
        m_cursor.setBlockFormat(m_para);
        // The new block starts with the same format, because paragraph settings hold until \pard
        // or another word changes them.
        m_cursor.insertBlock(m_para);
    }

    // The last paragraph needs no \par, so its text and format are still outstanding here.
    void finish()
    {
        flush();
        m_cursor.setBlockFormat(m_para);
    }

    // Control words are plain ASCII; an accented letter after one ends the word and is text.
    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    }

    static int hexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    QStringView m_in;
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    QList<Group> m_groups;
    int m_tooDeep = 0;
    // Counts the breaks made, one less than the paragraphs.
    int m_paragraphs = 0;
    int m_characters = 0;
    bool m_cut = false;
    bool m_groupStart = false;
    bool m_sawOuter = false;
    int m_pendingSkip = 0;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colours;
    QColor m_colour{0, 0, 0};
    bool m_colourSet = false;

    // Format of the paragraph being read, applied to its block when it ends.
    QTextBlockFormat m_para;
    QString m_runText;
    // State of the characters in m_runText; it means something only while that is not empty.
    CharState m_runState;
};

} // namespace

// Leading white space is allowed; the rest must match exactly, in lower case.
bool RtfReader::isRtf(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    return t.startsWith(QLatin1String("{\\rtf"));
}

namespace {

// The beginning of a plain text within the reader's bounds; cut says whether
// anything was left out.
QString plainWithinBounds(const QString& text, bool* cut)
{
    qsizetype end = std::min<qsizetype>(text.size(), RtfReader::MaxCharacters);
    int lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == QLatin1Char('\n') && ++lines > RtfReader::MaxParagraphs) {
            end = i;
            break;
        }
    }
    *cut = end < text.size();
    return *cut ? text.left(end) : text;
}

} // namespace

bool RtfReader::read(const QString& markup, QTextDocument* document)
{
    // With no document there is nothing to leave out, so this counts as read in full.
    if (!document)
        return true;
    bool cut = false;
    const bool undo = document->isUndoRedoEnabled();
    // Switching undo off also clears the history, so after a read the user cannot step back into
    // the former content.
    document->setUndoRedoEnabled(false);
    if (!isRtf(markup)) {
        document->setPlainText(plainWithinBounds(markup, &cut));
    } else {
        QTextCursor all(document);
        // The block spans the clearing and all insertions of the reader's own cursor, which is
        // what makes listeners see one change.
        all.beginEditBlock();
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        // Removing the text leaves one block with its old formats; without these resets a former
        // alignment or font could show in the new content.
        all.setBlockFormat(QTextBlockFormat());
        all.setBlockCharFormat(QTextCharFormat());
        all.setCharFormat(QTextCharFormat());
        {
            // The reader holds only a view, so this string has to outlive it.
            const QString text = markup;
            Reader r(QStringView(text).trimmed(), document);
            r.run();
            cut = r.wasCut();
        }
        all.endEditBlock();
    }
    document->setUndoRedoEnabled(undo);
    // Loading is not an edit by the user, so the document starts out unmodified.
    document->setModified(false);
    return !cut;
}
