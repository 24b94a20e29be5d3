#include "platform/services/ProgramFolder.h"

#include "platform/services/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace ProgramFolder {

namespace {

const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// A hidden file a book or the settings were being built in. The program
// building it holds a lock on it, so only an abandoned one is removed.
void removeLeftovers(const QString& folder)
{
    static const QRegularExpression temp(QStringLiteral(R"(^\..+\.novo-[0-9a-f]+$)"));
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!temp.match(name).hasMatch())
            continue;
        const QString path = QDir(folder).filePath(name);
        const int fd = PrivateFile::open(path, O_RDONLY, nullptr);
        if (fd < 0)
            continue;
        // A file just made may not be locked yet: only an old one is taken.
        struct stat st;
        const bool old = ::fstat(fd, &st) == 0 && ::time(nullptr) - st.st_mtime > 10;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QFile::remove(path);
            for (const char* suffix : kSideSuffixes)
                if (PrivateFile::kindOf(path + QLatin1String(suffix)) == PrivateFile::Kind::Own)
                    QFile::remove(path + QLatin1String(suffix));
        }
        ::close(fd);
    }
    // Side files whose temporary book is gone.
    static const QRegularExpression side(QStringLiteral(R"(^(\..+\.novo-[0-9a-f]+)-(wal|shm|journal)$)"));
    for (const QString& name : names) {
        const auto m = side.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = QDir(folder).filePath(name);
        if (PrivateFile::kindOf(QDir(folder).filePath(m.captured(1))) == PrivateFile::Kind::Missing
            && PrivateFile::kindOf(path) == PrivateFile::Kind::Own)
            QFile::remove(path);
    }
}

} // namespace

QStringList bookNames()
{
    return {QStringLiteral("cadastro.mdb"), QStringLiteral("diario.mdb"), QStringLiteral("sm.mdb")};
}

QStringList secure(const QString& folder)
{
    QStringList warnings;
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)))
        warnings << QStringLiteral("A pasta do programa \"%1\" pode ser alterada por outros usuários: eles poderiam "
                                   "ler ou trocar os seus dados. Deixe a gravação nessa pasta somente para você.")
                        .arg(QDir::toNativeSeparators(folder));
    removeLeftovers(folder);

    QStringList files{QStringLiteral("corvane.ini")};
    for (const QString& book : bookNames()) {
        files << book;
        for (const char* suffix : kSideSuffixes)
            files << book + QLatin1String(suffix);
    }
    for (const QString& name : files) {
        const QString path = QDir(folder).filePath(name);
        // Links and files of others are refused when they are opened.
        if (PrivateFile::kindOf(path) != PrivateFile::Kind::Own)
            continue;
        QString why;
        if (!PrivateFile::tighten(path, &why))
            warnings << why;
    }
    return warnings;
}

} // namespace ProgramFolder
