#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The top-level windows of the user's suite processes, reached by caption.
// Only processes of the suite are asked: windows of other programs are never
// touched.
namespace Ipc {

struct ProcessWindows {
    qint64 pid = 0;
    QString program;
    QStringList captions;
};

// Every suite process that answers, this one first, then by process id.
QList<ProcessWindows> listWindows();

// Asks the suite's processes in turn, this one first, to close their first
// window with this caption (letter case ignored), as its close box would;
// stops at the first that has one. Does not wait for the window to close.
// False when no process has such a window.
bool postCloseToCaption(const QString& caption);
// The same, bringing the window forward instead.
bool raiseCaption(const QString& caption);

}
