#include "platform/controls/RichTextBox.h"

#include "platform/controls/RtfReader.h"
#include "platform/controls/RtfWriter.h"

#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    // A paste comes in as plain text: pictures and tables it could bring
    // have no place in the markup and would be lost at the next save.
    setAcceptRichText(false);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return takesEdits() && (textInteractionFlags() & Qt::TextEditable) && source && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    // The toolkit's own reading of pasted data looks at its first format
    // without asking whether there is one, and data with none (an empty
    // desktop clipboard, or one whose owner has ended) ends the program. So
    // it is handed a copy that holds the text and nothing else: no picture,
    // table or markup that the stored text has no place for.
    if (!canInsertFromMimeData(source))
        return;
    QMimeData text;
    text.setText(source->text());
    QTextEdit::insertFromMimeData(&text);
}

QString RichTextBox::TextRTF() const
{
    if (isPartlyShown())
        return m_whole;
    return RtfWriter::write(*document());
}

void RichTextBox::changeEvent(QEvent* e)
{
    // setReadOnly is the toolkit's own, reached through any pointer: what a
    // caller asks is noted here, and a partly shown body stays read-only.
    if (e->type() == QEvent::ReadOnlyChange && !m_applyingReadOnly) {
        m_readOnlyWanted = isReadOnly();
        if (isPartlyShown() && !isReadOnly())
            applyReadOnly();
    }
    QTextEdit::changeEvent(e);
}

void RichTextBox::applyReadOnly()
{
    const bool on = m_readOnlyWanted || isPartlyShown();
    if (on == isReadOnly())
        return;
    m_applyingReadOnly = true;
    QTextEdit::setReadOnly(on);
    m_applyingReadOnly = false;
}

void RichTextBox::readMarkup(const QString& markup)
{
    {
        // The change is told once the box knows whether it shows the whole,
        // so whoever reads TextRTF on it gets what the box now holds.
        const QSignalBlocker quiet(this);
        if (RtfReader::read(markup, document()))
            m_whole = QString();
        else
            // Typing into the beginning would store it as the whole.
            m_whole = markup.isNull() ? QString(QLatin1String("")) : markup;
    }
    applyReadOnly();
    emit textChanged();
    // A body opens at its beginning, as plain text put in does; the reader
    // leaves the caret after what it wrote.
    moveCursor(QTextCursor::Start);
}

void RichTextBox::setTextRTF(const QString& markup)
{
    readMarkup(markup);
    m_written = true;
}

QString RichTextBox::Text() const
{
    return toPlainText();
}

void RichTextBox::setText(const QString& text)
{
    // Plain text carries no formatting, not even the format typing would use.
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
    setCurrentCharFormat(QTextCharFormat());
    m_whole = QString();
    applyReadOnly();
    setPlainText(text);
    m_written = true;
}

QString RichTextBox::boundValue() const
{
    if (isPartlyShown())
        return m_whole;
    if (!document()->isModified() && !m_written)
        return m_stored;
    // Emptied by the user: nothing to store.
    return document()->isEmpty() ? QString() : TextRTF();
}

void RichTextBox::setBoundValue(const QString& stored)
{
    readMarkup(stored);
    m_stored = stored;
    m_written = false;
}

namespace {

QString familyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? doc.defaultFont().family() : families.first();
}

double pointsOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    const double def = doc.defaultFont().pointSizeF();
    return def > 0 ? def : 12.0;
}

int offsetOf(const QTextCharFormat& f)
{
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return 55;
    case QTextCharFormat::AlignSubScript: return -55;
    default: return 0;
    }
}

int alignmentOf(const QTextBlockFormat& f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignRight)
        return 1;
    return 0;
}

} // namespace

