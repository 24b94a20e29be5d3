#pragma once
#include <QString>

// Where the suite's files live.
namespace Paths {
// The folder of the running executable, or $CORVANE_FOLDER when set.
QString programFolder();
// The folder, a separator when the folder does not end with one, and the name.
QString join(const QString& folder, const QString& name);
// A file in the program folder.
QString inProgramFolder(const QString& name);
}
