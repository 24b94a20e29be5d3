#include "platform/ipc/IpcFixture.h"

#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/WindowDirectory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

void IpcFixture::SetUp()
{
    CorvaneFixture::SetUp();
    ASSERT_TRUE(m_runtime.isValid());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    QString error;
    ASSERT_TRUE(Ipc::serveProcess(QStringLiteral("teste"), &error)) << error.toStdString();
}

void IpcFixture::TearDown()
{
    // Everything in this test's socket folder was started by it.
    for (qint64 pid : otherProcesses())
        ::kill(pid_t(pid), SIGKILL);
    for (auto& p : m_started) {
        p->kill();
        p->waitForFinished(2000);
    }
    m_started.clear();
    Ipc::stopServing();
    if (m_oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    CorvaneFixture::TearDown();
}

bool IpcFixture::waitFor(const std::function<bool()>& condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

bool IpcFixture::ended(QProcess& process, int ms)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
}

QString IpcFixture::helperPath()
{
    return QStringLiteral(CORVANE_IPC_HELPER);
}

bool IpcFixture::installHelper(const QString& name) const
{
    return QFile::link(helperPath(), file(name));
}

bool IpcFixture::writeFile(const QString& name, const QByteArray& content, bool executable) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    f.close();
    if (executable)
        return f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

QProcess* IpcFixture::startHelper(const QStringList& arguments, QString* firstLine)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(helperPath());
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    QProcess* p = process.get();
    m_started.push_back(std::move(process));
    if (!p->waitForStarted(5000))
        return nullptr;
    const bool gotLine = waitFor([p] { return p->canReadLine() || p->state() == QProcess::NotRunning; });
    if (firstLine)
        *firstLine = gotLine ? QString::fromUtf8(p->readLine()).trimmed() : QString();
    return p;
}

QList<qint64> IpcFixture::otherProcesses()
{
    QList<qint64> pids;
    static const QRegularExpression name(QStringLiteral("^proc-(\\d+)$"));
    const QString dir = Ipc::folder();
    for (const QString& entry : QDir(dir).entryList(QDir::System | QDir::Files)) {
        const auto m = name.match(entry);
        if (m.hasMatch() && m.captured(1).toLongLong() != ::getpid() && Ipc::processAlive(m.captured(1).toLongLong()))
            pids.append(m.captured(1).toLongLong());
    }
    return pids;
}

QStringList IpcFixture::otherCaptions()
{
    QStringList captions;
    const auto processes = Ipc::listWindows();
    for (const auto& p : processes)
        if (p.pid != ::getpid())
            captions += p.captions;
    return captions;
}

bool IpcFixture::isServed(const QString& progId)
{
    // The file, not a connection: a connection would count as an object held.
    return QFile::exists(Ipc::path(progId.toLower()));
}
