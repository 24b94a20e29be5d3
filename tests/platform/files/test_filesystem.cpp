/*
 * Checks the file helpers: which places count as roots, how a folder is listed, how the list box
 * reports moves and choices, what counts as the user's trash, what may be opened, and when a stamp
 * still matches its file. Tests that need files build them below the fixture's folder, call the
 * helper and compare its answer with what they put there. The stamp rows that change a file share
 * one path, so each first puts it back to a known state. The root rules and the last stamp test
 * work on made-up values instead.
 */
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileSystemTest : public CorvaneFixture {
protected:
    // Makes an empty file, with its parent folders first since open() does not create them. An
    // existing file is emptied. A failed ASSERT_TRUE here leaves just this helper; the calling
    // test goes on.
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
    // Each row is mount point, file system type, device and label. The ext2 row has the type of a
    // real disk but sits on a loop device, and is left out all the same.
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
    // Home comes first, then "/", then the rest in the order given, each key closed with a slash.
    // /run is dropped while the camera mounted below it stays, so a dropped mount does not take
    // its children along.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("/home/ana/"), QStringLiteral("/"), QStringLiteral("/media/ana/PENDRIVE/"),
                                 QStringLiteral("/run/media/ana/CAM/"), QStringLiteral("/media/cdrom/"),
                                 QStringLiteral("/dados/")}));
    EXPECT_EQ(roots[2].image, FileSystem::Removable);
    // The label follows the path after a blank, in capitals: fotos becomes FOTOS.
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
    // The x files are there to bring their folders into being. dir.jpg is a folder whose name fits
    // the pattern, a.jpeg a file whose ending does not.
    for (const char* name : {"pasta/FOTO.JPG", "pasta/a.jpeg", "pasta/b.bmp", "pasta/.oculta.jpg", "pasta/Cursor.CUR",
                             "pasta/leia.txt", "pasta/Zeta/x", "pasta/alfa/x", "pasta/.git/x", "pasta/dir.jpg/x"})
        touch(QString::fromLatin1(name));
    const QString pattern = QStringLiteral("*.bmp;*.jpg;*.wmf;*.gif;*.ico;*.cur");
    // The pattern is in small letters, yet FOTO.JPG and Cursor.CUR match. A sort by character code
    // would put both before b.bmp.
    EXPECT_EQ(FileSystem::listFiles(file(QStringLiteral("pasta")), pattern),
              (QStringList{QStringLiteral("b.bmp"), QStringLiteral("Cursor.CUR"), QStringLiteral("FOTO.JPG")}));
    EXPECT_EQ(FileSystem::subFolders(file(QStringLiteral("pasta"))),
              (QStringList{QStringLiteral("alfa"), QStringLiteral("dir.jpg"), QStringLiteral("Zeta")}));
    EXPECT_TRUE(FileSystem::hasSubFolders(file(QStringLiteral("pasta"))));
    EXPECT_FALSE(FileSystem::hasSubFolders(file(QStringLiteral("pasta/alfa"))));

    FileSystem::Error error = FileSystem::Error::None;
    // An empty list alone could mean a folder without pictures; the error tells that the folder
    // could not be read.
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
    // Setting the same folder again succeeds but sends no signal, so the count below stays at 1.
    ASSERT_TRUE(list.setPath(file(QStringLiteral("a"))));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list.listCount(), 1);
    EXPECT_EQ(list.list(0), QStringLiteral("um.bmp"));
    // A refused folder leaves the old path in place. It sends no signal either: after the next
    // real move the count is 2, not 3.
    EXPECT_FALSE(list.setPath(file(QStringLiteral("nada"))));
    EXPECT_EQ(list.path(), file(QStringLiteral("a")));
    ASSERT_TRUE(list.setPath(file(QStringLiteral("b"))));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(list.list(0), QStringLiteral("dois.gif"));
    touch(QStringLiteral("b/tres.bmp"));
    // The path is still b; reading it again takes in tres.bmp next to dois.gif.
    list.refresh();
    EXPECT_EQ(list.listCount(), 2);
}

TEST_F(FileSystemTest, OnlyTheUsersOwnTrashFoldersCountAsItsTrash)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The home trash is looked up below XDG_DATA_HOME, so pointing it at dados makes dados/Trash
    // the user's own for the first row.
    qputenv("XDG_DATA_HOME", file(QStringLiteral("dados")).toLocal8Bit());
    const QString uid = QString::number(::getuid());
    struct Row {
        QString path;
        bool trash;
    };
    // The last row puts a zero before the id: for user 1000 it is .Trash-01000, the same number
    // but another name, so the id has to be compared as text.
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
    // The checks in this test are all EXPECT, so a failed one does not skip this line and the old
    // value comes back for the tests that follow.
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
    // The files are listed as dois.bmp, um.bmp, so one step down from row 0 lands on um.bmp, the
    // last row.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(list.fileName(), QStringLiteral("um.bmp"));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(chosen.count(), 1) << "at the end nothing moves";
    // A typed letter jumps to the name that starts with it, and counts as a choice like the arrow
    // does.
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
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
    // blocking open of this one would hang.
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
        // Made before each open and asked right after it, so a wait is put down to the row that
        // caused it.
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

