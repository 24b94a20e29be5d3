#pragma once
#include <QByteArray>
#include <QSize>

class QIODevice;

// What decoding a picture file will cost, read from its headers alone and
// before any reader allocates: a small file can declare, hide (an icon's
// directory says 16 x 16 and holds a far larger PNG) or repeat (frames,
// pages) a picture of gigabytes. Each known format is walked as its reader
// walks it, to the end of the file if need be; sizes come from the pictures
// themselves, never from a directory or a name. Pure and reentrant: worker
// threads probe the files they are about to read.
struct PictureProbe {
    enum class Verdict {
        NoPicture,   // no reader takes it, or its reader would give up
        Fits,
        TooLarge,    // past the budget: refused before anything is decoded
    };

    // The reader's name for the format, from the content ("jpeg", "png",
    // "gif", "bmp", "ico", "svg", "tiff", "webp", ...).
    QByteArray format;
    // The largest picture any decode of the file makes, upright: a GIF's
    // canvas, an icon's largest embedded picture, a document's largest page.
    QSize size;
    // Frames of an animation, pages of a document, pictures of an icon.
    int frames = 0;
    // What that picture takes as its reader makes it (16-bit samples double it).
    qint64 pictureBytes = 0;
    // What a small (thumbnail) decode holds beyond its result: a progressive
    // or multi-scan JPEG keeps every coefficient of the whole picture, a
    // format that cannot decode small reads the whole picture first.
    qint64 workingBytes = 0;
    // False when the size is only the reader's own word (a format walked by
    // no code here): the toolkit's allocation limit is then the guard.
    bool walked = false;
    Verdict verdict = Verdict::NoPicture;

    // Leaves the device at its start for the reader that follows.
    static PictureProbe of(QIODevice& device);
};
