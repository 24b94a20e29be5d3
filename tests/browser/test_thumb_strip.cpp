/*
 * Drives a real portfolio window over folders of generated pictures and checks what the thumbnail
 * strip ends up showing. Setting the path of File1 lists the folder and starts a build; squares
 * arrive while the event loop runs, so a test waits for the strip before it reads cells, labels or
 * the scroll bar. Squares go into a cache that outlives a window, which is why the fixture empties
 * it before each test. Other tests cover the shared budget for decoding, changes to files on disk,
 * very large folders, clicks on cells and a change of cell size.
 */
#include "BrowserFixture.h"

#include "browser/PictureFile.h"
#include "browser/ThumbSheet.h"
#include "browser/ThumbnailBuilder.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/format/TextRules.h"
#include "support/PaneChecks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include "platform/controls/PictureBox.h"
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// JPEG moves colours a little.
bool near(QRgb pixel, const QColor& colour)
{
    // Each channel may be off by up to 12 on its own; alpha is not compared.
    return std::abs(qRed(pixel) - colour.red()) <= 12 && std::abs(qGreen(pixel) - colour.green()) <= 12
           && std::abs(qBlue(pixel) - colour.blue()) <= 12;
}

class ThumbStripTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        // The cache is static, so squares left by an earlier test would otherwise count in the
        // byte checks here.
        ThumbnailBuilder::clearCache();
    }
    // Names on the visible cells, in cell order. Hidden cells are skipped because an empty strip
    // still holds a hidden cell 0, which would otherwise add an entry.
    QStringList tags(const frmPortfolio& w) const
    {
        QStringList out;
        for (int i = 0; i < w.picSlide->count(); ++i)
            if (w.picSlide->cell(i).Visible)
                out << w.picSlide->cell(i).Tag;
        return out;
    }
};

TEST_F(ThumbStripTest, ReadablePicturesTakeConsecutiveCellsInListOrder)
{
    // Odd numbers get bytes that are no picture, so f0, f2 and f4 remain readable. The endings
    // follow i % 3 instead, so the damaged files include both jpg and bmp.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("misto/f%1.%2").arg(i).arg(i % 3 == 0 ? "jpg" : "bmp");
        if (i % 2)
            writeBytes(name, QByteArray("estragado"));
        else
            writePicture(name, 300, 200);
    }
    writeBytes(QStringLiteral("misto/g.gif"), twoFrameGif());
    // A cursor is an icon file of type 2.
    QFile icon(writePicture(QStringLiteral("seta.ico"), 32, 32));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    QByteArray cursor = icon.readAll();
    // The type is a little-endian 16-bit field at offset 2, so changing its low byte is enough.
    cursor[2] = 2;
    writeBytes(QStringLiteral("misto/seta.cur"), cursor);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("misto")));
    // Checked before any waiting: the count is there at once and covers the listed files, three
    // unreadable ones included (6 + gif + cur = 8). Only five of them get a cell.
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("Imagens: 8"));
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(tags(w), (QStringList{QStringLiteral("f0.jpg"), QStringLiteral("f2.bmp"), QStringLiteral("f4.bmp"),
                                     QStringLiteral("g.gif"), QStringLiteral("seta.cur")}));
    EXPECT_EQ(w.picSlide->count(), 5);
    EXPECT_TRUE(w.lblCount->text().isEmpty());
    EXPECT_TRUE(w.lblStatus->text().isEmpty());
    EXPECT_FALSE(w.picProgress->isVisible());
    // The 300 x 200 picture in its 80-pixel square: 78 x 52 at (1, 14), framed in black.
    const ThumbSheet::Cell& c = w.picSlide->cell(0);
    EXPECT_EQ(c.Picture.size(), QSize(80, 80));
    EXPECT_EQ(c.Picture.pixel(0, 0), w.palette().color(QPalette::Button).rgb());
    // With the picture starting at (1, 14), the frame's top left corner is one pixel out, at (0,
    // 13), while (0, 0) is still background.
    EXPECT_EQ(QColor(c.Picture.pixel(0, 13)), QColor(Qt::black));
    EXPECT_TRUE(near(c.Picture.pixel(40, 40), Qt::darkCyan));
    // Cells touch in rows.
    EXPECT_EQ(w.picSlide->cell(1).geometry.topLeft(), QPoint(100, 0));
    EXPECT_EQ(w.picSlide->cell(0).geometry.size(), QSize(100, 100));
}

