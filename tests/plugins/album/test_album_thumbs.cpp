// The album's thumbnail strip and picture view.
#include "AlbumFixture.h"

#include "browser/ThumbSheet.h"
#include "browser/frmCopyMove.h"
#include "browser/frmTelaCheia.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"

#include "platform/services/Mail.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "support/FifoWatchdog.h"
#include "support/HostilePictures.h"
#include "support/PaneChecks.h"

#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

// Drives the album window over rows and picture files made by the tests, then reads its widgets
// directly to check the thumbnail strip, the picture view and what acts on the shown picture, such
// as zoom, print and mail. Rows and files go in before open(), because opening builds the cells
// and shows the first row. A cell carries its file's path in Tag, and optThumb_Click takes a cell
// index, which stops matching the row index once a row gets no cell. Loading may finish after the
// call that starts it, so waitForPicture stands between such a call and the checks that depend on
// it.
class AlbumThumbsTest : public AlbumFixture {};

// A picture over 62 pixels either way is shrunk to fit 62, which leaves a pixel on each side for
// the frame; a smaller one keeps its size. It is then centred in the 64-pixel square with any half
// pixel dropped: 200 x 100 becomes 62 x 31 at x = (64 - 62) / 2 = 1 and y = 33 / 2 = 16. The tall
// case gives 62 / 3 = 20.67, rounded to 21 wide, at x = 43 / 2 = 21.
TEST_F(AlbumThumbsTest, CellsAreDrawnInTheirSquareWithAFrame)
{
    struct Case {
        int w, h;
        QRect picture;
    } cases[] = {
        {40, 30, QRect(12, 17, 40, 30)},
        {200, 100, QRect(1, 16, 62, 31)},
        {100, 300, QRect(21, 1, 21, 62)},
    };
    for (const Case& c : cases)
        addPicture(QStringLiteral("a"), picture(QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h), c.w, c.h));
    frmAlbum& album = open(QStringLiteral("a"));
    ASSERT_EQ(album.picSlide->count(), 3);
    // The rows were added in the order of cases and all of them load, so cell i can be judged
    // against cases[i].
    for (int i = 0; i < 3; ++i) {
        const QImage cell = album.picSlide->cell(i).Picture;
        const QRect r = cases[i].picture;
        ASSERT_EQ(cell.size(), QSize(64, 64));
        EXPECT_EQ(cell.pixelColor(r.center()), QColor(Qt::darkCyan)) << i;
        EXPECT_EQ(cell.pixelColor(r.left() - 1, r.top() - 1), QColor(Qt::black)) << i;
        // QRect's right() and bottom() are the last pixels inside it. For the 40 x 30 picture at x
        // 12 the last column is 51, the frame is at 52, and 53 is background again: the frame is
        // one pixel thick.
        EXPECT_EQ(cell.pixelColor(r.right() + 1, r.bottom() + 1), QColor(Qt::black)) << i;
        EXPECT_NE(cell.pixelColor(r.right() + 2, r.bottom() + 2), QColor(Qt::black)) << i;
    }
}

