#include "browser/PictureFile.h"

#include "browser/ThumbLayout.h"
#include "platform/files/FileSystem.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSemaphore>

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

struct JpegFrame {
    bool jpeg = false;
    bool progressive = false;
    QSize size;
};

// Walks the JPEG's segments to its frame header, without reading the
// markers a photo may carry (some hold megabytes).
JpegFrame jpegFrame(QIODevice& f)
{
    JpegFrame frame;
    auto byte = [&f]() -> int {
        char c;
        return f.getChar(&c) ? int(uchar(c)) : -1;
    };
    if (byte() != 0xFF || byte() != 0xD8)
        return frame;
    frame.jpeg = true;
    for (int segments = 0; segments < 256; ++segments) {
        int b = byte();
        if (b != 0xFF)
            return frame;
        while (b == 0xFF)
            b = byte();
        if (b < 0 || b == 0xD9 || b == 0xDA)
            return frame;
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7))
            continue;
        const int hi = byte();
        const int lo = byte();
        if (hi < 0 || lo < 0)
            return frame;
        if (b >= 0xC0 && b <= 0xCF && b != 0xC4 && b != 0xC8 && b != 0xCC) {
            // Precision, height, width.
            const QByteArray h = f.read(5);
            if (h.size() == 5)
                frame.size = QSize((uchar(h[3]) << 8) | uchar(h[4]), (uchar(h[1]) << 8) | uchar(h[2]));
            frame.progressive = b == 0xC2 || b == 0xC6 || b == 0xCA || b == 0xCE;
            return frame;
        }
        if (!f.seek(f.pos() + ((hi << 8) | lo) - 2))
            return frame;
    }
    return frame;
}

}

DecodeBudget::DecodeBudget(qint64 bytes)
    : m_units(int(std::min<qint64>(Units, (bytes + Unit - 1) / Unit)))
{
    if (m_units > 0)
        pool().acquire(m_units);
}

DecodeBudget::~DecodeBudget()
{
    if (m_units > 0)
        pool().release(m_units);
}

QSemaphore& DecodeBudget::pool()
{
    // Never destroyed: a job still running while the program ends may reach it.
    static auto* s = new QSemaphore(Units);
    return *s;
}

namespace {

// What one decode of the open picture holds while it runs; the file is left
// at its start for the reader that follows.
qint64 workingBytes(QFile& file)
{
    const JpegFrame frame = jpegFrame(file);
    qint64 bytes = 0;
    if (frame.jpeg) {
        bytes = frame.progressive && frame.size.isValid() ? qint64(frame.size.width()) * frame.size.height() * 6 : 0;
    } else if (file.seek(0)) {
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.canRead() ? reader.size() : QSize();
        // PNG takes a scaled size too, but only shrinks after a whole decode.
        if (size.isValid() && (!reader.supportsOption(QImageIOHandler::ScaledSize) || reader.format() == "png"))
            bytes = qint64(size.width()) * size.height() * 4;
    }
    file.seek(0);
    return bytes;
}

}

bool tooLarge(const QSize& size)
{
    return size.isValid() && qint64(size.width()) * size.height() > MaxPixels;
}

QString notShownMessage(const QString& path, const QString& otherwise)
{
    const QSize size = headerSize(path);
    if (!tooLarge(size))
        return otherwise;
    return QStringLiteral("A imagem é grande demais: %1 × %2").arg(size.width()).arg(size.height());
}

QImage load(const QString& path)
{
    return load(path, QSize());
}

QImage load(const QString& path, const QSize& shown)
{
    const auto file = openPicture(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    // Refused before anything is decoded, whatever size it would be shown at.
    const QSize natural = uprightSize(reader);
    if (tooLarge(natural))
        return {};
    if (shown.isValid() && !shown.isEmpty()) {
        if (natural.isValid() && shown.width() <= natural.width() && shown.height() <= natural.height()
            && shown != natural) {
            QSize scaled = shown;
            // The reader scales before it turns the picture upright.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                scaled.transpose();
            reader.setScaledSize(scaled);
        }
    }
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

qint64 decodeWorkingBytes(const QString& path)
{
    const auto file = openPicture(path);
    return file ? workingBytes(*file) : 0;
}

QImage thumbnail(const QString& path, int size, const QColor& face)
{
    if (size <= 0)
        return {};
    const auto file = openPicture(path);
    if (!file)
        return {};
    const qint64 working = workingBytes(*file);
    QImageReader reader(file.get());
    prepare(reader);
    if (!reader.canRead())
        return {};
    QSize natural = uprightSize(reader);
    // Past the budget only a decode that stays small is made.
    if (tooLarge(natural) && working > 0)
        return {};
    // Waits for its share before its reader holds anything.
    const DecodeBudget budget(working);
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
