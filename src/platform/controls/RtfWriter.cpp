/*
 * Turns a QTextDocument into rich-text markup. The body is built first, block by block and
 * fragment by fragment, writing a control word only where the formatting differs from what the
 * markup already holds at that point. Fonts and colours get their numbers as they are met, so the
 * header with both tables is put together last and set before the body. Escaping is shared with a
 * second entry that gives the characters of a plain string without any header.
 */
#include "platform/controls/RtfWriter.h"

#include "platform/controls/RtfCodePage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace {

// Has to equal the reader's factor, or indents would change with each save and load: 48 pixels are
// written as 720 twips and read as 48 again.
constexpr double TwipsPerPixel = 15.0;

// What the reader assumes before any control word: font 0, 12 points,
// nothing else.
struct CharRun {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0; // 0: the reader's own text colour
    int vertical = 0; // 1 super, -1 sub
    bool operator==(const CharRun&) const = default;
};

// Paragraph settings in twips. The defaults are what \pard restores, so only values that differ
// from them are written; align is the letter that follows \q.
struct Paragraph {
    char align = 'l';
    int left = 0;
    int first = 0;
    int right = 0;
    bool operator==(const Paragraph&) const = default;
};

// Good for one run(), since body, tables and state only accumulate. The document is held by
// reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc)
    {
        const QFont def = doc.defaultFont();
        m_defaultFamily = def.family();
        // A font sized in pixels reports no positive point size; 12 points then stand in.
        m_defaultPoints = def.pointSizeF() > 0 ? def.pointSizeF() : 12.0;
        // Registered first to get number 0, which both \deff0 and a fresh CharRun rely on.
        fontIndex(m_defaultFamily);
    }

    QString run()
    {
        m_body.reserve(m_doc.characterCount() + m_doc.characterCount() / 4 + 64);
        bool firstBlock = true;
        Paragraph shownPara;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            // Raised or lowered text ends with its paragraph.
            closeVertical();
            // Written between blocks and not after the last, or reading back would add an empty
            // paragraph.
            if (!firstBlock)
                word("par");
            const Paragraph para = paragraphOf(block.blockFormat());
            if (firstBlock || !(para == shownPara)) {
                // Clears all earlier paragraph settings, so values that went back to their default
                // need no word of their own.
                word("pard");
                if (para.align != 'l')
                    word(QByteArray("q") + para.align);
                if (para.left)
                    word("li", para.left);
                if (para.first)
                    word("fi", para.first);
                if (para.right)
                    word("ri", para.right);
                shownPara = para;
            }
            firstBlock = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const CharRun r = runOf(fragment.charFormat());
                // Must come before switchTo(), which copies the vertical position into m_run as
                // well: the other way round, vertical() would see no difference and open no group.
                vertical(r.vertical);
                switchTo(r);
                text(fragment.text());
            }
        }
        closeVertical();

        QString out;
        out.reserve(m_body.size() + 256);
        out += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += QStringLiteral("{\\f%1\\fnil ").arg(i);
            bool delimit = false;
            escaped(out, m_fonts[i], delimit, true);
            out += QLatin1String(";}");
        }
        // The lone semicolon is entry 0, the automatic colour; the collected colours follow from
        // 1.
        out += QLatin1String("}{\\colortbl ;");
        for (const QColor& c : std::as_const(m_colours))
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += QLatin1Char('}');
        out += m_body;
        out += QLatin1Char('}');
        return out;
    }

private:
    int fontIndex(const QString& family)
    {
        auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        const int i = int(m_fonts.size());
        m_fonts << family;
        m_fontIndex.insert(family, i);
        return i;
    }

    int colourIndex(const QColor& c)
    {
        // rgb() leaves out transparency, so colours that differ only in alpha share one entry.
        const QRgb key = c.rgb();
        auto it = m_colourIndex.constFind(key);
        if (it != m_colourIndex.constEnd())
            return *it;
        m_colours << QColor(key);
        const int i = int(m_colours.size()); // 0 is the automatic colour
        m_colourIndex.insert(key, i);
        return i;
    }

    // Rounds to the nearest twip: 10.5 pixels are 157.5 and become 158.
    static int twips(double pixels) { return int(std::lround(pixels * TwipsPerPixel)); }

    Paragraph paragraphOf(const QTextBlockFormat& f) const
    {
        Paragraph p;
        // Drops the vertical flags. Without a flag tested below the paragraph stays 'l', for which
        // no word is written.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            p.align = 'j';
        else if (a & Qt::AlignHCenter)
            p.align = 'c';
        else if (a & Qt::AlignRight)
            p.align = 'r';
        p.left = twips(f.leftMargin());
        p.first = twips(f.textIndent());
        p.right = twips(f.rightMargin());
        return p;
    }

    // Reduces a format to what the markup can carry. It also registers the font and colour, so
    // their numbers are in the tables by the time the body refers to them.
    CharRun runOf(const QTextCharFormat& f)
    {
        CharRun r;
        const QStringList families = f.fontFamilies().toStringList();
        r.font = fontIndex(families.isEmpty() || families.first().isEmpty() ? m_defaultFamily : families.first());
        const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize()
                                                                                                  : m_defaultPoints;
        // Half-points allow sizes such as 10.5, written as 21.
        r.halfPoints = int(std::lround(points * 2));
        // Weights from DemiBold up are written as bold, lighter ones as normal.
        r.bold = f.fontWeight() >= QFont::DemiBold;
        r.italic = f.fontItalic();
        r.underline = f.fontUnderline();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            r.colour = colourIndex(f.foreground().color());
        switch (f.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript: r.vertical = 1; break;
        case QTextCharFormat::AlignSubScript: r.vertical = -1; break;
        default: break;
        }
        return r;
    }

    // Writes the words that lead from the current state to r. The vertical position is left out
    // here, as vertical() has already dealt with it.
    void switchTo(const CharRun& r)
    {
        if (r.font != m_run.font)
            word("f", r.font);
        if (r.halfPoints != m_run.halfPoints)
            word("fs", r.halfPoints);
        if (r.bold != m_run.bold)
            word(r.bold ? "b" : "b0");
        if (r.italic != m_run.italic)
            word(r.italic ? "i" : "i0");
        if (r.underline != m_run.underline)
            word(r.underline ? "ul" : "ulnone");
        if (r.colour != m_run.colour)
            word("cf", r.colour);
        m_run = r;
    }

    // Raised and lowered text goes in a group of its own, {\super …} or
    // {\sub …}: other readers know no "\nosupersub" and would run it on to
    // the end, while the end of a group every reader understands.
    void vertical(int v)
    {
        if (v == m_run.vertical)
            return;
        // Going straight from raised to lowered closes the first group, so these groups do not
        // nest.
        closeVertical();
        if (v == 0)
            return;
        // Taken before the brace, so it describes what the reader falls back to when the group
        // closes.
        m_outside = m_run;
        m_body += QLatin1Char('{');
        word(v > 0 ? "super" : "sub");
        m_run.vertical = v;
    }

    void closeVertical()
    {
        if (m_run.vertical == 0)
            return;
        m_body += QLatin1Char('}');
        m_delimit = false;
        // The group's end brings back what held before it.
        m_run = m_outside;
    }

    // The space after the word is left to the next text, since another control word, an escape or
    // a brace needs none.
    void word(const QByteArray& name)
    {
        m_body += QLatin1Char('\\');
        m_body += QLatin1String(name);
        m_delimit = true;
    }

    void word(const QByteArray& name, int value)
    {
        word(name);
        // The number directly follows the name; a hanging indent of 24 pixels gives \fi-360.
        m_body += QString::number(value);
    }

    void text(const QString& s) { escaped(m_body, s, m_delimit, false); }

