#pragma once

class QWidget;

// A close request from outside the program's own code (another program, the
// window system) may arrive inside a nested wait: a form's load, a call that
// another program answers, a modal box. Carried out there, it would destroy
// a window that the code waiting on the stack still uses. Such requests
// wait instead until that code has returned.
namespace Forms {

// While one lives, close requests wait. Loads and calls to other programs hold one.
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
// once closes are no longer held. A window destroyed meanwhile is skipped.
void postClose(QWidget* window);

}
