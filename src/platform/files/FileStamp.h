#pragma once
#include <QString>
#include <QtGlobal>

// What a file was when a program read it: which file (device and inode),
// how long, and when it last changed (to the nanosecond). A picture shown or
// handed on carries the stamp of the file it was read from, so nothing is
// written over a file that another program has changed, replaced or removed
// since.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedSec = 0;
    qint64 changedNsec = 0;

    // The stamp of what is at path now, through links; a missing path gives
    // one that does not exist.
    static FileStamp of(const QString& path);

    // Still the same file as read: the same one, of the same length, changed
    // at the same time. Two missing files are not the same.
    bool sameAs(const FileStamp& other) const;
};
