#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

// The drives and folders of the folder tree and the file lists. Keys and
// folder paths are absolute and end with "/".
namespace FileSystem {

// Pictures of the tree's image list: 1 removable, 2 fixed, 3 optical disc,
// 4 folder, 5 open folder.
enum TreeImage { Removable = 1, Fixed = 2, Optical = 3, Folder = 4, OpenFolder = 5 };

struct Root {
    QString key;    // mount path ending in "/"
    QString text;   // what the tree shows
    int image = Fixed;
};

struct Volume {
    QString mountPath;
    QString fileSystemType;
    QString device;
    QString label;
};

// The tree's roots: home, "/", then the real mounts (no pseudo file systems,
// no snap or loop images), each once.
QList<Root> roots();
// The same from a given home and mount table (pure, for tests).
QList<Root> rootsFrom(const QString& home, const QList<Volume>& volumes);
// A mount that holds the user's files (not proc, sysfs, tmpfs, overlays, snaps ...).
bool isRealMount(const Volume& volume);
Root rootFor(const Volume& volume);

// The folder path with "/" at its end.
QString withSlash(const QString& path);

enum class Error { None, DeviceUnavailable, AccessDenied };

// Sub-folder names of a folder: hidden ones out, sorted ignoring case.
// A missing folder gives DeviceUnavailable, one that cannot be read AccessDenied.
QStringList subFolders(const QString& folder, Error* error = nullptr);
bool hasSubFolders(const QString& folder);

// The list box pattern "*.bmp;*.jpg" split into its parts.
QStringList patternParts(const QString& pattern);
// Files of a folder that match the pattern, letter case ignored; hidden
// files out; sorted ignoring case. Symbolic links to files count as files.
QStringList listFiles(const QString& folder, const QString& pattern, Error* error = nullptr);

// The user's own trash folder ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash).
QString userTrash();
// Whether a trashed file's path lies in one of the user's trash folders:
// the home one, or a volume's .Trash/<uid> or .Trash-<uid>.
bool isInUserTrash(const QString& trashedPath);
// Whether this process may take the file out of its folder: 0 when it may,
// else the system's error (EACCES or EPERM for a folder that refuses it,
// EROFS for a read-only disk). Neither the trash nor a delete for good gets
// a file out of such a folder.
int removalError(const QString& path);

// Moves a file into the user's trash (Trash::moveToTrash, which also says
// why not). False, at once and with the file left where it was, when no
// trash of the user's took it; the caller may then offer to delete it for good.
bool moveToTrash(const QString& path);

// Opens a regular file for reading, through links as usual; nullptr for
// anything else. A FIFO, a device or a socket named like a picture would
// block a read or do worse, so its type is looked at before and after the
// open (which never waits). The file is opened from its handle, so it
// carries no file name.
std::unique_ptr<QFile> openRegular(const QString& path);

}