// A progressive JPEG holds all its coefficients however small it is decoded;
// the decodes that hold that much share one budget, and each still comes.
TEST_F(ThumbStripTest, ProgressivePhotosShareTheDecodeBudgetAndAllGetTheirCells)
{
    makeFolder(QStringLiteral("prog"));
    auto jpeg = [&](const QString& name, int width, int height, bool progressive) {
        QImage photo(width, height, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QImageWriter writer(file(QStringLiteral("prog/") + name), "jpeg");
        writer.setProgressiveScanWrite(progressive);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would
        // not compile in a lambda that returns a string.
        EXPECT_TRUE(writer.write(photo)) << name.toStdString();
        return file(QStringLiteral("prog/") + name);
    };
    // Over a quarter of the budget: at most three of its size decode at once.
    const QString huge = jpeg(QStringLiteral("a.jpg"), 6000, 4000, true);
    QStringList progressive;
    for (int i = 0; i < 3; ++i)
        progressive << jpeg(QStringLiteral("b%1.jpg").arg(i), 3000, 2000, true);
    const QString plain = jpeg(QStringLiteral("c.jpg"), 3000, 2000, false);
    const QString png = writePicture(QStringLiteral("prog/d.png"), 300, 200);
    writeBytes(QStringLiteral("prog/e.jpg"), QByteArray("estragado"));

    // Only the progressive files are expected to cost six bytes a pixel: 6000 x 4000 x 6 =
    // 144,000,000. The same photo saved without progressive scans costs 0, as does the damaged
    // file, and the PNG costs four bytes a pixel, 240,000.
    const struct {
        QString path;
        qint64 bytes;
    } cases[] = {{huge, 6000ll * 4000 * 6}, {progressive[0], 3000ll * 2000 * 6}, {plain, 0},
                 {png, 300ll * 200 * 4}, {file(QStringLiteral("prog/e.jpg")), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureFile::decodeWorkingBytes(c.path), c.bytes) << c.path.toStdString();
    // Four such decodes would need 576,000,000 bytes, which must exceed the budget for the sharing
    // to matter at all.
    EXPECT_GT(4 * 6000ll * 4000 * 6, PictureFile::DecodeBudgetBytes);

    auto& w = window();
    w.File1->setPath(file(QStringLiteral("prog")));
    ASSERT_TRUE(waitForStrip(w));
    // Waiting for the budget must not change the order: cells follow the list, and only the
    // damaged e.jpg is missing.
    EXPECT_EQ(tags(w), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b0.jpg"), QStringLiteral("b1.jpg"),
                                     QStringLiteral("b2.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.png")}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(near(w.picSlide->cell(i).Picture.pixel(40, 40), Qt::darkCyan)) << i;
}

// A header that claims a progressive picture larger than the whole budget
// (a few bytes on disk) takes all of it: it waits for the share held now,
// then runs alone, and the strip goes on.
TEST_F(ThumbStripTest, ADecodeLargerThanTheWholeBudgetWaitsItsTurnThenRuns)
{
    // Start of image, a progressive frame header of 8000 x 8000 (within the
    // pixels of one picture) in five components, end of image.
    const QByteArray header = QByteArray::fromHex("FFD8" "FFC2" "0017" "08" "1F40" "1F40" "05"
                                                  "011100" "021101" "031101" "041101" "051101" "FFD9");
    const QString fake = writeBytes(QStringLiteral("enorme.jpg"), header);
    ASSERT_GT(PictureFile::decodeWorkingBytes(fake), PictureFile::DecodeBudgetBytes);

    // Even a share of one byte must keep the oversized decode waiting, since that one needs the
    // whole budget. The pointer lets the test give the share back at a chosen moment.
    auto held = std::make_unique<PictureFile::DecodeBudget>(1);
    // Shared and captured by value, so the flag still exists if the thread is detached and
    // outlives this test.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread decode([fake, ended] {
        PictureFile::thumbnail(fake, 80, Qt::lightGray);
        *ended = true;
    });
    // Gives the thread time to reach the budget; if it ran beside the held share, the flag would
    // probably be set by then.
    QThread::msleep(300);
    EXPECT_FALSE(*ended) << "ran beside a share that was held";
    held.reset();
    QElapsedTimer waited;
    waited.start();
    // The wait is bounded, so a decode that stays stuck fails the test instead of hanging the
    // whole run.
    while (!*ended && waited.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(*ended) << "never got its turn";
    // Destroying a std::thread that is still joinable ends the program, so it must be joined or
    // detached. Joining is only done once the decode has ended, as it would block otherwise.
    if (*ended)
        decode.join();
    else
        decode.detach();
}

TEST_F(ThumbStripTest, AFolderWithoutPicturesLeavesCellZeroHiddenAndNoScrolling)
{
    makeFolder(QStringLiteral("vazia"));
    writeBytes(QStringLiteral("vazia/leiame.txt"), QByteArray("x"));
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("vazia")));
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("Imagens: 0"));
    ASSERT_TRUE(waitForStrip(w));
    // Cell 0 stays even without pictures, but hidden, so the sheet keeps the height of one row.
    EXPECT_EQ(w.picSlide->count(), 1);
    EXPECT_FALSE(w.picSlide->cell(0).Visible);
    EXPECT_EQ(w.picSlide->height(), 100);
    EXPECT_FALSE(w.vsbSlide->isEnabled());
    EXPECT_EQ(w.vsbSlide->maximum(), 0);
    // The build has ended: no count, no progress box.
    EXPECT_TRUE(w.lblCount->text().isEmpty());
    EXPECT_FALSE(w.picProgress->isVisible());
}