// Combo1 and the strip are filled by different rules: a row with a path is listed whether or not
// its file loads, while a cell needs a picture that loads. Four rows therefore give three paths
// and one cell.
TEST_F(AlbumThumbsTest, AnUnloadableFileKeepsItsPathButGetsNoCellAndANullPathIsSkipped)
{
    const QString a = picture(QStringLiteral("a.png"));
    const QString broken = file(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name looks like a picture and the file exists, so only reading its contents can rule it
    // out. The missing.png row covers the other failure, where there is nothing to open.
    f.write("not a picture");
    f.close();
    addPicture(QStringLiteral("a"), QVariant());
    addPicture(QStringLiteral("a"), broken);
    addPicture(QStringLiteral("a"), a);
    addPicture(QStringLiteral("a"), file(QStringLiteral("missing.png")));
    frmAlbum& album = open(QStringLiteral("a"));
    ASSERT_EQ(album.Combo1->count(), 3);
    EXPECT_EQ(album.Combo1->itemText(0), broken);
    EXPECT_EQ(album.Combo1->itemText(1), a);
    ASSERT_EQ(album.picSlide->count(), 1);
    // The only cell is number 0 although its path is number 1 in Combo1, so Tag, not the index,
    // tells which file a cell stands for.
    EXPECT_EQ(album.picSlide->cell(0).Tag, a);
    EXPECT_TRUE(album.lblcount->text().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AlbumThumbsTest, SevenCellsInThreeColumnsMakeAStripThreeCellsHigh)
{
    for (int i = 0; i < 7; ++i)
        addPicture(QStringLiteral("a"), picture(QStringLiteral("p%1.png").arg(i)));
    frmAlbum& album = open(QStringLiteral("a"));
    album.show();
    const int bar = album.vsbSlide->sizeHint().width();
    // Leaves exactly three columns: with the scroll bar taken off, 250 pixels remain, and the 10
    // spare ones are far too few for a fourth cell of 80.
    album.picFrame->resize(3 * frmAlbum::CellWidth + bar + 10, 300);
    album.Redimens();
    ASSERT_EQ(album.picSlide->count(), 7);
    // Seven cells in rows of three need three rows of 96 pixels, hence 288. Cell 6 opens the third
    // row, at y = 2 * 96 = 192.
    EXPECT_EQ(album.picSlide->size(), QSize(240, 288));
    EXPECT_EQ(album.picSlide->cell(6).geometry.topLeft(), QPoint(0, 192));
    EXPECT_EQ(album.vsbSlide->maximum(), 0);
    EXPECT_FALSE(album.vsbSlide->isEnabled());
    album.picFrame->resize(3 * frmAlbum::CellWidth + bar + 10, 100);
    album.Redimens();
    // The bar's range is the part of the strip that the frame cannot show: 288 - 100 = 188. At a
    // height of 300 nothing was hidden, so the range was 0 and the bar was off.
    EXPECT_EQ(album.vsbSlide->maximum(), 188);
    EXPECT_TRUE(album.vsbSlide->isEnabled());
    // Narrower than a cell: the cells stay as they were.
    album.picFrame->resize(frmAlbum::CellWidth - 1, 100);
    album.Redimens();
    // At 79 pixels not even one column of 80 fits, so there is no column count to lay out with and
    // the last layout must survive the call.
    EXPECT_EQ(album.picSlide->size(), QSize(240, 288));
}

// The cell leads to its row through the path, and an apostrophe is the character that ends a
// quoted SQL string. A criterion that took the path as it is would fail or miss the row, so the
// checks cover both the row's texts and the absence of a message.
TEST_F(AlbumThumbsTest, OpeningACellShowsItsPictureAndRowEvenWithAQuoteInThePath)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("d'Ávila")));
    const QString first = picture(QStringLiteral("a.png"));
    const QString quoted = picture(QStringLiteral("d'Ávila/b.png"), 200, 100);
    addPicture(QStringLiteral("a"), first, QStringLiteral("Um"));
    addPicture(QStringLiteral("a"), quoted, QStringLiteral("Dois"), QStringLiteral("Na praia"));
    frmAlbum& album = open(QStringLiteral("a"));
    // With the strip in front, printing and button1(3) are off. Starting from that state makes the
    // later checks prove that opening a cell turned them on.
    album.CtbGrid_Click();
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_FALSE(album.ctbimprime->isEnabled());
    EXPECT_FALSE(album.button1(3)->isEnabled());
    album.optThumb_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    EXPECT_EQ(album.lblPath->text(), quoted);
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("Dois"));
    EXPECT_EQ(album.txtLegenda->text(), QStringLiteral("Na praia"));
    EXPECT_EQ(album.Image1->naturalSize(), QSize(200, 100));
    for (ToolButton* b : {album.ctbGrid, album.ZazedTBButton1, album.ctbimprime, album.ctbSlide})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(album.button1(3)->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(album.PictImagem));

    album.CtbGrid_Click();
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(ZOrder::isInFront(album.Pictclips));
    // Coming back releases the cell that was opened and empties the size and caption, so nothing
    // of the closed picture is left beside the strip.
    EXPECT_FALSE(album.picSlide->cell(1).Value);
    EXPECT_TRUE(album.lbltamanho->text().isEmpty());
    EXPECT_TRUE(album.txtLegenda->text().isEmpty());
}

