/*
 * Checks the shared helpers of Module1: size and extension text, fitting a picture into a
 * container, waiting, unloading forms, looking for files, opening documents and committing a
 * drawing. The text and fitting checks are plain input and output. The others need the fixture's
 * surroundings: a running event loop, the form registry, a temporary folder and recorded dialogs.
 * The form tests depend on the order in which forms are loaded, and the opener test swaps a shared
 * pointer that it must put back.
 */
#include "browser/Module1.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/forms/Form.h"
#include "platform/services/Shell.h"
#include "support/CorvaneFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <ctime>

namespace {

class Module1Test : public CorvaneFixture {};

TEST_F(Module1Test, FormatFileSizeRows)
{
    // The unit changes past 1024, not at it, so 1048576 is still 1024 Kb. Exact halves and whole
    // numbers print short, while other values are cut to two decimals, not rounded: 1100000 /
    // 1048576 = 1.049 gives 1.04.
    const std::pair<qint64, const char*> rows[] = {
        {0, " 0 Bytes"},          {512, " 512 Bytes"},        {1024, " 1024 Bytes"},   {1025, " 1.00 Kb"},
        {1536, " 1.5 Kb"},        {2048, " 2 Kb"},            {1048576, " 1024 Kb"},   {1048577, " 1.00 Mb"},
        {1572864, " 1.5 Mb"},     {3145728, " 3 Mb"},         {1100000, " 1.04 Mb"}, {1000000, " 976.56 Kb"},
        // Past 32 bits: a 5 GiB video and a 3 GiB + 1 byte file.
        {5368709120ll, " 5120 Mb"}, {3221225473ll, " 3072.00 Mb"},
    };
    for (const auto& [bytes, text] : rows)
        EXPECT_EQ(Module1::FormatFileSize(bytes), QString::fromLatin1(text)) << bytes;
}

TEST_F(Module1Test, GetExtensionTakesWhatFollowsTheFirstPoint)
{
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("a.b.c"), false), QStringLiteral("b.c"));
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("foto.2003.jpg"), false), QStringLiteral("2003.jpg"));
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("leiame"), false), QStringLiteral("leiame"));
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("leiame"), true), QStringLiteral(".leiame"));
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("a.jpg"), true), QStringLiteral(".jpg"));
    // The search covers the whole path, so a point in a folder's name counts as the first one.
    EXPECT_EQ(Module1::GetExtension(QStringLiteral("C:/pasta.x/a"), false), QStringLiteral("x/a"));
}

TEST_F(Module1Test, WithExtensionReplacesTheFileNamesLastExtension)
{
    // Unlike GetExtension, this looks at the last point of the file name alone: a.b.gif keeps a.b,
    // and the point in the folder f.d is left as it is.
    const QList<QPair<QString, QString>> rows{
        {"/f/x.jpeg", "/f/x.bmp"},   {"/f/x.jpg", "/f/x.bmp"},          {"/f/x.PNG", "/f/x.bmp"},
        {"/f/x.bmp", "/f/x.bmp"},    {"/f/a.b.gif", "/f/a.b.bmp"},      {"/f.d/leiame", "/f.d/leiame.bmp"},
    };
    for (const auto& [path, expected] : rows)
        EXPECT_EQ(Module1::withExtension(path, QStringLiteral("bmp")), expected) << path.toStdString();
}

