#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The photo of a contact: the bytes of a picture file, kept in the field
// foto as they were read, and shown fitted into the photo box.
namespace ContactPhoto {

struct Picked {
    QByteArray bytes;  // empty when refused
    QString error;     // why, in Portuguese
};

// The file's bytes when it is a picture the program can show; anything else
// (a text, a program, a damaged picture) is refused.
Picked readPictureFile(const QString& path);

// The stored bytes decoded straight at the size that fits the box with the
// proportions kept, so a large photo does not stall the window. A null
// image when the bytes are no picture.
QImage decodeToFit(const QByteArray& bytes, const QSize& box);

// The largest size with the picture's proportions inside the box.
QSize fitted(const QSize& picture, const QSize& box);

}
