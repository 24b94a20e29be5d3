#include "browser/PictureFile.h"

#include "browser/ThumbLayout.h"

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

}

QImage load(const QString& path)
{
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    return image;
}

QSize headerSize(const QString& path)
{
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() ? reader.size() : QSize();
}

QImage thumbnail(const QString& path, int size, const QColor& face)
{
    if (size <= 0)
        return {};
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    QSize natural = reader.size();
    QImage picture;
    if (natural.isValid()) {
        const ThumbLayout::Placement at = ThumbLayout::drawThumbnail(natural.width(), natural.height(), size);
        // JPEG decodes straight at the small size; the others are shrunk once read.
        if (at.width < natural.width() || at.height < natural.height())
            reader.setScaledSize(QSize(std::max(1, at.width), std::max(1, at.height)));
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
