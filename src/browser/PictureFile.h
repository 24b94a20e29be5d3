#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "browser/PictureProbe.h"

class QSemaphore;

// Reading picture files: bitmaps, JPEG, GIF, icons and cursors through Qt's
// readers. A file no reader takes (a metafile among them), a damaged one or
// one whose picture passes the memory budget gives a null image, never a
// reduced copy; the budget counts what the reader will make, as the probe
// reads it from the file, not the size a header declares. Every routine
// here may run on any thread. Only regular files are opened: a FIFO, a
// device or a folder under a picture's name is no picture, and never blocks.
namespace PictureFile {

// The memory budget of one picture, in pixels: a small file can declare a
// picture of gigabytes, and the browser, the album and the effects each hold
// copies of what they show. A filter holds the picture as read, its result
// and, for a picture read in another format, the picture turned to four
// bytes a pixel: 64 megapixels (8192 x 8192, 256 MiB at four bytes) keeps
// all of them together under a gigabyte and still takes large camera photos.
constexpr qint64 MaxPixels = 64ll * 1024 * 1024;
// What any reader may allocate for one picture: the budget at four bytes a
// pixel. The probe refuses a picture past it (sixteen-bit samples take
// twice that) before it is read; for a format no probe walks, the
// toolkit's reader refuses by itself.
constexpr int AllocationLimitMb = int(MaxPixels * 4 / (1024 * 1024));

// True when a picture of this size passes the budget.
bool tooLarge(const QSize& size);
// What the user is told of a file that gave no picture: its size when the
// picture passes the budget, in every format ("A imagem é grande demais:
// 20000 × 20000"), otherwise the given words.
QString notShownMessage(const QString& path, const QString& otherwise = QStringLiteral("Arquivo Inválido !"));

QImage load(const QString& path);
// The picture read straight at shown (upright), when that is smaller than
// its natural size; JPEG never decodes the full size then. An invalid shown
// reads it whole.
QImage load(const QString& path, const QSize& shown);

// The picture's size from its headers: the largest any decode of it makes
// (a GIF's canvas, an icon's largest picture), upright; invalid when the
// file is no picture.
QSize headerSize(const QString& path);

// What reading the file will cost, from its headers alone; an empty probe
// (no picture) for a file that is not a regular file.
PictureProbe probe(const QString& path);

// Bytes a thumbnail decode of the file holds beyond its result: a
// progressive JPEG keeps every coefficient of the whole picture whatever
// size is asked (two bytes a sample, three samples a pixel at most); a
// format that cannot decode small reads the whole picture first; a plain
// JPEG needs a few rows (0 here). 0 for a file that is no picture.
qint64 decodeWorkingBytes(const QString& path);

// At most this many bytes of such decodes run at once; a decode that
// needs more waits for others to end (one larger than the whole runs alone).
constexpr qint64 DecodeBudgetBytes = 512ll * 1024 * 1024;

// A share of that budget, held for its scope: the thumbnail decodes of the
// pool's threads together hold at most the budget (eight progressive photos
// at once would hold about 400 MB). A share asks whole megabytes; one larger
// than the budget takes all of it, so it waits its turn instead of for ever.
class DecodeBudget {
public:
    explicit DecodeBudget(qint64 bytes);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

private:
    static constexpr qint64 Unit = 1024 * 1024;
    static constexpr int Units = int(DecodeBudgetBytes / Unit);
    static QSemaphore& pool();
    const int m_units;
};

// The thumbnail square: the picture decoded small, centred on the button
// face with its black frame. Null when the file does not load as a picture,
// and for a picture past the budget that cannot be decoded small.
QImage thumbnail(const QString& path, int size, const QColor& face);

}
