/*
 * Checks that copying, moving and writing pictures return the right Result and leave on disk what
 * that Result promises. Each test has its own temporary folder, and many end by listing it with
 * hidden names included, so a stray partial file makes them fail. A second folder under /dev/shm
 * gives moves between file systems, where a test can swap the step that copies the data and must
 * put it back afterwards. The last test clears partial files by the process number in their names.
 */
#include "browser/FileTransfer.h"
#include "browser/PictureFile.h"
#include "support/FifoWatchdog.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using FileTransfer::Result;

namespace {

// Returns the path so that a file can be made and named in one expression. The file is closed on
// return, so its data is written out before the caller uses it. EXPECT is used because ASSERT
// works only in functions that return void, so a failed open marks the test but doesn't stop it.
QString write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// The marker keeps a missing file apart from an empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Nothing but the named files: no temporary left beside a target.
QStringList entries(const QString& folder)
{
    // QDir::System adds what a plain file listing leaves out, such as FIFOs and broken links.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

class FileTransferTest : public ::testing::Test {
protected:
    QString at(const QString& name) const { return dir.filePath(name); }
    // Deleted with everything in it when the test object is destroyed.
    QTemporaryDir dir;
};

TEST_F(FileTransferTest, CopyAsksBeforeReplacingAndReplacesWholeWhenTold)
{
    write(at("a.jpg"), "new");
    write(at("b.jpg"), "old");
    // The last argument allows replacing. Without it an existing target is reported and keeps its
    // content.
    EXPECT_EQ(FileTransfer::copyFile(at("a.jpg"), at("b.jpg"), false), Result::TargetExists);
    EXPECT_EQ(read(at("b.jpg")), "old");
    EXPECT_EQ(FileTransfer::copyFile(at("a.jpg"), at("b.jpg"), true), Result::Done);
    EXPECT_EQ(read(at("b.jpg")), "new");
    EXPECT_EQ(read(at("a.jpg")), "new");
    EXPECT_EQ(FileTransfer::copyFile(at("a.jpg"), at("c.jpg"), false), Result::Done);
    EXPECT_EQ(read(at("c.jpg")), "new");
    EXPECT_EQ(entries(dir.path()), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(FileTransferTest, ACopyOrMoveOntoItselfByAnyPathIsRefused)
{
    write(at("a.jpg"), "keep");
    QDir(dir.path()).mkdir("sub");
    // A hard link is a second name for the same file and has no path to resolve, so comparing
    // cleaned-up paths would miss it.
    ASSERT_EQ(::link(QFile::encodeName(at("a.jpg")).constData(), QFile::encodeName(at("hard.jpg")).constData()), 0);
    ASSERT_TRUE(QFile::link(at("a.jpg"), at("soft.jpg")));
    // Replacing is allowed throughout, so the refusal can come only from finding that both names
    // lead to one file.
    for (const QString& other : {at("a.jpg"), at("sub/../a.jpg"), at("./a.jpg"), at("hard.jpg"), at("soft.jpg")}) {
        EXPECT_EQ(FileTransfer::copyFile(at("a.jpg"), other, true), Result::SameFile) << other.toStdString();
        EXPECT_EQ(FileTransfer::moveFile(at("a.jpg"), other, true), Result::SameFile) << other.toStdString();
        EXPECT_EQ(read(at("a.jpg")), "keep");
    }
}

TEST_F(FileTransferTest, BadTargetsAndSourcesChangeNothing)
{
    write(at("a.jpg"), "keep");
    QDir(dir.path()).mkdir("folder");
    // Unlike the dialog, which puts the file into a named folder under its own name, these
    // functions take a folder as a bad target, with or without the slash.
    const QList<QString> targets{"", "relative.jpg", at("folder"), at("folder/"), at("missing/x.jpg")};
    for (const QString& t : targets) {
        EXPECT_EQ(FileTransfer::copyFile(at("a.jpg"), t, true), Result::BadTarget) << t.toStdString();
        EXPECT_EQ(FileTransfer::moveFile(at("a.jpg"), t, true), Result::BadTarget) << t.toStdString();
    }
    EXPECT_EQ(FileTransfer::copyFile(at("none.jpg"), at("b.jpg"), true), Result::BadSource);
    // A folder is refused as a source, though a plain rename of the system would move it.
    EXPECT_EQ(FileTransfer::moveFile(at("folder"), at("b.jpg"), true), Result::BadSource);
    EXPECT_EQ(entries(dir.path()), QStringList{"a.jpg"});
    EXPECT_EQ(read(at("a.jpg")), "keep");
}

TEST_F(FileTransferTest, AFifoOrADeviceIsNeverReadAsAPictureOrCopied)
{
    const QString fifo = at("fila.jpg");
    ASSERT_TRUE(FifoWatchdog::makeFifo(fifo));
    ASSERT_TRUE(QFile::link(fifo, at("atalho.jpg")));
    // A check of the link itself instead of what it points to would let the FIFO through, and
    // /dev/zero never ends, so reading it whole would never return.
    for (const QString& source : {fifo, at("atalho.jpg"), QStringLiteral("/dev/zero")}) {
        FifoWatchdog watchdog(fifo);
        EXPECT_EQ(FileTransfer::copyFile(source, at("b.jpg"), true), Result::BadSource) << source.toStdString();
        EXPECT_EQ(FileTransfer::moveFile(source, at("b.jpg"), true), Result::BadSource) << source.toStdString();
        EXPECT_TRUE(PictureFile::load(source).isNull());
        EXPECT_FALSE(PictureFile::headerSize(source).isValid());
        EXPECT_TRUE(PictureFile::thumbnail(source, 64, Qt::gray).isNull());
        EXPECT_TRUE(watchdog.done()) << source.toStdString();
    }
    EXPECT_FALSE(QFile::exists(at("b.jpg")));

    // A picture behind a link still reads, by its content whatever its name.
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // PNG data under a .jpg name: a reader that went by the extension would fail on it.
    ASSERT_TRUE(red.save(at("foto.jpg"), "PNG"));
    ASSERT_TRUE(QFile::link(at("foto.jpg"), at("atalho-foto.jpg")));
    EXPECT_EQ(PictureFile::load(at("atalho-foto.jpg")).size(), QSize(3, 2));
    EXPECT_EQ(PictureFile::headerSize(at("foto.jpg")), QSize(3, 2));
    EXPECT_FALSE(PictureFile::thumbnail(at("foto.jpg"), 64, Qt::gray).isNull());

    // A copy still takes its source's permissions from the file it opened.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(at("foto.jpg"), own));
    ASSERT_EQ(FileTransfer::copyFile(at("foto.jpg"), at("copia.jpg"), false), Result::Done);
    // Qt reports the current user's rights in bits of their own, 0x0700, beside those of owner,
    // group and others. The mask drops them, since they are not part of the set being compared.
    EXPECT_EQ(QFile::permissions(at("copia.jpg")) & 0x7077, own);
}

TEST_F(FileTransferTest, MoveOnOneFileSystemNeverReplacesUnlessTold)
{
    write(at("a.jpg"), "a");
    write(at("b.jpg"), "b");
    // The system's plain rename replaces a target silently, so the refusal has to be made on
    // purpose.
    EXPECT_EQ(FileTransfer::moveFile(at("a.jpg"), at("b.jpg"), false), Result::TargetExists);
    EXPECT_EQ(read(at("a.jpg")), "a");
    EXPECT_EQ(read(at("b.jpg")), "b");
    EXPECT_EQ(FileTransfer::moveFile(at("a.jpg"), at("b.jpg"), true), Result::Done);
    EXPECT_FALSE(QFile::exists(at("a.jpg")));
    EXPECT_EQ(read(at("b.jpg")), "a");
    EXPECT_EQ(FileTransfer::moveFile(at("b.jpg"), at("c.jpg"), false), Result::Done);
    EXPECT_EQ(entries(dir.path()), QStringList{"c.jpg"});
}

// Adds a folder on a second file system, which holds only if /dev/shm and the default temporary
// folder lie on different ones. On a single one, moves could be done by renaming and the copying
// would go untested.
class CrossDeviceTest : public FileTransferTest {
protected:
    void SetUp() override
    {
        if (!QDir("/dev/shm").exists())
            GTEST_SKIP() << "no /dev/shm";
        shm = std::make_unique<QTemporaryDir>("/dev/shm/corvane-test-XXXXXX");
        ASSERT_TRUE(shm->isValid());
    }
    // A pointer, because the folder can be made only after SetUp has found /dev/shm.
    std::unique_ptr<QTemporaryDir> shm;
};

TEST_F(CrossDeviceTest, MoveFromAnotherFileSystemCopiesComparesThenRemovesTheSource)
{
    // The 17 extra bytes make the size odd, so it is no multiple of the usual buffer sizes and a
    // short last block has to be carried over too.
    const QByteArray data(3 * 1024 * 1024 + 17, 'x');
    const QString source = write(shm->filePath("big.jpg"), data);
    write(at("big.jpg"), "old");
    EXPECT_EQ(FileTransfer::moveFile(source, at("big.jpg"), false), Result::TargetExists);
    EXPECT_EQ(read(source), data);
    EXPECT_EQ(FileTransfer::moveFile(source, at("big.jpg"), true), Result::Done);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(read(at("big.jpg")), data);
    EXPECT_EQ(entries(dir.path()), QStringList{"big.jpg"});
}

TEST_F(CrossDeviceTest, AMoveWhoseWriteFailsKeepsTheSourceAndLeavesNoTemporary)
{
    const QString source = write(shm->filePath("a.jpg"), "precious");
    // Returning false reports a failed write. The step stays in place until it is set back, which
    // is done before the checks so that no later test copies through it.
    FileTransfer::setCopyStep([](QFile&, QFile&) { return false; });
    const Result r = FileTransfer::moveFile(source, at("b.jpg"), false);
    FileTransfer::setCopyStep(nullptr);
    EXPECT_EQ(r, Result::Failed);
    EXPECT_EQ(read(source), "precious");
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST_F(CrossDeviceTest, NamesOfTheLongestLengthMoveAndCopyAcrossDisks)
{
    // 255 bytes: a temporary name made longer than the target's would not fit.
    const QString name = QString(251, QLatin1Char('n')) + ".jpg";
    const QString source = write(shm->filePath(name), "precious");
    EXPECT_EQ(FileTransfer::copyFile(source, at(name), false), Result::Done);
    // The copy has to go first, because the move below may not replace anything.
    QFile::remove(at(name));
    EXPECT_EQ(FileTransfer::moveFile(source, at(name), false), Result::Done);
    EXPECT_EQ(read(at(name)), "precious");
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(entries(dir.path()), QStringList{name});
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Again 251 + 4 = 255 bytes, so writing a picture has to keep its temporary name within the
    // limit as well.
    const QString bmp = at(QString(251, QLatin1Char('n')) + ".bmp");
    EXPECT_EQ(FileTransfer::writePicture(picture, bmp, "bmp", -1, false), Result::Done);
    EXPECT_EQ(QImage(bmp).size(), QSize(8, 6));
    // One byte more is no name at all, and says so.
    const QString tooLong = at(QString(252, QLatin1Char('n')) + ".jpg");
    EXPECT_EQ(FileTransfer::copyFile(at(name), tooLong, false), Result::BadTarget);
    // BadTarget has several causes, so reason() also gets the paths and can tell that here the
    // length, 252 + 4 = 256, is to blame.
    EXPECT_EQ(FileTransfer::reason(Result::BadTarget, at(name), tooLong), "O nome do arquivo passa de 255 bytes.");
}

TEST_F(CrossDeviceTest, AMoveWhoseCopyDiffersKeepsTheSourceAndTheOldTarget)
{
    // Both steps report success for a wrong copy, so only comparing source and copy afterwards can
    // catch them.
    struct Case {
        const char* what;
        FileTransfer::CopyStep step;
    };
    // Index 3 turns "precious" into "preXious" at the same length, which a comparison of sizes
    // would pass. The other step writes 7 of the 8 bytes.
    const Case cases[] = {
        {"one byte changed", [](QFile& in, QFile& out) {
             QByteArray bytes = in.readAll();
             bytes[3] = 'X';
             return out.write(bytes) == bytes.size();
         }},
        {"cut short", [](QFile& in, QFile& out) {
             const QByteArray bytes = in.readAll();
             return out.write(bytes.left(bytes.size() - 1)) == bytes.size() - 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = write(shm->filePath("a.jpg"), "precious");
        write(at("a.jpg"), "old");
        FileTransfer::setCopyStep(c.step);
        const Result over = FileTransfer::moveFile(source, at("a.jpg"), true);
        // This move needs the source that the failed one before it must have kept; with the source
        // gone it would not end as Failed.
        const Result fresh = FileTransfer::moveFile(source, at("b.jpg"), false);
        FileTransfer::setCopyStep(nullptr);
        EXPECT_EQ(over, Result::Failed);
        EXPECT_EQ(fresh, Result::Failed);
        EXPECT_EQ(read(source), "precious");
        EXPECT_EQ(read(at("a.jpg")), "old");
        EXPECT_EQ(entries(dir.path()), QStringList{"a.jpg"});
    }
}

TEST(JpegQuality, TheRateBarMapsOntoQuality)
{
    // A higher rate means lower quality. Rates up to 20 give 80 and rates from 130 give 10.
    // Between them quality falls evenly by 70 over 110 steps: 75 gives 80 - 55 * 70 / 110 = 45,
    // and 42 gives 80 - 22 * 70 / 110 = 66.
    const QList<QPair<int, int>> table{{0, 80}, {20, 80}, {75, 45}, {130, 10}, {200, 10}, {42, 66}};
    for (const auto& [rate, quality] : table)
        EXPECT_EQ(FileTransfer::jpegQuality(rate), quality) << rate;
}

TEST_F(FileTransferTest, APictureIsWrittenWholeOverWhite)
{
    // JPEG has no transparency, and Qt::transparent is black with zero alpha, so saving without a
    // white ground could turn the picture black.
    QImage clear(4, 3, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(FileTransfer::writePicture(clear, at("x.jpg"), "jpg", 80, false), Result::Done);
    const QImage back(at("x.jpg"));
    ASSERT_EQ(back.size(), QSize(4, 3));
    // JPEG loses a little precision, so nearly white is enough.
    EXPECT_GT(qGray(back.pixel(1, 1)), 245);
    EXPECT_EQ(FileTransfer::writePicture(clear, at("x.jpg"), "jpg", 80, false), Result::TargetExists);
    // A null picture counts as a bad source and leaves no y.jpg, as the listing below confirms.
    EXPECT_EQ(FileTransfer::writePicture(QImage(), at("y.jpg"), "jpg", 80, false), Result::BadSource);
    EXPECT_EQ(entries(dir.path()), QStringList{"x.jpg"});
}

}

namespace {

// A process number that no process has now: a child that has ended.
pid_t deadPid()
{
    // The child leaves by _exit so that it runs none of the test program's exit handlers. It also
    // has to be waited for: until then it stays a zombie and its number still counts as in use.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}

// Only the partial files of our own copies that nobody writes any more go:
// never another program's file, nor one a running copy is writing.
TEST_F(FileTransferTest, OnlyOurOwnPartialFilesOfEndedCopiesAreRemoved)
{
    const QString dead = QString::number(deadPid());
    // The one name that must go: ".cv", the number of an ended process, a dot and six characters.
    const QString gone = ".cv" + dead + ".Ab12Cd";
    write(at(gone), "partial");
    // The last three miss the pattern by an added extension, by a letter in front, and by having
    // three characters at the end instead of six.
    const QStringList kept{
        ".cv" + QString::number(::getpid()) + ".Ab12Cd",   // this process may be writing it
        ".cv1.Ab12Cd",                                     // a running process
        ".cvAb12Cd",                                       // no writer named in it
        ".cv" + dead + ".Ab12Cd.jpg",
        "x.cv" + dead + ".Ab12Cd",
        ".cv" + dead + ".Ab1",
    };
    for (const QString& name : kept)
        write(at(name), "someone's");
    const QString link = ".cv" + dead + ".Lnk123";
    // The link's own name fits the pattern and its target exists, yet it must stay: a matching
    // name alone is not enough.
    ASSERT_TRUE(QFile::link(at("x.cv" + dead + ".Ab12Cd"), at(link)));
    QStringList expected = kept;
    expected << link;
    // Only root can give a file to another user here, so ordinary runs leave this case out and
    // expect one name fewer.
    if (::geteuid() == 0) {
        // Another user's file under our name pattern stays theirs.
        const QString theirs = ".cv" + dead + ".Thr123";
        write(at(theirs), "theirs");
        ASSERT_EQ(::chown(QFile::encodeName(at(theirs)).constData(), 65534, 65534), 0);
        expected << theirs;
    }
    // The count covers only the file named by gone; the listing then shows that the others are
    // still there.
    EXPECT_EQ(FileTransfer::removeLeftovers(dir.path()), 1);
    // Both lists are sorted the same way, since the names were added in another order than the
    // folder lists them.
    expected.sort();
    QStringList left = entries(dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
}
