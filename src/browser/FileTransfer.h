#pragma once
#include <QImage>
#include <QString>

#include <functional>

class QFile;

// Copying, moving, renaming and writing picture files so that no user's
// file is lost: a new file is written beside its target under a temporary
// name and renamed into place, an existing target is replaced only when the
// caller says so, and a file is never copied or moved onto itself. The
// temporary name is short (".cv<pid>.XXXXXX"): the target's own name may
// already be as long as a folder entry can be; the writer's process number
// in it tells a partial file left by a killed copy from one being written.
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

// Replacing an existing file never loses it: the new file is written whole
// under a temporary name, then the old one goes to the trash (where no
// trash takes it, askFinalDelete decides whether it is deleted for good),
// and only then does the new one take its name. A failure at any step
// leaves the folder as it was: an old file already in the trash comes back.
enum class Step { Write, Trash, Place };
enum class OldFile { InPlace, Trashed, Deleted };
struct Replaced {
    Result result = Result::Done;
    Step step = Step::Write;        // where a failure stopped
    OldFile old = OldFile::InPlace;
    QString trashedAs;              // the old file in the trash
    QString trashInfo;              // and its information file, to put it back
    bool cancelled = false;         // the user kept the old file rather than delete it for good
};
// Asked only when no trash takes the old file; true deletes it for good.
using AskFinalDelete = std::function<bool()>;
Replaced copyReplacing(const QString& source, const QString& target, const AskFinalDelete& askFinalDelete);
Replaced moveReplacing(const QString& source, const QString& target, const AskFinalDelete& askFinalDelete);
Replaced writePictureReplacing(const QImage& picture, const QString& target, const char* format, int quality,
                               const AskFinalDelete& askFinalDelete);
// Where the replaced file is now, in a line for the user: after a replace
// that ended, or after one that failed (then with the step that failed).
QString oldFileNote(const Replaced& replaced, const QString& target);
QString replaceFailure(const Replaced& replaced, const QString& source, const QString& target);

// Removes the partial files that killed copies of this user's left in the
// folder: only our own names, only the user's regular files, and only those
// whose writer is no longer running. How many went.
int removeLeftovers(const QString& folder);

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
