/*
 * Writes a picture over a file that is already there and words a failure for the user. saveOver
 * picks the format from the target's extension, converts the pixels to suit it and hands over to
 * writeReplacing, which checks the target and turns the FileTransfer result into an Outcome; icons
 * pass through an image list first. failureReason takes that Outcome with the same target and
 * gives one line of text. No state is kept here between calls.
 */
#include "browser/PictureSave.h"
#include "browser/FileTransfer.h"
#include "platform/controls/ImageList.h"

#include <QDir>
#include <QFileInfo>

namespace PictureSave {

namespace {

constexpr int JpegCompressionRate = 20;

// The read-only test must come before the write: the file is replaced by a rename, which on Unix
// asks for rights to the folder, not to the file. A target that does not exist skips both checks.
Outcome writeReplacing(const QImage& picture, const QString& target, const char* format, int quality = -1)
{
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return Outcome::FolderClosed;
    // The owner's write bit is the file's read-only mark, for root too.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return Outcome::ReadOnly;
    switch (FileTransfer::writePicture(picture, info.absoluteFilePath(), format, quality, true)) {
    case FileTransfer::Result::Done:
        return Outcome::Saved;
    case FileTransfer::Result::BadTarget:
        return Outcome::FolderClosed;
    case FileTransfer::Result::Refused:
        return Outcome::Refused;
    case FileTransfer::Result::NoSpace:
        return Outcome::NoSpace;
    default:
        return Outcome::NotWritten;
    }
}

// Through the image list: the picture goes in as image 1, comes out as an
// icon of the list's size and leaves the list again, whatever happens.
Outcome saveIcon(const QImage& picture, const QString& target, ImageList& list)
{
    if (picture.isNull())
        return Outcome::NotWritten;
    // An empty list takes the size of the picture it gets.
    if (list.count() == 0)
        list.setImageSize(QSize());
    const int index = list.add(QPixmap::fromImage(picture));
    // Read after the add, because a list that was empty takes its size from this picture.
    const QSize size = list.imageSize();
    const QIcon icon = list.extractIcon(1);
    list.remove(index);
    if (size.width() > IconSideLimit || size.height() > IconSideLimit)
        return Outcome::TooBigForIcon;
    if (icon.isNull())
        return Outcome::NotWritten;
    return writeReplacing(icon.pixmap(size).toImage(), target, "ico");
}

}

// The bounds catch rates outside 0 to 100: 120 gives 0 and -5 gives 100.
int jpegQuality(int compressionRate) { return qBound(0, 100 - compressionRate, 100); }

Outcome saveOver(const QImage& picture, const QString& target, ImageList& list)
{
    // A file renamed, moved or deleted meanwhile is not made again under its old name.
    const QFileInfo info(target);
    // exists() follows links, so a link whose target is missing counts as absent, and isSymLink()
    // lets it through to the write. For other absent names the folder decides: still there gives
    // Gone, missing gives FolderClosed.
    if (!info.exists() && !info.isSymLink())
        return QFileInfo(info.absolutePath()).isDir() ? Outcome::Gone : Outcome::FolderClosed;
    // The file name's own last extension: a dot in a folder name is no extension.
    const QString ext = QFileInfo(target).suffix().toLower();
    if (ext == QLatin1String("ico"))
        return saveIcon(picture, target, list);
    if (ext == QLatin1String("bmp"))
        return writeReplacing(picture.convertToFormat(QImage::Format_RGB888), target, "bmp");
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return writeReplacing(picture.convertToFormat(QImage::Format_RGB32), target, "jpg",
                              jpegQuality(JpegCompressionRate));
    // A picture without alpha goes in as it is, so a palette or grey one is not widened to 32
    // bits.
    if (ext == QLatin1String("png"))
        return writeReplacing(picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32) : picture,
                              target, "png");
    return Outcome::NoWriter;
}

QString failureReason(Outcome outcome, const QString& target)
{
    const QFileInfo info(target);
    switch (outcome) {
    case Outcome::Saved:
        return {};
    case Outcome::Gone:
        return FileTransfer::reason(FileTransfer::Result::BadSource, target, target);
    case Outcome::ReadOnly:
        return QStringLiteral("Verifique se há algum atributo (Read-Only)");
    case Outcome::NoWriter:
        return (info.suffix().isEmpty() ? QStringLiteral("Um arquivo sem extensão")
                                        : QStringLiteral("Um arquivo .") + info.suffix().toLower())
               + QStringLiteral(" não pode ser gravado; só .bmp, .jpg, .jpeg, .png e .ico.");
    case Outcome::TooBigForIcon:
        // arg() fills both %1 marks with the one value, so the text reads 256 x 256.
        return QStringLiteral("A imagem é grande demais para um ícone (no máximo %1 x %1 pixels).").arg(IconSideLimit);
    case Outcome::FolderClosed:
        return QStringLiteral("A pasta não existe ou não permite gravação: ")
               + QDir::toNativeSeparators(info.absolutePath());
    case Outcome::Refused:
        return FileTransfer::reason(FileTransfer::Result::Refused, target, target);
    case Outcome::NoSpace:
        return FileTransfer::reason(FileTransfer::Result::NoSpace, target, target);
    case Outcome::NotWritten:
        break;
    }
    return FileTransfer::reason(FileTransfer::Result::Failed, target, target);
}

}
