#pragma once
#include "platform/ipc/StartProgram.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Form;
class QWidget;

// Every suite process answers the others on its own socket "proc-<pid>":
// the captions of its top-level windows, a close or raise request by caption,
// bringing itself forward, and reads of the members that plug-ins may read
// of a host form it handed to a plug-in.
namespace Ipc {

// Starts answering (once per process); false with the reason when the private
// folder or the socket cannot be used. Programs call it at start.
bool serveProcess(const QString& program, QString* error = nullptr);
void stopServing();
bool isServing();
// "proc-<pid>" of this process.
QString endpointName();
QString endpointName(qint64 pid);

// This process's top-level windows, loaded forms first in load order.
QList<QWidget*> topLevelWindows();
// Closes the first window whose caption matches (letter case ignored) as the
// window's close box would, so a form runs its own unload; the close runs
// after this returns and after any load, call to another program or modal
// box under way (Forms::postClose). A box is never closed by it: a box under
// that caption shown before any such window (a start-up warning) makes the
// request wait for the user's answer and then close the window that came,
// when the caption is the one the program's main window will answer to
// (setComingWindowTitle). False when nothing will close.
bool postCloseLocal(const QString& caption);
// The title the program's main window answers to, told before the window is
// there, so a close request under it that comes during a start-up box is
// taken; empty (the default): such a request closes nothing and is refused.
void setComingWindowTitle(const QString& title);
bool raiseLocal(const QString& caption);
// What another start of this program asks of it, showing its window as that
// start was asked to show (WindowMode); by default the process's first
// visible window comes forward. The handler is a program's own (the main
// program shows its bar, loading it again when it was closed).
bool forwardLocal(WindowMode mode = WindowMode::Normal);
void setForwardHandler(std::function<bool(WindowMode)> handler);

// Makes a host form readable by the plug-ins it is handed to; the token names
// it in this process's endpoint for as long as the form lives.
QString exposeForm(Form& form);

// The members a plug-in may read of its host form (letter case ignored).
bool isReadableHostMember(const QString& name);
// The text of a readable member of a form: its caption, or the text of the
// named label or text box. nullopt with the reason otherwise.
std::optional<QString> readHostMember(Form* form, const QString& name, QString* error);

}
