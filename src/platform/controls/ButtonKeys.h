#pragma once
#include <QKeyEvent>

// The keys that press a button which has the focus: Space is the toolkit's
// own; Enter (either key, no modifier) presses it too, as the desktop does
// for the button that holds the focus.
namespace ButtonKeys {
inline bool isEnter(const QKeyEvent& e)
{
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
        && (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e.isAutoRepeat();
}
}
