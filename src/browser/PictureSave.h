#pragma once
#include <QImage>
#include <QString>

class ImageList;

// Writing a picture over a file. The new file is written beside the target
// under a temporary name and renamed over it, so a failure leaves the old
// file as it was.
namespace PictureSave {

// The JPEG quality for the converter's compression rate (20 gives 80).
int jpegQuality(int compressionRate);

// Fails for a target that exists but may not be written (read-only).
bool saveBitmap(const QImage& picture, const QString& target);
bool saveJpeg(const QImage& picture, const QString& target, int compressionRate);
// Through the image list: the picture goes in as image 1, comes out as an
// icon of the list's size and leaves the list again, whatever happens.
// Icons are at most 256 pixels a side.
bool saveIcon(const QImage& picture, const QString& target, ImageList& list);

}
