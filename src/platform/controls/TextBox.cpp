#include "platform/controls/TextBox.h"

#include "platform/format/TextRules.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include <climits>

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

int TextBox::room() const
{
    if (m_maxLength <= 0)
        return INT_MAX;
    // Counted in characters, as the books count them.
    const QTextCursor c = textCursor();
    return m_maxLength - Fmt::charCount(toPlainText()) + Fmt::charCount(c.selectedText());
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const bool lineBreak = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                           && !(e->modifiers() & Qt::ControlModifier);
    const QString typed = lineBreak ? QStringLiteral("\n") : e->text();
    const bool types = lineBreak || (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isSurrogate()));
    if (isReadOnly()) {
        // The box takes none of it; a key that is no edit (Enter, Tab)
        // still goes on to the window.
        if ((types && !lineBreak) || changesText(e))
            emit editRefused();
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    if (types && Fmt::charCount(typed) > room())
        return;
    QPlainTextEdit::keyPressEvent(e);
}

bool TextBox::changesText(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo))
        return true;
    const int key = e->key();
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && (textInteractionFlags() & Qt::TextEditable) && source && source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    // Never the toolkit's own reading of the data, which fails on data that
    // holds no format at all (an empty desktop clipboard).
    if (!canInsertFromMimeData(source))
        return;
    const int free = room();
    if (free <= 0)
        return;
    insertPlainText(Fmt::leftChars(source->text(), free));
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && Fmt::charCount(e->commitString()) > room())
        e->setCommitString(Fmt::leftChars(e->commitString(), room()));
    QPlainTextEdit::inputMethodEvent(e);
}

int TextBox::heightForText() const
{
    // Laid out here as the box wraps it, so the answer does not wait for
    // the box's own lazy layout.
    const double margin = document()->documentMargin();
    const double width = qMax(1.0, viewport()->width() - 2 * margin);
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    double lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines += line.height();
        }
        layout.endLayout();
    }
    lines = qMax(lines, QFontMetricsF(font()).height());
    const QMargins frame = contentsMargins();
    const QMargins inner = viewportMargins();
    // The box counts a line as seen when a pixel more than it fits.
    return int(std::ceil(lines + 2 * margin)) + 1 + frame.top() + frame.bottom() + inner.top() + inner.bottom();
}