TEST_F(AlbumThumbsTest, TheStripInFrontCoversThePictureItCameBackFromAndShowsItsScrollBar)
{
    QImage red(600, 400, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (int i = 0; i < 12; ++i) {
        const QString path = file(QStringLiteral("v%1.png").arg(i));
        ASSERT_TRUE(red.save(path));
        addPicture(QStringLiteral("a"), path);
    }
    frmAlbum& album = open(QStringLiteral("a"));
    // Wide enough for room beside the cells.
    album.resize(1000, 700);
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    // Lets pending layout and paint events run before the grab; otherwise the image could show an
    // earlier state of the pane.
    QCoreApplication::processEvents();
    // Without this guard the last check could pass for the wrong reason: a strip with no red in it
    // proves nothing unless the red picture was on screen before.
    ASSERT_GT(pixelsNear(album.Picture1->grab().toImage(), Qt::red), 1000) << "the picture is shown";
    album.CtbGrid_Click();
    EXPECT_TRUE(waitForPicture(album));
    QCoreApplication::processEvents();
    expectStripCoversRedPicture(album);
}

// The GIF viewer is picked by ".GIF" anywhere in the path, not by the file's own suffix, so a JPEG
// in such a folder reaches it. The viewer cannot play it, the failure is told once with the full
// path, and the still view then loads the same file.
TEST_F(AlbumThumbsTest, AFolderNamedGifOpensThroughTheGifViewerAndAFailureFallsBack)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("X.GIF")));
    const QString jpeg = picture(QStringLiteral("X.GIF/a.jpg"));
    addPicture(QStringLiteral("a"), jpeg);
    frmAlbum& album = open(QStringLiteral("a"));
    ASSERT_EQ(album.picSlide->count(), 1);
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Arquivo Truncado: ") + jpeg);
    EXPECT_EQ(dialogs.messages()[0].style, Msg::Critical);
    // The still picture shows instead.
    EXPECT_FALSE(album.mcGif->isVisibleTo(album.PictImagem));
    // 40 x 30 is the JPEG's own size, which shows that the still view really read the file the GIF
    // viewer gave up on.
    EXPECT_EQ(album.Image1->picture().size(), QSize(40, 30));
    EXPECT_TRUE(album.ctbimprime->isEnabled());
}

// A cell keeps the image drawn when the strip was built, so it outlives its file. Opening it reads
// the disk again, and that is where the loss comes to light.
TEST_F(AlbumThumbsTest, AFileGoneSinceTheCellsWereBuiltIsTold)
{
    const QString a = picture(QStringLiteral("a.png"));
    addPicture(QStringLiteral("a"), a);
    frmAlbum& album = open(QStringLiteral("a"));
    ASSERT_TRUE(QFile::remove(a));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Arquivo Inválido !"));
}

// An icon whose directory hides a picture past the budget: no cell, as in the
// browser's strip; reached by its row or by its path typed, it is named with
// its size, and the size label is its own, not the last picture's.
TEST_F(AlbumThumbsTest, APictureRefusedForItsSizeIsNamedAndTheSizeLabelFollowsIt)
{
    const QString a = picture(QStringLiteral("a.png"));
    const QString icon = file(QStringLiteral("icone.ico"));
    const QString bitmap = file(QStringLiteral("pequena.bmp"));
    // Both files declare dimensions far beyond what could sensibly be held: at four bytes a pixel,
    // 16000 x 16000 alone is about 1 GB. The icon is met as a row of the album, the bitmap only as
    // a typed path.
    for (const auto& [path, bytes] : {std::pair{icon, HostilePictures::iconHolding(HostilePictures::png(16000, 16000))},
                                      std::pair{bitmap, smallFileOfAHugePicture(30000, 30000)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    addPicture(QStringLiteral("a"), a);
    addPicture(QStringLiteral("a"), icon);
    frmAlbum& album = open(QStringLiteral("a"));
    ASSERT_EQ(album.picSlide->count(), 1);
    EXPECT_EQ(album.picSlide->cell(0).Tag, a);
    const QString shownSize = album.lbltamanho->text();
    ASSERT_EQ(shownSize, QStringLiteral(" %1 bytes").arg(QFileInfo(a).size()));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    auto sizeOf = [](const QString& path) { return QStringLiteral(" %1 bytes").arg(QFileInfo(path).size()); };
    dialogs.clear();
    // Moving the recordset is enough to start a load: the path label follows the current row and
    // the view follows the path. This is the only way to the icon's row here, since it has no cell
    // to click.
    album.Data1->recordset().moveNext();
    ASSERT_EQ(album.lblPath->text(), icon);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("\"icone.ico\"\r\nA imagem é grande demais: 16000 × 16000"));
    EXPECT_EQ(dialogs.messages()[0].style, 16);
    EXPECT_EQ(album.lbltamanho->text(), sizeOf(icon));

    // The row must be in edit before the path box is written to. From then on each setText counts
    // as a typed path and is loaded at once, so the messages are cleared first.
    album.button1_Click(2);   // Editar
    dialogs.clear();
    album.txtPath->setText(bitmap);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("\"pequena.bmp\"\r\nA imagem é grande demais: 30000 × 30000"));
    EXPECT_EQ(album.lbltamanho->text(), sizeOf(bitmap));
    // A path that reads again shows its own size, with nothing said.
    dialogs.clear();
    album.txtPath->setText(a);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(album.lbltamanho->text(), shownSize);
}

TEST_F(AlbumThumbsTest, ClicksZoomThePictureByThirtyPercentAroundItsCentre)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("a.png"), 100, 100));
    frmAlbum& album = open(QStringLiteral("a"));
    album.resize(1000, 700);
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    const QSize fitted = album.Image1->size();
    for (int i = 0; i < 3; ++i)
        album.Image1_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(waitForPicture(album));
    // The height is rounded after each click, so the steps are repeated rather than multiplied
    // out. From 101, three clicks give 131, 170 and 221, while 101 * 1.3 * 1.3 * 1.3 would round
    // to 222.
    int expected = fitted.height();
    for (int i = 0; i < 3; ++i)
        expected = qRound(expected * 1.3);
    EXPECT_EQ(album.Image1->height(), expected);
    EXPECT_TRUE(album.Image1->stretch());
    // Guards the centring checks: with a picture wider than the pane, the margin worked out below
    // would be negative.
    ASSERT_LE(album.Image1->width(), album.PictImagem->width());
    EXPECT_EQ(album.Image1->x(), (album.PictImagem->width() - album.Image1->width()) / 2);
    EXPECT_EQ(album.Image1->y(), (album.PictImagem->height() - album.Image1->height()) / 2);
    // Only the left and right buttons zoom, in and out; the middle one must leave the size exactly
    // as it was.
    const QSize before = album.Image1->size();
    album.Image1_MouseUp(Qt::MiddleButton);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_EQ(album.Image1->size(), before);
    album.Image1_MouseUp(Qt::RightButton);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_LT(album.Image1->height(), before.height());
}

