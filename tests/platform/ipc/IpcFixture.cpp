/*
 * Gives a test of several processes a private runtime folder, makes the test process itself an
 * endpoint there, and starts, watches and ends the others. The socket files in that folder are the
 * shared state: their names show which processes to look at, which class is served and whether an
 * ended process left something behind. Both start methods store the process in m_started before
 * waiting on it, so TearDown can end it whatever the test did. The closing checks build on these:
 * start a program, send its window a close request, then let expectCleanEnd judge the exit and the
 * leftover socket.
 */
#include "platform/ipc/IpcFixture.h"

#include "platform/ipc/PluginServer.h"

#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/ipc/WindowDirectory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonObject>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

void IpcFixture::SetUp()
{
    CorvaneFixture::SetUp();
    ASSERT_TRUE(m_runtime.isValid());
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before serveProcess, because the socket folder is found through this variable; otherwise
    // this process would put its socket in the user's real folder.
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
    // Restored only now, since the search for other processes above still finds the folder through
    // the variable. Unset and empty beforehand are treated alike: both end as unset.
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
    // A symbolic link is enough: the helper picks its role from the name it was started by, so a
    // link called CrPErr runs as the plug-in Err.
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
    // Ownership moves to the fixture before the waits, so a start that fails or times out is still
    // cleaned up. The raw pointer stays good when the vector grows, as only the unique_ptr moves.
    m_started.push_back(std::move(process));
    if (!p->waitForStarted(5000))
        return nullptr;
    // An early end of the process also ends the wait, rather than using up the 30 seconds. In that
    // case readLine returns whatever was printed without a line end, possibly nothing.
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
    // QDir::System is what lists sockets; QDir::Files alone would leave them out.
    for (const QString& entry : QDir(dir).entryList(QDir::System | QDir::Files)) {
        const auto m = name.match(entry);
        // The socket of a killed process can outlive it, so a matching name is not enough: the
        // process must also be alive. The own pid is left out because TearDown kills everything
        // returned here.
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

QProcess* IpcFixture::startBuilt(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(CORVANE_BIN_DIR "/") + program);
    process->setArguments(arguments);
    process->setWorkingDirectory(folder());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    QProcess* p = process.get();
    m_started.push_back(std::move(process));
    return p->waitForStarted(30000) ? p : nullptr;
}

bool IpcFixture::closeAsSoonAsItAnswers(QProcess& process, const QString& caption, int ms)
{
    // Taken once up front, because QProcess reports the id 0 after the process has ended.
    const QString endpoint = Ipc::endpointName(process.processId());
    // Whether the process took the request, not whether it still runs after:
    // one that closes at once may have ended by the time the answer is read.
    bool tookIt = false;
    waitFor(
        [&] {
            // Ends the wait but leaves tookIt false, so a process that died by itself is not
            // reported as closed.
            if (process.state() == QProcess::NotRunning)
                return true;
            std::unique_ptr<Ipc::Channel> channel(Ipc::Channel::open(endpoint));
            if (!channel)
                return false;
            // A program still loading answers late on a busy machine; a
            // request given up on too soon may still be taken, and the
            // process then ends before the next one is answered.
            const auto taken = channel->call(
                QJsonObject {{QStringLiteral("op"), QStringLiteral("close")}, {QStringLiteral("caption"), caption}},
                ms, nullptr);
            // No answer and the answer false both lead to another try on a fresh channel, for
            // instance while the window is not yet shown.
            tookIt = taken && taken->toBool();
            return tookIt;
        },
        ms);
    return tookIt;
}

namespace {

// A host's nick label as a plug-in reads it: each read first has the
// plug-in's window closed, so that request reaches the plug-in while it
// waits for this answer.
class ClosingNick : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    ClosingNick(QObject* parent, const QString& caption)
        : QObject(parent)
        , m_caption(caption)
    {
        setObjectName(QStringLiteral("lblnick"));
    }
    QString text() const
    {
        Ipc::postCloseToCaption(m_caption);
        return QStringLiteral("Maria");
    }

private:
    QString m_caption;
};

} // namespace

std::optional<QString> IpcFixture::runClosedMeanwhile(const QString& progId, const QString& caption)
{
    // Declared before the automation object so that it outlives it: locals are destroyed in
    // reverse order. The nick object is a child of the form and goes with it.
    Form host;
    host.setObjectName(QStringLiteral("ClosingHost"));
    new ClosingNick(&host, caption);
    QString why;
    const auto object = Ipc::AutomationObject::create(progId, &why);
    if (!object) {
        ADD_FAILURE() << why.toStdString();
        return std::nullopt;
    }
    // A plug-in that does not read its host is closed as soon as its window is there.
    QTimer closer;
    // The timer can fire only while run() below processes events, so these requests fall within
    // the run. It tries every millisecond until one request is taken.
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (Ipc::postCloseToCaption(caption))
            closer.stop();
    });
    closer.start(1);
    const auto answer = object->run(host, &why);
    closer.stop();
    if (!answer)
        ADD_FAILURE() << why.toStdString();
    // An empty string is a run without an error text, while nullopt means the run itself failed,
    // which has already been recorded as a test failure.
    return answer;
}

void IpcFixture::expectCleanEnd(QProcess& process, qint64 pid, int ms)
{
    // What it still shows says what it waits on (a message nobody answers).
    ASSERT_TRUE(ended(process, ms)) << "still running, showing: "
                                    << otherCaptions().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The id comes in as a parameter because the ended process no longer knows it.
    EXPECT_FALSE(QFile::exists(Ipc::path(Ipc::endpointName(pid))));
}

void IpcFixture::expectEachStartClosedCleanly(const QString& program, const QString& caption, int starts)
{
    for (int start = 0; start < starts; ++start) {
        SCOPED_TRACE(start);
        QProcess* process = startBuilt(program);
        ASSERT_NE(process, nullptr);
        const qint64 pid = process->processId();
        ASSERT_TRUE(closeAsSoonAsItAnswers(*process, caption));
        expectCleanEnd(*process, pid);
    }
}

void IpcFixture::expectEachPluginRunClosedCleanly(const QString& plugin, const QString& caption, int starts)
{
    const QString progId = plugin + QStringLiteral(".clsPluginInterface");
    for (int start = 0; start < starts; ++start) {
        SCOPED_TRACE(start);
        QProcess* process = startBuilt(plugin, {QLatin1String(PluginServer::hostArgument)});
        ASSERT_NE(process, nullptr);
        const qint64 pid = process->processId();
        // The host may ask for the class only once the started process has its socket; the process
        // running is not enough.
        ASSERT_TRUE(waitFor([&] { return isServed(progId); }));
        EXPECT_EQ(runClosedMeanwhile(progId, caption), QString());
        expectCleanEnd(*process, pid);
    }
}

#include "IpcFixture.moc"
