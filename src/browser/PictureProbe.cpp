#include "browser/PictureProbe.h"

#include "browser/PictureFile.h"

#include <QIODevice>
#include <QImageReader>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 MiB = 1024 * 1024;

quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le24(const QByteArray& b, int at) { return uchar(b[at]) | (uchar(b[at + 1]) << 8) | (uchar(b[at + 2]) << 16); }
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint32 be32(const QByteArray& b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }

// Bytes at a place of the file; fewer (or none) past its end.
QByteArray bytesAt(QIODevice& d, qint64 pos, qint64 count)
{
    if (pos < 0 || pos >= d.size() || !d.seek(pos))
        return {};
    return d.read(std::min(count, d.size() - pos));
}

qint64 pixels(const QSize& s) { return qint64(s.width()) * s.height(); }

// The larger of two sizes in each direction: a canvas that takes both.
QSize spanning(const QSize& a, qint64 width, qint64 height)
{
    // Sides come from 16- to 32-bit fields: kept within an int, which is past any budget anyway.
    const auto side = [](qint64 v) { return int(std::min<qint64>(v, std::numeric_limits<int>::max())); };
    return QSize(std::max(a.width(), side(width)), std::max(a.height(), side(height)));
}

// A decode that makes one picture of the given size at so many bytes a pixel.
void onePicture(PictureProbe& p, const QSize& size, int bytesPerPixel)
{
    p.size = size;
    p.frames = 1;
    p.pictureBytes = pixels(size) * bytesPerPixel;
}

// ---- TIFF structures, for TIFF files and for a JPEG's Exif block ----

struct TiffPage {
    QSize size;
    int bitsPerSample = 8;
    int orientation = 1;
};

// Walks the chain of directories as the TIFF library does (a directory seen
// twice ends it); read gives the bytes at an offset of the structure.
template <typename Read>
QList<TiffPage> tiffPages(Read read, bool onlyFirst)
{
    const QByteArray h = read(0, 16);
    if (h.size() < 8)
        return {};
    const bool little = h.startsWith("II");
    if (!little && !h.startsWith("MM"))
        return {};
    auto u16 = [little](const QByteArray& b, int at) -> quint64 {
        return little ? qFromLittleEndian<quint16>(b.constData() + at) : qFromBigEndian<quint16>(b.constData() + at);
    };
    auto u32 = [little](const QByteArray& b, int at) -> quint64 {
        return little ? qFromLittleEndian<quint32>(b.constData() + at) : qFromBigEndian<quint32>(b.constData() + at);
    };
    auto u64 = [little](const QByteArray& b, int at) -> quint64 {
        return little ? qFromLittleEndian<quint64>(b.constData() + at) : qFromBigEndian<quint64>(b.constData() + at);
    };
    const quint64 magic = u16(h, 2);
    const bool big = magic == 43;
    if (magic != 42 && !(big && h.size() >= 16))
        return {};
    const int countSize = big ? 8 : 2, entrySize = big ? 20 : 12, offsetSize = big ? 8 : 4;
    quint64 offset = big ? u64(h, 8) : u32(h, 4);
    QList<TiffPage> pages;
    QSet<quint64> seen;
    while (offset != 0 && !seen.contains(offset)) {
        seen.insert(offset);
        const QByteArray c = read(qint64(offset), countSize);
        if (c.size() < countSize)
            break;
        const quint64 count = big ? u64(c, 0) : u16(c, 0);
        const QByteArray e = read(qint64(offset) + countSize, qint64(count) * entrySize + offsetSize);
        if (quint64(e.size()) < count * entrySize)
            break;
        TiffPage page;
        quint64 width = 0, height = 0;
        for (quint64 i = 0; i < count; ++i) {
            const int at = int(i * entrySize);
            const quint64 tag = u16(e, at), type = u16(e, at + 2);
            const int value = at + 4 + (big ? 8 : 4);
            // Short, long or 64-bit long, held in the entry itself for the tags read here.
            const quint64 v = type == 3 ? u16(e, value) : type == 4 ? u32(e, value) : type == 16 ? u64(e, value) : 0;
            if (tag == 256)
                width = v;
            else if (tag == 257)
                height = v;
            else if (tag == 258 && type == 3) {
                // The first sample's: in the entry for up to two (four in big), elsewhere past that.
                const quint64 samples = big ? u64(e, at + 4) : u32(e, at + 4);
                if (samples * 2 <= quint64(big ? 8 : 4)) {
                    page.bitsPerSample = int(u16(e, value));
                } else {
                    const QByteArray first = read(qint64(big ? u64(e, value) : u32(e, value)), 2);
                    if (first.size() == 2)
                        page.bitsPerSample = int(u16(first, 0));
                }
            }
            else if (tag == 274)
                page.orientation = int(v);
        }
        // A page of no size is read by no one, but an Exif block's only
        // directory has none and still gives the orientation.
        if (width > 0 && height > 0)
            page.size = spanning(QSize(), qint64(std::min<quint64>(width, INT_MAX)), qint64(std::min<quint64>(height, INT_MAX)));
        pages << page;
        if (onlyFirst || quint64(e.size()) < count * entrySize + offsetSize)
            break;
        offset = big ? u64(e, int(count * entrySize)) : u32(e, int(count * entrySize));
    }
    return pages;
}