TEST_F(Module1Test, FitSizeStepsByOnePointTwoWithHalvesToEven)
{
    // The arguments are height, width, then the container's height and width. Seven divisions by
    // 1.2, rounded each time, take the height 9000, 7500, 6250, 5208, 4340, 3617, 3014, 2512. The
    // width passes 3472.5 on the third step, and taking the even 3472 leads to 1674, where 3473
    // would lead to 1675.
    const Module1::FitSize s = Module1::fitSize(9000, 6000, 3000, 8000);
    EXPECT_EQ(s.height, 2512);
    EXPECT_EQ(s.width, 1674);
    // Already fitting: unchanged, equal counts as fitting.
    const Module1::FitSize same = Module1::fitSize(3000, 8000, 3000, 8000);
    EXPECT_EQ(same.height, 3000);
    EXPECT_EQ(same.width, 8000);
    // A photo of 45000 x 60000 twips, past 32767 a side: fits, and one step less would not.
    const Module1::FitSize big = Module1::fitSize(45000, 60000, 6000, 9000);
    EXPECT_LE(big.height, 6000);
    EXPECT_LE(big.width, 9000);
    // The height decides here: eleven steps leave about 6056, still over 6000, and the twelfth
    // gives about 5047.
    EXPECT_TRUE(big.height * 1.2 > 6000 || big.width * 1.2 > 9000);
    EXPECT_NEAR(double(big.width) / big.height, 60000.0 / 45000.0, 0.01);
    const Module1::FitSize tall = Module1::fitSize(40000, 500, 3000, 8000);
    EXPECT_LE(tall.height, 3000);
    // A container of nothing ends the steps instead of running forever.
    const Module1::FitSize none = Module1::fitSize(9000, 6000, 0, 0);
    // With rounding, 2 / 1.2 = 1.67 goes back to 2, so the steps can come to rest there without
    // reaching 0.
    EXPECT_LE(none.height, 2);
}

TEST_F(Module1Test, FitImageShrinksAFourThousandPixelPhotoAndCentresIt)
{
    QWidget pic;
    pic.resize(500, 400);
    QWidget container(&pic);
    container.resize(500, 400);
    ImageBox img(&container);
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    img.setPicture(photo);
    ASSERT_EQ(img.size(), QSize(4000, 3000));
    Module1::FitImage(img, container, pic);
    EXPECT_TRUE(img.stretch());
    EXPECT_LE(img.width(), 500);
    EXPECT_LE(img.height(), 400);
    // Twelve steps of 1.2 bring 4000 x 3000 to about 449 x 336. The looser 1.3 leaves room for
    // rounding while still catching a picture shrunk a step too far.
    EXPECT_GT(img.width(), 500 / 1.3);
    EXPECT_EQ(img.x(), (500 - img.width()) / 2);
    EXPECT_EQ(img.y(), (400 - img.height()) / 2);
}