TEST_F(ThumbStripTest, AFolderChangeDuringABuildShowsNoCellOfTheOldFolder)
{
    // Sixty large photos keep the old build busy long enough for the folder to change under it.
    for (int i = 0; i < 60; ++i)
        writePicture(QStringLiteral("velha/v%1.jpg").arg(i, 3, 10, QLatin1Char('0')), 1600, 1200);
    writePicture(QStringLiteral("nova/n1.bmp"), 40, 30);
    writePicture(QStringLiteral("nova/n2.bmp"), 40, 30);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("velha")));
    // One pass of the event loop lets the first build get under way before the second path
    // replaces it.
    QCoreApplication::processEvents();
    w.File1->setPath(file(QStringLiteral("nova")));
    ASSERT_TRUE(waitForStrip(w));
    // Late squares of the old build arrive and are dropped.
    QTimer::singleShot(300, [] {});
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(tags(w), (QStringList{QStringLiteral("n1.bmp"), QStringLiteral("n2.bmp")}));
    EXPECT_EQ(w.lblPath->text(), file(QStringLiteral("nova")));

    // "Recarregar" in the middle of a build starts it over, whole.
    w.File1->setPath(file(QStringLiteral("velha")));
    // No events are handled between setting the path and this call, so the refresh meets a build
    // that has just started. Sixty cells starting with v000.jpg then show that nothing was doubled
    // or lost.
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(tags(w).size(), 60);
    EXPECT_EQ(tags(w).first(), QStringLiteral("v000.jpg"));
}

TEST_F(ThumbStripTest, ARevisitDecodesNothingAndAChangedFileIsDrawnAgain)
{
    for (int i = 0; i < 5; ++i)
        writePicture(QStringLiteral("a/f%1.jpg").arg(i), 640, 480);
    writePicture(QStringLiteral("b/x.bmp"), 10, 10);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("a")));
    ASSERT_TRUE(waitForStrip(w));
    w.File1->setPath(file(QStringLiteral("b")));
    ASSERT_TRUE(waitForStrip(w));
    // Taken after both folders were built, so the comparison below counts only what the return to
    // "a" decodes.
    const int decoded = ThumbnailBuilder::decodeCount();
    w.File1->setPath(file(QStringLiteral("a")));
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(ThumbnailBuilder::decodeCount(), decoded);
    EXPECT_EQ(tags(w).size(), 5);
    EXPECT_GT(ThumbnailBuilder::cacheBytes(), 0);

    // Another picture under the same name, a second later.
    writePicture(QStringLiteral("a/f2.jpg"), 320, 480, Qt::red);
    QFile f(file(QStringLiteral("a/f2.jpg")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A time set five seconds ahead differs from the first one even where the file system stores
    // times coarsely.
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    // Exactly one more decode: the four untouched files still come from the cache.
    EXPECT_EQ(ThumbnailBuilder::decodeCount(), decoded + 1);
    EXPECT_TRUE(near(w.picSlide->cell(2).Picture.pixel(40, 40), Qt::red));
}

TEST_F(ThumbStripTest, AFileRewrittenAtTheSameSizeIsDrawnAgainByItsTime)
{
    const QString path = writePicture(QStringLiteral("c/x.bmp"), 40, 30, Qt::blue);
    const qint64 bytes = QFileInfo(path).size();
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("c")));
    ASSERT_TRUE(waitForStrip(w));
    ASSERT_TRUE(near(w.picSlide->cell(0).Picture.pixel(40, 40), Qt::blue));

    // The same byte count; only the time tells the new picture apart.
    writePicture(QStringLiteral("c/x.bmp"), 40, 30, Qt::red);
    // The point of the test rests on this: if the sizes differed, the change could be noticed
    // without looking at the time. An uncompressed bitmap of the same dimensions keeps its byte
    // count whatever its colour.
    ASSERT_EQ(QFileInfo(path).size(), bytes);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_TRUE(near(w.picSlide->cell(0).Picture.pixel(40, 40), Qt::red));
}

