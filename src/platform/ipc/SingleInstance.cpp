#include "platform/ipc/SingleInstance.h"

#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"

#include <QFile>
#include <QHash>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace SingleInstance {

namespace {

// Locks this process holds, by lock file path; never closed (the lock lasts
// as long as the process).
QHash<QString, int>& held()
{
    static QHash<QString, int> locks;
    return locks;
}

QString lockPath(const QString& program)
{
    return Ipc::path(program.toLower() + QStringLiteral(".instance"));
}

} // namespace

bool anotherIsRunning(const QString& program)
{
    const QString path = lockPath(program);
    if (path.isEmpty())
        return false;
    if (held().contains(path))
        return false;
    // Close-on-exec: a program we start must not inherit, and keep, our lock.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy;
    }
    // The holder's process id tells bringForward whom to ask; without it
    // only bringing forward fails, the lock still holds.
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    held().insert(path, fd);
    return false;
}

bool bringForward(const QString& program, Ipc::WindowMode mode)
{
    const QString path = lockPath(program);
    if (path.isEmpty())
        return false;
    if (held().contains(path))
        return Ipc::forwardLocal(mode);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
    if (!ok || !Ipc::processAlive(pid))
        return false;
    std::unique_ptr<Ipc::Channel> channel(Ipc::Channel::open(Ipc::endpointName(pid)));
    if (!channel)
        return false;
    const QString window = mode == Ipc::WindowMode::MinimizedFocus ? QStringLiteral("minimized") : QStringLiteral("normal");
    const auto found = channel->call(
        QJsonObject {{QStringLiteral("op"), QStringLiteral("forward")}, {QStringLiteral("window"), window}}, 3000, nullptr);
    return found && found->toBool();
}

}