bool turnsSideways(int orientation) { return orientation >= 5 && orientation <= 8; }

// ---- formats ----

void jpeg(QIODevice& d, PictureProbe& p)
{
    auto byte = [&d]() -> int {
        char c;
        return d.getChar(&c) ? int(uchar(c)) : -1;
    };
    if (byte() != 0xFF || byte() != 0xD8)
        return;
    QSize frame;
    int components = 0;
    bool progressive = false, multiScan = false, sof = false;
    int orientation = 0;
    qint64 kept = 0;
    // Every segment up to the first scan, as the decoder reads them: however
    // many there are, the file's end bounds the walk.
    for (;;) {
        // Bytes before a marker are passed over, as the decoder does.
        int c = byte();
        for (;;) {
            while (c >= 0 && c != 0xFF)
                c = byte();
            while (c == 0xFF)
                c = byte();
            if (c != 0)
                break;
            c = byte();
        }
        if (c < 0 || c == 0xD8 || c == 0xD9)
            break;
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7))
            continue;
        const int hi = byte(), lo = byte();
        if (hi < 0 || lo < 0)
            break;
        const int length = ((hi << 8) | lo) - 2;
        if (length < 0)
            break;
        const bool isSof = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (isSof) {
            if (sof)
                break;   // the decoder gives up on a second frame header
            const QByteArray h = d.read(std::min(length, 6));
            if (h.size() < 6)
                break;
            sof = true;
            frame = QSize((uchar(h[3]) << 8) | uchar(h[4]), (uchar(h[1]) << 8) | uchar(h[2]));
            components = uchar(h[5]);
            progressive = c == 0xC2 || c == 0xC6 || c == 0xCA || c == 0xCE;
            if (d.skip(length - 6) != length - 6)
                break;
        } else if (c == 0xDA) {
            // A first scan without every component: the decoder keeps the
            // whole picture's coefficients for the scans that follow.
            const int inScan = length > 0 ? byte() : -1;
            multiScan = inScan >= 0 && inScan < components;
            break;
        } else if (c == 0xE1 && orientation == 0) {
            const QByteArray app = d.read(length);
            if (app.size() < length)
                break;
            if (app.startsWith(QByteArray("Exif\0\0", 6))) {
                const QByteArray tiff = app.mid(6);
                const auto pages = tiffPages([&tiff](qint64 at, qint64 n) { return tiff.mid(at, n); }, true);
                orientation = pages.isEmpty() ? 1 : pages.first().orientation;
            }
            kept += length;
        } else {
            // Comments, Exif and colour profiles are kept whole while the picture is read.
            if (c == 0xFE || c == 0xE1 || c == 0xE2)
                kept += length;
            if (d.skip(length) != length)
                break;
        }
    }
    // The decoder takes up to ten components and no empty side.
    if (!sof || frame.isEmpty() || components < 1 || components > 10)
        return;
    onePicture(p, turnsSideways(orientation) ? frame.transposed() : frame, 4);
    // Two bytes a coefficient, each component at most at full resolution;
    // the kept segments are copied into the picture's texts.
    p.workingBytes = (progressive || multiScan ? pixels(frame) * components * 2 : 0) + 2 * kept;
}

void png(QIODevice& d, PictureProbe& p)
{
    const QByteArray h = bytesAt(d, 0, 33);
    if (h.size() < 33 || !h.startsWith("\x89PNG\r\n\x1a\n") || h.mid(12, 4) != "IHDR")
        return;
    const quint32 w = be32(h, 16), ht = be32(h, 20);
    if (w == 0 || ht == 0)
        return;
    // Sixteen-bit samples are read into a picture of eight bytes a pixel.
    onePicture(p, spanning(QSize(), w, ht), uchar(h[24]) == 16 ? 8 : 4);
    // Read whole, then shrunk.
    p.workingBytes = p.pictureBytes;
}

