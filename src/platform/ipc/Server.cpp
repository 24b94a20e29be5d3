#include "platform/ipc/Server.h"

#include "platform/ipc/Channel.h"
#include "platform/ipc/IpcFolder.h"

#include <QFile>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcServer, "corvane.ipc", QtWarningMsg)

namespace Ipc {

namespace {

// Connections taken per wake-up, so a flood does not starve the rest of the process.
constexpr int kAcceptBatch = 32;
constexpr int kRetryMs = 200;

int openSpare()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The sockets this process listens on, kept where an exit or a signal
// handler can reach them without allocating: a process that ends, cleanly or
// asked to by a signal, takes its socket files with it rather than leaving
// the folder to grow.
// A record is made before its socket is bound, with no inode yet: a signal
// that comes between the bind and the inode being known still takes the
// file, which the caller's lock keeps from being anyone else's meanwhile.
struct OwnSocket {
    volatile sig_atomic_t used;
    pid_t owner;
    volatile ino_t inode;
    char path[sizeof(sockaddr_un::sun_path)];
};
OwnSocket g_ownSockets[16];

// Only while the name is still ours: another server may have taken it since.
// Safe inside a signal handler.
void unlinkIfOurs(const char* path, ino_t inode)
{
    struct stat st {};
    if (::lstat(path, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode)
        ::unlink(path);
}

void removeOwnSockets()
{
    const pid_t self = ::getpid();
    for (OwnSocket& s : g_ownSockets) {
        if (!s.used)
            continue;
        std::atomic_signal_fence(std::memory_order_acquire);
        if (s.owner != self)
            continue;
        if (s.inode != 0) {
            unlinkIfOurs(s.path, s.inode);
        } else {
            struct stat st {};
            if (::lstat(s.path, &st) == 0 && S_ISSOCK(st.st_mode))
                ::unlink(s.path);
        }
        s.used = 0;
    }
}

void removeOwnSocketsAndEnd(int sig)
{
    const int saved = errno;
    removeOwnSockets();
    errno = saved;
    // The handler was reset on entry: the signal ends the process as it would have.
    ::raise(sig);
}

void removeOwnSocketsAtEnd()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(removeOwnSockets);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        // A signal someone chose to ignore or handle stays theirs.
        if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = removeOwnSocketsAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
}

// Made before the socket is bound; the record's index, -1 when every one is taken.
int rememberOwnSocket(const QByteArray& path)
{
    for (int i = 0; i < int(std::size(g_ownSockets)); ++i) {
        OwnSocket& s = g_ownSockets[i];
        if (s.used)
            continue;
        s.owner = ::getpid();
        s.inode = 0;
        std::memset(s.path, 0, sizeof s.path);
        std::memcpy(s.path, path.constData(), std::min(size_t(path.size()), sizeof s.path - 1));
        // The record is whole before a handler can see it in use.
        std::atomic_signal_fence(std::memory_order_release);
        s.used = 1;
        return i;
    }
    return -1;
}

void forgetOwnSocket(int record)
{
    if (record >= 0)
        g_ownSockets[record].used = 0;
}

} // namespace

Server::Server(QObject* parent)
    : QObject(parent)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &Server::listenAgain);
    connect(&m_idleSweep, &QTimer::timeout, this, &Server::closeIdle);
}

Server::~Server()
{
    close();
}

bool Server::listenAt(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    closeSocket();
    m_path = path;
    m_wanted = true;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return fail(QStringLiteral("Caminho de soquete longo demais: %1").arg(path));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(systemError(errno));
    // The handler and the record come before the file: a signal at any
    // moment after the bind takes the file with the process.
    removeOwnSocketsAtEnd();
    const int record = rememberOwnSocket(name);
    // A stale socket of a dead process; a live one is excluded by the caller's lock.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(name.constData());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        const int e = errno;
        // A file this call bound is ours to take away again.
        if (bound)
            ::unlink(name.constData());
        ::close(fd);
        forgetOwnSocket(record);
        return fail(systemError(e));
    }
    ::chmod(name.constData(), 0600);
    m_inode = ::lstat(name.constData(), &st) == 0 ? st.st_ino : 0;
    if (record >= 0 && m_inode) {
        g_ownSockets[record].inode = ino_t(m_inode);
        m_record = record;
    } else {
        forgetOwnSocket(record);
    }
    m_fd = fd;
    if (m_spare < 0)
        m_spare = openSpare();
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Server::acceptPending);
    return true;
}

