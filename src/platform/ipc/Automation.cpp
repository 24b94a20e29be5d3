#include "platform/ipc/Automation.h"

#include "platform/forms/CloseRequests.h"
#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/PluginServer.h"
#include "platform/ipc/StartProgram.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonObject>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <limits>

namespace Ipc {

namespace {

const QString kSuffix = QStringLiteral(".clsPluginInterface");
int g_startTimeoutMs = 10000;
// Identify is quick; Run shows a window, whose load may open a database.
constexpr int kIdentifyMs = 10000;
constexpr int kRunMs = 60000;
constexpr int kMemberMs = 5000;
// A server that came up at the end of the shared wait still gets this long to answer.
constexpr int kHandshakeFloorMs = 1000;

QString cannotCreate(const QString& progId, const QString& why)
{
    return QStringLiteral("Não foi possível criar o objeto %1: %2").arg(progId, why);
}

// The handshake: the server names its class, so a socket of another kind is not taken for it.
bool handshake(Channel& channel, const QString& progId, QString* error, int timeoutMs)
{
    const auto answer = channel.call(QJsonObject {{QStringLiteral("op"), QStringLiteral("create")}},
                                     qMin(timeoutMs, kIdentifyMs), error);
    if (!answer)
        return false;
    if (answer->toString().compare(progId, Qt::CaseInsensitive) != 0) {
        if (error)
            *error = QStringLiteral("o servidor atende outra classe (%1).").arg(answer->toString());
        return false;
    }
    return true;
}

} // namespace

QString pluginExecutableName(const QString& progId)
{
    if (!progId.endsWith(kSuffix, Qt::CaseInsensitive))
        return {};
    const QString base = progId.left(progId.size() - kSuffix.size());
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.startsWith(QLatin1Char('.')) || base.contains(QChar(0)))
        return {};
    return base;
}

AutomationObject::AutomationObject(const QString& progId, Channel* channel)
    : m_progId(progId)
    , m_channel(channel)
{
}

AutomationObject::~AutomationObject() = default;

void AutomationObject::setStartTimeout(int ms)
{
    g_startTimeoutMs = ms;
}

int AutomationObject::startTimeoutMs()
{
    return g_startTimeoutMs;
}

