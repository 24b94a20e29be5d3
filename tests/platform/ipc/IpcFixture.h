#pragma once
#include "support/CorvaneFixture.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A test of several processes: besides the program folder, a private socket
// folder of its own (XDG_RUNTIME_DIR), this process answering the others, and
// every process started by the test ended afterwards.
class IpcFixture : public CorvaneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until the condition holds; false after the time.
    static bool waitFor(const std::function<bool()>& condition, int ms = 30000);

    // The helper program placed in the program folder under this name.
    bool installHelper(const QString& name) const;
    // A file of the program folder with this content and mode.
    bool writeFile(const QString& name, const QByteArray& content, bool executable) const;

    // Starts the helper with arguments and waits for its first line of output.
    QProcess* startHelper(const QStringList& arguments, QString* firstLine = nullptr);

    // The process has ended (waitForFinished alone fails for one that already has).
    static bool ended(QProcess& process, int ms = 30000);

    // Every caption of the other suite processes.
    static QStringList otherCaptions();
    // The class server of the identifier is listening (its socket exists).
    static bool isServed(const QString& progId);
    // The process ids of the other suite processes.
    static QList<qint64> otherProcesses();

    static QString helperPath();

    // Starts a program of the build (a file of CORVANE_BIN_DIR) from the
    // program folder, the test's own process ending it at the latest in TearDown.
    QProcess* startBuilt(const QString& program, const QStringList& arguments = {});
    // Asks the process to close its window with this caption as soon as its
    // endpoint answers, again until a window of that caption takes the
    // request; false when the process ended first or never took it.
    static bool closeAsSoonAsItAnswers(QProcess& process, const QString& caption, int ms = 60000);
    // Runs the plug-in with a host form whose nick, when the plug-in reads it,
    // first closes the plug-in's window by this caption, so the request
    // arrives while the plug-in waits for its host; a plug-in that reads
    // nothing is closed as soon as its window is there. Run's answer.
    static std::optional<QString> runClosedMeanwhile(const QString& progId, const QString& caption);
    // The process (of that id) ended by itself with exit code 0 and left no socket file.
    static void expectCleanEnd(QProcess& process, qint64 pid, int ms = 60000);
    // Starts the program this many times in a row, each start closed by its
    // caption as soon as its endpoint answers; each ends cleanly.
    void expectEachStartClosedCleanly(const QString& program, const QString& caption, int starts);
    // The same for a plug-in, each start closed while a host's Run of it is under way.
    void expectEachPluginRunClosedCleanly(const QString& plugin, const QString& caption, int starts);

private:
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    std::vector<std::unique_ptr<QProcess>> m_started;
};
