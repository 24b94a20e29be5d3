#include "platform/controls/TextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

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
    const QTextCursor c = textCursor();
    const int selected = c.selectionEnd() - c.selectionStart();
    return m_maxLength - int(toPlainText().size()) + selected;
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const bool lineBreak = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                           && !(e->modifiers() & Qt::ControlModifier);
    const QString typed = lineBreak ? QStringLiteral("\n") : e->text();
    const bool types = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint());
    if (types && int(typed.size()) > room())
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const int free = room();
    if (free <= 0)
        return;
    insertPlainText(source->text().left(free));
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && int(e->commitString().size()) > room()) {
        e->setCommitString(e->commitString().left(qMax(0, room())));
    }
    QPlainTextEdit::inputMethodEvent(e);
}
