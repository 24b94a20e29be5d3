/*
 * Starts programs of the program folder and carries the wanted window state from starter to
 * started program. startProgram resolves the name through programFile, then launches the file
 * detached with CORVANE_FOLDER and CORVANE_WINDOW added to its environment. In the new process
 * startWindowMode takes CORVANE_WINDOW out again, and showAsStarted shows the first window by it.
 */
#include "platform/ipc/StartProgram.h"

#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace Ipc {

QString programFile(const QString& fileName)
{
    // A slash, "." or ".." could lead out of the program folder, so only a bare file name goes on
    // to the lookup.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return {};
    const QDir dir(Paths::programFolder());
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    // Sorted, so that when several files differ only in letter case the same one is picked each
    // time: asked for "foo" with "FOO" and "Foo" present, "FOO" wins.
    const QStringList entries = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

bool startProgram(const QString& fileName, WindowMode mode, const QStringList& arguments, QString* error, qint64* pid)
{
    const QString file = programFile(fileName);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("Arquivo não encontrado: %1").arg(Paths::inProgramFolder(fileName));
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_FOLDER"), Paths::programFolder());
    env.insert(QStringLiteral("CORVANE_WINDOW"),
               mode == WindowMode::MinimizedFocus ? QStringLiteral("minimized") : QStringLiteral("normal"));
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    process.setWorkingDirectory(Paths::programFolder());
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached(pid)) {
        if (error)
            *error = QStringLiteral("Não foi possível iniciar %1: %2").arg(file, process.errorString());
        return false;
    }
    return true;
}

WindowMode startWindowMode()
{
    // The lambda runs at the first call only; later calls get the kept value, since the variable
    // is gone by then. An unset or unknown value counts as Normal.
    static const WindowMode mode = [] {
        const QByteArray value = qgetenv("CORVANE_WINDOW");
        qunsetenv("CORVANE_WINDOW");
        return value.compare("minimized", Qt::CaseInsensitive) == 0 ? WindowMode::MinimizedFocus : WindowMode::Normal;
    }();
    return mode;
}

void showAsStarted(QWidget& window)
{
    if (startWindowMode() == WindowMode::MinimizedFocus) {
        window.showMinimized();
        window.activateWindow();
    } else if (auto* form = qobject_cast<Form*>(&window)) {
        form->showModeless(Forms::OwnsItself);
    } else {
        window.show();
        window.raise();
        window.activateWindow();
    }
}

}
