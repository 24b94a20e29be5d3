#include "browser/PictureFile.h"

#include "browser/ThumbLayout.h"
#include "platform/files/FileSystem.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace PictureFile {

namespace {

void applyLimit()
{
    static const bool done = [] {
        QImageReader::setAllocationLimit(AllocationLimitMb);
        return true;
    }();
    Q_UNUSED(done)
}

// Only a regular file is read, and opening it never waits (a FIFO would).
std::unique_ptr<QFile> openPicture(const QString& path)
{
    applyLimit();
    return FileSystem::openRegular(path);
}

// The format comes from the content, not the name; phone photos carry their
// orientation as a mark, and every picture is read upright.
void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
}

QSize uprightSize(const QImageReader& reader)
{
    QSize s = reader.size();
    if (s.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        s.transpose();
    return s;
}

}

QImage load(const QString& path)
{
    const auto file = openPicture(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    return reader.read();
}

QSize headerSize(const QString& path)
{
    const auto file = openPicture(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    return reader.canRead() ? uprightSize(reader) : QSize();
}

QImage thumbnail(const QString& path, int size, const QColor& face)
{
    if (size <= 0)
        return {};
    const auto file = openPicture(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    if (!reader.canRead())
        return {};
    QSize natural = uprightSize(reader);
    QImage picture;
    if (natural.isValid()) {
        const ThumbLayout::Placement at = ThumbLayout::drawThumbnail(natural.width(), natural.height(), size);
        // JPEG decodes straight at the small size; the others are shrunk once read.
        if (at.width < natural.width() || at.height < natural.height()) {
            QSize scaled(std::max(1, at.width), std::max(1, at.height));
            // The reader scales before it turns the picture upright.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                scaled.transpose();
            reader.setScaledSize(scaled);
        }
        picture = reader.read();
    } else {
        picture = reader.read();
        natural = picture.size();
    }
    if (picture.isNull())
        return {};
    const ThumbLayout::Placement at = ThumbLayout::drawThumbnail(natural.width(), natural.height(), size);
    QImage square(size, size, QImage::Format_RGB32);
    square.fill(face);
    QPainter p(&square);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(at.x, at.y, at.width, at.height), picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(at.x - 1, at.y - 1, at.width + 1, at.height + 1);
    p.end();
    return square;
}

}