void gif(QIODevice& d, PictureProbe& p)
{
    const QByteArray h = d.read(13);
    if (h.size() < 13 || !(h.startsWith("GIF87a") || h.startsWith("GIF89a")))
        return;
    auto byte = [&d]() -> int {
        char c;
        return d.getChar(&c) ? int(uchar(c)) : -1;
    };
    auto skipBlocks = [&]() {
        for (int n = byte(); n > 0; n = byte())
            if (d.skip(n) != n)
                return false;
        return true;
    };
    auto skipTable = [&d](int packed) { return !(packed & 0x80) || d.skip(3 << ((packed & 7) + 1)) == 3 << ((packed & 7) + 1); };
    // Every frame is drawn on one canvas of the logical screen; a frame
    // reaching past it, or a screen of no size, makes the canvas larger.
    QSize canvas(le16(h, 6), le16(h, 8));
    int frames = 0;
    bool keepsPrevious = false;
    if (!skipTable(uchar(h[10])))
        return;
    for (bool more = true; more;) {
        switch (byte()) {
        case 0x2C: {
            const QByteArray f = d.read(9);
            if (f.size() < 9)
                more = false;
            else {
                ++frames;
                canvas = spanning(canvas, qint64(le16(f, 0)) + le16(f, 4), qint64(le16(f, 2)) + le16(f, 6));
                more = skipTable(uchar(f[8])) && byte() >= 0 && skipBlocks();
            }
            break;
        }
        case 0x21: {
            const int label = byte();
            if (label == 0xF9) {
                // A frame that restores what was under it keeps a second canvas.
                const int n = byte();
                const QByteArray control = n > 0 ? d.read(n) : QByteArray();
                if (!control.isEmpty() && ((uchar(control[0]) >> 2) & 7) == 3)
                    keepsPrevious = true;
            }
            more = label >= 0 && skipBlocks();
            break;
        }
        default:   // the trailer, the file's end or a block the reader stops at
            more = false;
        }
    }
    if (frames == 0 || canvas.isEmpty())
        return;
    onePicture(p, canvas, 4);
    p.frames = frames;
    p.workingBytes = p.pictureBytes * (keepsPrevious ? 2 : 1);
}

void bmp(QIODevice& d, PictureProbe& p)
{
    const QByteArray h = bytesAt(d, 0, 26);
    if (h.size() < 26 || !h.startsWith("BM"))
        return;
    const quint32 info = le32(h, 14);
    qint64 w = 0, ht = 0;
    if (info == 12) {
        w = le16(h, 18);
        ht = le16(h, 20);
    } else if (info >= 16) {
        w = qint32(le32(h, 18));
        ht = std::abs(qint64(qint32(le32(h, 22))));   // negative: stored top down
    }
    if (w <= 0 || ht <= 0)
        return;
    onePicture(p, spanning(QSize(), w, ht), 4);
    p.workingBytes = p.pictureBytes;
}

// Icons and cursors: the directory's sizes are not what the reader makes;
// each entry's own PNG or bitmap header is.
void icon(QIODevice& d, PictureProbe& p)
{
    const QByteArray h = bytesAt(d, 0, 6);
    if (h.size() < 6 || le16(h, 0) != 0 || (le16(h, 2) != 1 && le16(h, 2) != 2))
        return;
    const int count = le16(h, 4);
    for (int i = 0; i < count; ++i) {
        const QByteArray e = bytesAt(d, 6 + 16 * i, 16);
        if (e.size() < 16)
            break;
        const QByteArray head = bytesAt(d, le32(e, 12), 26);
        QSize size;
        int bytesPerPixel = 4;
        if (head.startsWith("\x89PNG\r\n\x1a\n") && head.size() >= 25) {
            size = spanning(QSize(), be32(head, 16), be32(head, 20));
            bytesPerPixel = uchar(head[24]) == 16 ? 8 : 4;
        } else if (head.size() >= 12) {
            // The bitmap's height counts its mask too.
            size = spanning(QSize(), qint32(le32(head, 4)), std::abs(qint64(qint32(le32(head, 8)))) / 2);
        }
        if (size.isEmpty())
            continue;
        ++p.frames;
        if (pixels(size) * bytesPerPixel > p.pictureBytes) {
            p.size = size;
            p.pictureBytes = pixels(size) * bytesPerPixel;
        }
    }
    p.workingBytes = p.pictureBytes;
}