// Larger than the pane, the picture starts at the pane's edge: the scroll
// bars' minimum shows its top-left pixel and their maximum its bottom-right one.
TEST_F(AlbumThumbsTest, AZoomedPhotoScrollsToEveryCorner)
{
    QImage photo(2000, 1500, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // One marked pixel in each of two opposite corners makes even a narrow cut at an edge show up
    // in the grabbed image.
    photo.setPixel(0, 0, qRgb(255, 0, 0));
    photo.setPixel(1999, 1499, qRgb(0, 0, 255));
    const QString path = file(QStringLiteral("grande.png"));
    ASSERT_TRUE(photo.save(path));
    addPicture(QStringLiteral("a"), path);
    frmAlbum& album = open(QStringLiteral("a"));
    album.resize(1300, 880);
    album.show();
    // The scroll ranges come from the pane's real size, so the window has to be on screen and laid
    // out before they are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&album));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    // Eight steps of 1.3 enlarge the fitted picture about 8.2 times. The asserts below make sure
    // that this overflows the viewport both ways, as otherwise there would be nothing to scroll.
    for (int i = 0; i < 8; ++i)
        album.Image1_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(waitForPicture(album));
    QCoreApplication::processEvents();
    ScrollBox& box = *album.ssScroll1;
    ASSERT_GT(album.Image1->width(), box.viewport()->width());
    ASSERT_GT(album.Image1->height(), box.viewport()->height());
    QScrollBar* across = box.horizontalScrollBar();
    QScrollBar* down = box.verticalScrollBar();
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    EXPECT_EQ(album.Image1->mapTo(box.viewport(), QPoint(0, 0)), QPoint(0, 0));
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // The picture's last pixel is at width - 1 and height - 1. With both bars at their maximum it
    // must fall on the viewport's own last pixel: short of it there would be a gap, past it a part
    // that can never be reached.
    const QPoint end = album.Image1->mapTo(box.viewport(), QPoint(album.Image1->width() - 1, album.Image1->height() - 1));
    EXPECT_EQ(end, QPoint(box.viewport()->width() - 1, box.viewport()->height() - 1));
    // What shows there is the picture's own corner pixel.
    const QImage shown = box.viewport()->grab().toImage();
    // The rest of the photo is dark cyan, (0, 128, 128). Blue above 200 with green below 100
    // excludes that colour, yet leaves room for some blending when the picture is enlarged.
    EXPECT_GT(qBlue(shown.pixel(end)), 200);
    EXPECT_LT(qGreen(shown.pixel(end)), 100);
}

TEST_F(AlbumThumbsTest, PrintingPutsThePictureAtTheCornerAndNoPrinterIsTold)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("a.png"), 30, 20));
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    QList<QPair<QSize, QPoint>> printed;
    // The hook stands in for the printer: it receives the image and its position, and its result
    // says whether printing worked. True must bring no message, false exactly one.
    frmAlbum::setPrintHook([&](const QImage& image, const QPoint& at) {
        printed.append({image.size(), at});
        return true;
    });
    album.ctbimprime_Click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].first, QSize(30, 20));
    EXPECT_EQ(printed[0].second, QPoint(100, 100));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    frmAlbum::setPrintHook([](const QImage&, const QPoint&) { return false; });
    album.ctbimprime_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    // The hook is static and would stay in place for later albums, so it is emptied before the
    // test ends.
    frmAlbum::setPrintHook({});
}