int RichTextBox::selStart() const
{
    return textCursor().selectionStart();
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSel(int start, int length)
{
    QTextCursor c(document());
    const int last = document()->characterCount() - 1;
    start = qBound(0, start, last);
    c.setPosition(start);
    c.setPosition(qBound(start, start + qMax(0, length), last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::selText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return s;
}

void RichTextBox::setSelText(const QString& text)
{
    if (!takesEdits())
        return;
    // As typing would: the caret ends after the new text with nothing
    // selected, so a second insertion does not replace the first.
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

// The one value a property has over the selection's characters.
template <class T, class Get> std::optional<T> RichTextBox::agreed(Get get) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return get(c.charFormat());
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.position() + f.length() <= from || f.position() >= to)
                continue;
            const T v = get(f.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    if (!value)
        return get(c.charFormat());
    return value;
}

void RichTextBox::mergeSel(const QTextCharFormat& format)
{
    // The selection, or what typing at the caret will use.
    if (!takesEdits())
        return;
    mergeCurrentCharFormat(format);
}

std::optional<QString> RichTextBox::selFontName() const
{
    return agreed<QString>([this](const QTextCharFormat& f) { return familyOf(f, *document()); });
}

void RichTextBox::setSelFontName(const QString& family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeSel(f);
}

std::optional<double> RichTextBox::selFontSize() const
{
    return agreed<double>([this](const QTextCharFormat& f) { return pointsOf(f, *document()); });
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeSel(f);
}

std::optional<bool> RichTextBox::selBold() const
{
    return agreed<bool>([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSel(f);
}

std::optional<bool> RichTextBox::selItalic() const
{
    return agreed<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeSel(f);
}

std::optional<bool> RichTextBox::selUnderline() const
{
    return agreed<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeSel(f);
}

std::optional<QColor> RichTextBox::selColor() const
{
    return agreed<QColor>([this](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : palette().color(QPalette::Text);
    });
}

void RichTextBox::setSelColor(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeSel(f);
}

std::optional<int> RichTextBox::selAlignment() const
{
    const QTextCursor c = textCursor();
    QTextBlock b = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    const int first = alignmentOf(b.blockFormat());
    for (; b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next())
        if (alignmentOf(b.blockFormat()) != first)
            return std::nullopt;
    return first;
}

void RichTextBox::setSelAlignment(int alignment)
{
    if (!takesEdits())
        return;
    const Qt::Alignment a = alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(a | Qt::AlignAbsolute);
}

int RichTextBox::selIndent() const
{
    return int(std::lround(textCursor().blockFormat().leftMargin() * 15.0));
}

void RichTextBox::changeSelIndent(int twipsStep)
{
    if (!takesEdits())
        return;
    QTextCursor c = textCursor();
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    c.beginEditBlock();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        QTextCursor bc(b);
        QTextBlockFormat f = b.blockFormat();
        const double twips = std::max(0.0, f.leftMargin() * 15.0 + twipsStep);
        f.setLeftMargin(twips / 15.0);
        bc.setBlockFormat(f);
        if (b.position() + b.length() > to)
            break;
    }
    c.endEditBlock();
}

void RichTextBox::setSelCharOffset(int twips)
{
    QTextCharFormat f;
    f.setVerticalAlignment(twips > 0   ? QTextCharFormat::AlignSuperScript
                           : twips < 0 ? QTextCharFormat::AlignSubScript
                                       : QTextCharFormat::AlignNormal);
    mergeSel(f);
}

std::optional<int> RichTextBox::selCharOffset() const
{
    return agreed<int>([](const QTextCharFormat& f) { return offsetOf(f); });
}

bool RichTextBox::canUndo() const
{
    return document()->isUndoAvailable();
}

int RichTextBox::find(const QString& text, int start, int options)
{
    if (text.isEmpty())
        return -1;
    QTextDocument::FindFlags flags;
    if (options & WholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options & MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    QTextCursor from(document());
    from.setPosition(qBound(0, start, document()->characterCount() - 1));
    const QTextCursor hit = document()->find(text, from, flags);
    if (hit.isNull())
        return -1;
    setTextCursor(hit);
    return hit.selectionStart();
}

bool RichTextBox::replaceRanges(QList<Replacement> replacements)
{
    if (!takesEdits())
        return false;
    if (replacements.isEmpty())
        return true;
    // From the end, so the positions before each one still hold.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.start > b.start; });
    const int last = document()->characterCount() - 1;
    QTextCursor c(document());
    c.beginEditBlock();
    for (const Replacement& r : replacements) {
        const int from = qBound(0, r.start, last);
        c.setPosition(from);
        c.setPosition(qBound(from, from + r.length, last), QTextCursor::KeepAnchor);
        // The word's own format (the first of its characters), not the one
        // before it.
        QTextCursor first(document());
        first.setPosition(qMin(from + 1, last));
        const QTextCharFormat format = r.length > 0 ? first.charFormat() : c.charFormat();
        c.insertText(r.text, format);
    }
    c.endEditBlock();
    return true;
}
