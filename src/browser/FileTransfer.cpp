#include "browser/FileTransfer.h"
#include "platform/files/FileSystem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileTransfer {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The longest name a folder entry takes, in bytes.
constexpr int NameMax = 255;

bool nameTooLong(const QString& path)
{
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
    case ENAMETOOLONG:
        return Result::BadTarget;
    default:
        return Result::Failed;
    }
}

Result checkTarget(const QString& target)
{
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return Result::BadTarget;
    const QFileInfo info(target);
    if (info.isDir() || target.endsWith(QLatin1Char('/')) || nameTooLong(target))
        return Result::BadTarget;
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
    auto failed = [error] {
        *error = errno;
        return false;
    };
    if (replace)
        return ::rename(from.constData(), to.constData()) == 0 || failed();
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *existed = true;
        return false;
    }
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

// A temporary file beside the target under a short name, removed unless it
// was placed.
struct Beside {
    explicit Beside(const QString& target)
        : path(native(QFileInfo(target).absolutePath() + QStringLiteral("/.cvXXXXXX")))
    {
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            path.clear();
            return;
        }
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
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
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;

    bool isOpen() const { return file.isOpen(); }
    QString name() const { return QFile::decodeName(path); }
    bool setMode(mode_t mode) { return ::fchmod(file.handle(), mode) == 0 || record(); }
    // The error of a write that went wrong: a full disk shows as the file's resource error.
    bool writeFailed()
    {
        error = file.error() == QFileDevice::ResourceError ? ENOSPC : (errno ? errno : EIO);
        return false;
    }
    bool finish(const QString& target, bool replace, bool* existed)
    {
        if (!file.flush())
            return writeFailed();
        if (::fsync(file.handle()) != 0)
            return record();
        file.close();
        if (!place(path, target, replace, existed, &error))
            return false;
        placed = true;
        return true;
    }
    Result failed(bool existed) const { return existed ? Result::TargetExists : failure(error); }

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

CopyStep g_copyStep = nullptr;

bool sameBytes(const QString& a, const QString& b)
{
    const auto fa = FileSystem::openRegular(a);
    const auto fb = FileSystem::openRegular(b);
    if (!fa || !fb || fa->size() != fb->size())
        return false;
    while (!fa->atEnd()) {
        const QByteArray x = fa->read(1 << 20);
        if (x.isEmpty() || x != fb->read(x.size()))
            return false;
    }
    return true;
}

Result copyInto(const QString& source, const QString& target, bool replace, bool verify)
{
    // Checked again as it is opened: the path may name something else by now.
    const auto in = FileSystem::openRegular(source);
    if (!in)
        return Result::BadSource;
    Beside temp(target);
    if (!temp.isOpen())
        return temp.failed(false);
    errno = 0;
    if (!(g_copyStep ? g_copyStep : copyBytes)(*in, temp.file)) {
        temp.writeFailed();
        return temp.failed(false);
    }
    struct stat st {};
    if (::fstat(in->handle(), &st) == 0 && !temp.setMode(st.st_mode & 07777))
        return temp.failed(false);
    if (!temp.file.flush()) {
        temp.writeFailed();
        return temp.failed(false);
    }
    if (verify && !sameBytes(source, temp.name()))
        return Result::Failed;
    bool existed = false;
    if (!temp.finish(target, replace, &existed))
        return temp.failed(existed);
    return Result::Done;
}

Result precheck(const QString& source, const QString& target, bool replace)
{
    if (Result r = checkSource(source); r != Result::Done)
        return r;
    if (Result r = checkTarget(target); r != Result::Done)
        return r;
    if (sameFile(source, target))
        return Result::SameFile;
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
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Result copyFile(const QString& source, const QString& target, bool replace)
{
    if (Result r = precheck(source, target, replace); r != Result::Done)
        return r;
    return copyInto(source, target, replace, false);
}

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
        if (errno == EINVAL || errno == ENOSYS) {
            if (::link(from.constData(), to.constData()) == 0) {
                ::unlink(from.constData());
                return Result::Done;
            }
            if (errno == EEXIST)
                return Result::TargetExists;
        }
    }
    if (errno != EXDEV)
        return failure(errno);
    if (Result r = copyInto(source, target, replace, true); r != Result::Done)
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

int jpegQuality(int rate)
{
    const int r = std::clamp(rate, 20, 130);
    return int(std::lround(80.0 - (r - 20) * 70.0 / 110.0));
}

Result writePicture(const QImage& picture, const QString& target, const char* format, int quality, bool replace)
{
    if (Result r = checkTarget(target); r != Result::Done)
        return r;
    if (!replace && QFileInfo::exists(target))
        return Result::TargetExists;
    if (picture.isNull())
        return Result::BadSource;
    QImage flat = picture;
    if (qstrcmp(format, "jpg") == 0 || qstrcmp(format, "jpeg") == 0 || qstrcmp(format, "bmp") == 0) {
        // No alpha in these formats: what was transparent shows white.
        flat = QImage(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    Beside temp(target);
    if (!temp.isOpen() || !temp.setMode(0644))
        return temp.failed(false);
    QImageWriter writer(&temp.file, format);
    writer.setQuality(quality);
    errno = 0;
    if (!writer.write(flat)) {
        // An encoder's own refusal is no system error.
        if (temp.file.error() == QFileDevice::NoError && errno == 0)
            return Result::Failed;
        temp.writeFailed();
        return temp.failed(false);
    }
    bool existed = false;
    if (!temp.finish(target, replace, &existed))
        return temp.failed(existed);
    return Result::Done;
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
        if (!QFileInfo::exists(source))
            return QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(source);
        return QStringLiteral("O arquivo não pode ser lido: ") + QDir::toNativeSeparators(source);
    case Result::BadTarget:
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