TEST_F(AlbumThumbsTest, TheSettingsAreReadIntoTheWindowsBoxes)
{
    // Written before open() because the window reads Config while it loads; a later change would
    // not reach these boxes by itself.
    ASSERT_TRUE(book().execute(QStringLiteral("update Config set slide = 7, thumbs = ' 80 x 96 - 64 x 64', ativezoom = 'Sim'")));
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    EXPECT_EQ(album.txtslide->text(), QStringLiteral("7"));
    // The pair before the dash, 80 x 96, goes to Text4 and Text2, and Text3 takes a 64 from after
    // it. The pieces may keep the blanks around the numbers, hence trimmed().
    EXPECT_EQ(album.Text4->text().trimmed(), QStringLiteral("80"));
    EXPECT_EQ(album.Text2->text().trimmed(), QStringLiteral("96"));
    EXPECT_EQ(album.Text3->text().trimmed(), QStringLiteral("64"));
    EXPECT_TRUE(album.Timer2->isActive());
    // The 'Sim' in ativezoom has started Timer2 on opening. A double click flips it, so the second
    // one brings it back.
    album.Picture4_DblClick();
    EXPECT_FALSE(album.Timer2->isActive());
    album.Picture4_DblClick();
    EXPECT_TRUE(album.Timer2->isActive());
}

// The setting fills the text boxes but must not reach the strip's layout. With cells of 150 x 180
// only two columns would fit, and the fifth cell would land at y = 2 * 180 = 360 instead of 96.
TEST_F(AlbumThumbsTest, TheCellsKeepTheirOwnSizeWhateverTheSizeSetting)
{
    ASSERT_TRUE(book().execute(QStringLiteral("update Config set thumbs = ' 150 x 180 - 120 x 120'")));
    for (int i = 0; i < 5; ++i)
        addPicture(QStringLiteral("a"), picture(QStringLiteral("p%1.png").arg(i), 200, 100));
    frmAlbum& album = open(QStringLiteral("a"));
    album.show();
    album.picFrame->resize(400, 300);
    album.Redimens();
    ASSERT_EQ(album.picSlide->count(), 5);
    EXPECT_EQ(album.picSlide->cell(0).geometry.size(), QSize(80, 96));
    EXPECT_EQ(album.picSlide->cell(0).Picture.size(), QSize(64, 64));
    // Four columns of 80 beside the scroll bar, not two of 150.
    EXPECT_EQ(album.picSlide->cell(4).geometry.topLeft(), QPoint(0, 96));
}

TEST_F(AlbumThumbsTest, TheMagnifierTakesTheAreaThatItsZoomFillsAroundThePointer)
{
    // The area is the lens size times 100 / zoom, centred on the pointer. At 200 percent a 200 x
    // 100 lens takes 100 x 50, starting at 500 - 50 = 450 and 400 - 25 = 375; at 100 percent it
    // takes its own size.
    EXPECT_EQ(frmAlbum::magnifiedArea(QPoint(500, 400), QSize(200, 100), 200), QRect(450, 375, 100, 50));
    EXPECT_EQ(frmAlbum::magnifiedArea(QPoint(500, 400), QSize(200, 100), 100), QRect(400, 350, 200, 100));
}