void Server::closeSocket()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    // Unlinked before it is forgotten, so a signal in between still takes it.
    const QByteArray name = QFile::encodeName(m_path);
    if (m_inode)
        unlinkIfOurs(name.constData(), ino_t(m_inode));
    forgetOwnSocket(m_record);
    m_record = -1;
    m_inode = 0;
}

void Server::close()
{
    m_wanted = false;
    m_retry.stop();
    closeSocket();
    if (m_spare >= 0) {
        ::close(m_spare);
        m_spare = -1;
    }
}

void Server::setChannelLimits(int maxChannels, int idleMs)
{
    m_maxChannels = maxChannels;
    m_idleMs = idleMs;
    if (idleMs > 0)
        m_idleSweep.start(qMax(10, idleMs / 4));
    else
        m_idleSweep.stop();
}

QList<Channel*> Server::liveChannels() const
{
    QList<Channel*> live;
    for (const auto& c : m_channels)
        if (c && c->isOpen())
            live.append(c.data());
    return live;
}

int Server::openChannels() const
{
    return int(liveChannels().size());
}

void Server::acceptPending()
{
    for (int taken = 0; taken < kAcceptBatch && m_fd >= 0; ++taken) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        const int e = errno;
        if (e == EAGAIN || e == EWOULDBLOCK)
            return;
        if (e == EINTR || e == ECONNABORTED || e == EPROTO)
            continue;
        if (e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM) {
            // Out of descriptors: the quietest channel makes room for the newcomer,
            // else the newcomer is dropped; the server keeps listening either way.
            qCDebug(lcServer) << "accept:" << systemError(e);
            if (closeQuietest() || shedOne())
                continue;
            // Nothing to give back now: look again shortly rather than spin.
            m_notifier->setEnabled(false);
            QTimer::singleShot(kRetryMs, this, [this] {
                if (m_notifier)
                    m_notifier->setEnabled(true);
            });
            return;
        }
        qCWarning(lcServer) << "accept failed, listening afresh:" << systemError(e);
        listenAgain();
        return;
    }
}

void Server::admit(int fd)
{
    if (!peerIsSameUser(fd)) {
        ++m_refused;
        ::close(fd);
        return;
    }
    if (m_maxChannels > 0 && openChannels() >= m_maxChannels && !closeQuietest()) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket;
    if (!socket->setSocketDescriptor(qintptr(fd), QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        delete socket;
        ::close(fd);
        return;
    }
    auto* c = new Channel(socket, this);
    m_channels.append(QPointer<Channel>(c));
    connect(c, &QObject::destroyed, this, [this] { m_channels.removeAll(QPointer<Channel>()); });
    emit channel(c);
}

bool Server::closeQuietest()
{
    Channel* quietest = nullptr;
    for (Channel* c : liveChannels())
        if (!c->isBusy() && (!quietest || c->quietMs() > quietest->quietMs()))
            quietest = c;
    if (!quietest)
        return false;
    // The descriptor goes now; the object after the current event.
    quietest->close();
    return true;
}

bool Server::shedOne()
{
    if (m_spare < 0)
        return false;
    ::close(m_spare);
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    m_spare = openSpare();
    return fd >= 0;
}

void Server::closeIdle()
{
    for (Channel* c : liveChannels())
        if (!c->isBusy() && c->quietMs() >= m_idleMs)
            c->close();
}

void Server::listenAgain()
{
    if (!m_wanted || m_path.isEmpty())
        return;
    const QString path = m_path;
    QString why;
    ++m_relistens;
    if (!listenAt(path, &why)) {
        qCDebug(lcServer) << "listen again failed:" << why;
        m_retry.start(kRetryMs);
    }
}

}