void tiff(QIODevice& d, PictureProbe& p)
{
    const auto pages = tiffPages([&d](qint64 at, qint64 n) { return bytesAt(d, at, n); }, false);
    for (const TiffPage& page : pages) {
        if (page.size.isEmpty())
            continue;
        ++p.frames;
        const int bytesPerPixel = page.bitsPerSample >= 32 ? 16 : page.bitsPerSample == 16 ? 8 : 4;
        if (pixels(page.size) * bytesPerPixel > p.pictureBytes) {
            p.size = turnsSideways(page.orientation) ? page.size.transposed() : page.size;
            p.pictureBytes = pixels(page.size) * bytesPerPixel;
        }
    }
    p.workingBytes = p.pictureBytes;
}

void webp(QIODevice& d, PictureProbe& p)
{
    const QByteArray h = bytesAt(d, 0, 12);
    if (h.size() < 12 || !h.startsWith("RIFF") || h.mid(8, 4) != "WEBP")
        return;
    const qint64 end = std::min<qint64>(d.size(), 8 + qint64(le32(h, 4)));
    QSize canvas, still;
    int frames = 0;
    for (qint64 pos = 12; pos + 8 <= end;) {
        const QByteArray c = bytesAt(d, pos, 8);
        if (c.size() < 8)
            break;
        const QByteArray fourcc = c.left(4);
        const qint64 length = le32(c, 4);
        const QByteArray b = bytesAt(d, pos + 8, 16);
        if (fourcc == "VP8X" && b.size() >= 10) {
            canvas = spanning(canvas, qint64(le24(b, 4)) + 1, qint64(le24(b, 7)) + 1);
        } else if (fourcc == "ANMF" && b.size() >= 12) {
            ++frames;
            canvas = spanning(canvas, 2 * qint64(le24(b, 0)) + le24(b, 6) + 1, 2 * qint64(le24(b, 3)) + le24(b, 9) + 1);
        } else if (fourcc == "VP8 " && b.size() >= 10 && b.mid(3, 3) == "\x9d\x01\x2a") {
            still = spanning(still, le16(b, 6) & 0x3fff, le16(b, 8) & 0x3fff);
        } else if (fourcc == "VP8L" && b.size() >= 5 && uchar(b[0]) == 0x2f) {
            const quint32 bits = le32(b, 1);
            still = spanning(still, (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
        }
        pos += 8 + length + (length & 1);
    }
    const QSize size = spanning(canvas, still.width(), still.height());
    if (size.isEmpty() || (frames == 0 && still.isEmpty()))
        return;
    onePicture(p, size, 4);
    p.frames = std::max(1, frames);
    // Read whole; an animation's frames are drawn on a canvas of their own.
    p.workingBytes = p.pictureBytes * (frames > 0 ? 2 : 1);
}

}

PictureProbe PictureProbe::of(QIODevice& device)
{
    PictureProbe p;
    if (!device.isOpen() || device.isSequential() || !device.seek(0))
        return p;
    {
        QImageReader reader(&device);
        reader.setDecideFormatFromContent(true);
        p.format = reader.format().toLower();
        if (p.format == "jpg")
            p.format = "jpeg";
        else if (p.format == "tif")
            p.format = "tiff";
        // A format not walked here gives its reader's word; the toolkit's
        // allocation limit still holds whatever that reader does.
        const bool walked = QByteArrayList{"jpeg", "png", "gif", "bmp", "ico", "cur", "tiff", "webp"}.contains(p.format);
        if (!p.format.isEmpty() && !walked && reader.canRead()) {
            const QSize s = reader.size();
            if (s.isValid())
                onePicture(p, s, 4);
            else
                p.frames = 1;
            // A drawing is drawn straight at the size asked; others are read whole.
            p.workingBytes = p.format.startsWith("svg") ? 0 : p.pictureBytes;
        }
    }
    device.seek(0);
    if (p.format == "jpeg")
        jpeg(device, p);
    else if (p.format == "png")
        png(device, p);
    else if (p.format == "gif")
        gif(device, p);
    else if (p.format == "bmp")
        bmp(device, p);
    else if (p.format == "ico" || p.format == "cur")
        icon(device, p);
    else if (p.format == "tiff")
        tiff(device, p);
    else if (p.format == "webp")
        webp(device, p);
    device.seek(0);
    if (p.frames == 0)
        p.verdict = Verdict::NoPicture;
    else if (PictureFile::tooLarge(p.size) || p.pictureBytes > qint64(PictureFile::AllocationLimitMb) * MiB)
        p.verdict = Verdict::TooLarge;
    else
        p.verdict = Verdict::Fits;
    return p;
}
