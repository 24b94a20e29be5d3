/*
 * Builds closures that a worker runs later, so each captures its path and size by value. Both load
 * through PictureFile and fit with Module1::fittedSize; one keeps the whole picture beside a
 * smaller copy, the other keeps just the reduced picture and its natural size.
 */
#include "browser/PictureJobs.h"

#include "browser/Module1.h"
#include "browser/PictureFile.h"

namespace PictureJobs {

PictureReading::Job toFit(const QString& path, const QSize& fitInto)
{
    return [path, fitInto] {
        PictureReading::Result r;
        r.picture = PictureFile::load(path);
        if (r.picture.isNull() || !fitInto.isValid())
            return r;
        const QSize shown = Module1::fittedSize(r.picture.size(), fitInto);
        // The shown copy stays null when the fitted size equals the picture's own, so no second
        // identical image is made.
        if (shown != r.picture.size() && !shown.isEmpty())
            r.shown = r.picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return r;
    };
}

PictureReading::Job fittedCopy(const QString& path, const QSize& fitInto)
{
    return [path, fitInto] {
        PictureReading::Result r;
        const QSize natural = fitInto.isEmpty() ? QSize() : PictureFile::headerSize(path);
        const QSize shown = natural.isValid() ? Module1::fittedSize(natural, fitInto) : QSize();
        r.picture = PictureFile::load(path, shown);
        // The header's size is believed only if the load returned exactly the size asked;
        // otherwise the picture's own size counts, which is empty after a failed load.
        r.natural = shown.isValid() && r.picture.size() == shown ? natural : r.picture.size();
        // A header that understates the picture gives it whole: it is
        // reduced here all the same, never on the window's thread.
        if (!r.picture.isNull() && !fitInto.isEmpty()) {
            const QSize fitted = Module1::fittedSize(r.picture.size(), fitInto);
            // Both sides must shrink, so a picture already read at its fitted size is not scaled
            // twice.
            if (!fitted.isEmpty() && fitted.width() < r.picture.width() && fitted.height() < r.picture.height()) {
                r.natural = r.picture.size();
                r.picture = r.picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
        }
        return r;
    };
}

}
