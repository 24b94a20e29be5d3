#pragma once

class QWidget;

// Which window a box or a secondary window belongs to: the one that opened
// it, as its opener names it. The desktop keeps an owned window over its
// owner, and the owner's close ends it first.
namespace Forms {

// The window that owns `window`: a form's owner, else its parent's window.
QWidget* ownerOf(const QWidget* window);

}