namespace {

// One object on its way: found running, or its executable started and
// waited for alongside the others.
struct Pending {
    QString progId;
    QString socket;
    QString file;
    qint64 pid = 0;
    int starts = 0;
    std::unique_ptr<Channel> channel;
    bool done = false;
    QString error;
};

// Plug-in servers this process started and has not reaped yet: they are its
// children, so a server that ends waits as a zombie until then.
QList<pid_t>& unreaped()
{
    static QList<pid_t> pids;
    return pids;
}

void reapEnded()
{
    unreaped().removeIf([](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void reapLater(pid_t pid)
{
    static QTimer* reaper = nullptr;
    if (!reaper && QCoreApplication::instance()) {
        reaper = new QTimer(QCoreApplication::instance());
        QObject::connect(reaper, &QTimer::timeout, [] {
            reapEnded();
            if (unreaped().isEmpty())
                reaper->stop();
        });
    }
    unreaped().append(pid);
    if (reaper && !reaper->isActive())
        reaper->start(1000);
}

// Starts a plug-in server in the program folder, its input from /dev/null,
// in a session of its own, told the program folder; the pid, or minus the
// error. posix_spawn rather than a detached QProcess: that forks this whole
// process twice and waits for it, tens of milliseconds a plug-in.
pid_t spawnServer(const QString& file)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_FOLDER"), Paths::programFolder());
    env.remove(QStringLiteral("CORVANE_WINDOW"));
    QList<QByteArray> entries;
    for (const QString& entry : env.toStringList())
        entries.append(entry.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(file);
    QByteArray served(PluginServer::hostArgument);
    char* argv[] = {program.data(), served.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(Paths::programFolder()).constData());
    // A fresh session and the default signal handling, as a program started from the desktop.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return -error;
    reapLater(pid);
    return pid;
}

// Starts the executable of a pending object; false with its reason when it cannot be.
bool startServer(Pending& p)
{
    const QString base = pluginExecutableName(p.progId);
    p.file = programFile(base);
    if (p.file.isEmpty()) {
        p.error = QStringLiteral("o arquivo %1 não existe.").arg(Paths::inProgramFolder(base));
        return false;
    }
    if (!QFileInfo(p.file).isExecutable()) {
        p.error = QStringLiteral("o arquivo %1 não é um programa.").arg(p.file);
        return false;
    }
    const pid_t pid = spawnServer(p.file);
    if (pid <= 0) {
        p.error = QStringLiteral("o programa %1 não pôde ser iniciado (%2).")
                      .arg(p.file, QString::fromLocal8Bit(std::strerror(-pid)));
        return false;
    }
    p.pid = pid;
    ++p.starts;
    return true;
}

// Servers started ahead by prestart, by socket name, until a creation waits for them.
QHash<QString, qint64>& startedAhead()
{
    static QHash<QString, qint64> pids;
    return pids;
}

// Waits for a server started ahead rather than starting another; false when
// there is none still running.
bool adoptStarted(Pending& p)
{
    const qint64 pid = startedAhead().take(p.socket);
    // An ended child stays a zombie until reaped, and looks alive till then.
    reapEnded();
    if (pid <= 0 || !processAlive(pid))
        return false;
    p.file = programFile(pluginExecutableName(p.progId));
    p.pid = pid;
    ++p.starts;
    return true;
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(qBound(qint64(1), deadline.remainingTime(), qint64(std::numeric_limits<int>::max())));
}

// Takes a connection the server answered; a server that is ending may drop
// it, and is then started afresh, once.
void takeChannel(Pending& p, std::unique_ptr<Channel> channel, const QDeadlineTimer& deadline)
{
    QString why;
    if (handshake(*channel, p.progId, &why, qMax(remainingMs(deadline), kHandshakeFloorMs))) {
        p.channel = std::move(channel);
        p.done = true;
        return;
    }
    if (channel->isOpen() || p.starts >= 2 || !startServer(p)) {
        if (p.error.isEmpty())
            p.error = why;
        p.done = true;
    }
}

} // namespace

std::vector<AutomationObject::Created> AutomationObject::createAll(const QStringList& progIds, bool stopAtFirstFailure)
{
    const QDeadlineTimer deadline(g_startTimeoutMs);
    std::vector<Pending> pending(size_t(progIds.size()));
    for (qsizetype i = 0; i < progIds.size(); ++i) {
        Pending& p = pending[size_t(i)];
        p.progId = progIds[i];
        p.done = true;
        if (pluginExecutableName(p.progId).isEmpty()) {
            p.error = QStringLiteral("identificador inválido.");
            continue;
        }
        p.socket = p.progId.toLower();
        if (Ipc::path(p.socket, &p.error).isEmpty())
            continue;
        p.done = false;
        // Every server that is not running is started before any is waited for.
        if (std::unique_ptr<Channel> channel {Channel::open(p.socket)}) {
            // A server started ahead that already answers is no longer waited for.
            startedAhead().remove(p.socket);
            takeChannel(p, std::move(channel), deadline);
        }
        else if (!adoptStarted(p) && !startServer(p))
            p.done = true;
    }

    auto settled = [&] {
        for (const Pending& p : pending) {
            if (!p.done)
                return false;
            // Nothing after the first failure is needed.
            if (stopAtFirstFailure && !p.channel)
                return true;
        }
        return true;
    };
    // A server shows by its socket appearing in the folder: woken by that,
    // not by polling, and now and then to see whether a process ended.
    QFileSystemWatcher folderWatch;
    if (pending.size() > 0 && !settled())
        folderWatch.addPath(Ipc::folder());
    int step = 2;
    // The host form that lists these objects must outlive the wait.
    Forms::CloseHold hold;
    while (!settled() && !deadline.hasExpired()) {
        for (Pending& p : pending) {
            if (p.done)
                continue;
            std::unique_ptr<Channel> channel {Channel::open(p.socket)};
            if (!channel && !processAlive(p.pid)) {
                // Another process of the plug-in may have served the class and let this one end.
                channel.reset(Channel::open(p.socket));
                if (!channel) {
                    p.error = QStringLiteral("o programa %1 terminou sem atender.").arg(p.file);
                    p.done = true;
                    continue;
                }
            }
            if (channel)
                takeChannel(p, std::move(channel), deadline);
        }
        if (settled())
            break;
        QEventLoop loop;
        QTimer::singleShot(step, &loop, &QEventLoop::quit);
        QObject::connect(&folderWatch, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        step = qMin(step * 2, 50);
    }

    std::vector<Created> result;
    for (Pending& p : pending) {
        Created c;
        if (p.channel) {
            c.object.reset(new AutomationObject(p.progId, p.channel.release()));
        } else {
            QString why = p.error;
            if (!p.done) {
                // Started for this object and never served it: not left behind.
                // Without a socket it has served no one, so its id is ours to end.
                if (p.pid > 0 && processAlive(p.pid))
                    ::kill(pid_t(p.pid), SIGTERM);
                why = deadline.hasExpired()
                          ? QStringLiteral("o programa %1 não respondeu em %2.").arg(p.file, secondsText(g_startTimeoutMs))
                          : QStringLiteral("a listagem parou antes dele.");
            }
            c.error = cannotCreate(p.progId, why);
        }
        result.push_back(std::move(c));
    }
    return result;
}

void AutomationObject::prestart(const QStringList& progIds)
{
    for (const QString& progId : progIds) {
        Pending p;
        p.progId = progId;
        p.socket = progId.toLower();
        if (pluginExecutableName(progId).isEmpty())
            continue;
        const QString path = Ipc::path(p.socket);
        // Judged by its socket file, not a connection: a connection would be an
        // object, and releasing it could end a server that waits for its first.
        if (path.isEmpty() || QFileInfo::exists(path))
            continue;
        if (const qint64 earlier = startedAhead().value(p.socket); earlier > 0 && processAlive(earlier))
            continue;
        if (startServer(p))
            startedAhead().insert(p.socket, p.pid);
    }
}

std::unique_ptr<AutomationObject> AutomationObject::create(const QString& progId, QString* error)
{
    auto created = createAll({progId});
    if (!created.front().object && error)
        *error = created.front().error;
    return std::move(created.front().object);
}

std::optional<QString> AutomationObject::callText(const QString& op, const QJsonObject& arguments, int timeoutMs,
                                                  QString* error)
{
    QJsonObject request = arguments;
    request.insert(QStringLiteral("op"), op);
    QString why;
    const auto answer = m_channel->call(request, timeoutMs, &why);
    if (!answer) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return answer->toString();
}

std::optional<QString> AutomationObject::identify(QString* error)
{
    return identify(kIdentifyMs, error);
}

std::optional<QString> AutomationObject::identify(int timeoutMs, QString* error)
{
    return callText(QStringLiteral("identify"), {}, qBound(1, timeoutMs, kIdentifyMs), error);
}

std::optional<QString> AutomationObject::run(Form& host, QString* error)
{
    const QString token = exposeForm(host);
    if (token.isEmpty()) {
        if (error)
            *error = QStringLiteral("O formulário hospedeiro não pode ser oferecido ao plug-in.");
        return std::nullopt;
    }
    const QJsonObject hostAddress {{QStringLiteral("endpoint"), endpointName()}, {QStringLiteral("form"), token}};
    return callText(QStringLiteral("run"), QJsonObject {{QStringLiteral("host"), hostAddress}}, kRunMs, error);
}

HostForm::HostForm(QString endpoint, QString token)
    : m_endpoint(std::move(endpoint))
    , m_token(std::move(token))
{
}

HostForm::~HostForm() = default;

std::optional<QString> HostForm::caption(QString* error)
{
    return read(QStringLiteral("Caption"), error);
}

std::optional<QString> HostForm::read(const QString& member, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<QString> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // Only names the host's endpoint could have given: never a path.
    static const QRegularExpression endpointPattern(QStringLiteral("^proc-\\d+$"));
    if (!endpointPattern.match(m_endpoint).hasMatch())
        return fail(QStringLiteral("Endereço do hospedeiro inválido."));
    if (!isReadableHostMember(member))
        return fail(QStringLiteral("O formulário hospedeiro não oferece o membro \"%1\".").arg(member));
    const QJsonObject request {{QStringLiteral("op"), QStringLiteral("member")},
                               {QStringLiteral("form"), m_token},
                               {QStringLiteral("name"), member}};
    // The host closes channels left idle: a closed one is opened afresh, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_channel || !m_channel->isOpen()) {
            m_channel.reset(Channel::open(m_endpoint));
            if (!m_channel)
                return fail(QStringLiteral("O programa hospedeiro não está mais em execução."));
        }
        QString why;
        const auto answer = m_channel->call(request, kMemberMs, &why);
        if (answer)
            return answer->toString();
        if (m_channel->isOpen())
            return fail(why);
    }
    return fail(QStringLiteral("O programa hospedeiro não está mais em execução."));
}

}
