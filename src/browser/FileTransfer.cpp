/*
 * Copies, moves and writes files so that a target name does not show a half-written one. The
 * public functions check source and target, write a temporary file beside the target, force it to
 * disk and rename it into place; a move within one disk renames the source itself. The replacing
 * variants first send the old target to the trash and report in Replaced the step reached and
 * where the old file is. Results stay codes until reason() and replaceFailure() word them for the
 * user. Partial files of processes that ended are cleared from a folder before the next one is
 * made there.
 */
#include "browser/FileTransfer.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Trash.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileTransfer {

namespace {

// System calls take the name as bytes in the file system's encoding, not as QString's UTF-16.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The longest name a folder entry takes, in bytes.
constexpr int NameMax = 255;

bool nameTooLong(const QString& path)
{
    // Measured after encoding: in UTF-8, 200 letters "ã" make 400 bytes and are too long, though
    // 200 is below the limit.
    return native(QFileInfo(path).fileName()).size() > NameMax;
}

// What a failed system call's error means to the user.
Result failure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return Result::Refused;
    case ENOSPC:
    case EDQUOT:
        return Result::NoSpace;
    // Can still happen after nameTooLong() has passed the name, as when the whole path is too
    // long.
    case ENAMETOOLONG:
        return Result::BadTarget;
    default:
        return Result::Failed;
    }
}

// Looks at the path and its folder only; whether the target already exists is the caller's
// question.
Result checkTarget(const QString& target)
{
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return Result::BadTarget;
    const QFileInfo info(target);
    // The closing "/" is tested by itself because QFileInfo gives such a path an empty file name,
    // which nameTooLong() would accept.
    if (info.isDir() || target.endsWith(QLatin1Char('/')) || nameTooLong(target))
        return Result::BadTarget;
    // The folder must be writable, as the temporary file is created in it and the rename changes
    // its entries. The permissions of an existing target file are not asked.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return Result::BadTarget;
    return Result::Done;
}

Result checkSource(const QString& source)
{
    // Only a regular file: reading a FIFO, a device or a socket would block
    // or never end.
    const QFileInfo info(source);
    if (source.isEmpty() || !info.exists() || !info.isFile() || !info.isReadable())
        return Result::BadSource;
    return Result::Done;
}

// Moves a finished temporary file onto its target. Without replace an
// existing target stays: renameat2 refuses it; where the file system has no
// such rename, a hard link does the same (it fails on an existing name).
// *error gets the failing call's error.
bool place(const QByteArray& from, const QString& target, bool replace, bool* existed, int* error)
{
    const QByteArray to = native(target);
    // Takes errno at once, before another call can change it, and yields false so that it can end
    // an || expression.
    auto failed = [error] {
        *error = errno;
        return false;
    };
    if (replace)
        return ::rename(from.constData(), to.constData()) == 0 || failed();
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // *error is left alone here, so callers have to look at existed before they read the error.
    if (errno == EEXIST) {
        *existed = true;
        return false;
    }
    // These two mean that the file system or the kernel lacks the no-replace rename. Other errors
    // are real failures and end the attempt.
    if (errno != EINVAL && errno != ENOSYS)
        return failed();
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            *existed = true;
        return failed();
    }
    ::unlink(from.constData());
    return true;
}

// For endings before putInPlace() is reached: only the result is set, the other members keep their
// defaults.
Replaced ended(Result result)
{
    Replaced out;
    out.result = result;
    return out;
}

// Replaces the target with a finished file: the old target to the trash
// first, then the new one into its name; where that fails, the old one
// comes back. Where no trash takes it, the caller's question decides, and a
// rename over it puts the new file in its place at the same moment as the
// old one goes.
Replaced putInPlace(const QByteArray& from, const QString& target, const AskFinalDelete& ask)
{
    Replaced out;
    int error = 0;
    bool existed = false;
    struct stat st {};
    // lstat() looks at the entry itself, so a link that points nowhere still counts as an old file
    // to replace.
    if (::lstat(native(target).constData(), &st) != 0 && errno == ENOENT) {
        // Gone meanwhile: nothing to replace.
        if (!place(from, target, false, &existed, &error)) {
            out.step = Step::Place;
            out.result = existed ? Result::TargetExists : failure(error);
        }
        return out;
    }
    // Trashing comes first because it frees the name, and the new file can then be placed without
    // overwriting.
    const Trash::Outcome trashed = Trash::moveToTrash(target);
    if (trashed.trashed) {
        out.old = OldFile::Trashed;
        out.trashedAs = trashed.trashedAs;
        out.trashInfo = trashed.infoFile;
        // No replace here: a file that took the name since the trashing is kept, and the result is
        // TargetExists.
        if (place(from, target, false, &existed, &error))
            return out;
        out.step = Step::Place;
        out.result = existed ? Result::TargetExists : failure(error);
        // If the restore fails, old stays Trashed and replaceFailure() tells the user the path in
        // the trash.
        if (Trash::restore(trashed, target))
            out.old = OldFile::InPlace;
        return out;
    }
    // Stays at Trash even when the rename below succeeds, so step means something only while
    // result is not Done.
    out.step = Step::Trash;
    // A missing question counts as a no: without an explicit yes the old file is not deleted for
    // good.
    if (!ask || !ask()) {
        out.cancelled = true;
        out.result = Result::Failed;
        return out;
    }
    if (::rename(from.constData(), native(target).constData()) != 0) {
        out.step = Step::Place;
        out.result = failure(errno);
        return out;
    }
    out.old = OldFile::Deleted;
    return out;
}

