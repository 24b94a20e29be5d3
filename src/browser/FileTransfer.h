#pragma once
#include <QImage>
#include <QString>

class QFile;

// Copying, moving, renaming and writing picture files so that no user's
// file is lost: a new file is written beside its target under a temporary
// name and renamed into place, an existing target is replaced only when the
// caller says so, and a file is never copied or moved onto itself. The
// temporary name is short (".cvXXXXXX"): the target's own name may already
// be as long as a folder entry can be.
namespace FileTransfer {

enum class Result {
    Done,
    TargetExists,   // the caller may ask and call again with replace
    SameFile,       // source and target are one file, by any path
    BadSource,      // missing, unreadable, not a regular file (a folder, a FIFO)
    BadTarget,      // empty, relative, a folder, a name too long, its folder missing or not writable
    Refused,        // the system refused the write (permissions, a read-only disk); nothing changed
    NoSpace,        // the disk or the user's quota is full; nothing changed
    Failed,         // reading, writing or placing failed otherwise; nothing changed
};

// Why an operation from source to target did not end, in a line a user reads
// under the operation's own message; empty for Done.
QString reason(Result result, const QString& source, const QString& target);

// True when both paths name one existing file (device and inode).
bool sameFile(const QString& a, const QString& b);

Result copyFile(const QString& source, const QString& target, bool replace);
// Same file system: one rename that never replaces unless asked. Another:
// copy beside the target, compare with the source, rename into place, then
// remove the source.
Result moveFile(const QString& source, const QString& target, bool replace);

// The step that writes a source's bytes into its new copy. A test puts in
// one that spoils the copy, to see a move keep its source; null restores
// the usual one.
using CopyStep = bool (*)(QFile& in, QFile& out);
void setCopyStep(CopyStep step);

// JPEG quality of the compression-rate bar: 20 gives 80, 130 gives 10.
int jpegQuality(int rate);
// The picture over white (transparency), written in the format its
// target's ending names ("jpg", "bmp", "ico").
Result writePicture(const QImage& picture, const QString& target, const char* format, int quality, bool replace);

}
