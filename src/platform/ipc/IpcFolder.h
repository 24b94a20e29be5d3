#pragma once
#include <QString>
#include <sys/types.h>

// Where a user's suite processes meet: one private folder of sockets and
// lock files. Only its owner can reach it; every accepted connection is
// checked again against the peer's user.
namespace Ipc {

// $XDG_RUNTIME_DIR/corvane, else /tmp/corvane-<uid>, created mode 0700.
// When that cannot be made private (it belongs to someone else, is not a
// folder, or cannot be created), homeFallback() instead. Empty, with the
// reason, when neither can.
QString folder(QString* error = nullptr);
// ~/.cache/corvane-<host name>: empty without a home.
QString homeFallback();

// A socket or lock file inside the folder; empty when the folder is unusable
// or the name could step out of it.
QString path(const QString& name, QString* error = nullptr);

// The peer of a connected local socket runs as this process's user.
bool peerIsSameUser(int fd);
// The rule itself, apart from the socket.
bool sameUser(uid_t peerUid);

// "1 segundo", "10 segundos": a wait in the words of an error text (rounded up).
QString secondsText(int ms);

// True while the process runs (a zombie counts as ended).
bool processAlive(qint64 pid);

}
