#pragma once
#include <QImage>
#include <QString>

class ImageList;

// Writing a picture over a file. The new file is written beside the target
// under a temporary name and renamed over it, so a failure leaves the old
// file as it was.
namespace PictureSave {

enum class Outcome {
    Saved,
    Gone,            // the target is no longer there: nothing is written under a name nobody shows
    ReadOnly,        // the target exists and may not be written
    NoWriter,        // the name's extension is no format that is written
    TooBigForIcon,   // icons are at most 256 pixels a side
    FolderClosed,    // the folder is missing or not writable, or the name is a folder's
    Refused,         // the system refused the write
    NoSpace,         // the disk is full
    NotWritten,      // writing or renaming failed otherwise
};

// The largest side the icon format holds.
constexpr int IconSideLimit = 256;

// The JPEG quality for the converter's compression rate (20 gives 80).
int jpegQuality(int compressionRate);

// Writes the picture over an existing file, in the format that the target
// name's own extension names, letter case ignored: "bmp", "ico" (through the image list), "jpg"
// and "jpeg" (compression rate 20), "png" (lossless, transparency kept).
Outcome saveOver(const QImage& picture, const QString& target, ImageList& list);

// Why a save failed, in a line a user reads after "Impossível alterar este Arquivo!".
QString failureReason(Outcome outcome, const QString& target);

}