// The name of a partial file: the writer's process number, then the random part.
const QRegularExpression& leftoverName()
{
    // Ten digits hold the largest process number accepted later, 2147483647. ".cv4321.aB3xYz"
    // matches; ".cv4321.tmp" does not, its last part having three characters instead of six.
    static const QRegularExpression name(QStringLiteral("^\\.cv([0-9]{1,10})\\.[A-Za-z0-9]{6}$"));
    return name;
}

// A temporary file beside the target under a short name, removed unless it
// was placed.
struct Beside {
    // It has to be the target's own folder, as a rename works only within one file system. The
    // process number in the name lets removeLeftovers() tell an abandoned file from one still
    // being written.
    explicit Beside(const QString& target)
        : path(native(QFileInfo(target).absolutePath() + QStringLiteral("/.cv%1.XXXXXX").arg(::getpid())))
    {
        removeLeftovers(QFileInfo(target).absolutePath());
        // mkostemp() writes the name it chose over the X's in path and creates the file readable
        // by its owner alone, which is why setMode() is called later.
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            // An empty path tells the destructor that there is no file to remove.
            path.clear();
            return;
        }
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            // path stays set here, so the destructor still removes the file that was created.
            error = EIO;
            ::close(fd);
        }
    }
    ~Beside()
    {
        file.close();
        if (!path.isEmpty() && !placed)
            ::unlink(path.constData());
    }
    // A copy would remove the same file a second time in its destructor.
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

    bool isOpen() const { return file.isOpen(); }
    QString name() const { return QFile::decodeName(path); }
    bool setMode(mode_t mode) { return ::fchmod(file.handle(), mode) == 0 || record(); }
    // The error of a write that went wrong: a full disk shows as the file's resource error.
    bool writeFailed()
    {
        // errno counts only if something has set it, so callers put it to 0 before they write;
        // otherwise an older, unrelated error would be reported.
        error = file.error() == QFileDevice::ResourceError ? ENOSPC : (errno ? errno : EIO);
        return false;
    }
    bool finish(const QString& target, bool replace, bool* existed)
    {
        // The bytes must be on the disk before the name changes; the other way round, a crash
        // could leave the target's name on an incomplete file.
        if (!sync())
            return false;
        if (!place(path, target, replace, existed, &error))
            return false;
        // The temporary name is used up now; this keeps the destructor from removing anything
        // under it.
        placed = true;
        return true;
    }
    Result failed(bool existed) const { return existed ? Result::TargetExists : failure(error); }
    // flush() hands QFile's buffer to the system and fsync() sends it on to the disk. Closing
    // comes last because fsync() needs the handle.
    bool sync()
    {
        if (!file.flush())
            return writeFailed();
        if (::fsync(file.handle()) != 0)
            return record();
        file.close();
        return true;
    }
    Replaced finishReplacing(const QString& target, const AskFinalDelete& ask)
    {
        // Ends before the old file is touched, so the target is still whole in its place.
        if (!sync())
            return ended(failed(false));
        Replaced out = putInPlace(path, target, ask);
        // With any result but Done, a cancelled question included, the destructor removes the new
        // file.
        placed = out.result == Result::Done;
        return out;
    }

    QByteArray path;
    QFile file;
    int error = 0;
    bool placed = false;

private:
    bool record()
    {
        error = errno;
        return false;
    }
};

// Works in blocks of 1 MiB, so a file of 2.5 MiB takes three reads and memory use does not grow
// with the file. A short write counts as a failure.
bool copyBytes(QFile& in, QFile& out)
{
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(block) != block.size())
            return false;
    }
    return in.error() == QFileDevice::NoError;
}

// Null stands for copyBytes(); setCopyStep() puts another routine in its place for all copies.
CopyStep g_copyStep = nullptr;

