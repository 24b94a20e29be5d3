#include "calculator/DisplayBox.h"

#include "platform/format/TextRules.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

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

int DisplayBox::textLeft() const
{
    return width() - fontMetrics().horizontalAdvance(m_text) - Fmt::twips(60);
}

void DisplayBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QPoint(textLeft(), fontMetrics().ascent()), m_text);
}

int DisplayBox::keyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Enter:
    case Qt::Key_Return: return 13;
    case Qt::Key_Period: return keypad ? 110 : 190;
    // The keypad's decimal key writes a comma on Brazilian layouts.
    case Qt::Key_Comma: return keypad ? 110 : 0;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    default: return 0;
    }
}

void DisplayBox::keyReleaseEvent(QKeyEvent* e)
{
    // A held key counts once, when it is let go.
    if (e->isAutoRepeat())
        return;
    if (const int code = keyCode(e->key(), e->modifiers()))
        emit keyUp(code);
}

void DisplayBox::contextMenuEvent(QContextMenuEvent* e)
{
    emit contextMenuAsked(e->globalPos());
}