TEST_F(AlbumThumbsTest, MailAttachesTheShownPicture)
{
    Mail::FakeClient mail;
    // The client is set for the whole program and points to a local object, so it is set back to
    // null before the object goes out of scope.
    Mail::setClient(&mail);
    const QString a = picture(QStringLiteral("a.png"));
    addPicture(QStringLiteral("a"), a);
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    // The text itself does not matter; it is there so that the later check can see the mail click
    // empty the status label.
    album.lblstatus->setText(QStringLiteral("x"));
    album.ctbmail_Click();
    ASSERT_EQ(mail.composed().size(), 1);
    EXPECT_EQ(mail.composed()[0].attachments, QStringList{a});
    EXPECT_TRUE(album.lblstatus->text().isEmpty());
    // No mail program took it: said over the album.
    mail.setFails(true);
    // Counted before the click, so that the wait is for exactly one further message whatever was
    // said earlier. The message can arrive after ctbmail_Click has returned, which is why it is
    // waited for.
    const auto said = dialogs.messages().size();
    album.ctbmail_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == said + 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &album);
    Mail::setClient(nullptr);
}

// The envelope mails the picture shown: off in an album without pictures, on
// a new row and on a row whose file does not load, whatever the reason; a
// click by code then sends nothing.
TEST_F(AlbumThumbsTest, TheEnvelopeIsOffWhileNoPictureIsShown)
{
    Mail::FakeClient mail;
    Mail::setClient(&mail);
    frmAlbum& fresh = open(QStringLiteral("Novo Álbum"));
    EXPECT_FALSE(fresh.ctbmail->isEnabled()) << "a new album";
    fresh.ctbmail_Click();
    EXPECT_TRUE(mail.composed().isEmpty());
    fresh.unload();

    const QString a = picture(QStringLiteral("a.png"));
    const QString b = picture(QStringLiteral("b.png"));
    const QString huge = file(QStringLiteral("grande.bmp"));
    QFile bomb(huge);
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(smallFileOfAHugePicture(16000, 16000));
    bomb.close();
    for (const QString& path : {a, file(QStringLiteral("sumiu.png")), huge, b})
        addPicture(QStringLiteral("viagem"), path);
    frmAlbum& album = open(QStringLiteral("viagem"));
    Recordset& rows = album.Data1->recordset();
    // One entry for each row in the order added: readable, missing, too large, readable. The state
    // is read at the top of the loop, so the move to the next row comes last.
    const bool on[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(album.lblPath->text(), rows.value(QStringLiteral("caminho")).toString());
        EXPECT_EQ(album.ctbmail->isEnabled(), on[i]);
        rows.moveNext();
        EXPECT_TRUE(waitForPicture(album));
    }
    // Only the readable pictures have cells.
    ASSERT_EQ(album.picSlide->count(), 2);
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(album.ctbmail->isEnabled());
    album.ctbmail_Click();
    ASSERT_EQ(mail.composed().size(), 1);
    EXPECT_EQ(mail.composed()[0].attachments, QStringList{a});

    // Written over after the strip was built: the picture it is now is too large, and said so.
    QFile::remove(a);
    // QFile::copy does not overwrite an existing file, so a.png had to be removed first. The strip
    // is not rebuilt, and cell 0 still leads to this path.
    ASSERT_TRUE(QFile::copy(huge, a));
    dialogs.clear();
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_TRUE(dialogs.lastMessage());
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("\"a.png\"\r\nA imagem é grande demais: 16000 × 16000"));
    EXPECT_FALSE(album.ctbmail->isEnabled());

    album.optThumb_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_TRUE(album.ctbmail->isEnabled());
    album.button1_Click(0);   // a new row: no path, no picture
    EXPECT_FALSE(album.ctbmail->isEnabled());
    album.ctbmail_Click();
    Mail::setClient(nullptr);
    // Still only the mail sent from cell 0, so the click on the new row added none. The local
    // client is detached by now but alive, so its list can be read.
    EXPECT_EQ(mail.composed().size(), 1);
}