TEST_F(Module1Test, WaitSecondsOfNothingRunsNoEvent)
{
    for (float seconds : {0.0f, -1.0f}) {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        Module1::WaitSeconds(seconds);
        EXPECT_FALSE(ran) << seconds;
        // The timer still pending holds a reference to ran, so it has to fire before this pass of
        // the loop ends.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST_F(Module1Test, ShortWaitRunsPostedEventsWithoutSpinning)
{
    bool ran = false;
    QTimer::singleShot(50, [&ran] { ran = true; });
    QElapsedTimer wall;
    wall.start();
    // This clock counts processor time, not elapsed time, so a wait that polled in a tight loop
    // would use up about 0.3 seconds of it.
    const std::clock_t cpu = std::clock();
    Module1::WaitSeconds(0.3f);
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    EXPECT_TRUE(ran);
    EXPECT_GE(wall.elapsed(), 290);
    EXPECT_LT(cpuSeconds, 0.1);
}

// The program's end during a wait ends the wait, so the end is not held
// for the rest of it (the test's own time limit is the watchdog).
TEST_F(Module1Test, AWaitEndsWhenTheProgramEnds)
{
    bool waited = false;
    QTimer::singleShot(0, [&waited] {
        // Queued before the wait begins, so the exit arrives while WaitSeconds is running inside
        // the outer event loop.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        Module1::WaitSeconds(600);
        waited = true;
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(waited);
}

class FirstForm : public Form {
protected:
    // Calls back into UnloadAllForms while this form is itself unloading; the count shows whether
    // that makes the handler run a second time.
    void Form_Unload(bool&) override
    {
        ++unloads;
        Module1::UnloadAllForms();
    }

public:
    int unloads = 0;
};
class SecondForm : public Form {};
class StubbornForm : public Form {
protected:
    void Form_Unload(bool& cancel) override { cancel = refuse; }

public:
    bool refuse = true;
};

TEST_F(Module1Test, UnloadAllFormsFromTheMainUnloadStopsAtTheMainWindow)
{
    auto& first = Forms::get<FirstForm>();
    Forms::get<SecondForm>();
    ASSERT_EQ(FormRegistry::instance().forms().size(), 2);
    EXPECT_TRUE(first.unload());
    // The form is read after its unload, so this relies on the object outliving its place in the
    // registry.
    EXPECT_EQ(first.unloads, 1);
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
}

TEST_F(Module1Test, UnloadAllFormsStopsAtARefusal)
{
    Forms::get<SecondForm>();
    auto& stubborn = Forms::get<StubbornForm>();
    Module1::UnloadAllForms();
    // SecondForm was loaded first and is still there, so the refusal ended the round before its
    // turn came.
    EXPECT_EQ(FormRegistry::instance().forms().size(), 2);
    stubborn.refuse = false;
    Module1::UnloadAllForms();
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
    // With nothing loaded it does nothing.
    Module1::UnloadAllForms();
}

TEST_F(Module1Test, FileExistsTellsMissingFromUnreadable)
{
    QFile f(file(QStringLiteral("foto.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QWidget asking;
    EXPECT_TRUE(Module1::FileExists(file(QStringLiteral("foto.jpg")), &asking));
    EXPECT_FALSE(Module1::FileExists(file(QStringLiteral("nada.jpg")), &asking));
    EXPECT_FALSE(Module1::FileExists(file(QStringLiteral("sem/pasta.jpg")), &asking));
    // A file used as a folder counts as missing, like an absent folder, and brings up no message.
    EXPECT_FALSE(Module1::FileExists(file(QStringLiteral("foto.jpg/dentro")), &asking));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Links in a ring cannot be read: the box, then false, and the program goes on.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("b")), file(QStringLiteral("a"))));
    // Closes the ring: a already points to b, and now b points to a.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("a")), file(QStringLiteral("b"))));
    EXPECT_FALSE(Module1::FileExists(file(QStringLiteral("a")), &asking));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->owner, &asking);
    EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.lastMessage()->prompt.startsWith(QStringLiteral("Error Number: ")));
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("\n\r ")));
    EXPECT_TRUE(endRequests.isEmpty());
}

TEST_F(Module1Test, OpenDocumentHandsTheDesktopAFileAddress)
{
    Shell::FakeOpener opener;
    Shell::setOpener(&opener);
    QWidget asking;
    Module1::OpenDocument(QString(), &asking);
    Module1::OpenDocument(QStringLiteral("/tmp/minhas fotos/a;b&c.jpg"), &asking);
    // The opener is a local object, so the shared pointer is cleared before it goes out of scope.
    Shell::setOpener(nullptr);
    // Two calls but one address: the empty path is dropped before it gets to the desktop.
    ASSERT_EQ(opener.opened().size(), 1);
    const QUrl url(opener.opened().first());
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), QStringLiteral("/tmp/minhas fotos/a;b&c.jpg"));
}

TEST_F(Module1Test, CommitPictureKeepsTheDrawingAndWritesNoFile)
{
    PictureBox pic;
    pic.setObjectName(QStringLiteral("Picture1"));
    pic.resize(40, 30);
    pic.setBackColor(Qt::white);
    QImage base(40, 30, QImage::Format_RGB32);
    base.fill(Qt::blue);
    pic.setPicture(base);
    {
        // The inner block ends the painter before the image is read below.
        QPainter p(&pic.drawing());
        p.fillRect(0, 0, 10, 10, Qt::red);
    }
    const QImage shown = pic.image();
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    Module1::CommitPicture(pic);
    // Pixel (5, 5) lies in the red 10 x 10 corner and (20, 20) outside it, so the drawing was
    // merged over the old picture and did not replace it.
    EXPECT_EQ(pic.picture().pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(pic.picture().pixel(20, 20), QColor(Qt::blue).rgb());
    EXPECT_EQ(pic.image(), shown);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before);
    // Neither the root nor the current folder may gain a bitmap named after the control.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/Picture1.bmp")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Picture1.bmp"))));
}

}
