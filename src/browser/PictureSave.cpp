#include "browser/PictureSave.h"
#include "browser/FileTransfer.h"
#include "platform/controls/ImageList.h"

#include <QFileInfo>

namespace PictureSave {

namespace {

bool writeReplacing(const QImage& picture, const QString& target, const char* format, int quality = -1)
{
    const QFileInfo info(target);
    // The owner's write bit is the file's read-only mark, for root too.
    if (info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner)))
        return false;
    return FileTransfer::writePicture(picture, info.absoluteFilePath(), format, quality, true)
        == FileTransfer::Result::Done;
}

}

int jpegQuality(int compressionRate) { return qBound(0, 100 - compressionRate, 100); }

bool saveBitmap(const QImage& picture, const QString& target)
{
    return writeReplacing(picture.convertToFormat(QImage::Format_RGB888), target, "bmp");
}

bool saveJpeg(const QImage& picture, const QString& target, int compressionRate)
{
    return writeReplacing(picture.convertToFormat(QImage::Format_RGB32), target, "jpg", jpegQuality(compressionRate));
}

bool saveIcon(const QImage& picture, const QString& target, ImageList& list)
{
    if (picture.isNull())
        return false;
    // An empty list takes the size of the picture it gets.
    if (list.count() == 0)
        list.setImageSize(QSize());
    const int index = list.add(QPixmap::fromImage(picture));
    const QSize size = list.imageSize();
    const QIcon icon = list.extractIcon(1);
    list.remove(index);
    if (icon.isNull() || size.width() > 256 || size.height() > 256)
        return false;
    return writeReplacing(icon.pixmap(size).toImage(), target, "ico");
}

}