// A file another program keeps writing keeps one square in the cache, the
// one of what it now is; a file gone takes its squares with it.
TEST_F(ThumbStripTest, AFileWrittenAgainAndAgainKeepsOneSquareInTheCache)
{
    writePicture(QStringLiteral("w/fixo.png"), 40, 30, Qt::blue);
    const QString path = writePicture(QStringLiteral("w/vivo.png"), 40, 30, Qt::blue);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("w")));
    ASSERT_TRUE(waitForStrip(w));
    // The bytes of two squares of one size. A square's size comes from the setting and not from
    // the picture, so this total works as a count of squares.
    const qint64 two = ThumbnailBuilder::cacheBytes();
    ASSERT_GT(two, 0);
    const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::magenta};
    for (int i = 0; i < 4; ++i) {
        writePicture(QStringLiteral("w/vivo.png"), 40 + i, 30, colours[i]);
        // No refresh is clicked; the window has to notice the change by itself. Both conditions
        // are needed: before the change is noticed no build is running either, so the idle state
        // alone would be true too early. Cell 1 is vivo.png, since fixo.png sorts before it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !w.isBuildingThumbnails() && near(w.picSlide->cell(1).Picture.pixel(40, 40), colours[i]);
        }, 10000)) << i;
        EXPECT_EQ(ThumbnailBuilder::cacheBytes(), two) << i;
    }
    // Squares of another size, drawn after the setting changed, go as well.
    w.txtThumbs->setText(QStringLiteral("100 x 100 - 64 x 64"));
    w.ParseThumbSizes();
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    // The cache now holds four squares: each of the two files at 80 and at 64 pixels.
    const qint64 bothSizes = ThumbnailBuilder::cacheBytes();
    ASSERT_GT(bothSizes, two);
    writePicture(QStringLiteral("w/vivo.png"), 40, 30, Qt::blue);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !w.isBuildingThumbnails() && near(w.picSlide->cell(1).Picture.pixel(32, 32), Qt::blue);
    }, 10000));
    // The rewrite drops both squares of vivo.png, but only the 64-pixel one is drawn again. What
    // is missing is one 80-pixel square, which is half of the first total.
    EXPECT_EQ(ThumbnailBuilder::cacheBytes(), bothSizes - two / 2);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isBuildingThumbnails() && tags(w).size() == 1; }, 10000));
    // Only fixo.png is left, with one square of each size, which is half of the four.
    EXPECT_EQ(ThumbnailBuilder::cacheBytes(), bothSizes / 2) << "the two squares of the file left";
}