bool sameBytes(const QString& a, const QString& b)
{
    const auto fa = FileSystem::openRegular(a);
    const auto fb = FileSystem::openRegular(b);
    // The cheap test first: files of unequal size are told apart without reading them.
    if (!fa || !fb || fa->size() != fb->size())
        return false;
    while (!fa->atEnd()) {
        const QByteArray x = fa->read(1 << 20);
        // The second file is asked for exactly as many bytes as the first gave, which keeps both
        // in step. An empty block before the end is a read error and counts as different; two
        // empty files skip the loop and are equal.
        if (x.isEmpty() || x != fb->read(x.size()))
            return false;
    }
    return true;
}

// How a finished file takes the target's name.
enum class Mode { NoReplace, Overwrite, Replacing };

Replaced copyInto(const QString& source, const QString& target, Mode mode, bool verify, const AskFinalDelete& ask)
{
    // Checked again as it is opened: the path may name something else by now.
    const auto in = FileSystem::openRegular(source);
    if (!in)
        return ended(Result::BadSource);
    Beside temp(target);
    if (!temp.isOpen())
        return ended(temp.failed(false));
    // Cleared for writeFailed(), which would otherwise take an earlier call's error for this
    // one's.
    errno = 0;
    if (!(g_copyStep ? g_copyStep : copyBytes)(*in, temp.file)) {
        temp.writeFailed();
        return ended(temp.failed(false));
    }
    struct stat st {};
    // Asks the open handle, not the path, so the permissions belong to the file whose bytes were
    // copied.
    if (::fstat(in->handle(), &st) == 0 && !temp.setMode(st.st_mode & 07777))
        return ended(temp.failed(false));
    // Needed before the comparison: sameBytes() opens the file by its name and would not see bytes
    // still in QFile's buffer.
    if (!temp.file.flush()) {
        temp.writeFailed();
        return ended(temp.failed(false));
    }
    // Asked for by the moves, which delete the source afterwards; plain copies skip this second
    // reading.
    if (verify && !sameBytes(source, temp.name()))
        return ended(Result::Failed);
    if (mode == Mode::Replacing)
        return temp.finishReplacing(target, ask);
    bool existed = false;
    if (!temp.finish(target, mode == Mode::Overwrite, &existed))
        return ended(temp.failed(existed));
    return {};
}

Result precheck(const QString& source, const QString& target, bool replace)
{
    if (Result r = checkSource(source); r != Result::Done)
        return r;
    if (Result r = checkTarget(target); r != Result::Done)
        return r;
    // Comes before the existence test, so a file copied onto itself is reported as SameFile and
    // not as TargetExists. It also holds when replacing, where the file would otherwise take its
    // own place.
    if (sameFile(source, target))
        return Result::SameFile;
    // Spares a needless copy; the decision that counts falls in place(), at the rename.
    if (!replace && QFileInfo::exists(target))
        return Result::TargetExists;
    return Result::Done;
}

}

void setCopyStep(CopyStep step)
{
    g_copyStep = step;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(native(a).constData(), &sa) != 0 || ::stat(native(b).constData(), &sb) != 0)
        return false;
    // Device and inode together identify a file. As stat() follows links, a link and its file are
    // the same here, and so are two hard links.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Result copyFile(const QString& source, const QString& target, bool replace)
{
    if (Result r = precheck(source, target, replace); r != Result::Done)
        return r;
    return copyInto(source, target, replace ? Mode::Overwrite : Mode::NoReplace, false, {}).result;
}

// The precheck is told to replace, so that an existing target is no obstacle.
Replaced copyReplacing(const QString& source, const QString& target, const AskFinalDelete& askFinalDelete)
{
    if (Result r = precheck(source, target, true); r != Result::Done)
        return ended(r);
    return copyInto(source, target, Mode::Replacing, false, askFinalDelete);
}

// Tries a rename first, which is immediate and moves the file whole. Copying and then deleting is
// left for a target on another file system.
Result moveFile(const QString& source, const QString& target, bool replace)
{
    if (Result r = precheck(source, target, replace); r != Result::Done)
        return r;
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    if (replace) {
        if (::rename(from.constData(), to.constData()) == 0)
            return Result::Done;
    } else {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return Result::Done;
        if (errno == EEXIST)
            return Result::TargetExists;
        // The same way round as in place(): a hard link also fails on an existing name.
        if (errno == EINVAL || errno == ENOSYS) {
            if (::link(from.constData(), to.constData()) == 0) {
                ::unlink(from.constData());
                return Result::Done;
            }
            if (errno == EEXIST)
                return Result::TargetExists;
        }
    }
    // errno is from whichever call failed last: rename(), renameat2() or link(). Only EXDEV, two
    // different file systems, leads on to the copy.
    if (errno != EXDEV)
        return failure(errno);
    // Compared byte by byte, because the source is deleted next.
    if (Result r = copyInto(source, target, replace ? Mode::Overwrite : Mode::NoReplace, true, {}).result;
        r != Result::Done)
        return r;
    if (!QFile::remove(source)) {
        // The source stays where it was; the copy is taken back so the
        // user does not find the file twice.
        if (!replace)
            QFile::remove(target);
        return Result::Failed;
    }
    return Result::Done;
}

