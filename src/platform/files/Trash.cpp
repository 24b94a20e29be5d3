#include "platform/files/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

// Names tried in the trash before it is given up: a trash holding this many
// files of one name is not worth a longer search.
constexpr int NameAttempts = 100;
constexpr int NameMax = 255;
const QByteArray InfoEnding = QByteArrayLiteral(".trashinfo");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString words(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("não permite gravação");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case ENOTDIR:
        return QStringLiteral("não é uma pasta");
    case EEXIST:
        return QStringLiteral("já guarda arquivos demais com esse nome");
    case ELOOP:
        return QStringLiteral("é um atalho");
    case EXDEV:
        return QStringLiteral("fica em outro disco");
    default:
        return QStringLiteral("erro %1").arg(error);
    }
}

Outcome refused(int error, const QString& place)
{
    Outcome out;
    out.error = error;
    out.reason = QStringLiteral("A Lixeira não aceitou o arquivo: ") + QDir::toNativeSeparators(place)
                 + QStringLiteral(" (") + words(error) + QLatin1Char(')');
    return out;
}

// The device of a path, or of its nearest folder that exists (a trash not
// made yet lies on the disk of the folder it would be made in).
bool deviceOf(QString path, dev_t* device)
{
    struct stat st {};
    for (;;) {
        if (::stat(native(path).constData(), &st) == 0) {
            *device = st.st_dev;
            return true;
        }
        const QString up = QFileInfo(path).path();
        if (up == path)
            return false;
        path = up;
    }
}

// A folder of the user's own: made owner-only when missing; an existing one
// must be a real folder (no link) owned by the user. 0 or the error.
int ownFolder(const QString& path)
{
    const QByteArray name = native(path);
    if (::mkdir(name.constData(), 0700) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (st.st_uid != ::geteuid())
        return EPERM;
    return 0;
}

// The folder at the top of the path's disk.
QString topOf(const QString& folder, dev_t device)
{
    QString top = folder;
    struct stat st {};
    for (;;) {
        const QString up = QFileInfo(top).path();
        if (up == top || ::stat(native(up).constData(), &st) != 0 || st.st_dev != device)
            return top;
        top = up;
    }
}

struct Place {
    QString folder;     // holds "files" and "info"
    QString top;        // for a disk's trash, what "Path=" is relative to; empty for the home trash
    int error = 0;
};

Place trashFor(const QString& path, dev_t device)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString home = data + QStringLiteral("/Trash");
    dev_t homeDevice {};
    if (!data.isEmpty() && deviceOf(home, &homeDevice) && homeDevice == device) {
        // A fresh account has no data folder yet.
        if (!QDir().mkpath(data))
            return {home, {}, errno ? errno : ENOTDIR};
        return {home, {}, ownFolder(home)};
    }
    const QString top = topOf(QFileInfo(path).absolutePath(), device);
    const QString uid = QString::number(::geteuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st {};
    // The shared folder counts only as the desktop's convention makes it
    // safe: a real folder with the sticky bit, so nobody takes another's files.
    if (::lstat(native(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (ownFolder(mine) == 0)
            return {mine, top, 0};
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    return {own, top, ownFolder(own)};
}

// The name tried at an attempt, short enough for its information file.
QString candidate(const QString& name, int attempt)
{
    QString stem = name;
    QString ending;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        stem = name.left(dot);
        ending = name.mid(dot);
    }
    const QString number = attempt == 0 ? QString() : QStringLiteral(" (%1)").arg(attempt + 1);
    auto fits = [&] {
        return native(stem + number + ending).size() + InfoEnding.size() <= NameMax;
    };
    while (!fits() && !stem.isEmpty()) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    while (!fits() && !ending.isEmpty()) {
        ending.chop(1);
        if (!ending.isEmpty() && ending.back().isHighSurrogate())
            ending.chop(1);
    }
    return stem + number + ending;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a link fails on an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

}

QByteArray encodePath(const QString& path)
{
    return native(path).toPercentEncoding("/");
}

QString decodePath(const QByteArray& encoded)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(encoded));
}

Outcome moveToTrash(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    if (path.isEmpty() || ::lstat(native(absolute).constData(), &st) != 0) {
        Outcome out = refused(errno ? errno : ENOENT, absolute);
        out.reason = QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(absolute);
        return out;
    }
    const Place place = trashFor(absolute, st.st_dev);
    if (place.error != 0)
        return refused(place.error, place.folder);
    const QString files = place.folder + QStringLiteral("/files");
    const QString info = place.folder + QStringLiteral("/info");
    for (const QString& folder : {files, info})
        if (const int error = ownFolder(folder); error != 0)
            return refused(error, folder);

    const QString stored = place.top.isEmpty() ? absolute : QDir(place.top).relativeFilePath(absolute);
    const QByteArray content = QByteArrayLiteral("[Trash Info]\nPath=") + encodePath(stored)
                               + QByteArrayLiteral("\nDeletionDate=")
                               + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                               + '\n';
    const QString name = QFileInfo(absolute).fileName();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString trashName = candidate(name, attempt);
        const QString infoFile = info + QLatin1Char('/') + trashName + QString::fromLatin1(InfoEnding);
        const QByteArray infoName = native(infoFile);
        // The information file claims the name: whoever makes it first owns it.
        const int fd = ::open(infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return refused(errno, info);
        }
        const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(infoName.constData());
            return refused(writeError, info);
        }
        const QString trashed = files + QLatin1Char('/') + trashName;
        if (renameNoReplace(native(absolute), native(trashed))) {
            Outcome out;
            out.trashed = true;
            out.trashedAs = trashed;
            out.infoFile = infoFile;
            return out;
        }
        const int moveError = errno;
        ::unlink(infoName.constData());
        if (moveError != EEXIST)
            return refused(moveError, files);
    }
    return refused(EEXIST, files);
}

bool restore(const Outcome& trashed, const QString& path)
{
    if (!trashed.trashed || !renameNoReplace(native(trashed.trashedAs), native(path)))
        return false;
    QFile::remove(trashed.infoFile);
    return true;
}

}