TEST_F(ThumbStripTest, TheWindowKeepsRunningWhileTwoHundredFilesAreBuilt)
{
    // Eight large photos under 200 names: each name is decoded on its own.
    for (int k = 0; k < 8; ++k)
        writePicture(QStringLiteral("orig/o%1.jpg").arg(k), 2400, 1800, QColor::fromHsv(k * 40, 180, 200));
    makeFolder(QStringLiteral("muitas"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QFile::link(file(QStringLiteral("orig/o%1.jpg").arg(i % 8)),
                                file(QStringLiteral("muitas/m%1.jpg").arg(i, 3, 10, QLatin1Char('0')))));
    auto& w = window();
    // Ticks that came while the build was still under way: a build that held
    // the loop would leave none.
    int ticksDuringBuild = 0;
    QTimer timer;
    // The timer runs on the window's own thread, so a tick can only come when the event loop gets
    // control back.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (w.isBuildingThumbnails())
            ++ticksDuringBuild;
    });
    timer.start(5);
    QList<std::pair<int, QString>> statuses;   // percent shown, status line
    // Qt calls slots in the order they were connected, so this one reads the status line after
    // slots the window connected earlier.
    QObject::connect(&w.thumbnailBuilder(), &ThumbnailBuilder::arrived,
                     [&](int, const QList<ThumbnailBuilder::Result>&, int done, int total) {
                         // The whole percent nearest to the part done: 199 of 200 shows 100.
                         statuses.append({int(Fmt::roundHalfEven(done * 100.0 / total)), w.lblStatus->text()});
                     });
    w.File1->setPath(file(QStringLiteral("muitas")));
    // The sheet stays on screen while it fills.
    EXPECT_TRUE(w.picSlide->isVisible());
    ASSERT_TRUE(waitForStrip(w, 60000));
    EXPECT_EQ(tags(w).size(), 200);
    EXPECT_GE(ticksDuringBuild, 3);
    EXPECT_GE(statuses.size(), 2);
    // "Abrindo:  n %" while it runs, nothing once all are in.
    for (const auto& [percent, text] : statuses) {
        // 199 of 200 is 99.5, which rounds to the even 100, so the wording is checked only for
        // steps that show less.
        if (percent < 100) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("Abrindo:  ")) && text.endsWith(QStringLiteral(" %")))
                << text.toStdString();
        }
    }
    EXPECT_TRUE(statuses.last().second.isEmpty());
    // Many rows: the scroll bar runs over the whole sheet.
    w.resize(700, 500);
    // Called outright so that the checks below do not depend on when the resize event is
    // delivered.
    w.Redimens();
    EXPECT_TRUE(w.vsbSlide->isEnabled());
    // The range ends where the bottom of the sheet meets the bottom of the frame; the sheet is
    // scrolled by moving it up by the bar's value.
    EXPECT_EQ(w.vsbSlide->maximum(), w.picSlide->height() - w.picFrame->height());
    w.vsbSlide->setValue(250);
    EXPECT_EQ(w.picSlide->y(), -250);
    // The wheel over the sheet scrolls it down.
    QWheelEvent wheel(QPointF(10, 10), w.picSlide->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle of -120 is one wheel notch towards the user. sendEvent delivers at once and does
    // not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(w.picSlide, &wheel);
    EXPECT_GT(w.vsbSlide->value(), 250);
    EXPECT_EQ(w.picSlide->y(), -w.vsbSlide->value());
}

TEST_F(ThumbStripTest, TwentyThousandFilesAllGetTheirCells)
{
    const QString one = writePicture(QStringLiteral("uma.bmp"), 16, 12);
    makeFolder(QStringLiteral("enorme"));
    // Links to one small bitmap keep the setup cheap, and five-digit padding makes name order
    // match number order, so f19999.bmp belongs in the last cell.
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(QFile::link(one, file(QStringLiteral("enorme/f%1.bmp").arg(i, 5, 10, QLatin1Char('0')))));
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("enorme")));
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("Imagens: 20.000"));
    ASSERT_TRUE(waitForStrip(w, 120000));
    EXPECT_EQ(w.picSlide->count(), 20000);
    EXPECT_EQ(w.picSlide->cell(19999).Tag, QStringLiteral("f19999.bmp"));
    // Past what a signed 16-bit scroll value could hold.
    EXPECT_GT(w.vsbSlide->maximum(), 32767);
    EXPECT_EQ(w.vsbSlide->maximum(), w.picSlide->height() - w.picFrame->height());
    w.vsbSlide->setValue(w.vsbSlide->maximum());
    // Paints at the far end of the range, where the offsets are largest.
    w.picSlide->repaint();
}