// A higher rate means stronger compression, so quality falls as it rises: 20 gives 80, 75 gives 80
// - 55 * 70 / 110 = 45, and 130 gives 10. Rates outside 20 to 130 count as the nearer end.
int jpegQuality(int rate)
{
    const int r = std::clamp(rate, 20, 130);
    return int(std::lround(80.0 - (r - 20) * 70.0 / 110.0));
}

namespace {

// The picture as its format can hold it: no alpha in JPEG and BMP, so what
// was transparent shows white.
QImage flattened(const QImage& picture, const char* format)
{
    // The comparison heeds letter case, so these formats have to be passed in lower case.
    if (qstrcmp(format, "jpg") != 0 && qstrcmp(format, "jpeg") != 0 && qstrcmp(format, "bmp") != 0)
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    return flat;
}

// Takes the same road as copyInto(), with an encoder filling the temporary file in place of copied
// bytes.
Replaced writeInto(const QImage& picture, const QString& target, const char* format, int quality, Mode mode,
                   const AskFinalDelete& ask)
{
    const QImage flat = flattened(picture, format);
    Beside temp(target);
    // There is no source file to take permissions from, so the usual ones are set: the owner
    // writes, everyone reads.
    if (!temp.isOpen() || !temp.setMode(0644))
        return ended(temp.failed(false));
    QImageWriter writer(&temp.file, format);
    writer.setQuality(quality);
    // Must be 0 here, as the test below takes an untouched errno for the encoder's own refusal.
    errno = 0;
    if (!writer.write(flat)) {
        // An encoder's own refusal is no system error.
        if (temp.file.error() == QFileDevice::NoError && errno == 0)
            return ended(Result::Failed);
        temp.writeFailed();
        return ended(temp.failed(false));
    }
    if (mode == Mode::Replacing)
        return temp.finishReplacing(target, ask);
    bool existed = false;
    if (!temp.finish(target, mode == Mode::Overwrite, &existed))
        return ended(temp.failed(existed));
    return {};
}

}

Result writePicture(const QImage& picture, const QString& target, const char* format, int quality, bool replace)
{
    if (Result r = checkTarget(target); r != Result::Done)
        return r;
    if (!replace && QFileInfo::exists(target))
        return Result::TargetExists;
    // The picture is the source here, hence BadSource for an empty one.
    if (picture.isNull())
        return Result::BadSource;
    return writeInto(picture, target, format, quality, replace ? Mode::Overwrite : Mode::NoReplace, {}).result;
}

Replaced writePictureReplacing(const QImage& picture, const QString& target, const char* format, int quality,
                               const AskFinalDelete& askFinalDelete)
{
    if (Result r = checkTarget(target); r != Result::Done)
        return ended(r);
    if (picture.isNull())
        return ended(Result::BadSource);
    return writeInto(picture, target, format, quality, Mode::Replacing, askFinalDelete);
}

Replaced moveReplacing(const QString& source, const QString& target, const AskFinalDelete& askFinalDelete)
{
    if (Result r = precheck(source, target, true); r != Result::Done)
        return ended(r);
    struct stat from {};
    struct stat into {};
    // The target's folder is compared, not the target: a rename puts an entry into the folder, and
    // the target may be a link to another disk.
    if (::stat(native(source).constData(), &from) == 0
        && ::stat(native(QFileInfo(target).absolutePath()).constData(), &into) == 0 && from.st_dev == into.st_dev)
        // One disk: the source itself is the new file, whole already.
        return putInPlace(native(source), target, askFinalDelete);
    // Across disks the source is deleted only after a compared copy stands under the target's
    // name.
    Replaced out = copyInto(source, target, Mode::Replacing, true, askFinalDelete);
    if (out.result == Result::Done && !QFile::remove(source)) {
        // The source stays where it was, so the copy makes way for the old
        // file coming back from the trash. An old file deleted for good
        // cannot come back: the copy then stays, and the file is there twice.
        out.result = Result::Failed;
        out.step = Step::Place;
        if (out.old == OldFile::Trashed) {
            // Rebuilt from the paths that putInPlace() noted in out, as its own Outcome is gone by
            // now.
            Trash::Outcome trashed;
            trashed.trashed = true;
            trashed.trashedAs = out.trashedAs;
            trashed.infoFile = out.trashInfo;
            // The copy has to go first, to free the name for the old file. If either call fails,
            // old stays Trashed.
            if (QFile::remove(target) && Trash::restore(trashed, target))
                out.old = OldFile::InPlace;
        }
    }
    return out;
}