TEST_F(AlbumThumbsTest, ButtonsShowTheirHints)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    const QList<QPair<ToolButton*, QString>> hints{
        {album.cmdFechar, QStringLiteral("Fechar")}, {album.ctbajuda, QStringLiteral("Ajuda")},
        {album.ctbimprime, QStringLiteral("Imprime")}, {album.ctbGrid, QStringLiteral("Thumbnails")},
        {album.ctbmail, QStringLiteral("Enviar...")}, {album.ctbSlide, QStringLiteral("Slide")},
        {album.ctbSom, QStringLiteral("Música!")}, {album.ctbAnima, QStringLiteral("Animar Legenda")},
        {album.ctbStop, QStringLiteral("Parar Legenda")}};
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->hint(), hint) << button->objectName().toStdString();
    // The events are sent straight to the button, so the test needs no real pointer and does not
    // depend on where the window is.
    auto enter = [](QWidget* w) {
        QEnterEvent in(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &in);
    };
    auto leave = [](QWidget* w) {
        QEvent out(QEvent::Leave);
        QCoreApplication::sendEvent(w, &out);
    };
    // Entering a button copies its hint to the status label and leaving empties it again, so no
    // hint lingers after the pointer has gone.
    for (ToolButton* b : {album.ctbajuda, album.ctbSom}) {
        enter(b);
        EXPECT_EQ(album.lblstatus->text(), b->hint());
        leave(b);
        EXPECT_TRUE(album.lblstatus->text().isEmpty());
    }
    enter(album.ctbVideo);
    EXPECT_EQ(album.lblstatus->text(), QStringLiteral("Vídeos"));
    leave(album.ctbVideo);
    EXPECT_TRUE(album.lblstatus->text().isEmpty());
}

// At 96 dots per inch a pixel is 15 twips, so 3000 pixels are 45000 twips, past the signed 16-bit
// limit of 32767. The fit has to work beyond that limit and still end inside the scroll box, with
// a width above zero.
TEST_F(AlbumThumbsTest, APictureWiderThanSixteenBitsOfTwipsStillFits)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("largo.jpg"), 3000, 2000));
    frmAlbum& album = open(QStringLiteral("a"));
    album.resize(900, 700);
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    EXPECT_EQ(album.Image1->naturalSize(), QSize(3000, 2000));
    EXPECT_LE(album.Image1->height(), album.ssScroll1->height());
    EXPECT_LE(album.Image1->width(), album.ssScroll1->width());
    EXPECT_GT(album.Image1->width(), 0);
}

// A photo larger than the pane is held at the size it is shown; a zoom past
// that or a print reads the whole file, so neither loses detail.
TEST_F(AlbumThumbsTest, ABigPhotoIsHeldAtItsShownSizeAndReadWholeForAZoomOrAPrint)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    // Red grows from left to right, green from top to bottom, and blue alternates between 200 and
    // 40 in squares of 40 pixels. A shifted, mirrored or cropped copy would therefore differ
    // clearly from the expected one.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 1599, y * 255 / 1199, (x / 40 + y / 40) % 2 ? 200 : 40));
    const QString path = file(QStringLiteral("grande.jpg"));
    ASSERT_TRUE(photo.save(path, "JPEG", 95));
    addPicture(QStringLiteral("a"), path);
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    ImageBox& view = *album.Image1;
    EXPECT_EQ(view.naturalSize(), QSize(1600, 1200));
    // The copy held has the view's size, while naturalSize() goes on giving the file's own; code
    // that needs the real dimensions must not take them from picture().
    EXPECT_EQ(view.picture().size(), view.size());
    EXPECT_TRUE(view.isReduced());
    EXPECT_LE(view.width(), album.ssScroll1->width());

    // What shows is the whole picture shrunk to the view, as before.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(path).scaled(view.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The sum is averaged over three channels and all pixels. A mean below 4 out of 255 allows for
    // a different way of shrinking, but not for wrong content or position.
    EXPECT_LT(double(difference) / (3.0 * shown.width() * shown.height()), 4.0);

    QList<QSize> printed;
    frmAlbum::setPrintHook([&](const QImage& image, const QPoint&) {
        printed.append(image.size());
        return true;
    });
    album.ctbimprime_Click();
    frmAlbum::setPrintHook({});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], QSize(1600, 1200));
    // Printing got all 1600 x 1200 pixels, yet the view still holds its small copy: the full read
    // served the printer alone.
    EXPECT_TRUE(view.isReduced());

    // Zoomed until it is larger than the copy: the whole picture, at the zoomed size.
    const QSize fitted = view.size();
    // The loop reads the width straight after each click, so the view has to take its new size at
    // once, even if the whole picture arrives later. One click is enough, as the width check of a
    // single 1.3 step below confirms.
    while (view.width() <= fitted.width())
        album.Image1_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_FALSE(view.isReduced());
    EXPECT_EQ(view.picture().size(), QSize(1600, 1200));
    EXPECT_EQ(view.width(), qRound(fitted.width() * 1.3));
    // Zoomed back and opened again: only the shown size is held.
    album.Image1_MouseUp(Qt::RightButton);
    EXPECT_TRUE(waitForPicture(album));
    // Zooming out does not shrink what is held; the whole picture stays until the cell is opened
    // again.
    EXPECT_EQ(view.picture().size(), QSize(1600, 1200));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(view.isReduced());
    EXPECT_EQ(view.size(), fitted);
}

