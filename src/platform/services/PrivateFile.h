#pragma once
#include <QByteArray>
#include <QString>

// The program folder's files are the user's alone: the settings hold the
// books' password, and the books hold the user's data. These checks keep
// another user from handing the programs a file of theirs (a link, a file
// they own, a FIFO that would hang the start), and create every file
// owner-only from its first byte.
namespace PrivateFile {

// What stands at a path, looked at without following a link. HardLinked:
// the user's regular file with another name besides (see openSole).
enum class Kind { Missing, Own, Link, NotRegular, Foreign, Unreadable, HardLinked };
Kind kindOf(const QString& path);
// Why a file of that kind is not used, for the user.
QString refusal(const QString& path, Kind kind);

// Opens the user's own regular file, never through a link and never waiting
// on a FIFO; -1 with *why set otherwise. flags: O_RDONLY or O_RDWR.
int open(const QString& path, int flags, QString* why);
// As open(), and a file with more than one name is refused too: its other
// name may be anywhere, so a change made here (its mode, its bytes) would
// reach a file that is not the program's.
int openSole(const QString& path, int flags, QString* why);
// Whether an open file lets anyone but its owner in.
bool isLoose(int fd);
// Makes a looser file owner-only; false when that failed.
bool tighten(int fd);
// The same for a path; a missing file is fine, anything but the user's own
// regular file is refused. False with *why set.
bool tighten(const QString& path, QString* why);

// A new owner-only file; -1 (errno set) when anything is already there.
int create(const QString& path);
// A hidden name beside path for building it: ".<name>.novo-<random>".
QString temporaryBeside(const QString& path);
// Writes a new owner-only file beside path and puts it in place: linked
// when nothing is there yet (false with *exists set when something is), or
// renamed over the old file when replace is true. On failure *error (when
// given) holds the system's error number, 0 when none is known.
bool write(const QString& path, const QByteArray& bytes, bool replace, QString* why, bool* exists = nullptr,
           int* error = nullptr);
// The words for a write the place itself refuses: a folder that takes no
// writing ("A pasta … não permite gravação."), a full disk ("O disco está
// cheio."); empty for any other error number.
QString placeProblem(int error, const QString& folder);
// Makes a rename or link in the folder survive a crash.
void syncFolder(const QString& folder);

}