// Removes a file only if its name, its process, its type and its owner all agree; in doubt it
// stays. Returns how many went.
int removeLeftovers(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    // Hidden is needed because the names begin with a dot. The pattern is only a first sieve;
    // leftoverName() decides.
    const QStringList names = dir.entryList({QStringLiteral(".cv*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = leftoverName().match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        // Ten digits can exceed a pid_t: 4294967295 would turn into -1 in the cast, which kill()
        // takes for every process. Hence the upper limit.
        const qint64 pid = match.captured(1).toLongLong(&ok);
        // The process itself may be writing it now; another running one too
        // (EPERM: running as someone else).
        if (!ok || pid <= 0 || pid > INT32_MAX || pid == ::getpid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists; ESRCH alone shows that
        // it is gone.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray path = native(dir.filePath(name));
        struct stat st {};
        // lstat() sees a link as a link, so one bearing such a name is passed over, as are files
        // of other users.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

QString oldFileNote(const Replaced& replaced, const QString& target)
{
    switch (replaced.old) {
    case OldFile::Trashed:
        return QStringLiteral("O arquivo substituído foi enviado à Lixeira.");
    case OldFile::Deleted:
        return QStringLiteral("O arquivo substituído foi excluído definitivamente.");
    case OldFile::InPlace:
        break;
    }
    return QStringLiteral("O arquivo existente continua no lugar: ") + QDir::toNativeSeparators(target);
}

// Puts three parts together: the step that failed, the cause from reason(), and on a new line
// where the old file is now.
QString replaceFailure(const Replaced& replaced, const QString& source, const QString& target)
{
    QString step;
    switch (replaced.step) {
    case Step::Write:
        step = QStringLiteral("O novo arquivo não foi gravado. ");
        break;
    case Step::Trash:
        step = QStringLiteral("O arquivo existente não foi para a Lixeira. ");
        break;
    case Step::Place:
        step = QStringLiteral("O novo arquivo não pôde tomar o lugar do existente. ");
        break;
    }
    QString where = oldFileNote(replaced, target);
    // After a failure the path in the trash is given, since the user may have to fetch the old
    // file from there.
    if (replaced.old == OldFile::Trashed)
        where = QStringLiteral("O arquivo existente está na Lixeira: ") + QDir::toNativeSeparators(replaced.trashedAs);
    return step + reason(replaced.result, source, target) + QStringLiteral("\r\n") + where;
}

QString reason(Result result, const QString& source, const QString& target)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    switch (result) {
    case Result::Done:
        return {};
    case Result::TargetExists:
        return QStringLiteral("Já existe um arquivo com esse nome: ") + QDir::toNativeSeparators(target);
    case Result::SameFile:
        return QStringLiteral("A origem e o destino são o mesmo arquivo.");
    case Result::BadSource:
        // Looked up again when the message is made, so it describes the file as it is then, not as
        // it was when the check failed.
        if (!QFileInfo::exists(source))
            return QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(source);
        return QStringLiteral("O arquivo não pode ser lido: ") + QDir::toNativeSeparators(source);
    case Result::BadTarget:
        // checkTarget() gives one code for several faults; the tests here find which one it was.
        // The folder is blamed last, when nothing is wrong with the path itself.
        if (target.trimmed().isEmpty())
            return QStringLiteral("Informe o destino.");
        if (!QDir::isAbsolutePath(target))
            return QStringLiteral("Informe o caminho completo do destino.");
        if (nameTooLong(target))
            return QStringLiteral("O nome do arquivo passa de %1 bytes.").arg(NameMax);
        if (QFileInfo(target).isDir())
            return QStringLiteral("O destino é uma pasta: ") + QDir::toNativeSeparators(target);
        return QStringLiteral("A pasta não existe ou não permite gravação: ") + folder;
    case Result::Refused:
        return QStringLiteral("O sistema recusou a gravação em: ") + folder;
    case Result::NoSpace:
        return QStringLiteral("Não há espaço livre no disco.");
    case Result::Failed:
        break;
    }
    return QStringLiteral("A gravação falhou.");
}

}
