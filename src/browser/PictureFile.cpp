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

bool tooLarge(const QSize& size)
{
    return size.isValid() && qint64(size.width()) * size.height() > MaxPixels;
}

QString notShownMessage(const QString& path, const QString& otherwise)
{
    const PictureProbe p = probe(path);
    if (p.verdict != PictureProbe::Verdict::TooLarge)
        return otherwise;
    return QStringLiteral("A imagem é grande demais: %1 × %2").arg(p.size.width()).arg(p.size.height());
}

PictureProbe probe(const QString& path)
{
    const auto file = openPicture(path);
    return file ? PictureProbe::of(*file) : PictureProbe{};
}

QImage load(const QString& path)
{
    return load(path, QSize());
}

QImage load(const QString& path, const QSize& shown)
{
    const auto file = openPicture(path);
    // Refused before anything is decoded, whatever size it would be shown at.
    if (!file || PictureProbe::of(*file).verdict != PictureProbe::Verdict::Fits)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    const QSize natural = uprightSize(reader);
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
    const PictureProbe p = probe(path);
    return p.verdict == PictureProbe::Verdict::NoPicture ? QSize() : p.size;
}

qint64 decodeWorkingBytes(const QString& path)
{
    const PictureProbe p = probe(path);
    return p.verdict == PictureProbe::Verdict::NoPicture ? 0 : p.workingBytes;
}

QImage thumbnail(const QString& path, int size, const QColor& face)
{
    if (size <= 0)
        return {};
    const auto file = openPicture(path);
    if (!file)
        return {};
    // A picture past the budget is not read at any size: even a decode that
    // stays small walks all of it.
    const PictureProbe cost = PictureProbe::of(*file);
    if (cost.verdict != PictureProbe::Verdict::Fits)
        return {};
    QImageReader reader(file.get());
    prepare(reader);
    if (!reader.canRead())
        return {};
    QSize natural = uprightSize(reader);
    // Waits for its share before its reader holds anything.
    const DecodeBudget budget(cost.workingBytes);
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
