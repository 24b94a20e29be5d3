#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Reading picture files: bitmaps, JPEG, GIF, icons and cursors through Qt's
// readers. A file no reader takes (a metafile among them), a damaged one or
// one whose full decode would pass the memory limit gives a null image,
// never a reduced copy. Only regular files are opened: a FIFO, a device or
// a folder under a picture's name is no picture, and never blocks.
namespace PictureFile {

// About 1 GiB for one full-size decode.
constexpr int AllocationLimitMb = 1024;

QImage load(const QString& path);

// The picture's size from its header; invalid when the file is no picture.
QSize headerSize(const QString& path);

// The thumbnail square: the picture decoded small, centred on the button
// face with its black frame. Null when the file does not load as a picture.
QImage thumbnail(const QString& path, int size, const QColor& face);

}
