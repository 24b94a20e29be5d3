#include "platform/files/FileListBox.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FileSystem.h"
#include "support/CorvaneFixture.h"
#include "support/FifoWatchdog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <cstdio>
#include <unistd.h>

namespace {

class FileSystemTest : public CorvaneFixture {
protected:
    void touch(const QString& relative)
    {
        QDir().mkpath(QFileInfo(file(relative)).path());
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(FileSystemTest, RootsAreHomeTheRootAndRealMountsOnce)
{
    using FileSystem::Volume;
    const QList<Volume> volumes = {
        {QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2"), QString()},
        {QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc"), QString()},
        {QStringLiteral("/run"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), QString()},
        {QStringLiteral("/snap/core/1"), QStringLiteral("squashfs"), QStringLiteral("/dev/loop3"), QString()},
        {QStringLiteral("/mnt/img"), QStringLiteral("ext2"), QStringLiteral("/dev/loop7"), QString()},
        {QStringLiteral("/media/ana/PENDRIVE"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"), QStringLiteral("fotos")},
        {QStringLiteral("/run/media/ana/CAM"), QStringLiteral("exfat"), QStringLiteral("/dev/sdc1"), QString()},
        {QStringLiteral("/media/cdrom"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"), QStringLiteral("Ferias")},
        {QStringLiteral("/dados"), QStringLiteral("xfs"), QStringLiteral("/dev/sda3"), QString()},
    };
    const QList<FileSystem::Root> roots = FileSystem::rootsFrom(QStringLiteral("/home/ana"), volumes);
    QStringList keys;
    for (const auto& r : roots)
        keys << r.key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("/home/ana/"), QStringLiteral("/"), QStringLiteral("/media/ana/PENDRIVE/"),
                                 QStringLiteral("/run/media/ana/CAM/"), QStringLiteral("/media/cdrom/"),
                                 QStringLiteral("/dados/")}));
    EXPECT_EQ(roots[2].image, FileSystem::Removable);
    EXPECT_EQ(roots[2].text, QStringLiteral("/media/ana/PENDRIVE/ FOTOS"));
    EXPECT_EQ(roots[3].image, FileSystem::Removable);
    EXPECT_EQ(roots[4].image, FileSystem::Optical);
    EXPECT_EQ(roots[4].text, QStringLiteral("/media/cdrom/ FERIAS"));
    EXPECT_EQ(roots[5].image, FileSystem::Fixed);
    // On this machine too: home and "/" first, every key ending in "/".
    const auto here = FileSystem::roots();
    ASSERT_GE(here.size(), 2);
    EXPECT_EQ(here[1].key, QStringLiteral("/"));
    for (const auto& r : here)
        EXPECT_TRUE(r.key.endsWith(QLatin1Char('/'))) << r.key.toStdString();
}

TEST_F(FileSystemTest, ListingsDropHiddenEntriesAndSortIgnoringCase)
{
    for (const char* name : {"pasta/FOTO.JPG", "pasta/a.jpeg", "pasta/b.bmp", "pasta/.oculta.jpg", "pasta/Cursor.CUR",
                             "pasta/leia.txt", "pasta/Zeta/x", "pasta/alfa/x", "pasta/.git/x", "pasta/dir.jpg/x"})
        touch(QString::fromLatin1(name));
    const QString pattern = QStringLiteral("*.bmp;*.jpg;*.wmf;*.gif;*.ico;*.cur");
    EXPECT_EQ(FileSystem::listFiles(file(QStringLiteral("pasta")), pattern),
              (QStringList{QStringLiteral("b.bmp"), QStringLiteral("Cursor.CUR"), QStringLiteral("FOTO.JPG")}));
    EXPECT_EQ(FileSystem::subFolders(file(QStringLiteral("pasta"))),
              (QStringList{QStringLiteral("alfa"), QStringLiteral("dir.jpg"), QStringLiteral("Zeta")}));
    EXPECT_TRUE(FileSystem::hasSubFolders(file(QStringLiteral("pasta"))));
    EXPECT_FALSE(FileSystem::hasSubFolders(file(QStringLiteral("pasta/alfa"))));

    FileSystem::Error error = FileSystem::Error::None;
    EXPECT_TRUE(FileSystem::listFiles(file(QStringLiteral("sumiu")), pattern, &error).isEmpty());
    EXPECT_EQ(error, FileSystem::Error::DeviceUnavailable);
    FileSystem::subFolders(file(QStringLiteral("pasta/b.bmp")), &error);
    EXPECT_EQ(error, FileSystem::Error::DeviceUnavailable);
}

TEST_F(FileSystemTest, TheFileListTellsAChangeOfFolderOnly)
{
    touch(QStringLiteral("a/um.bmp"));
    touch(QStringLiteral("b/dois.gif"));
    FileListBox list;
    list.setPattern(QStringLiteral("*.bmp;*.gif"));
    QSignalSpy changed(&list, &FileListBox::pathChange);
    ASSERT_TRUE(list.setPath(file(QStringLiteral("a"))));
    ASSERT_TRUE(list.setPath(file(QStringLiteral("a"))));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list.listCount(), 1);
    EXPECT_EQ(list.list(0), QStringLiteral("um.bmp"));
    EXPECT_FALSE(list.setPath(file(QStringLiteral("nada"))));
    EXPECT_EQ(list.path(), file(QStringLiteral("a")));
    ASSERT_TRUE(list.setPath(file(QStringLiteral("b"))));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(list.list(0), QStringLiteral("dois.gif"));
    touch(QStringLiteral("b/tres.bmp"));
    list.refresh();
    EXPECT_EQ(list.listCount(), 2);
}

TEST_F(FileSystemTest, OnlyTheUsersOwnTrashFoldersCountAsItsTrash)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", file(QStringLiteral("dados")).toLocal8Bit());
    const QString uid = QString::number(::getuid());
    struct Row {
        QString path;
        bool trash;
    };
    const Row rows[] = {
        {QStringLiteral("dados/Trash/files/a.jpg"), true},
        {QStringLiteral("disco/.Trash-") + uid + QStringLiteral("/files/a.jpg"), true},
        {QStringLiteral("disco/.Trash/") + uid + QStringLiteral("/files/a.jpg"), true},
        {QStringLiteral("files/a.jpg"), false},                  // the working folder's stray copy
        {QStringLiteral("dados/Trash/info/a.jpg"), false},
        {QStringLiteral("disco/.Trash-0") + uid + QStringLiteral("/files/a.jpg"), false},
    };
    for (const Row& r : rows) {
        touch(r.path);
        EXPECT_EQ(FileSystem::isInUserTrash(file(r.path)), r.trash) << r.path.toStdString();
    }
    EXPECT_FALSE(FileSystem::isInUserTrash(file(QStringLiteral("dados/Trash/files/nada.jpg")))) << "a file that is not there";
    qputenv("XDG_DATA_HOME", old);
}

TEST_F(FileSystemTest, TheKeyboardChoosesLikeAClick)
{
    touch(QStringLiteral("a/um.bmp"));
    touch(QStringLiteral("a/dois.bmp"));
    FileListBox list;
    list.setPattern(QStringLiteral("*.bmp"));
    ASSERT_TRUE(list.setPath(file(QStringLiteral("a"))));
    QSignalSpy chosen(&list, &FileListBox::click);
    list.setCurrentRow(0);
    EXPECT_EQ(chosen.count(), 0) << "the program's own choice is no click";
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(list.fileName(), QStringLiteral("um.bmp"));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(chosen.count(), 1) << "at the end nothing moves";
    QTest::keyClick(&list, Qt::Key_D);
    EXPECT_EQ(list.fileName(), QStringLiteral("dois.bmp"));
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(FileSystemTest, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    touch(QStringLiteral("foto.jpg"));
    {
        QFile f(file(QStringLiteral("foto.jpg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    ASSERT_TRUE(QFile::link(file(QStringLiteral("foto.jpg")), file(QStringLiteral("atalho.jpg"))));
    ASSERT_TRUE(FifoWatchdog::makeFifo(file(QStringLiteral("fila.jpg"))));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("fila.jpg")), file(QStringLiteral("atalho-fila.jpg"))));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("pasta.jpg")));
    struct Case {
        const char* name;
        bool opens;
    } const cases[] = {
        {"foto.jpg", true}, {"atalho.jpg", true}, {"fila.jpg", false}, {"atalho-fila.jpg", false},
        {"pasta.jpg", false}, {"nenhum.jpg", false}, {"", false},
    };
    for (const Case& c : cases) {
        const QString path = *c.name ? file(QString::fromLatin1(c.name)) : QString();
        FifoWatchdog watchdog(file(QStringLiteral("fila.jpg")));
        const auto opened = FileSystem::openRegular(path);
        EXPECT_TRUE(watchdog.done()) << c.name;
        EXPECT_EQ(bool(opened), c.opens) << c.name;
        if (opened) {
            EXPECT_EQ(opened->readAll(), QByteArray("bytes"));
        }
    }
    // /dev/zero never ends: it is not read as a file.
    EXPECT_FALSE(FileSystem::openRegular(QStringLiteral("/dev/zero")));
}

// A stamp tells the file as read from the same file written over in place,
// replaced by another under its name, or gone.
TEST_F(FileSystemTest, AStampTellsWhetherAFileIsStillTheOneRead)
{
    const QString path = file(QStringLiteral("quadro.png"));
    auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    struct Case {
        const char* name;
        std::function<bool()> change;
        bool same;
    };
    const Case cases[] = {
        {"untouched", [] { return true; }, true},
        {"read again", [&] { QFile f(path); return f.open(QIODevice::ReadOnly) && !f.readAll().isEmpty(); }, true},
        {"written over in place, same length", [&] { return write(path, "outra imagem"); }, false},
        {"written over in place, longer", [&] { return write(path, "uma imagem mais longa"); }, false},
        {"replaced by a file renamed over it",
         [&] {
             return write(file(QStringLiteral("novo")), "uma imagem")
                    && std::rename(QFile::encodeName(file(QStringLiteral("novo"))).constData(),
                                   QFile::encodeName(path).constData()) == 0;
         },
         false},
        {"deleted", [&] { return QFile::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write(path, "uma imagem"));
        const FileStamp read = FileStamp::of(path);
        ASSERT_TRUE(read.exists);
        // The clock of the file system may not move between two quick writes.
        QTest::qWait(20);
        ASSERT_TRUE(c.change());
        EXPECT_EQ(FileStamp::of(path).sameAs(read), c.same);
    }
    EXPECT_FALSE(FileStamp::of(file(QStringLiteral("nada"))).sameAs(FileStamp::of(file(QStringLiteral("nada")))));
}

}
