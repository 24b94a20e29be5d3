#pragma once
#include <QByteArray>
#include <QString>

// The desktop's trash, kept as its file managers keep it: a file goes to
// "files/" of the trash on its own disk, and "info/<name>.trashinfo" tells
// where it came from, so any of them can put it back. Every failure answers
// at once with its reason and leaves nothing behind; nothing loops on a
// trash that refuses.
namespace Trash {

struct Outcome {
    bool trashed = false;
    QString trashedAs;   // the file in the trash's "files/" folder
    QString infoFile;    // its ".trashinfo"
    int error = 0;       // the system's error of the step that failed
    QString reason;      // why the trash did not take it, for the user
};

// Moves a file (or a link, not what it points to) into the user's trash on
// its disk: the home trash ($XDG_DATA_HOME/Trash) for a file on the home
// trash's disk, else the disk's shared "$top/.Trash/<uid>" (only when the
// shared folder is a real sticky folder) or "$top/.Trash-<uid>".
Outcome moveToTrash(const QString& path);
// Puts a trashed file back where it was, and drops its information file;
// false (the file staying in the trash) when its old place is taken again.
bool restore(const Outcome& trashed, const QString& path);

// The "Path=" value: the path's bytes with everything but unreserved
// characters and "/" percent-encoded, as a URL path is.
QByteArray encodePath(const QString& path);
QString decodePath(const QByteArray& encoded);

}
