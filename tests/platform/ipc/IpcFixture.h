#pragma once
#include "support/CorvaneFixture.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

// A test of several processes: besides the program folder, a private socket
// folder of its own (XDG_RUNTIME_DIR), this process answering the others, and
// every process started by the test ended afterwards.
class IpcFixture : public CorvaneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until the condition holds; false after the time.
    static bool waitFor(const std::function<bool()>& condition, int ms = 10000);

    // The helper program placed in the program folder under this name.
    bool installHelper(const QString& name) const;
    // A file of the program folder with this content and mode.
    bool writeFile(const QString& name, const QByteArray& content, bool executable) const;

    // Starts the helper with arguments and waits for its first line of output.
    QProcess* startHelper(const QStringList& arguments, QString* firstLine = nullptr);

    // The process has ended (waitForFinished alone fails for one that already has).
    static bool ended(QProcess& process, int ms = 10000);

    // Every caption of the other suite processes.
    static QStringList otherCaptions();
    // The class server of the identifier is listening (its socket exists).
    static bool isServed(const QString& progId);
    // The process ids of the other suite processes.
    static QList<qint64> otherProcesses();

    static QString helperPath();

private:
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    std::vector<std::unique_ptr<QProcess>> m_started;
};
