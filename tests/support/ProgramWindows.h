#pragma once
#include <QList>
#include <QString>

class QWidget;

// The windows of the program under random input, as the input sees them.
namespace ProgramWindows {

// A plug-in ends by its own server once it has no window (its windows are
// tool windows, which the toolkit's quit does not count); a program by the
// toolkit's quit when its last window goes.
void setPlugin(bool plugin);
bool isPlugin();

// Every top-level window, in the order they appeared, those that appeared
// together by what they are (the toolkit's own order follows their addresses,
// which differ from one run to the next).
QList<QWidget*> inOrder();
// Of those, the windows that keep the program running: shown, not a tip or a popup.
QList<QWidget*> running();

// Queued events, zero-time timers and deferred deletes, until none is left
// (a reader that fills a grid while idle stops the count at its bound).
void drainEvents();

// A control or window as the trace names it.
QString describe(const QWidget* w);
QString captionsOf(const QList<QWidget*>& windows);

}
