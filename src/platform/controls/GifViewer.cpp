#include "platform/controls/GifViewer.h"
#include "platform/files/FileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>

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

GifViewer::GifViewer(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
}

void GifViewer::setFileName(const QString& path)
{
    m_fileName = path;
}

bool GifViewer::load()
{
    // Read once, from a regular file only (a FIFO would hang the window);
    // the movie plays these bytes, so the path is not opened again.
    QByteArray bytes;
    if (const auto file = FileSystem::openRegular(m_fileName))
        bytes = file->readAll();
    // The decoder shows what it can of a cut file without a word, so the
    // file's blocks are walked first to tell it.
    bool ok = isComplete(bytes);
    if (ok) {
        QBuffer check(&bytes);
        check.open(QIODevice::ReadOnly);
        QImageReader reader(&check, "gif");
        ok = !reader.read().isNull();
    }
    delete m_movie;
    delete m_data;
    m_data = new QBuffer(this);
    m_data->setData(bytes);
    m_data->open(QIODevice::ReadOnly);
    m_movie = new QMovie(m_data, "gif", this);
    m_movie->setCacheMode(QMovie::CacheAll);
    setMovie(m_movie);
    m_movie->jumpToFrame(0);
    m_loaded = m_fileName;
    return ok;
}

void GifViewer::play()
{
    if (!m_movie || m_loaded != m_fileName)
        load();
    m_movie->start();
}

void GifViewer::stop()
{
    if (m_movie)
        m_movie->stop();
}

bool GifViewer::isPlaying() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}
