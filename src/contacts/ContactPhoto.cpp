#include "contacts/ContactPhoto.h"
#include "platform/files/FileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace ContactPhoto {

namespace {

// The size as shown, after the picture's own orientation mark is applied.
QSize orientedSize(QImageReader& reader)
{
    QSize s = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        s.transpose();
    return s;
}

QImage decode(QIODevice* device, const QSize& box)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize full = orientedSize(reader);
    if (!full.isValid() || !box.isValid())
        return reader.read();
    const QSize shown = fitted(full, box);
    const QImage::Format stored = reader.imageFormat();
    const bool palette = stored == QImage::Format_Mono || stored == QImage::Format_MonoLSB
        || stored == QImage::Format_Indexed8;
    if (!palette) {
        QSize target = shown;
        // The reader scales before it turns the picture.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            target.transpose();
        reader.setScaledSize(target);
        return reader.read();
    }
    // Scaled by the reader in its stored format, a palette or 1-bit picture
    // comes out as a black-and-white dither: scale it in full colour.
    QImage picture = reader.read();
    if (picture.isNull() || picture.size() == shown)
        return picture;
    if (picture.depth() < 32)
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
    return picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize fitted(const QSize& picture, const QSize& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

Picked readPictureFile(const QString& path)
{
    const QString notPicture = QStringLiteral("O arquivo escolhido não é uma imagem.");
    // A FIFO or a device chosen by mistake is no picture, and opening it
    // must not hang the book.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {{}, notPicture};
    const auto regular = FileSystem::openRegular(path);
    if (!regular)
        return {{}, QStringLiteral("Não foi possível abrir o arquivo escolhido.\r\n")
                        + (info.exists() ? QStringLiteral("Permissão negada.") : QStringLiteral("O arquivo não existe."))};
    const QByteArray bytes = regular->readAll();
    if (bytes.isEmpty())
        return {{}, notPicture};
    // Decoding it small checks the whole picture without the cost of its full size.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (decode(&buffer, QSize(64, 64)).isNull())
        return {{}, notPicture};
    return {bytes, {}};
}

QImage decodeToFit(const QByteArray& bytes, const QSize& box)
{
    if (bytes.isEmpty())
        return {};
    QByteArray copy = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, box);
}

}
