#pragma once
#include <QKeyEvent>

class QAbstractButton;

// The keys that press a button which has the focus: Space is the toolkit's
// own; Enter (either key, no modifier) presses it too, as the desktop does
// for the button that holds the focus.
namespace ButtonKeys {
inline bool isEnter(const QKeyEvent& e)
{
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
        && (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e.isAutoRepeat();
}

// The Alt letter of the button's caption presses it at once, before the
// next key is read, instead of after the toolkit's pressed-look pause: keys
// typed right after "Novo" or "Editar" go to the record it opens. A letter
// that several buttons share still moves the focus among them.
void pressAtOnce(QAbstractButton* button);
}
