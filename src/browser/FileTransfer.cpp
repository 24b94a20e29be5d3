#include "browser/FileTransfer.h"
#include "platform/files/FileSystem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryFile>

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

Result checkTarget(const QString& target)
{
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return Result::BadTarget;
    const QFileInfo info(target);
    if (info.isDir() || target.endsWith(QLatin1Char('/')))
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
bool place(const QString& temp, const QString& target, bool replace, bool* existed = nullptr)
{
    const QByteArray from = native(temp);
    const QByteArray to = native(target);
    if (replace)
        return ::rename(from.constData(), to.constData()) == 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        if (existed)
            *existed = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST && existed)
            *existed = true;
        return false;
    }
    ::unlink(from.constData());
    return true;
}

// A temporary file beside the target, removed unless it was placed.
struct Beside {
    explicit Beside(const QString& target)
        : file(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
               + QStringLiteral(".XXXXXX"))
    {
        file.setAutoRemove(true);
    }
    bool finish(const QString& target, bool replace, bool* existed)
    {
        if (!file.flush() || ::fsync(file.handle()) != 0)
            return false;
        file.close();
        if (!place(file.fileName(), target, replace, existed))
            return false;
        file.setAutoRemove(false);
        return true;
    }
    QTemporaryFile file;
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
    if (!temp.file.open())
        return Result::Failed;
    if (!(g_copyStep ? g_copyStep : copyBytes)(*in, temp.file))
        return Result::Failed;
    temp.file.setPermissions(in->permissions());
    if (!temp.file.flush())
        return Result::Failed;
    if (verify && !sameBytes(source, temp.file.fileName()))
        return Result::Failed;
    bool existed = false;
    if (!temp.finish(target, replace, &existed))
        return existed ? Result::TargetExists : Result::Failed;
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
        return Result::Failed;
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
    if (!temp.file.open())
        return Result::Failed;
    temp.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther);
    QImageWriter writer(&temp.file, format);
    writer.setQuality(quality);
    if (!writer.write(flat))
        return Result::Failed;
    bool existed = false;
    if (!temp.finish(target, replace, &existed))
        return existed ? Result::TargetExists : Result::Failed;
    return Result::Done;
}

}
