/*
 * Finds the tree's roots, lists folders, and answers whether a file may be removed, lies in the
 * user's trash or can be opened. roots() feeds the mount table to rootsFrom, which filters it with
 * isRealMount and turns the rest into entries with rootFor. subFolders and listFiles first pass
 * readable(), which sets the caller's error, then drop dot names and sort. The removal and opening
 * checks use POSIX calls directly, because they need errno, owners and file types.
 */
#include "platform/files/FileSystem.h"
#include "platform/files/Trash.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {

void sortIgnoringCase(QStringList& names)
{
    // Names equal but for case, such as "Foto" and "foto", are ordered by exact comparison.
    // Without that tie-break std::sort, which is not stable, could place them either way.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

void setError(Error* out, Error e)
{
    if (out)
        *out = e;
}

bool readable(const QString& folder, Error* error)
{
    const QFileInfo info(folder);
    // A path that exists but is no folder is reported like a missing one.
    if (!info.exists() || !info.isDir()) {
        setError(error, Error::DeviceUnavailable);
        return false;
    }
    // Read permission lists the names, execute permission reaches the entries, so both are
    // required.
    if (!info.isReadable() || !info.isExecutable()) {
        setError(error, Error::AccessDenied);
        return false;
    }
    setError(error, Error::None);
    return true;
}

}

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool isRealMount(const Volume& v)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"), QStringLiteral("sysfs"), QStringLiteral("devtmpfs"), QStringLiteral("devpts"),
        QStringLiteral("tmpfs"), QStringLiteral("securityfs"), QStringLiteral("cgroup"), QStringLiteral("cgroup2"),
        QStringLiteral("pstore"), QStringLiteral("bpf"), QStringLiteral("debugfs"), QStringLiteral("tracefs"),
        QStringLiteral("configfs"), QStringLiteral("fusectl"), QStringLiteral("mqueue"), QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"), QStringLiteral("binfmt_misc"), QStringLiteral("overlay"), QStringLiteral("squashfs"),
        QStringLiteral("efivarfs"), QStringLiteral("nsfs"), QStringLiteral("ramfs"), QStringLiteral("rpc_pipefs"),
        QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.portal"), QStringLiteral("fuse.snapfuse"),
        QStringLiteral("selinuxfs"), QStringLiteral("none")};
    const QString type = v.fileSystemType.toLower();
    if (type.isEmpty() || pseudo.contains(type))
        return false;
    const QString path = v.mountPath;
    if (path.startsWith(QStringLiteral("/snap/")) || path.startsWith(QStringLiteral("/var/snap/"))
        || path.startsWith(QStringLiteral("/proc")) || path.startsWith(QStringLiteral("/sys"))
        || path.startsWith(QStringLiteral("/dev")) || path.startsWith(QStringLiteral("/run/user/"))
        || path.startsWith(QStringLiteral("/boot/efi")))
        return false;
    // Image files mounted through a loop device are left out whatever their type, so an iso9660
    // image mounted that way gives no root although a real disc does.
    if (v.device.startsWith(QStringLiteral("/dev/loop")))
        return false;
    return true;
}

Root rootFor(const Volume& v)
{
    Root r;
    r.key = withSlash(v.mountPath);
    const QString type = v.fileSystemType.toLower();
    // The disc types are tested before the mount path: a disc under /media/ is Optical, not
    // Removable.
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        r.image = Optical;
    else if (v.mountPath.startsWith(QStringLiteral("/media/")) || v.mountPath.startsWith(QStringLiteral("/run/media/")))
        r.image = Removable;
    else
        r.image = Fixed;
    // A volume at /media/usb labelled "Dados" reads "/media/usb/ DADOS"; without a label the key
    // stands alone.
    r.text = v.label.isEmpty() ? r.key : r.key + QLatin1Char(' ') + v.label.toUpper();
    return r;
}