TEST_F(AlbumThumbsTest, TheBrowsersFullScreenAndSettingsPageServeTheAlbum)
{
    const QString a = picture(QStringLiteral("a.png"));
    addPicture(QStringLiteral("a"), a);
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_EQ(album.lblPath->text(), a);
    // A marker text, so that the check below can tell that going full screen emptied the label.
    album.lbltamanho->setText(QStringLiteral("1 x 1"));
    album.ZazedTBButton1_Click();
    ASSERT_NE(Forms::loaded<frmTelaCheia>(), nullptr);
    EXPECT_TRUE(album.lbltamanho->text().isEmpty());
    EXPECT_TRUE(album.ctbGrid->isEnabled());

    album.ctbTools_Click();
    auto* page = Forms::loaded<frmCopyMove>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caption(), QStringLiteral("Configurações"));
    // The slide box is left empty on purpose: applying the page then puts 3 in the album's box.
    page->Text2->clear();
    page->Combo1->setCurrentIndex(page->Combo1->findText(QStringLiteral("100 x 120 - 80 x 80")));
    page->Combo1_Click();
    // Applying must reach the album that is already open, so its boxes are read without opening it
    // again.
    page->cmdAplicar_Click();
    EXPECT_EQ(album.txtslide->text(), QStringLiteral("3"));
    EXPECT_EQ(album.txtThumbs->text(), QStringLiteral("100 x 120 - 80 x 80"));
    EXPECT_EQ(album.Text4->text().trimmed(), QStringLiteral("100"));
    EXPECT_EQ(album.Text2->text().trimmed(), QStringLiteral("120"));
}

// Opening a FIFO for reading normally blocks until something opens it for writing, which would
// freeze the window. Each way to such a path runs under a watchdog, and done() is asked before its
// scope ends.
TEST_F(AlbumThumbsTest, AFifoUnderAPictureNameAnswersAtOnceOnEveryRoad)
{
    const QString a = picture(QStringLiteral("a.png"));
    const QString b = picture(QStringLiteral("b.png"));
    const QString c = file(QStringLiteral("c.jpg"));
    ASSERT_TRUE(FifoWatchdog::makeFifo(c));
    addPicture(QStringLiteral("a"), a);
    addPicture(QStringLiteral("a"), b);
    addPicture(QStringLiteral("a"), c);
    frmAlbum* opened = nullptr;
    {
        // The thumbnails of a FIFO row are built like those of any row.
        FifoWatchdog watchdog(c);
        // open() gives a reference, but the watchdog must end with this block, so the address is
        // kept in a pointer declared outside it.
        opened = &open(QStringLiteral("a"));
        EXPECT_TRUE(watchdog.done());
    }
    frmAlbum& album = *opened;
    EXPECT_EQ(album.Image1->picture().size(), QSize(40, 30));

    // b.png turns into a FIFO after its cell was built; its click says so.
    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(FifoWatchdog::makeFifo(b));
    dialogs.clear();
    {
        FifoWatchdog watchdog(b);
        album.optThumb_Click(1);
        EXPECT_TRUE(waitForPicture(album));
        EXPECT_TRUE(watchdog.done());
    }
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Arquivo Inválido !"));

    // The grid's road: the row's path box leaves the picture as it was.
    {
        FifoWatchdog watchdog(c);
        ASSERT_TRUE(album.Data1->recordset().moveLast());
        EXPECT_TRUE(watchdog.done());
    }
    EXPECT_EQ(album.txtPath->text(), c);
    EXPECT_EQ(album.lblPath->text(), c);
    EXPECT_EQ(album.Image1->picture().size(), QSize(40, 30));

    // A row being typed keeps what was typed.
    album.button1(0)->click();
    album.txtTitulo->setText(QStringLiteral("nova"));
    {
        FifoWatchdog watchdog(c);
        album.txtPath->setText(c);
        EXPECT_TRUE(waitForPicture(album));
        EXPECT_TRUE(watchdog.done());
    }
    EXPECT_TRUE(album.isEditing());
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("nova"));
}
