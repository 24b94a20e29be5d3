#pragma once
#include "platform/ipc/StartProgram.h"

#include <QString>

// "Is another instance of this program running": a lock file per program in
// the private folder, held for the life of the process, so a crashed
// instance leaves nothing stuck.
namespace SingleInstance {

// Takes the program's lock when it is free and keeps it until the process
// ends; true when another running process holds it. Asking again in the
// process that holds it gives false. When the private folder is unusable the
// program is let run (false).
bool anotherIsRunning(const QString& program);

// Asks the process that holds the program's lock to bring its window
// forward, shown as `mode` asks; false when none answered.
bool bringForward(const QString& program, Ipc::WindowMode mode = Ipc::WindowMode::Normal);

}
