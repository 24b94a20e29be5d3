#include "browser/PictureFile.h"

#include "browser/ThumbLayout.h"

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

// Phone photos carry their orientation as a mark; every picture is read upright.
QSize uprightSize(const QImageReader& reader)
{
    QSize s = reader.size();
    if (s.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        s.transpose();
    return s;
}

// Walks the JPEG's segments to its frame header.
bool progressiveJpeg(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto byte = [&f]() -> int {
        char c;
        return f.getChar(&c) ? int(uchar(c)) : -1;
    };
    if (byte() != 0xFF || byte() != 0xD8)
        return false;
    for (int segments = 0; segments < 256; ++segments) {
        int b = byte();
        if (b != 0xFF)
            return false;
        while (b == 0xFF)
            b = byte();
        if (b < 0 || b == 0xD9 || b == 0xDA)
            return false;
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7))
            continue;
        if (b >= 0xC0 && b <= 0xCF && b != 0xC4 && b != 0xC8 && b != 0xCC)
            return b == 0xC2 || b == 0xC6 || b == 0xCA || b == 0xCE;
        const int hi = byte();
        const int lo = byte();
        if (hi < 0 || lo < 0 || !f.seek(f.pos() + ((hi << 8) | lo) - 2))
            return false;
    }
    return false;
}

// Bounds the memory of the thumbnail decodes running on the pool's threads
// together: eight progressive photos at once would hold about 400 MB.
class DecodeBudget {
public:
    explicit DecodeBudget(qint64 bytes)
        : m_units(int(std::min<qint64>(Units, (bytes + Unit - 1) / Unit)))
    {
        if (m_units > 0)
            pool().acquire(m_units);
    }
    ~DecodeBudget()
    {
        if (m_units > 0)
            pool().release(m_units);
    }
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

private:
    static constexpr qint64 Unit = 1024 * 1024;
    static constexpr int Units = int(DecodeBudgetBytes / Unit);
    // Never destroyed: a job still running while the program ends may reach it.
    static QSemaphore& pool()
    {
        static auto* s = new QSemaphore(Units);
        return *s;
    }
    const int m_units;
};

qint64 workingBytes(QImageReader& reader, const QString& path, const QSize& natural)
{
    if (!natural.isValid())
        return 0;
    const qint64 pixels = qint64(natural.width()) * natural.height();
    if (!reader.supportsOption(QImageIOHandler::ScaledSize))
        return pixels * 4;
    if (reader.format() == "jpeg" && progressiveJpeg(path))
        return pixels * 6;
    return 0;
}

}

QImage load(const QString& path)
{
    return load(path, QSize());
}

QImage load(const QString& path, const QSize& shown)
{
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (shown.isValid() && !shown.isEmpty()) {
        const QSize natural = uprightSize(reader);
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
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.canRead() ? uprightSize(reader) : QSize();
}

qint64 decodeWorkingBytes(const QString& path)
{
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return 0;
    return workingBytes(reader, path, reader.size());
}

QImage thumbnail(const QString& path, int size, const QColor& face)
{
    if (size <= 0)
        return {};
    applyLimit();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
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
        const DecodeBudget budget(workingBytes(reader, path, natural));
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
