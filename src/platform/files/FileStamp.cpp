/*
 * Takes a file's identity, length and change time from one stat call, so a later stamp can be
 * compared with it.
 */
#include "platform/files/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path)
{
    FileStamp s;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.changedSec = qint64(st.st_mtim.tv_sec);
    s.changedNsec = qint64(st.st_mtim.tv_nsec);
    return s;
}

bool FileStamp::sameAs(const FileStamp& other) const
{
    // The exists tests matter: two default stamps agree in all the other fields.
    return exists && other.exists && device == other.device && inode == other.inode && size == other.size
           && changedSec == other.changedSec && changedNsec == other.changedNsec;
}
