#pragma once
#include <functional>

class QWidget;

// A close request from outside the program's own code (another program, the
// window system) may arrive inside a nested wait: a form's load, a call that
// another program answers, a modal box. Carried out there, it would destroy
// a window that the code waiting on the stack still uses. Such requests
// wait instead until that code has returned.
namespace Forms {

// While one lives, close requests wait. Loads, calls to other programs and
// every other wait that runs events hold one.
class CloseHold {
public:
    CloseHold();
    ~CloseHold();
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;
};

// True while a hold lives, or a modal box other than the window itself is open.
bool closeMustWait(const QWidget* window);

// Closes the window as its close box would, after the caller returns and
// once closes are no longer held. A window destroyed meanwhile is skipped,
// and so is one already closing (its unload running, e.g. its close
// question open): one close at a time.
void postClose(QWidget* window);

// Runs the action after the caller returns, once closes are no longer held
// (no hold, no modal box): a close request that came before its window was
// there finds it then.
void whenClosesMayRun(std::function<void()> action);

// Closes the window now, as its close box does; false when it stays.
// While the window system carries out a close that the program asked for,
// the toolkit lets a second close of the same window through past any open
// box and takes it as done: it destroys the window under the question the
// first close is asking and, for a program's last window, ends every event
// loop, the question's too. Here a close that comes meanwhile is refused:
// one close at a time.
bool closeOnce(QWidget* window);

// Close requests queued or waiting, not yet carried out or dropped.
int pendingCloses();

}
