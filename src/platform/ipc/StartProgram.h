#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Starting the suite's programs from the program folder, and how a started
// program shows its first window. The starter says it in the environment
// variable CORVANE_WINDOW ("minimized" or "normal"); the started program's
// main reads it through showAsStarted.
namespace Ipc {

enum class WindowMode { Normal, MinimizedFocus };

// Starts the program file of the program folder (name matched exactly, else
// without regard to letter case) with an argument list, never through a
// shell, in the program folder, told the same program folder. Does not wait.
// A missing or unrunnable file starts nothing and gives false with the reason.
bool startProgram(const QString& fileName, WindowMode mode, const QStringList& arguments = {},
                  QString* error = nullptr, qint64* pid = nullptr);

// The program file of the program folder with this name (letter case ignored
// when no exact match); empty when there is none. Names with a path are refused.
QString programFile(const QString& fileName);

// How the starter asked this program's first window to show. Read once and
// removed from the environment, so programs this one starts do not inherit it.
WindowMode startWindowMode();

// Shows a program's first window as its starter asked: minimized with the
// focus, or normally.
void showAsStarted(QWidget& window);

}
