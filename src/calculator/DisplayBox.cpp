#include "calculator/DisplayBox.h"

#include "platform/controls/FitFont.h"
#include "platform/format/TextRules.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

DisplayBox::DisplayBox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
}

void DisplayBox::paintText(const QString& text)
{
    m_text = text;
    update();
}

void DisplayBox::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
}

QFont DisplayBox::textFont() const
{
    // The room left of the right margin, less a pixel so the first glyph
    // does not touch the left edge.
    const QRect box = contentsRect();
    return fontToFit(font(), m_text, box.width() - Fmt::twips(60) - 1);
}

int DisplayBox::textLeft() const
{
    return contentsRect().right() + 1 - QFontMetrics(textFont()).horizontalAdvance(m_text) - Fmt::twips(60);
}

void DisplayBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFont face = textFont();
    p.setFont(face);
    p.drawText(QPoint(textLeft(), contentsRect().top() + QFontMetrics(face).ascent()), m_text);
    // Tab comes back here after the last key: the style's focus frame shows it.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void DisplayBox::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void DisplayBox::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

int DisplayBox::keyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Shortcuts (Ctrl+C, Alt+letter) type nothing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Enter:
    case Qt::Key_Return: return 13;
    case Qt::Key_Equal: return 13;
    case Qt::Key_Period: return keypad ? 110 : 190;
    // The suite writes decimals with a comma, and so does the Brazilian keypad.
    case Qt::Key_Comma: return 110;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

namespace {
// The physical key where the platform names it, else the key's own value.
quint64 heldKey(const QKeyEvent* e)
{
    return e->nativeScanCode() ? (quint64(1) << 32) | e->nativeScanCode() : quint64(uint(e->key()));
}
}

void DisplayBox::keyPressEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        m_held.insert(heldKey(e), keyCode(e->key(), e->modifiers()));
    QWidget::keyPressEvent(e);
}

void DisplayBox::keyReleaseEvent(QKeyEvent* e)
{
    // A held key counts once, when it is let go; a key that went down
    // elsewhere (the Enter that closed a message) is not the display's.
    if (e->isAutoRepeat())
        return;
    const int code = m_held.take(heldKey(e));
    if (code)
        emit keyUp(code);
}

void DisplayBox::contextMenuEvent(QContextMenuEvent* e)
{
    emit contextMenuAsked(e->globalPos());
}
