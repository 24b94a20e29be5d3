#pragma once

#include <QList>

class QWidget;

// Which window a box or a secondary window belongs to: the one the user
// works in. The desktop keeps an owned window over its owner, and the
// owner's close ends it first.
namespace Forms {

// The window the user last pressed a key or a button in, or that was last
// shown, kept with the windows it belongs to; else the active window. Right
// after a box or a file dialog closes, the desktop may hand the activation
// to any window (often the launcher bar): the next box still belongs to the
// window the user was working in.
QWidget* askingWindow();

// The chain askingWindow() starts: the work window, then its owners, only
// those shown and not minimised.
QList<QWidget*> workingWindows();

// The window that owns `window`: a form's owner, else its parent's window.
QWidget* ownerOf(const QWidget* window);

}
