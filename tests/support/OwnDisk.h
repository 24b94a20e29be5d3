#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A small file system of its own over a folder, to fill up or make read
// only; mounted() is false when this machine does not let the test mount
// one. What the folder held before is out of sight until it goes.
class OwnDisk {
public:
    explicit OwnDisk(const QString& folder, const char* size)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) == 0;
    }
    ~OwnDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    OwnDisk(const OwnDisk&) = delete;
    OwnDisk& operator=(const OwnDisk&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Fills the disk to its last byte.
    bool fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray chunk(4096, 'x');
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        return true;
    }
    // Room again, as the user makes it by deleting a file.
    bool makeRoom() { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return QString::fromLocal8Bit(m_folder) + QStringLiteral("/enche"); }

    QByteArray m_folder;
    bool m_mounted = false;
};
