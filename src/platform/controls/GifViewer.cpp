#include "platform/controls/GifViewer.h"
#include "platform/controls/PictureReading.h"
#include "platform/files/FileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>

namespace {

// Walks a run of data sub-blocks; false when the data ends first.
bool skipSubBlocks(const QByteArray& d, qsizetype& pos)
{
    while (pos < d.size()) {
        const int n = quint8(d[pos++]);
        if (n == 0)
            return true;
        pos += n;
    }
    return false;
}

qsizetype colourTableSize(quint8 packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

} // namespace

bool GifViewer::isComplete(const QByteArray& d)
{
    if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a")))
        return false;
    qsizetype pos = 13 + colourTableSize(quint8(d[10]));
    while (pos < d.size()) {
        switch (quint8(d[pos])) {
        case 0x3B:
            return true;
        case 0x21:   // extension: label, then sub-blocks
            pos += 2;
            if (!skipSubBlocks(d, pos))
                return false;
            break;
        case 0x2C:   // image: descriptor, local colours, code size, sub-blocks
            if (pos + 10 > d.size())
                return false;
            pos += 10 + colourTableSize(quint8(d[pos + 9])) + 1;
            if (!skipSubBlocks(d, pos))
                return false;
            break;
        default:
            return false;
        }
    }
    return false;
}

// What the decoding jobs share with the viewer: the reader goes from job to
// job (one at a time), and the viewer lets go of it under the lock, so a job
// never posts to a viewer that is gone.
struct GifViewer::Decoder {
    QMutex lock;
    GifViewer* owner = nullptr;
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader;
    int count = 0;
    int index = 0;
    int loops = 0;   // passes after the first; -1 for ever
    int passes = 0;

    bool restart()
    {
        buffer.close();
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader = std::make_unique<QImageReader>(&buffer, "gif");
        index = 0;
        return reader->canRead();
    }

    Frame next(const QSize& size)
    {
        Frame f;
        if (index >= count) {
            if (loops >= 0 && passes >= loops)
                return {QImage(), 0, true};
            ++passes;
            if (!restart())
                return {QImage(), 0, true};
        }
        f.image = reader->read();
        f.delay = reader->nextImageDelay();
        ++index;
        if (f.image.isNull()) {
            // A frame the decoder refuses ends the pass.
            count = index - 1;
            f.last = count == 0 || (loops >= 0 && passes >= loops);
            return f;
        }
        f.last = index >= count && loops >= 0 && passes >= loops;
        if (size.isValid() && f.image.size() != size)
            f.image = f.image.scaled(size, Qt::IgnoreAspectRatio,
                                     qint64(f.image.width()) * f.image.height() > 16ll * 1024 * 1024
                                         ? Qt::FastTransformation
                                         : Qt::SmoothTransformation);
        f.image = f.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return f;
    }
};

GifViewer::GifViewer(QWidget* parent)
    : QLabel(parent)
{
    m_next = new QTimer(this);
    m_next->setSingleShot(true);
    connect(m_next, &QTimer::timeout, this, [this] {
        showNext();
        askForFrame();
    });
}

GifViewer::~GifViewer()
{
    dropDecoder();
}

void GifViewer::setFileName(const QString& path)
{
    m_fileName = path;
}

void GifViewer::dropDecoder()
{
    if (m_decoder) {
        QMutexLocker hold(&m_decoder->lock);
        m_decoder->owner = nullptr;
    }
    m_decoder.reset();
    m_ready.clear();
    m_decoding = false;
}

bool GifViewer::load()
{
    // Read once, from a regular file only (a FIFO would hang the window);
    // the frames are decoded from these bytes, so the path is not opened again.
    QByteArray bytes;
    if (const auto file = FileSystem::openRegular(m_fileName))
        bytes = file->readAll();
    m_next->stop();
    dropDecoder();
    m_frame = QImage();
    m_shown = 0;
    m_due = false;
    m_ended = false;
    m_playing = false;
    m_loaded = m_fileName;
    update();
    auto decoder = std::make_shared<Decoder>();
    decoder->bytes = bytes;
    const bool readable = decoder->restart();
    // Only the header and the blocks are looked at here: every frame is
    // decoded off the window's thread.
    m_pictureSize = readable ? decoder->reader->size() : QSize();
    m_frameCount = readable ? std::max(1, decoder->reader->imageCount()) : 0;
    decoder->count = m_frameCount;
    decoder->loops = readable ? decoder->reader->loopCount() : 0;
    // The decoder shows what it can of a cut file without a word, so the
    // file's blocks are walked first to tell it.
    const bool ok = isComplete(bytes) && readable && m_pictureSize.isValid();
    if (!readable) {
        m_ended = true;
        return false;
    }
    decoder->owner = this;
    m_decoder = decoder;
    askForFrame();
    return ok;
}

QSize GifViewer::frameSize() const
{
    QSize s = size().isEmpty() ? m_pictureSize : size();
    if (s.width() > LargestSide || s.height() > LargestSide)
        s = s.scaled(LargestSide, LargestSide, Qt::KeepAspectRatio);
    return s.expandedTo(QSize(1, 1));
}

void GifViewer::askForFrame()
{
    if (!m_decoder || m_decoding || m_ended || m_ready.size() >= FramesAhead)
        return;
    m_decoding = true;
    const QSize target = frameSize();
    std::shared_ptr<Decoder> decoder = m_decoder;
    PictureReading::run([decoder, target] {
        const Frame frame = decoder->next(target);
        QMutexLocker hold(&decoder->lock);
        if (GifViewer* owner = decoder->owner)
            QMetaObject::invokeMethod(
                owner, [owner, decoder, frame] { owner->frameDecoded(decoder, frame); }, Qt::QueuedConnection);
    });
}

void GifViewer::frameDecoded(const std::shared_ptr<Decoder>& decoder, const Frame& frame)
{
    if (decoder != m_decoder)
        return;
    m_decoding = false;
    m_ended = frame.last;
    if (!frame.image.isNull())
        m_ready.append(frame);
    // The first frame shows as soon as it is ready, and so does one the pause waited for.
    if (m_frame.isNull() || m_due)
        showNext();
    askForFrame();
}

void GifViewer::showNext()
{
    if (m_ready.isEmpty()) {
        m_due = m_playing && !m_ended;
        return;
    }
    const Frame f = m_ready.takeFirst();
    m_frame = f.image;
    m_delay = f.delay < 20 ? 100 : f.delay;
    ++m_shown;
    m_due = false;
    update();
    if (m_playing && !(m_ended && m_ready.isEmpty()))
        m_next->start(m_delay);
}

void GifViewer::play()
{
    if (!m_decoder || m_loaded != m_fileName)
        load();
    m_playing = true;
    // The frame on show stays its own time before the next.
    if (!m_frame.isNull() && !m_next->isActive() && !(m_ended && m_ready.isEmpty()))
        m_next->start(m_delay);
    askForFrame();
}

void GifViewer::stop()
{
    m_playing = false;
    m_due = false;
    m_next->stop();
}

bool GifViewer::isPlaying() const
{
    return m_playing && !(m_ended && m_ready.isEmpty() && !m_next->isActive());
}

int GifViewer::framesHeld() const
{
    return int(m_ready.size()) + (m_frame.isNull() ? 0 : 1);
}

void GifViewer::paintEvent(QPaintEvent* e)
{
    if (m_frame.isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    // Drawn stretched to the viewer: only the part exposed is painted.
    QPainter p(this);
    p.drawImage(rect(), m_frame);
}