QList<Root> rootsFrom(const QString& home, const QList<Volume>& volumes)
{
    QList<Root> out;
    QSet<QString> keys;
    auto add = [&](const Root& r) {
        // The first entry with a key wins. Home and "/" are added before the volumes, so the
        // mounted root cannot appear a second time with its label. Keys compare reliably because
        // withSlash has given them the same ending.
        if (keys.contains(r.key))
            return;
        keys.insert(r.key);
        out.append(r);
    };
    if (!home.isEmpty())
        add({withSlash(home), withSlash(home), Fixed});
    add({QStringLiteral("/"), QStringLiteral("/"), Fixed});
    for (const Volume& v : volumes)
        if (isRealMount(v))
            add(rootFor(v));
    return out;
}

QList<Root> roots()
{
    QList<Volume> volumes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        volumes.append({s.rootPath(), QString::fromLatin1(s.fileSystemType()), QString::fromLatin1(s.device()),
                        s.name()});
    return rootsFrom(QDir::homePath(), volumes);
}

QStringList subFolders(const QString& folder, Error* error)
{
    if (!readable(folder, error))
        return {};
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
                names.end());
    sortIgnoringCase(names);
    return names;
}

bool hasSubFolders(const QString& folder)
{
    // Uses the dot rule of subFolders, so a folder holding only hidden folders answers false. No
    // error is reported here.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.startsWith(QLatin1Char('.')); });
}

QStringList patternParts(const QString& pattern)
{
    QStringList parts;
    // Blanks around a part are trimmed, since "*.bmp; *.jpg" would otherwise look for names
    // starting with a space.
    for (const QString& p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts << p.trimmed();
    return parts;
}

QStringList listFiles(const QString& folder, const QString& pattern, Error* error)
{
    if (!readable(folder, error))
        return {};
    QDir dir(folder);
    dir.setNameFilters(patternParts(pattern));
    // Name filters ignore letter case unless told otherwise.
    dir.setFilter(QDir::Files);
    QStringList names = dir.entryList();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
                names.end());
    sortIgnoringCase(names);
    return names;
}

QString userTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

bool isInUserTrash(const QString& trashedPath)
{
    const QFileInfo file(trashedPath);
    if (!file.exists())
        return false;
    // A trashed file lies directly in "files", so the trash folder itself is two levels above the
    // file.
    const QDir files(file.absolutePath());
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir top(files);
    if (!top.cdUp())
        return false;
    const QString uid = QString::number(::getuid());
    const QString topPath = top.canonicalPath();
    // Both sides are canonical, so a trash reached through a link still matches. The result is
    // empty when the home trash does not exist, hence the test before comparing.
    const QString home = QFileInfo(userTrash()).canonicalFilePath();
    if (!home.isEmpty() && topPath == home)
        return true;
    // On other volumes the name decides: for user id 1000, ".Trash-1000" here or ".Trash/1000"
    // below.
    if (top.dirName() == QLatin1String(".Trash-") + uid)
        return true;
    QDir shared(top);
    // cdUp moves shared to the parent, so it must run before the second dirName; top keeps its own
    // place for the first.
    return top.dirName() == uid && shared.cdUp() && shared.dirName() == QLatin1String(".Trash");
}

int removalError(const QString& path)
{
    // Removing a name writes to its folder, not to the file, so the folder's permissions are asked
    // and a read-only file can still give 0.
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // As this process is now, root included: a read-only disk refuses root too.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    struct stat dir {};
    struct stat file {};
    // A shared folder such as /tmp lets only a file's or the folder's owner remove it.
    if (::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && ::geteuid() != 0
        && ::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &file) == 0 && file.st_uid != ::geteuid()
        && dir.st_uid != ::geteuid())
        return EPERM;
    // Also reached when the folder or file could not be examined for the sticky rule; 0 then means
    // no refusal was found, not that the file exists.
    return 0;
}

bool moveToTrash(const QString& path)
{
    return Trash::moveToTrash(path).trashed;
}

std::unique_ptr<QFile> openRegular(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looking first keeps a device from being opened at all, since opening one can already have an
    // effect. The check after the open covers a change in between.
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    // Non-blocking: what was swapped in after the look above cannot hang the
    // open, and fstat then tells what was really opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    // From here the descriptor is a bare number that closes itself nowhere, so each failing path
    // must close it before returning.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns the descriptor once this succeeds, and the caller frees
    // it by dropping the pointer. On failure it is still ours to close.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

}
