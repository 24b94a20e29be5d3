/*
 * Turns a line of text into a program with its arguments, checks that the program exists, and
 * starts it detached through a replaceable runner. run() chains these steps and stops at the first
 * one that fails, with that step's reason in *error. The runner in use is a process-wide pointer;
 * while it is null, a real runner built on first need does the starting.
 */
#include "platform/services/Programs.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Programs {

std::optional<Command> parse(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nenhum programa foi informado.");
        return std::nullopt;
    }
    // The whole text is tried as a file before it is split: an existing "/opt/my app/run" stays
    // one program instead of becoming "/opt/my" with the argument "app/run".
    if (QFileInfo(trimmed).isFile())
        return Command{QFileInfo(trimmed).absoluteFilePath(), {}};
    QStringList parts = QProcess::splitCommand(trimmed);
    // A text of nothing but a pair of double quotes is not blank, yet splits into no parts;
    // takeFirst() needs at least one.
    if (parts.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nenhum programa foi informado.");
        return std::nullopt;
    }
    Command c;
    c.program = parts.takeFirst();
    c.arguments = parts;
    return c;
}

bool DetachedRunner::start(const Command& command, QString* error)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("Não foi possível iniciar \"%1\": %2").arg(command.program, process.errorString());
        return false;
    }
    return true;
}

bool check(const Command& command, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A slash makes it a path to look at directly; a bare name is searched on the PATH instead.
    if (command.program.contains(QLatin1Char('/'))) {
        const QFileInfo info(command.program);
        if (!info.exists())
            return fail(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(command.program));
        if (!info.isFile() || !info.isExecutable())
            return fail(QStringLiteral("O arquivo \"%1\" não é um programa.").arg(command.program));
        return true;
    }
    if (QStandardPaths::findExecutable(command.program).isEmpty())
        return fail(QStringLiteral("O programa \"%1\" não foi encontrado.").arg(command.program));
    return true;
}

bool FakeRunner::start(const Command& command, QString* error)
{
    if (!m_failure.isEmpty()) {
        if (error)
            *error = m_failure;
        return false;
    }
    m_started << command;
    return true;
}

namespace {
Runner* g_runner = nullptr;
}

void setRunner(Runner* r)
{
    // The pointer is borrowed: the runner must outlive its use here, and null brings the real one
    // back.
    g_runner = r;
}

Runner& runner()
{
    if (g_runner)
        return *g_runner;
    static DetachedRunner real;
    return real;
}

bool run(const QString& text, QString* error)
{
    const auto command = parse(text, error);
    return command && check(*command, error) && runner().start(*command, error);
}

}
