#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Running a program the user named, detached, never through a shell.
namespace Programs {

struct Command {
    QString program;
    QStringList arguments;
};

// A text that names an existing file is that file with no arguments (so a
// path with blanks or ";" runs that file or nothing); otherwise the text is
// split into a program and its arguments, honouring double quotes.
// nullopt with a reason for an empty text.
std::optional<Command> parse(const QString& text, QString* error = nullptr);

// Whether the program can be started: an existing executable file, or a
// program on the PATH; false with the reason in the user's words.
bool check(const Command& command, QString* error = nullptr);

class Runner {
public:
    virtual ~Runner() = default;
    // Starts the program and returns at once; false with a reason when it
    // could not be started.
    virtual bool start(const Command& command, QString* error) = 0;
};

// QProcess::startDetached with an argument list.
class DetachedRunner : public Runner {
public:
    bool start(const Command& command, QString* error) override;
};

// Records what was started; refuses when told to (tests).
class FakeRunner : public Runner {
public:
    bool start(const Command& command, QString* error) override;
    void failWith(const QString& reason) { m_failure = reason; }
    const QList<Command>& started() const { return m_started; }

private:
    QList<Command> m_started;
    QString m_failure;
};

void setRunner(Runner* runner);
Runner& runner();

// parse(), check(), then start() on the runner in use.
bool run(const QString& text, QString* error = nullptr);

}
