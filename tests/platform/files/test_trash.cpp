/*
 * Moves real files into the trash and reads back what landed there. write() makes a file and
 * returns its full path, moveToTrash() answers with an Outcome that tells the new place and its
 * information file or a reason, and read() and entries() look at the folders afterwards. home() is
 * where files from the user's own disk are expected; a file on another disk is looked for at that
 * disk's top. Where a trash is spoiled on purpose, the file has to stay where it was with its
 * bytes unchanged.
 */
#include "platform/files/Trash.h"
#include "support/AsAnotherUser.h"
#include "support/CorvaneFixture.h"
#include "support/OwnDisk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TrashTest : public CorvaneFixture {
protected:
    QString home() const { return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash"; }
    QString write(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file(relative)).path());
        QFile f(file(relative));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file(relative);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Hidden names are listed too, so leftovers starting with a dot show up. A folder that is not
    // there gives an empty list as well.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// A desktop file manager puts a file back from its "Path=": the bytes of the
// path, percent-encoded as a URL path is, so a "%20" in a name stays "%20".
TEST_F(TrashTest, TheInformationFileTellsTheOriginalPathSoARestoreGivesTheSameName)
{
    const QString name = QStringLiteral("foto ação 50%20.png");
    // A blank becomes %20, ç becomes %C3%A7, its two UTF-8 bytes, and the name's own % becomes
    // %25, so its %20 is written %2520. The slashes stay.
    EXPECT_EQ(Trash::encodePath("/f/" + name), "/f/foto%20a%C3%A7%C3%A3o%2050%2520.png");
    EXPECT_EQ(Trash::decodePath(Trash::encodePath("/f/" + name)), "/f/" + name);

    const QString path = write("fotos/" + name, "picture");
    const Trash::Outcome out = Trash::moveToTrash(path);
    ASSERT_TRUE(out.trashed) << out.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(out.trashedAs, home() + "/files/" + name);
    EXPECT_EQ(out.infoFile, home() + "/info/" + name + ".trashinfo");
    EXPECT_EQ(read(out.trashedAs), "picture");
    const QList<QByteArray> lines = read(out.infoFile).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    ASSERT_TRUE(lines[1].startsWith("Path="));
    EXPECT_EQ(Trash::decodePath(lines[1].mid(5)), path);
    EXPECT_FALSE(lines[1].contains(' ')) << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                    .match(QString::fromLatin1(lines[2]))
                    .hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(QFileInfo(home() + "/info").permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

    // Putting the file back also has to take its information file away, or the trash would go on
    // listing something it no longer holds.
    EXPECT_TRUE(Trash::restore(out, path));
    EXPECT_EQ(read(path), "picture");
    EXPECT_TRUE(entries(home() + "/info").isEmpty());
}

TEST_F(TrashTest, ASecondFileOfTheSameNameGetsItsOwnPlaceAndLongNamesFit)
{
    const Trash::Outcome first = Trash::moveToTrash(write("a/x.jpg", "1"));
    // Same name from another folder: it must neither overwrite the first file nor share its
    // information file.
    const Trash::Outcome second = Trash::moveToTrash(write("b/x.jpg", "2"));
    ASSERT_TRUE(first.trashed && second.trashed);
    EXPECT_NE(first.trashedAs, second.trashedAs);
    EXPECT_EQ(read(first.trashedAs), "1");
    EXPECT_EQ(read(second.trashedAs), "2");
    EXPECT_EQ(entries(home() + "/info").size(), 2);

    // A name as long as a folder entry takes still gets its information file.
    const QString longName = QString(120, QChar(0xE7)) + ".png";   // 244 bytes
    // The ending .trashinfo adds 10 bytes to the 244, making 254 of the 255 a folder entry may
    // have. That leaves a single byte for anything else added to the name.
    const Trash::Outcome longOne = Trash::moveToTrash(write(longName, "3"));
    ASSERT_TRUE(longOne.trashed) << longOne.reason.toStdString();
    EXPECT_LE(QFile::encodeName(QFileInfo(longOne.infoFile).fileName()).size(), 255);
    EXPECT_EQ(read(longOne.trashedAs), "3");
}

// A trash that cannot take the file answers at once, with the file where it
// was and nothing of the attempt left in the trash.
TEST_F(TrashTest, ATrashThatRefusesAnswersAtOnceAndLeavesNothing)
{
    struct Case {
        const char* name;
        std::function<void(const QString& trash)> spoil;
    };
    auto plainFile = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const Case cases[] = {
        {"the trash is a file", [&](const QString& t) { plainFile(t); }},
        {"its info is a file", [&](const QString& t) { QDir().mkpath(t + "/files"); plainFile(t + "/info"); }},
        {"its files is a file", [&](const QString& t) { QDir().mkpath(t + "/info"); plainFile(t + "/files"); }},
        {"its info is a link", [&](const QString& t) {
             // The folder behind the link is real and can be written, so following the link would
             // work; the trash has to be refused all the same.
             QDir().mkpath(t + "/files");
             QDir().mkpath(t + "-elsewhere");
             QFile::link(t + "-elsewhere", t + "/info");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left a folder or a plain file in the trash's place, so both are
        // removed. The link's target lies outside the trash and goes separately.
        QDir(home()).removeRecursively();
        QFile::remove(home());
        QDir(home() + "-elsewhere").removeRecursively();
        c.spoil(home());
        const QString path = write("a.png", "keep");
        const Trash::Outcome out = Trash::moveToTrash(path);
        EXPECT_FALSE(out.trashed);
        EXPECT_FALSE(out.reason.isEmpty());
        EXPECT_EQ(read(path), "keep");
        // Where info is a plain file, or the trash itself is one, there is no folder to list.
        if (QFileInfo(home() + "/info").isDir()) {
            EXPECT_TRUE(entries(home() + "/info").isEmpty());
        }
        EXPECT_TRUE(entries(home() + "-elsewhere").isEmpty());
    }
}

// The toolkit's own trash tried one number after another for ever on an
// info folder it could not write.
TEST_F(TrashTest, AReadOnlyInfoFolderRefusesAtOnce)
{
    RUN_AS_ANOTHER_USER();
    ASSERT_TRUE(QDir().mkpath(home() + "/files"));
    ASSERT_TRUE(QDir().mkpath(home() + "/info"));
    // Mode 0500 lets the owner list the folder but not add to it. Root would not be held back by
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(home() + "/info").constData(), 0500), 0);
    const QString path = write("alvo.png", "keep");
    const Trash::Outcome out = Trash::moveToTrash(path);
    ::chmod(QFile::encodeName(home() + "/info").constData(), 0700);
    EXPECT_FALSE(out.trashed);
    EXPECT_EQ(out.reason, "A Lixeira não aceitou o arquivo: " + home() + "/info (não permite gravação)");
    EXPECT_EQ(read(path), "keep");
    // With no information file possible, the picture must not have moved into files either.
    EXPECT_TRUE(entries(home() + "/files").isEmpty());
}

// A file on another disk goes to that disk's trash, and its "Path=" is
// relative to the disk's top, as the desktop keeps it for removable disks.
TEST_F(TrashTest, AFileOnAnotherDiskGoesToThatDisksTrash)
{
    const QString disk = file("disco");
    QDir().mkpath(disk);
    OwnDisk own(disk, "4m");
    if (!own.mounted())
        GTEST_SKIP() << "this machine does not let the test mount a disk";
    const QString uid = QString::number(::geteuid());

    const Trash::Outcome plain = Trash::moveToTrash(write("disco/fotos/a b.png", "1"));
    ASSERT_TRUE(plain.trashed) << plain.reason.toStdString();
    EXPECT_EQ(plain.trashedAs, disk + "/.Trash-" + uid + "/files/a b.png");
    // The path starts below the disk's top, without a leading slash, so it stays right wherever
    // the disk is mounted next.
    EXPECT_TRUE(read(plain.infoFile).contains("\nPath=fotos/a%20b.png\n")) << read(plain.infoFile).toStdString();
    EXPECT_EQ(QFileInfo(disk + "/.Trash-" + uid).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_TRUE(entries(home()).isEmpty()) << "nothing crosses to the home trash";

    // A shared trash folder counts only with its sticky bit.
    QDir().mkpath(disk + "/.Trash");
    ::chmod(QFile::encodeName(disk + "/.Trash").constData(), 0777);
    // Mode 0777 has no sticky bit, so the shared folder is passed over for the one named .Trash-
    // and the user's id.
    const Trash::Outcome loose = Trash::moveToTrash(write("disco/b.png", "2"));
    ASSERT_TRUE(loose.trashed);
    EXPECT_EQ(loose.trashedAs, disk + "/.Trash-" + uid + "/files/b.png");
    ::chmod(QFile::encodeName(disk + "/.Trash").constData(), 01777);
    // Mode 01777 adds the sticky bit. Now the shared folder is used, with a folder named by the
    // user's id inside it.
    const Trash::Outcome shared = Trash::moveToTrash(write("disco/c.png", "3"));
    ASSERT_TRUE(shared.trashed);
    EXPECT_EQ(shared.trashedAs, disk + "/.Trash/" + uid + "/files/c.png");
    EXPECT_TRUE(read(shared.infoFile).contains("\nPath=c.png\n"));
}

}
