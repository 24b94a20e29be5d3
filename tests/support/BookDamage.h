#pragma once
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/services/Settings.h"
#include "support/FifoWatchdog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

// The books a plug-in may find in place of cadastro.mdb, each one it must
// name and leave as it is.
namespace BookDamage {

enum class Kind { BadPage, Garbage, Plain, Fifo, Folder, BrokenSettings };
constexpr Kind AllKinds[] = {Kind::BadPage, Kind::Garbage, Kind::Plain, Kind::Fifo, Kind::Folder, Kind::BrokenSettings};

inline const char* name(Kind k)
{
    switch (k) {
    case Kind::BadPage: return "uma página danificada";
    case Kind::Garbage: return "bytes sem sentido";
    case Kind::Plain: return "um banco sem senha";
    case Kind::Fifo: return "um FIFO";
    case Kind::Folder: return "uma pasta";
    case Kind::BrokenSettings: return "configurações danificadas";
    }
    return "";
}

// The file's bytes (a hash), or its kind for what is not a regular file.
inline QByteArray fingerprint(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    if (!S_ISREG(st.st_mode))
        return "mode " + QByteArray::number(st.st_mode & S_IFMT);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Puts a book of that kind at path (a missing or a sound book before);
// BrokenSettings leaves the book missing and spoils corvane.ini beside it.
inline bool make(Kind kind, const QString& path)
{
    if (kind == Kind::BrokenSettings) {
        QFile::remove(path);
        QFile ini(QFileInfo(path).absolutePath() + QStringLiteral("/corvane.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write(QByteArray("\x01\x02 sem forma\0 de configuração", 31));
        ini.close();
        InstallationSettings::reload();
        return !InstallationSettings::instance().ok();
    }
    if (kind == Kind::BadPage) {
        qint64 at = 0;
        {
            Database db = Database::open(path, Database::passwordFor(path));
            if (!db.isOpen())
                return false;
            const qint64 root = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'uteis'")).toLongLong();
            const qint64 page = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            db.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.close();
            at = (root - 1) * page + page / 2;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || !f.seek(at))
            return false;
        char byte = 0;
        f.getChar(&byte);
        f.seek(at);
        return f.putChar(char(byte ^ 0x04));
    }
    QFile::remove(path);
    switch (kind) {
    case Kind::Garbage:
    case Kind::Plain: {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QByteArray bytes = kind == Kind::Garbage ? QByteArray(8192, 'x') : QByteArray("SQLite format 3\0", 16);
        bytes.append(QByteArray(8192 - bytes.size(), '\0'));
        f.write(bytes);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    case Kind::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::BadPage:
    case Kind::BrokenSettings:
        break;
    }
    return false;
}

// Runs the plug-in over each kind of unusable book: Run answers at once
// with the reason, no window of it stays, and the book and the settings are
// left exactly as they were found.
template <class Plugin, class MainForm>
void expectEachUnusableBookNamed(const QString& folder)
{
    const QString path = folder + QStringLiteral("/cadastro.mdb");
    const QString ini = folder + QStringLiteral("/corvane.ini");
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(name(kind));
        ASSERT_TRUE(make(kind, path));
        const QByteArray before = fingerprint(path);
        const QByteArray iniBefore = fingerprint(ini);
        std::optional<FifoWatchdog> watchdog;
        if (kind == Kind::Fifo)
            watchdog.emplace(path);
        Plugin plugin;
        const QString answer = plugin.Run(std::make_shared<Ipc::HostForm>(QStringLiteral("nenhum"), QStringLiteral("FormSol")));
        if (watchdog) {
            EXPECT_TRUE(watchdog->done()) << "Run waited on the FIFO";
        }
        if (kind == Kind::BrokenSettings) {
            EXPECT_EQ(answer, InstallationSettings::instance().errorText());
        } else {
            EXPECT_TRUE(answer.contains(path)) << answer.toStdString();
        }
        if (kind == Kind::BadPage) {
            EXPECT_EQ(answer, QStringLiteral("O banco de dados \"%1\" está danificado.").arg(path));
        }
        EXPECT_EQ(Forms::loaded<MainForm>(), nullptr);
        EXPECT_EQ(fingerprint(path), before);
        EXPECT_EQ(fingerprint(ini), iniBefore);
        // The next kind starts from a sound folder.
        QDir(path).removeRecursively();
        QFile::remove(path);
        for (const char* side : {"-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(side));
    }
}

}