public:

    // delimit: a control word was just written, so a letter, digit, space
    // or hyphen must be parted from it.
    static void escaped(QString& out, QStringView s, bool& delimit, bool inFontName)
    {
        escapedRun(out, s, delimit, inFontName);
    }

private:
    static void escapedRun(QString& out, QStringView s, bool& delimit, bool inFontName)
    {
        auto control = [&](QLatin1String w) {
            out += w;
            delimit = true;
        };
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c >= 32 && c <= 126) {
                if (c == '\\' || c == '{' || c == '}') {
                    out += QLatin1Char('\\');
                    out += QChar(c);
                    delimit = false;
                    continue;
                }
                if (inFontName && c == ';') {
                    out += QLatin1String("\\'3b");
                    delimit = false;
                    continue;
                }
                if (delimit) {
                    // Text that itself starts with a space gets two, because the reader swallows
                    // the first.
                    out += QLatin1Char(' ');
                    delimit = false;
                }
                out += QChar(c);
                continue;
            }
            if (c == '\t') {
                control(QLatin1String("\\tab"));
                continue;
            }
            if (c == QChar::LineSeparator || c == '\n' || c == '\r' || c == 0x0B) {
                control(QLatin1String("\\line"));
                continue;
            }
            if (c == QChar::Nbsp) {
                out += QLatin1String("\\'a0");
                delimit = false;
                continue;
            }
            // Other controls and objects (pictures) have no place in the text.
            if (c < 32 || (c >= 0x7F && c < 0xA0) || c == QChar::ObjectReplacementCharacter
                || c == QChar::ParagraphSeparator)
                continue;
            // Characters of code page 1252 take the short form: the euro sign is byte 0x80 and
            // becomes \'80.
            const int byte = RtfCodePage::fromUnicode(c);
            if (byte >= 0) {
                static const char hex[] = "0123456789abcdef";
                out += QLatin1String("\\'");
                out += QLatin1Char(hex[byte >> 4]);
                out += QLatin1Char(hex[byte & 15]);
                delimit = false;
                continue;
            }
            // Beyond the basic plane a character is its two surrogates. The
            // stand-in for readers without \u is "?", written as an escape:
            // some readers skip the next character whatever it is, and a
            // bare "?" could leave them the following letter.
            out += QLatin1String("\\u");
            // The number is written as signed 16 bits: 0xD83D is 55357 and becomes -10179, which
            // the reader turns back by adding 65536.
            out += QString::number(int(qint16(c)));
            out += QLatin1String("\\'3f");
            delimit = false;
        }
    }

    const QTextDocument& m_doc;
    QString m_defaultFamily;
    double m_defaultPoints = 12;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colours;
    QHash<QRgb, int> m_colourIndex;
    QString m_body;
    // The formatting a reader has at the end of m_body; it must follow each word and brace
    // written, or needed changes would be left out.
    CharRun m_run;
    // The run outside the open {\super …} or {\sub …} group.
    CharRun m_outside;
    // Kept between fragments, as the control word and the text after it are written by separate
    // calls.
    bool m_delimit = false;
};

} // namespace

QString RtfWriter::write(const QTextDocument& document)
{
    return Writer(document).run();
}

// Gives escaped characters only, with no header or formatting. A result may end in a control word,
// as "a" and a tab give "a\tab", so a caller who appends a letter must put a space between.
QString RtfWriter::escapeText(const QString& text)
{
    QString out;
    bool delimit = false;
    Writer::escaped(out, text, delimit, false);
    return out;
}
