/*
 * Opens, creates and replaces files meant for the current user alone, and words the reason when
 * one is refused. A file is opened without following a link and then judged through its
 * descriptor, so the file checked is the file used even if the name changes hands. Writing fills
 * and syncs a temporary file beside the target before giving it the final name. Descriptors
 * returned by open, openSole and create belong to the caller, who must close them.
 */
#include "platform/services/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace PrivateFile {

namespace {

QString label(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

// Type comes before owner, so Foreign is said only of regular files. Hard links are not looked at
// here; openSole counts them.
Kind kindOfStat(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    if (!S_ISREG(st.st_mode))
        return Kind::NotRegular;
    if (st.st_uid != ::geteuid())
        return Kind::Foreign;
    return Kind::Own;
}

} // namespace

// lstat looks at the name itself, so a link gives Link even when its target is gone. The answer
// holds only for that moment, which is why open judges the file again.
Kind kindOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unreadable;
    return kindOfStat(st);
}

QString refusal(const QString& path, Kind kind)
{
    switch (kind) {
    case Kind::Link:
        return QStringLiteral("O arquivo %1 é um atalho para outro lugar e, por segurança, não foi usado.").arg(label(path));
    case Kind::NotRegular:
        return QStringLiteral("%1 não é um arquivo comum e não foi usado.").arg(label(path));
    case Kind::Foreign:
        return QStringLiteral("O arquivo %1 pertence a outro usuário e, por segurança, não foi usado.").arg(label(path));
    case Kind::HardLinked:
        return QStringLiteral("O arquivo %1 é um vínculo a outro arquivo e, por segurança, não foi usado.").arg(label(path));
    case Kind::Missing:
        return QStringLiteral("O arquivo %1 não foi encontrado.").arg(label(path));
    // Own is no reason to refuse; it is listed so that the switch covers each kind, and shares the
    // general text.
    case Kind::Unreadable:
    case Kind::Own:
        break;
    }
    return QStringLiteral("Não foi possível ler o arquivo %1.").arg(label(path));
}

int open(const QString& path, int flags, QString* why)
{
    // O_NONBLOCK: a FIFO in the file's place must not hang the program;
    // it is refused below like any other file that is not a regular one.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        const int err = errno;
        Kind kind = Kind::Unreadable;
        // O_NOFOLLOW makes a link in the last part of the path fail with ELOOP.
        if (err == ELOOP)
            kind = Kind::Link;
        else if (err == ENOENT)
            kind = Kind::Missing;
        else if (err == ENXIO) // a FIFO without a writer, opened for writing
            kind = Kind::NotRegular;
        if (why)
            *why = refusal(path, kind);
        return -1;
    }
    struct stat st;
    const Kind kind = ::fstat(fd, &st) == 0 ? kindOfStat(st) : Kind::Unreadable;
    if (kind != Kind::Own) {
        ::close(fd);
        if (why)
            *why = refusal(path, kind);
        return -1;
    }
    // Reads and writes of a regular file wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Adds to open the rule that the file has just one name, because a write through one hard link
// changes the file under its other names too. A count of 0, a file deleted since it was opened, is
// refused as well.
int openSole(const QString& path, int flags, QString* why)
{
    const int fd = open(path, flags, why);
    if (fd < 0)
        return fd;
    struct stat st;
    const Kind kind = ::fstat(fd, &st) != 0 ? Kind::Unreadable : st.st_nlink == 1 ? Kind::Own : Kind::HardLinked;
    if (kind == Kind::Own)
        return fd;
    ::close(fd);
    if (why)
        *why = refusal(path, kind);
    return -1;
}

// The mask 077 holds the rights of group and others: 0640 leaves 040 and is loose, 0600 leaves 0
// and is not.
bool isLoose(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0;
}

bool tighten(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    // Rights are only taken away: 0644 becomes 0600 and 0755 becomes 0700.
    return ::fchmod(fd, st.st_mode & 0700) == 0;
}

bool tighten(const QString& path, QString* why)
{
    // With no file there is nothing to tighten, so this counts as success.
    if (kindOf(path) == Kind::Missing)
        return true;
    const int fd = open(path, O_RDONLY, why);
    if (fd < 0)
        return false;
    const bool ok = tighten(fd);
    ::close(fd);
    if (!ok && why)
        *why = QStringLiteral("Não foi possível tornar o arquivo %1 acessível somente a você.").arg(label(path));
    return ok;
}

// O_EXCL fails with EEXIST when the name is taken, even by a link. The mode is set at creation, so
// group and others have no rights at any moment. On -1, errno is left for the caller.
int create(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Stays in the target's folder because rename and link cannot cross file systems. For dados.db and
// the random number 255 it gives .dados.db.novo-000000ff.
QString temporaryBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".%1.novo-%2")
                                   .arg(info.fileName())
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

// A new name lasts through a crash only once its folder is synced. A failure here is not reported,
// as the file is already in place.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Other errors, 0 included, give an empty text, and write then keeps to its general sentence.
QString placeProblem(int error, const QString& folder)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("O disco está cheio.");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("A pasta %1 não permite gravação.").arg(label(folder));
    default:
        return {};
    }
}

// why must not be null, while exists and error may be. *exists turns true only when replace is
// false and the name was taken; *error is set only on failure.
bool write(const QString& path, const QByteArray& bytes, bool replace, QString* why, bool* exists, int* error)
{
    if (exists)
        *exists = false;
    int failure = 0;
    auto fail = [&] {
        if (error)
            *error = failure;
        const QString place = placeProblem(failure, QFileInfo(path).absolutePath());
        *why = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(label(path));
        if (!place.isEmpty())
            *why += QLatin1Char(' ') + place;
        return false;
    };
    const QString temp = temporaryBeside(path);
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = create(temp);
    if (fd < 0) {
        failure = errno;
        return fail();
    }
    qint64 done = 0;
    // One call may take fewer bytes than offered: if 60 of 100 go out, done is 60 and the next
    // call offers the last 40. A call interrupted by a signal is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes 0 bytes sets no errno, so it is told as a full disk.
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    bool written = done == bytes.size();
    // Synced before the file gets its final name, so that name does not point to data still
    // missing from the disk after a crash.
    if (written && ::fsync(fd) != 0) {
        failure = errno;
        written = false;
    }
    ::close(fd);
    const QByteArray target = QFile::encodeName(path);
    bool placed = false;
    if (written) {
        if (replace) {
            // rename replaces the target in one step: a reader finds the old file or the new one,
            // never a part.
            placed = ::rename(tempName.constData(), target.constData()) == 0;
        } else {
            // link fails when the name exists, so testing and placing are a single step and the
            // file there stays untouched.
            placed = ::link(tempName.constData(), target.constData()) == 0;
            if (!placed)
                failure = errno;
            if (!placed && errno == EEXIST) {
                if (exists)
                    *exists = true;
            } else if (!placed && kindOf(path) == Kind::Missing) {
                // File systems without hard links: rename, still never over a file.
                placed = ::rename(tempName.constData(), target.constData()) == 0;
            }
        }
    }
    ::unlink(tempName.constData());
    // The temporary name is gone by now: after a link it was a spare second name, after a rename
    // there was nothing left to remove.
    if (!placed)
        return fail();
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace PrivateFile