TEST_F(ThumbStripTest, ACellClickShowsItsPictureWithTheBareSize)
{
    writePicture(QStringLiteral("c/a.bmp"), 64, 48);
    writePicture(QStringLiteral("c/b.jpg"), 2000, 1500);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("c")));
    ASSERT_TRUE(waitForStrip(w));
    // Calls the click handler directly with a cell index; cell 1 is b.jpg.
    w.optThumb_Click(1);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const QString full = file(QStringLiteral("c/b.jpg"));
    EXPECT_EQ(w.lblPath->text(), full);
    // Plain digits without grouping, unlike the picture count, which writes 20.000.
    EXPECT_EQ(w.lbltamanho->text(), QString::number(QFileInfo(full).size()) + QStringLiteral(" bytes"));
    EXPECT_EQ(w.CurrentFileName, QStringLiteral("b.jpg"));
    EXPECT_TRUE(w.picSlide->cell(1).Value);
    EXPECT_FALSE(w.picSlide->cell(0).Value);
    EXPECT_TRUE(ZOrder::isInFront(w.PictImagem));
    EXPECT_TRUE(w.ctbmail->isEnabled());
    // The photo is 2000 pixels wide and must be fitted into its pane.
    EXPECT_LE(w.Image1->width(), w.PictImagem->width());
    // Going back to the strip also releases the pressed cell.
    w.CtbClips_Click();
    EXPECT_FALSE(w.picSlide->cell(1).Value);

    // A cell whose file went away: one message that says so, and the window goes on.
    QFile::remove(file(QStringLiteral("c/a.bmp")));
    // Empties the record so that the count below covers this click alone. No events are handled
    // after the file is removed, so the strip still has its cell when the click comes.
    dialogs.clear();
    w.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(w));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt,
              QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(file(QStringLiteral("c/a.bmp"))));
}

TEST_F(ThumbStripTest, TheStripInFrontCoversTheLastPictureAndShowsItsScrollBar)
{
    for (int i = 0; i < 20; ++i)
        writePicture(QStringLiteral("v/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), 600, 400, Qt::red);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("v")));
    ASSERT_TRUE(waitForStrip(w));
    w.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(w));
    QCoreApplication::processEvents();
    // Makes sure that red was really on screen first; otherwise a strip that covers nothing could
    // still pass.
    ASSERT_GT(pixelsNear(w.Picture1->grab().toImage(), Qt::red), 1000) << "the picture is shown";
    w.CtbClips_Click();
    QCoreApplication::processEvents();
    expectStripCoversRedPicture(w);
}

TEST_F(ThumbStripTest, OtherCellSizesReflowAtOnce)
{
    for (int i = 0; i < 7; ++i)
        writePicture(QStringLiteral("s/p%1.bmp").arg(i), 30, 30);
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("s")));
    ASSERT_TRUE(waitForStrip(w));
    w.txtThumbs->setText(QStringLiteral(" 80 x 96 - 64 x 64"));
    // Order matters: this reads the new text into the sizes, and Redimens then lays the cells out
    // with them.
    w.ParseThumbSizes();
    w.Redimens();
    // The first number is the height and the second the width: " 80 x 96" makes cells 96 wide and
    // 80 high.
    EXPECT_EQ(w.picSlide->cell(0).geometry.size(), QSize(96, 80));
    // The same rule as the layout: the scroll bar's width comes off first, and at least one column
    // remains. With a single column, cell 1 goes below cell 0 instead of beside it.
    const int columns = std::max(1, (w.picFrame->width() - w.vsbSlide->width()) / 96);
    EXPECT_EQ(w.picSlide->width(), columns * 96);
    EXPECT_EQ(w.picSlide->cell(1).geometry.topLeft(), columns >= 2 ? QPoint(96, 0) : QPoint(0, 80));
    // The pictures keep their size until the next build; one that follows
    // another program's change draws them all anew, never two sizes side by side.
    EXPECT_EQ(w.picSlide->cell(0).Picture.width(), 80);
    // Only one of the seven files changes, yet all seven squares must come back at 64 pixels.
    writePicture(QStringLiteral("s/p6.bmp"), 30, 30, Qt::red);
    // Called directly instead of waiting for the window to notice the change.
    w.followOutsideChanges();
    ASSERT_TRUE(waitForStrip(w));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.picSlide->cell(i).Picture.width(), 64) << i;
    EXPECT_TRUE(near(w.picSlide->cell(6).Picture.pixel(32, 32), Qt::red));
}

}