// True only if every byte was taken. The file is truncated in place, so it keeps its inode. It is
// flushed and closed on return, so a setChanged() that follows has the last word on the time; a
// later flush would move it again.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sets the time a file last changed, to the nanosecond.
bool setChanged(const QString& path, qint64 sec, qint64 nsec)
{
    const struct timespec times[2] = {{time_t(sec), long(nsec)}, {time_t(sec), long(nsec)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Each row changes one thing the stamp reads and leaves the others as read:
// the same length with only the time moved, the time put back with only the
// length changed, a copy of the same length and time renamed over the file.
// No row waits on the clock: every time is set.
TEST_F(FileSystemTest, AStampTellsWhetherAFileIsStillTheOneRead)
{
    const QString path = file(QStringLiteral("quadro.png"));
    const QString other = file(QStringLiteral("novo"));
    const qint64 sec = 1700000000;
    // Not zero, so a stamp that kept whole seconds alone would fail the check on changedNsec.
    const qint64 nsec = 500000000;
    const QByteArray read = "uma imagem";
    const QByteArray sameLength = "outra foto";
    ASSERT_EQ(read.size(), sameLength.size());
    // std::rename() replaces an existing target in one step, where QFile::rename() refuses. The
    // path then leads to the inode of the other file.
    const auto renamedOver = [&](const QString& from) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(path).constData()) == 0;
    };
    struct Case {
        const char* name;
        std::function<bool()> change;
        bool same;
    };
    const Case cases[] = {
        {"untouched", [] { return true; }, true},
        {"read again", [&] { QFile f(path); return f.open(QIODevice::ReadOnly) && f.readAll() == read; }, true},
        // Its inode's own change time moves; what it holds does not.
        {"only its permissions changed", [&] { return ::chmod(QFile::encodeName(path).constData(), 0600) == 0; }, true},
        {"written over, same length, a second later",
         [&] { return writeFile(path, sameLength) && setChanged(path, sec + 1, nsec); }, false},
        {"written over, same length, same second, another nanosecond",
         [&] { return writeFile(path, sameLength) && setChanged(path, sec, nsec + 1000); }, false},
        {"written over longer, its time put back",
         [&] { return writeFile(path, read + "!") && setChanged(path, sec, nsec); }, false},
        {"a copy of the same length and time renamed over it",
         [&] { return writeFile(other, sameLength) && setChanged(other, sec, nsec) && renamedOver(other); }, false},
        {"deleted", [&] { return QFile::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a freshly written file with the fixed time, as the row before may
        // have rewritten, replaced or deleted it.
        ASSERT_TRUE(writeFile(path, read));
        ASSERT_TRUE(setChanged(path, sec, nsec));
        const FileStamp before = FileStamp::of(path);
        // The stamp is held against the values just set, so a row that expects a difference cannot
        // pass on a stamp that was wrong from the start.
        ASSERT_TRUE(before.exists);
        ASSERT_EQ(before.size, read.size());
        ASSERT_EQ(before.changedSec, sec);
        ASSERT_EQ(before.changedNsec, nsec);
        ASSERT_TRUE(c.change());
        EXPECT_EQ(FileStamp::of(path).sameAs(before), c.same);
        EXPECT_EQ(before.sameAs(FileStamp::of(path)), c.same);
    }

    // Read through a link: the file it leads to.
    const QString link = file(QStringLiteral("atalho.png"));
    // The last row deleted the file, so it is written anew before the link is made.
    ASSERT_TRUE(writeFile(path, read));
    ASSERT_TRUE(setChanged(path, sec, nsec));
    ASSERT_TRUE(QFile::link(path, link));
    const FileStamp throughLink = FileStamp::of(link);
    EXPECT_TRUE(throughLink.sameAs(FileStamp::of(path)));
    ASSERT_TRUE(writeFile(path, sameLength));
    ASSERT_TRUE(setChanged(path, sec + 1, nsec));
    EXPECT_FALSE(FileStamp::of(link).sameAs(throughLink));

    // Inode numbers are counted per file system: a stamp says which one.
    EXPECT_NE(FileStamp::of(path).device, FileStamp::of(QStringLiteral("/proc")).device);

    // Two absences are not the same file: otherwise a file missing both before and after would
    // count as unchanged.
    EXPECT_FALSE(FileStamp::of(file(QStringLiteral("nada"))).sameAs(FileStamp::of(file(QStringLiteral("nada")))));
    EXPECT_FALSE(FileStamp::of(QString()).exists);
}

// Two stamps are the same only when every part is, both files there; a
// missing file is never the one read, whatever its other parts.
TEST(FileStamp, EveryPartCounts)
{
    // The five numbers all differ and none is 9, so each row's change is a real one, and a
    // comparison that mixed up two parts would fail on the untouched row.
    FileStamp read;
    read.exists = true;
    read.device = 1;
    read.inode = 2;
    read.size = 3;
    read.changedSec = 4;
    read.changedNsec = 5;
    struct Row {
        const char* name;
        std::function<void(FileStamp&)> change;
        bool same;
    };
    const Row rows[] = {
        {"as read", [](FileStamp&) {}, true},
        {"another device", [](FileStamp& s) { s.device = 9; }, false},
        {"another inode", [](FileStamp& s) { s.inode = 9; }, false},
        {"another length", [](FileStamp& s) { s.size = 9; }, false},
        {"another second", [](FileStamp& s) { s.changedSec = 9; }, false},
        {"another nanosecond", [](FileStamp& s) { s.changedNsec = 9; }, false},
        {"missing", [](FileStamp& s) { s.exists = false; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FileStamp now = read;
        r.change(now);
        EXPECT_EQ(now.sameAs(read), r.same);
        EXPECT_EQ(read.sameAs(now), r.same);
    }
}

}

