#pragma once
#include "support/HugePicture.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QtEndian>

// Small files that cost far more than their size once read: each declares,
// hides or repeats a large picture in a different format.
namespace HostilePictures {

inline QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

inline QByteArray be16(int v)
{
    QByteArray b(2, '\0');
    qToBigEndian<quint16>(quint16(v), b.data());
    return b;
}

// A GIF of a logical screen and frames at the given places and sizes, each
// frame's data a single pixel (the reader fills the rest); a frame may
// restore what was under it.
struct GifFrame {
    QPoint at;
    QSize size;
    bool restoresPrevious = false;
};
inline QByteArray gif(const QSize& screen, const QList<GifFrame>& frames)
{
    QByteArray d("GIF89a");
    d += le16(screen.width()) + le16(screen.height());
    d += QByteArray::fromHex("800000");            // two-colour global table
    d += QByteArray::fromHex("000000FFFFFF");
    for (const GifFrame& f : frames) {
        if (f.restoresPrevious)
            d += QByteArray::fromHex("21F904") + char(3 << 2) + QByteArray::fromHex("00000000");
        d += char(0x2C) + le16(f.at.x()) + le16(f.at.y()) + le16(f.size.width()) + le16(f.size.height()) + char(0);
        // Minimum code size 2: clear, pixel 0, end.
        d += QByteArray::fromHex("0202440100");
    }
    return d + char(0x3B);
}

// A JPEG of its headers alone: so many comment segments, then a frame
// header of width x height in three components (progressive or not), a
// quantisation table, and a scan of the given components with no data. The
// decoder takes the standard Huffman tables; a baseline one decodes grey.
inline QByteArray jpeg(int width, int height, bool progressive, int comments = 0, int componentsInScan = 3,
                       const QByteArray& beforeFrame = QByteArray())
{
    QByteArray d = QByteArray::fromHex("FFD8");
    for (int i = 0; i < comments; ++i)
        d += QByteArray::fromHex("FFFE0006") + QByteArray("nota");
    d += beforeFrame;
    d += QByteArray::fromHex("FFDB0043") + char(0) + QByteArray(64, char(1));
    d += QByteArray::fromHex(progressive ? "FFC2" : "FFC0") + be16(17) + char(8) + be16(height) + be16(width) + char(3)
         + QByteArray::fromHex("011100" "021100" "031100");
    d += QByteArray::fromHex("FFDA") + be16(6 + 2 * componentsInScan) + char(componentsInScan);
    for (int c = 1; c <= componentsInScan; ++c) {
        d += char(c);
        d += char(0);
    }
    d += progressive ? QByteArray::fromHex("000000") : QByteArray::fromHex("003F00");
    return d + QByteArray::fromHex("FFD9");
}

// A PNG of its header and one row, at 8 or 16 bits a sample.
inline QByteArray png(int width, int height, int bits = 8)
{
    QByteArray d = pngHeaderOfAHugePicture(width, height);
    if (bits == 8)
        return d;
    // Rebuilt at 16 bits: the header's depth and its check, and a row twice as long.
    const auto chunk = pngChunk;
    QByteArray ihdr = d.mid(16, 13);
    ihdr[8] = char(bits);
    const QByteArray row = qCompress(QByteArray(1 + 6 * width, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", row) + chunk("IEND", QByteArray());
}

// An icon whose one directory entry says 16 x 16 and holds the given picture.
inline QByteArray iconHolding(const QByteArray& picture)
{
    return QByteArray::fromHex("000001000100") + QByteArray::fromHex("10100000" "01002000") + le32(quint32(picture.size()))
           + le32(22) + picture;
}

// A little-endian TIFF of pages of the given sizes and bits a sample, no
// pixel data: grey, or RGB with its three sample sizes stored after the
// directory, as a writer stores them.
inline QByteArray tiff(const QList<QSize>& pages, int bits = 8, bool rgb = false)
{
    QByteArray d("II*\0", 4);
    d += le32(8);
    const int directory = 2 + 3 * 12 + 4, extra = rgb ? 6 : 0;
    for (int i = 0; i < pages.size(); ++i) {
        const quint32 at = quint32(d.size());
        const quint32 next = i + 1 < pages.size() ? at + directory + extra : 0;
        d += le16(3);
        d += le16(256) + le16(4) + le32(1) + le32(quint32(pages[i].width()));
        d += le16(257) + le16(4) + le32(1) + le32(quint32(pages[i].height()));
        if (rgb)
            d += le16(258) + le16(3) + le32(3) + le32(at + directory);
        else
            d += le16(258) + le16(3) + le32(1) + le16(bits) + le16(0);
        d += le32(next);
        if (rgb)
            d += le16(bits) + le16(bits) + le16(bits);
    }
    return d;
}

// An extended WebP that declares a canvas of width x height and holds a
// lossless picture of one pixel.
inline QByteArray webpCanvas(int width, int height)
{
    auto le24 = [](int v) { return le32(quint32(v)).left(3); };
    const QByteArray vp8x = QByteArray("VP8X") + le32(10) + QByteArray(4, '\0') + le24(width - 1) + le24(height - 1);
    const QByteArray vp8l = QByteArray("VP8L") + le32(5) + char(0x2f) + le32(0) + char(0);
    return QByteArray("RIFF") + le32(quint32(4 + vp8x.size() + vp8l.size())) + QByteArray("WEBP") + vp8x + vp8l;
}

inline QByteArray svg(int width, int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>")
        .arg(width)
        .arg(height)
        .toLatin1();
}

}
