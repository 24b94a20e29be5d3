/*
 * Picks the user's private folder for sockets and lock files, builds names inside it, and tells
 * whether a peer or a process qualifies. path() checks the name and then asks folder(), which runs
 * each candidate directory through makePrivate(). No result is kept between calls, so each call to
 * path() with an acceptable name looks at the disk again. Failure comes back as an empty string or
 * false.
 */
#include "platform/ipc/IpcFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolder, "corvane.ipc.folder", QtWarningMsg)

namespace Ipc {

namespace {

// An existing directory is accepted at first and then has to pass the type, owner and mode checks,
// so a second start reuses the folder of the first.
bool makePrivate(const QByteArray& dir, QString* error)
{
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1: %2")
                         .arg(QString::fromLocal8Bit(dir), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    // lstat: a symbolic link planted in /tmp must not redirect us.
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 não é uma pasta.").arg(QString::fromLocal8Bit(dir));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (error)
            *error = QStringLiteral("A pasta %1 pertence a outro usuário.").arg(QString::fromLocal8Bit(dir));
        return false;
    }
    // Mode 0755 gives 0755 & 077 = 055, so it is tightened to 0700; a folder already at 0700 is
    // left alone.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("Não foi possível proteger a pasta %1.").arg(QString::fromLocal8Bit(dir));
        return false;
    }
    return true;
}

} // namespace

QString homeFallback()
{
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QLatin1String("/"))
        return {};
    // Per machine: a home shared over the network must not share locks and sockets.
    QString host = QSysInfo::machineHostName().left(32);
    for (QChar& c : host)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return QDir::cleanPath(home) + QStringLiteral("/.cache/corvane-") + (host.isEmpty() ? QStringLiteral("local") : host);
}

QString folder(QString* error)
{
    QString dir;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        dir = QDir::cleanPath(QString::fromLocal8Bit(runtime)) + QStringLiteral("/corvane");
    else
        dir = QStringLiteral("/tmp/corvane-%1").arg(::geteuid());
    // Keeps the reason the first choice failed; that is what the caller gets even when the
    // fallback fails too.
    QString why;
    if (makePrivate(QFile::encodeName(dir), &why))
        return dir;
    // Running on without a private folder would lose single instance: every
    // process of the user meets the same obstacle and falls back alike.
    const QString fallback = homeFallback();
    if (!fallback.isEmpty()) {
        // mkdir creates only the last level, so the parent .cache must exist before makePrivate
        // runs.
        QDir().mkpath(QFileInfo(fallback).path());
        if (makePrivate(QFile::encodeName(fallback), nullptr)) {
            qCDebug(lcFolder) << "socket folder" << dir << "unusable:" << why << "- using" << fallback;
            return fallback;
        }
    }
    if (error)
        *error = why;
    return {};
}

QString path(const QString& name, QString* error)
{
    // Refusing a leading dot also covers "." and "..", which contain no slash.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name.startsWith(QLatin1Char('.'))) {
        if (error)
            *error = QStringLiteral("Nome inválido: %1").arg(name);
        return {};
    }
    const QString dir = folder(error);
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + name;
}

bool sameUser(uid_t peerUid)
{
    return peerUid == ::geteuid();
}

bool peerIsSameUser(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    return sameUser(cred.uid);
}

QString secondsText(int ms)
{
    // Rounds up with a floor of one: 1001 ms gives 2000 / 1000 = 2, and 0 ms still reads as 1
    // second.
    const int seconds = qMax(1, (ms + 999) / 1000);
    return seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
}

bool processAlive(qint64 pid)
{
    // To kill(), zero and negative numbers mean process groups, not one process.
    if (pid <= 0)
        return false;
    // Only ESRCH proves the process is gone; EPERM means it exists under another user.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // Without a reaping init a finished child lingers as a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself contain ')', so the search runs from
    // the end: in "42 (a) b) Z 1" the state letter is two past the last one.
    const int close = line.lastIndexOf(')');
    return !(close > 0 && close + 2 < line.size() && line.at(close + 2) == 'Z');
}

}
