#include "platform/controls/MaskedField.h"

#include "platform/controls/DisplayFormat.h"
#include "platform/controls/FieldInput.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

MaskedField::MaskedField(QWidget* parent)
    : QLineEdit(parent)
{
    // Dropped text would bypass the mask.
    setAcceptDrops(false);
    // Text written through a plain QLineEdit (the data binding) still gets
    // the mask's shape; connected first, so later listeners read it shaped.
    connect(this, &QLineEdit::textChanged, this, [this] { reshape(); });
}

void MaskedField::setEditMask(const QString& mask)
{
    m_maskText = mask;
    applyMask();
}

void MaskedField::setPromptChar(QChar prompt)
{
    const InputMask old = m_mask;
    QString t = text();
    m_mask = InputMask(m_maskText, prompt);
    if (m_mask.isEmpty())
        return;
    for (int i = 0; i < t.size() && i < m_mask.length(); ++i)
        if (!m_mask.isLiteral(i) && t[i] == old.prompt())
            t[i] = prompt;
    QLineEdit::setText(t);
}

void MaskedField::applyMask()
{
    const QChar prompt = m_mask.prompt();
    const QString old = text();
    m_mask = InputMask(m_maskText, prompt);
    if (m_mask.isEmpty()) {
        FieldInput::limitLength(this, m_freeMaxLength);
        QLineEdit::setText(old);
        return;
    }
    // The mask holds the text to its own shape and length.
    if (const QValidator* limit = dynamic_cast<const FieldInput::LengthValidator*>(validator())) {
        setValidator(nullptr);
        delete limit;
    }
    QLineEdit::setMaxLength(m_mask.length());
    // Whatever was there is typed into the new mask.
    QString shaped = m_mask.blank();
    m_mask.typeIn(shaped, 0, old);
    QLineEdit::setText(shaped);
}

void MaskedField::setMaxLength(int length)
{
    m_freeMaxLength = length;
    if (m_mask.isEmpty())
        FieldInput::limitLength(this, length);
}

void MaskedField::setText(const QString& text)
{
    QLineEdit::setText(m_mask.normalized(text));
    // As in any edit box of the books, code that sets the text and then a
    // selection length selects from the first character.
    setCursorPosition(0);
}

void MaskedField::reshape()
{
    if (m_mask.isEmpty() || m_reshaping)
        return;
    const QString shaped = m_mask.normalized(text());
    if (shaped == text())
        return;
    m_reshaping = true;
    {
        // One textChanged per change: this one is already being delivered.
        const QSignalBlocker block(this);
        QLineEdit::setText(shaped);
    }
    m_reshaping = false;
}

void MaskedField::setDisplayFormat(const QString& format)
{
    m_format = format;
    update();
}

bool MaskedField::hasInput() const
{
    return m_mask.isEmpty() ? !text().isEmpty() : m_mask.hasInput(text());
}

QString MaskedField::formattedText() const
{
    if (!hasInput())
        return QString();
    return DisplayFormat::apply(text(), m_format);
}

int MaskedField::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void MaskedField::setSelStart(int start)
{
    setCursorPosition(qBound(0, start, int(text().size())));
}

int MaskedField::selLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void MaskedField::setSelLength(int length)
{
    const int start = selStart();
    const int len = qBound(0, length, int(text().size()) - start);
    if (len == 0)
        setCursorPosition(start);
    else
        setSelection(start, len);
}

QString MaskedField::selText() const
{
    return selectedText();
}

void MaskedField::setSelText(const QString& replacement)
{
    if (m_mask.isEmpty()) {
        insert(replacement);   // replaces the selection, within maxLength
        return;
    }
    const int start = selStart();
    QString t = text();
    m_mask.clear(t, start, selLength());
    const int end = m_mask.typeIn(t, start, replacement);
    commit(t, end);
}

void MaskedField::commit(const QString& shaped, int cursor)
{
    if (shaped != text()) {
        QLineEdit::setText(shaped);
        emit textEdited(shaped);
    }
    setCursorPosition(qBound(0, cursor, int(shaped.size())));
}

void MaskedField::keyPressEvent(QKeyEvent* e)
{
    if (m_mask.isEmpty() || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QString t = text();
    const int start = selStart();
    const int length = selLength();

    if (e == QKeySequence::Paste) {
        setSelText(QApplication::clipboard()->text());
        return;
    }
    if (e == QKeySequence::Cut) {
        if (length > 0) {
            QApplication::clipboard()->setText(selectedText());
            setSelText(QString());
        }
        return;
    }
    if (e == QKeySequence::Undo || e == QKeySequence::Redo)
        return;
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
        if (length > 0) {
            m_mask.clear(t, start, length);
            commit(t, start);
        } else {
            const int pos = m_mask.previousInput(start);
            if (pos >= 0) {
                m_mask.clear(t, pos, 1);
                commit(t, pos);
            }
        }
        return;
    }
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        if (length > 0) {
            m_mask.clear(t, start, length);
            commit(t, start);
        } else {
            m_mask.clear(t, m_mask.nextInput(start), 1);
            commit(t, start);
        }
        return;
    }
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed[0].isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable) {
        if (length > 0)
            m_mask.clear(t, start, length);
        const int end = m_mask.typeIn(t, start, typed);
        // A key the mask takes nowhere leaves the text and its selection
        // alone, but the user hears it was not taken.
        if (end == start) {
            Dialogs::beep();
            return;
        }
        commit(t, end);
        return;
    }
    // Moving, selecting, copying; any other edit is put back into shape.
    QLineEdit::keyPressEvent(e);
}

void MaskedField::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (m_mask.isEmpty() || e->button() != Qt::LeftButton || hasSelectedText())
        return;
    // A click past what was typed (the blank prompts, or the empty space
    // after them) starts typing at the first empty position, not after it.
    const int empty = m_mask.firstEmpty(text());
    if (empty >= 0 && cursorPosition() > empty)
        setCursorPosition(empty);
}

void MaskedField::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    update();
}

void MaskedField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    update();
}

void MaskedField::paintEvent(QPaintEvent* e)
{
    if (m_format.isEmpty() || hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Without the focus the field shows its formatted text in the same frame.
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(2, 1, -2, -1);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(QStyle::visualAlignment(layoutDirection(), alignment())), formattedText());
}
