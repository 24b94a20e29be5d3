/*
 * Starts the configured shutdown command as a child process and reports trouble through failed().
 * service() returns the object given to setService(), or else one CommandService built on first
 * use. Connect to failed() before calling request(), because an empty setting is reported during
 * the call itself; a bad ending is reported later, when the process finishes.
 */
#include "platform/services/Shutdown.h"

#include "platform/services/Settings.h"

#include <QProcess>

namespace SystemShutdown {

CommandService::CommandService(QObject* parent)
    : Service(parent)
{
}

QStringList CommandService::commandLine(const QString& setting)
{
    return QProcess::splitCommand(setting.trimmed());
}

bool CommandService::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void CommandService::request()
{
    if (isRunning())
        return;
    QStringList parts = commandLine(InstallationSettings::instance().shutdownCommand());
    if (parts.isEmpty()) {
        emit failed(QStringLiteral("Nenhum comando de desligar foi configurado (sistema/desligar em corvane.ini)."));
        return;
    }
    // An ended process is kept until the next request, since the finished handler still reads its
    // error output. isRunning() has already ruled out a live one here.
    delete m_process;
    m_process = new QProcess(this);
    const QString program = parts.takeFirst();
    m_process->setProgram(program);
    m_process->setArguments(parts);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            emit failed(QStringLiteral("O comando \"%1\" não pôde ser executado.").arg(program));
    });
    connect(m_process, &QProcess::finished, this, [this, program](int code, QProcess::ExitStatus status) {
        // A crash counts as a failure whatever its code. A program that never started does not
        // emit finished, so it is reported once, by the handler above.
        if (status != QProcess::NormalExit || code != 0) {
            QString said = QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed();
            if (said.size() > 300)
                said = said.left(300);
            emit failed(QStringLiteral("O comando \"%1\" terminou com erro%2").arg(program,
                        said.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + said));
        }
    });
    m_process->start();
}

void FakeService::request()
{
    ++m_requests;
    if (!m_failure.isEmpty())
        emit failed(m_failure);
}

namespace {
Service* g_service = nullptr;
}

void setService(Service* s)
{
    g_service = s;
}

Service& service()
{
    if (g_service)
        return *g_service;
    static CommandService* real = new CommandService;
    return *real;
}

}
