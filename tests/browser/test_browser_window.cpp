/*
 * Drives the image browser's main window through its own handlers and synthesized events, then
 * reads back labels, buttons, stacking order and collected messages. A typical test writes its
 * files first, calls window(), points the file list at a folder and waits for the strip, then
 * clicks a file and waits for the picture, because checks made before those waits could see the
 * previous state. The messages gather in dialogs, so a test that counts them after several clicks
 * clears them in between. Hand-made bytes supply the odd inputs: oversized headers, cut
 * animations, photos stored sideways and FIFOs.
 */
#include "BrowserFixture.h"

#include "browser/PictureFile.h"
#include "browser/ThumbSheet.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "support/FifoWatchdog.h"
#include "support/HostilePictures.h"
#include "support/TabWalk.h"
#include "support/ShownBoxes.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTest>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QTimer>

namespace {

// A bitmap header that asks for 20000 x 20000 pixels (1.6 GB decoded) over a few bytes.
QByteArray hugeBitmap()
{
    // The lambda writes the low byte first, as bitmap headers need: put(20000, 4) appends 20 4E 00
    // 00. The fields add up to a 14-byte file header and a 40-byte info header, which is why 54
    // serves both as the pixel offset and as the base of the file size.
    QByteArray d;
    auto put = [&d](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            d.append(char((v >> (8 * i)) & 0xff));
    };
    d.append("BM");
    put(54 + 64, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(20000, 4);
    put(20000, 4);
    put(1, 2);
    put(24, 2);
    // Compression, image size, the two resolutions and the two colour counts stay zero, which
    // means plain uncompressed rows. These six fields fill the info header up to its 40 bytes.
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    // 64 bytes of pixels stand against the 1.2 GB that 20000 x 20000 at 24 bits would need, so the
    // whole file is 118 bytes long.
    d.append(QByteArray(64, '\x7f'));
    return d;
}

// A JPEG as a phone writes it: the sensor's rows stored sideways (left half
// red, right half blue) with an orientation mark 6 that says "turn clockwise".
QByteArray sidewaysPhoto(int width, int height)
{
    // The size is that of the stored rows, before any turn: 600 x 400 here has to read as 400 x
    // 600. RGB32 has no alpha, which JPEG could not hold anyway.
    QImage stored(width, height, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // High quality keeps the colour loss small, since the pixels are later compared with
    // thresholds such as 200 rather than with exact values.
    writer.setQuality(95);
    // An empty result gives the caller a file without a readable size, so its first check on the
    // stored size stops the test.
    if (!writer.write(stored))
        return {};
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) SHORT 6.
    const unsigned char exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,
                                  'M', 'M', 0, 0x2A, 0, 0, 0, 8,
                                  0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0,
                                  0, 0, 0, 0};
    // Offset 2 is just behind the two-byte start marker, where readers look for the Exif block.
    // The array is 36 bytes: the two marker bytes and the 34 its length field declares, which
    // counts itself (2), the Exif tag (6), the TIFF header (8), the entry count (2), the entry
    // (12) and the end of the list (4).
    jpeg.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
    return jpeg;
}

// Adds the steps the tests share: open a folder, click a file, move the pointer on and off a
// button. The ASSERT macros in these helpers return from the helper alone, so after a failed one
// the calling test still runs on.
class BrowserWindowTest : public BrowserFixture {
protected:
    // Points the file list at a folder of the test and waits for its strip.
    void openFolder(frmPortfolio& w, const QString& relative)
    {
        // The path is relative to the test's folder. Setting it starts the thumbnails, which are
        // built while the event loop runs, so cells may be read only after the wait.
        w.File1->setPath(file(relative));
        ASSERT_TRUE(waitForStrip(w));
    }
    void clickFile(frmPortfolio& w, const QString& name)
    {
        const auto found = w.File1->findItems(name, Qt::MatchExactly);
        // Exactly one match is required before the list is touched; a misspelt or unlisted name
        // ends the helper here and leaves the former picture shown.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // File1_Click takes no argument and works on the list's current row, so the row has to be
        // chosen before the call.
        w.File1->setCurrentItem(found.first());
        w.File1_Click();
        // The wait also covers files that are refused: callers look at the messages right after
        // this helper returns.
        EXPECT_TRUE(waitForPicture(w));
    }
    static void enter(QWidget* button)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        // The same point serves as local, scene and global position.
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(button, &e);
    }
    static void leave(QWidget* button)
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(button, &e);
    }
};

// Checks the window before any file is chosen: commands that need a picture are off, those that
// work on the folder or the program are on, and the stored settings have reached their boxes.
TEST_F(BrowserWindowTest, OpensWithItsCaptionButtonsAndHints)
{
    auto& w = window();
    EXPECT_EQ(w.caption(), QStringLiteral("ZavaDeviv"));
    EXPECT_EQ(w.helpContextId(), 4);
    EXPECT_TRUE(w.button1(0)->isEnabled());
    EXPECT_EQ(w.button1(0)->caption(), QStringLiteral("Álbum"));
    EXPECT_EQ(w.button1(4)->caption(), QStringLiteral("Converter"));
    // Of the five buttons only the first, the album, is of use without a picture, so the loop
    // starts at 1.
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(w.button1(i)->isEnabled()) << i;
    for (ToolButton* b : {w.ctbSlide, w.ctbSlideF, w.ctbTools, w.ctbRefresh})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (ToolButton* b : {w.ctbClips, w.ctbTela, w.ctbMoveTo, w.ctbCopyTo, w.ctbRename, w.ctbProps, w.ctbEfeito, w.ctbimprime})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.MouseOverPicture);
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
    EXPECT_TRUE(w.lblNick->text().isEmpty());
    // The lookup by name ignores letter case: the capitals find the same label as the member.
    EXPECT_EQ(w.control(QStringLiteral("LBLNICK")), w.lblNick);
    // The plug-in menu's design element is there, empty and out of sight.
    ASSERT_FALSE(w.mnuAllPlugins->actions().isEmpty());
    EXPECT_FALSE(w.mnuAllPlugins->actions().first()->isVisible());
    EXPECT_EQ(w.DbPath, file(QStringLiteral("cadastro.mdb")));
    EXPECT_TRUE(w.mainDb().isOpen());
    // The stored row: thumbnails of "100 x 100 - 80 x 80", magnifier off.
    EXPECT_EQ(w.txtThumbs->text(), QStringLiteral("100 x 100 - 80 x 80"));
    // The boxes hold raw pieces of the stored text with the blanks beside the separators kept, so
    // "100 " ends in a space and " 80" begins with one. A comparison with trimmed numbers would
    // fail.
    EXPECT_EQ(w.Text1->text(), QStringLiteral("100 "));
    EXPECT_EQ(w.Text3->text(), QStringLiteral(" 80"));
    EXPECT_FALSE(w.Timer2->isActive());

    const std::pair<ToolButton*, const char*> hints[] = {
        {w.ctbSlide, "Slide"}, {w.ctbTools, "Configurações"}, {w.ctbRefresh, "Recarregar"},
        {w.ctbajuda, "Ajuda"}, {w.cmdFechar, "Fechar"},       {w.ctbSlideF, "Interromper Slides"}};
    // Entering a button writes its hint to the status label and leaving empties it. The check
    // after each leave keeps one button's hint from passing for the next one's. The texts hold
    // accents, hence fromUtf8.
    for (const auto& [button, hint] : hints) {
        enter(button);
        EXPECT_EQ(w.lblStatus->text(), QString::fromUtf8(hint));
        leave(button);
        EXPECT_TRUE(w.lblStatus->text().isEmpty());
    }
    EXPECT_EQ(w.ctbClips->hint(), QStringLiteral("Thumbnails"));
    EXPECT_EQ(w.ctbEfeito->hint(), QStringLiteral("Filtros/Efeitos"));
    EXPECT_EQ(w.ctbmail->hint(), QStringLiteral("Enviar..."));
    EXPECT_TRUE(w.button1(0)->hint().isEmpty());
}

// A folder is read only when it is expanded. Until then a nameless child stands under it, which
// gives the node its expander, and the first expansion puts the real folders in its place.
TEST_F(BrowserWindowTest, TheTreeStartsAtHomeAndTheRootAndGrowsOnFirstExpansion)
{
    makeFolder(QStringLiteral("raiz/Zeta"));
    makeFolder(QStringLiteral("raiz/alfa/dentro"));
    makeFolder(QStringLiteral("raiz/.oculta"));
    makeFolder(QStringLiteral("raiz/Beta"));
    auto& w = window();
    ASSERT_NE(w.tView->node(QStringLiteral("/")), nullptr);
    ASSERT_NE(w.tView->node(QDir::homePath() + QLatin1Char('/')), nullptr);
    // The one child is the placeholder: the root has not been read yet.
    EXPECT_EQ(w.tView->node(QStringLiteral("/"))->childCount(), 1);

    // Keys of the tree are full paths that end in a slash; the lookups and the children's keys
    // depend on that ending.
    const QString key = file(QStringLiteral("raiz")) + QLatin1Char('/');
    QTreeWidgetItem* node = w.tView->addNode(nullptr, key, QStringLiteral("raiz"), 2);
    // Without this child the node would look like one that has nothing left to read.
    w.tView->addNode(node, QString(), QString());
    w.TView_Expand(node);
    // Four folders were made and three appear, because the one whose name starts with a dot is
    // left out. The order ignores letter case: by character code "Beta" and "Zeta" would both come
    // before "alfa".
    ASSERT_EQ(node->childCount(), 3);
    EXPECT_EQ(node->child(0)->text(0), QStringLiteral("alfa"));
    EXPECT_EQ(node->child(1)->text(0), QStringLiteral("Beta"));
    EXPECT_EQ(node->child(2)->text(0), QStringLiteral("Zeta"));
    EXPECT_EQ(TreeView::key(node->child(0)), key + QStringLiteral("alfa/"));
    EXPECT_EQ(node->child(0)->childCount(), 1);   // the placeholder under a folder with folders
    EXPECT_EQ(node->child(1)->childCount(), 0);
    // Expanding again must not read the folder a second time, or each child would stand there
    // twice.
    w.TView_Expand(node);
    EXPECT_EQ(node->childCount(), 3);

    // A click points the file list at the folder and rebuilds the strip.
    writePicture(QStringLiteral("raiz/alfa/um.bmp"), 20, 10);
    w.TView_NodeClick(node->child(0));
    EXPECT_EQ(w.File1->path(), file(QStringLiteral("raiz/alfa")));
    EXPECT_EQ(w.lblPath->text(), file(QStringLiteral("raiz/alfa")));
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(w.picSlide->cell(0).Tag, QStringLiteral("um.bmp"));
}

// The folder's node exists but its path was never created, as with a drive pulled out after the
// tree was filled. Expanding it and clicking it are both tried.
TEST_F(BrowserWindowTest, AFolderThatIsGoneSaysTheDeviceIsNotAvailable)
{
    auto& w = window();
    const QString key = file(QStringLiteral("pendrive")) + QLatin1Char('/');
    QTreeWidgetItem* node = w.tView->addNode(nullptr, key, QStringLiteral("PENDRIVE"), 1);
    w.tView->addNode(node, QString(), QString());
    w.TView_Expand(node);
    // The placeholder goes even though nothing could be read, so the node no longer offers to
    // expand.
    EXPECT_EQ(node->childCount(), 0);
    w.TView_NodeClick(node);
    const auto shown = dialogs.messages();
    // The two messages come from two calls, the expansion and the click; neither fails silently.
    ASSERT_EQ(shown.size(), 2);
    for (const auto& m : shown) {
        EXPECT_EQ(m.prompt, QStringLiteral("Dispositivo não disponível!"));
        EXPECT_EQ(m.title, QStringLiteral("Agenda Corvane 0.09"));
        EXPECT_EQ(m.style, 16);
    }
}

// Follows one large photo from the click through the labels, the buttons and two resizes, back to
// the strip.
TEST_F(BrowserWindowTest, AListClickShowsAPhotoFittedAndCentred)
{
    writePicture(QStringLiteral("fotos/grande.jpg"), 4000, 3000);
    auto& w = window();
    // A fixed window size keeps the fitting independent of the stored or default size. 4000 x 3000
    // is far larger than the view, so the picture has to shrink.
    w.resize(900, 700);
    openFolder(w, QStringLiteral("fotos"));
    clickFile(w, QStringLiteral("grande.jpg"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(ZOrder::isInFront(w.PictImagem));
    // The natural size stays that of the file while the widget takes the fitted size; stretch is
    // what draws one into the other.
    EXPECT_EQ(w.Image1->naturalSize(), QSize(4000, 3000));
    EXPECT_TRUE(w.Image1->stretch());
    EXPECT_LE(w.Image1->width(), w.ssScroll1->width());
    EXPECT_LE(w.Image1->height(), w.ssScroll1->height());
    // The upper bounds alone would accept a tiny picture. This one demands more than about 77
    // percent of the view's width (1 / 1.3).
    EXPECT_GT(w.Image1->width(), w.ssScroll1->width() / 1.3);
    EXPECT_EQ(w.Image1->x(), (w.PictImagem->width() - w.Image1->width()) / 2);
    EXPECT_EQ(w.ssScroll1->scrollMode(), 0);
    const QString full = file(QStringLiteral("fotos/grande.jpg"));
    EXPECT_EQ(w.lblPath->text(), full);
    // The label puts a blank before the number, so the expected text starts with one.
    EXPECT_EQ(w.lbltamanho->text(), QLatin1Char(' ') + QString::number(QFileInfo(full).size()) + QStringLiteral(" bytes"));
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("grande.jpg"));
    EXPECT_EQ(w.CurrentFileName, QStringLiteral("grande.jpg"));
    for (ToolButton* b : {w.ctbClips, w.ctbTela, w.ctbMoveTo, w.ctbRename, w.ctbProps, w.ctbimprime, w.ctbmail, w.ctbEfeito})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.button1(4)->isEnabled());
    // A JPEG may become a bitmap but not a JPEG again, so one entry is on and the other off.
    EXPECT_TRUE(w.mnuCBmp->isEnabled());
    EXPECT_FALSE(w.mnuCJpg->isEnabled());

    // A larger window keeps the picture's size and centres it again.
    const QSize fitted = w.Image1->size();
    w.resize(1100, 800);
    // The resize takes effect on the layout through events, so they have to run before positions
    // are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Image1->size(), fitted);
    EXPECT_EQ(w.Image1->x(), (w.PictImagem->width() - fitted.width()) / 2);
    EXPECT_EQ(w.Image1->y(), (w.PictImagem->height() - fitted.height()) / 2);
    // A smaller one than the picture puts it at the top left.
    w.resize(400, 300);
    QCoreApplication::processEvents();
    // Centring would give a negative position once the picture is wider than its frame, and its
    // left and top edges could not be reached; the position stops at zero.
    EXPECT_EQ(w.Image1->pos(), QPoint(0, 0));

    // The thumbnail button goes back to the strip and switches the file buttons off.
    w.CtbClips_Click();
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
    EXPECT_TRUE(w.lblNome->text().isEmpty());
    EXPECT_FALSE(w.ctbClips->isEnabled());
    EXPECT_FALSE(w.button1(1)->isEnabled());
    EXPECT_TRUE(w.ctbRefresh->isEnabled());
}

// One sideways photo goes through each way of reading: header size, full load, thumbnail and the
// window. All have to agree that it stands upright.
TEST_F(BrowserWindowTest, APhonePhotoStandsUprightInTheListStripAndFullScreenReads)
{
    const QString path = writeBytes(QStringLiteral("fotos/celular.jpg"), sidewaysPhoto(600, 400));
    // A plain QImageReader reports the stored rows without the turn. This proves that the file
    // really is sideways and that the next check is not met by accident.
    ASSERT_EQ(QImageReader(path).size(), QSize(600, 400)) << "stored sideways";
    EXPECT_EQ(PictureFile::headerSize(path), QSize(400, 600));
    const QImage upright = PictureFile::load(path);
    ASSERT_EQ(upright.size(), QSize(400, 600));
    // Turning clockwise makes the stored left edge the top. Row 20 of the upright picture comes
    // from stored column 20, in the red half that ends at 300, and row 580 from column 580, in the
    // blue one.
    EXPECT_GT(qRed(upright.pixel(200, 20)), 200) << "the stored left half is the top";
    EXPECT_GT(qBlue(upright.pixel(200, 580)), 200);

    // The thumbnail is decoded small and turned too: taller than wide, red on top.
    const QImage square = PictureFile::thumbnail(path, 90, Qt::lightGray);
    // A 400 x 600 picture takes at most 60 of the 90 columns, so centred it leaves about 15 free
    // at each side, and x = 5 falls on the background. The middle of the picture is near row 45,
    // so rows 20 and 70 lie clearly in red and in blue.
    ASSERT_EQ(square.size(), QSize(90, 90));
    EXPECT_EQ(square.pixel(5, 45), QColor(Qt::lightGray).rgb()) << "a tall picture leaves the sides free";
    EXPECT_GT(qRed(square.pixel(45, 20)), 200);
    EXPECT_GT(qBlue(square.pixel(45, 70)), 200);

    auto& w = window();
    openFolder(w, QStringLiteral("fotos"));
    clickFile(w, QStringLiteral("celular.jpg"));
    EXPECT_EQ(w.Image1->naturalSize(), QSize(400, 600));
    EXPECT_GT(w.Image1->height(), w.Image1->width());
}

// The budget counts pixels: a small file that declares more is neither read
// nor thumbnailed at full size, at any size asked, and its size is said.
TEST_F(BrowserWindowTest, APicturePastTheBudgetIsNeitherReadNorThumbnailed)
{
    // The limit itself is still allowed: 8192 x 8192 is 67,108,864 pixels, and one more row of
    // 8192 goes past it.
    EXPECT_FALSE(PictureFile::tooLarge(QSize(8192, 8192)));
    EXPECT_TRUE(PictureFile::tooLarge(QSize(8192, 8193)));
    // An invalid size does not count as too large, so a file with no readable size gets the
    // general message instead of a false one about its dimensions.
    EXPECT_FALSE(PictureFile::tooLarge(QSize()));
    const QString huge = writeBytes(QStringLiteral("grande.bmp"), smallFileOfAHugePicture(16000, 12000));
    EXPECT_EQ(PictureFile::headerSize(huge), QSize(16000, 12000));
    EXPECT_TRUE(PictureFile::load(huge).isNull());
    // Asking for a small result does not lift the limit: the declared 192,000,000 pixels count,
    // not the 160 x 120 wanted.
    EXPECT_TRUE(PictureFile::load(huge, QSize(160, 120)).isNull());
    EXPECT_TRUE(PictureFile::thumbnail(huge, 90, Qt::lightGray).isNull());
    EXPECT_EQ(PictureFile::notShownMessage(huge), QStringLiteral("A imagem é grande demais: 16000 × 12000"));
    // The same file within the budget reads.
    const QString fits = writeBytes(QStringLiteral("cabe.bmp"), smallFileOfAHugePicture(100, 80));
    EXPECT_EQ(PictureFile::load(fits).size(), QSize(100, 80));
    EXPECT_FALSE(PictureFile::thumbnail(fits, 90, Qt::lightGray).isNull());
    // Within the budget the size is no reason to refuse, so the same function falls back to its
    // general text.
    EXPECT_EQ(PictureFile::notShownMessage(fits), QStringLiteral("Arquivo Inválido !"));
}

// The sizes differ from file to file, so naturalSize tells which picture is really shown and not
// merely which name is.
TEST_F(BrowserWindowTest, PngAndJpegFilesAreListedAndArrowKeysShowThem)
{
    writePicture(QStringLiteral("fotos/a.bmp"), 30, 20);
    writePicture(QStringLiteral("fotos/c.jpg"), 20, 30);
    QImage png(25, 25, QImage::Format_ARGB32);
    png.fill(QColor(0, 128, 0, 128));
    ASSERT_TRUE(png.save(file(QStringLiteral("fotos/b.png")), "PNG"));
    ASSERT_TRUE(png.save(file(QStringLiteral("fotos/d.jpeg")), "JPEG"));
    writeBytes(QStringLiteral("fotos/e.txt"), "não é figura");
    auto& w = window();
    openFolder(w, QStringLiteral("fotos"));
    QStringList listed;
    for (int i = 0; i < w.File1->count(); ++i)
        listed << w.File1->list(i);
    // The text file is left out and the rest stand in name order, which the key steps below rely
    // on: Down from the first reaches b.png, End reaches d.jpeg, and Up from there c.jpg.
    EXPECT_EQ(listed, (QStringList{"a.bmp", "b.png", "c.jpg", "d.jpeg"}));

    // A keyboard choice is a choice: each arrow shows the picture it lands on.
    w.File1->setFocus();
    clickFile(w, QStringLiteral("a.bmp"));
    ASSERT_EQ(w.CurrentFileName, QStringLiteral("a.bmp"));
    QTest::keyClick(w.File1, Qt::Key_Down);
    // A key starts a read just as a click does, so each step waits before the name and the size
    // are compared.
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(w.CurrentFileName, QStringLiteral("b.png"));
    EXPECT_EQ(w.Image1->naturalSize(), QSize(25, 25));
    EXPECT_TRUE(ZOrder::isInFront(w.PictImagem));
    QTest::keyClick(w.File1, Qt::Key_End);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(w.CurrentFileName, QStringLiteral("d.jpeg"));
    QTest::keyClick(w.File1, Qt::Key_Up);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("c.jpg"));
    EXPECT_EQ(w.Image1->naturalSize(), QSize(20, 30));
    QTest::keyClick(w.File1, Qt::Key_Home);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(w.CurrentFileName, QStringLiteral("a.bmp"));
    // A key that does not move the choice shows nothing again.
    w.CtbClips_Click();
    // The first row is already the current one, so Home changes nothing and the strip has to stay
    // in front. The wait that follows gives a wrongly started read time to show itself.
    QTest::keyClick(w.File1, Qt::Key_Home);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
}

// One good picture is shown first; then each bad file is clicked, and the labels must still
// describe the good one. The bad ones fail in different ways: no picture data, an empty file, or a
// declared size past the budget.
TEST_F(BrowserWindowTest, ADamagedOrUnreadableFileLeavesTheLabelsAsTheyWere)
{
    writePicture(QStringLiteral("fotos/boa.bmp"), 30, 20);
    writeBytes(QStringLiteral("fotos/quebrada.jpg"), QByteArray("isto nao e uma foto"));
    writeBytes(QStringLiteral("fotos/vazia.bmp"), QByteArray());
    writeBytes(QStringLiteral("fotos/desenho.wmf"), QByteArray::fromHex("d7cdc69a0000"));
    writeBytes(QStringLiteral("fotos/enorme.bmp"), hugeBitmap());
    // About a kilobyte that unpacks to 16000 x 16000: refused, not read.
    writeBytes(QStringLiteral("fotos/pequena-enorme.bmp"), smallFileOfAHugePicture(16000, 16000));
    writeBytes(QStringLiteral("fotos/grande.png"), pngHeaderOfAHugePicture(20000, 20000));
    // The size that counts is the whole canvas of the animation, which the expected message
    // quotes; its single small frame does not make it acceptable.
    writeBytes(QStringLiteral("fotos/tela.gif"), HostilePictures::gif({20000, 20000}, {{{0, 0}, {1, 1}}}));
    writeBytes(QStringLiteral("fotos/icone.ico"), HostilePictures::iconHolding(HostilePictures::png(16000, 16000)));
    auto& w = window();
    openFolder(w, QStringLiteral("fotos"));
    // The list goes by names, so all nine files appear, the eight bad ones included. The strip is
    // the one that drops what it cannot draw.
    EXPECT_EQ(w.File1->listCount(), 9);
    // Only the good one has a cell: none is decoded at full size for its thumbnail.
    EXPECT_EQ(w.picSlide->count(), 1);
    EXPECT_EQ(w.picSlide->cell(0).Tag, QStringLiteral("boa.bmp"));
    clickFile(w, QStringLiteral("boa.bmp"));
    // These are copies of the good picture's texts, taken before the first bad click, for the
    // comparison in each row.
    const QString path = w.lblPath->text();
    const QString size = w.lbltamanho->text();
    const QString invalid = QStringLiteral("Arquivo Inválido !");
    const QList<QPair<const char*, QString>> rows{
        {"quebrada.jpg", invalid},
        {"vazia.bmp", invalid},
        {"desenho.wmf", invalid},
        // Its header asks for more pixel data than the file holds, past the budget.
        {"enorme.bmp", QStringLiteral("A imagem é grande demais: 20000 × 20000")},
        {"pequena-enorme.bmp", QStringLiteral("A imagem é grande demais: 16000 × 16000")},
        {"grande.png", QStringLiteral("A imagem é grande demais: 20000 × 20000")},
        {"tela.gif", QStringLiteral("A imagem é grande demais: 20000 × 20000")},
        // Its directory says 16 x 16.
        {"icone.ico", QStringLiteral("A imagem é grande demais: 16000 × 16000")},
    };
    for (const auto& [name, message] : rows) {
        // Cleared for each row, so that a count of one means this click alone and lastMessage
        // cannot be a leftover from the row before.
        dialogs.clear();
        clickFile(w, QString::fromLatin1(name));
        ASSERT_EQ(dialogs.messages().size(), 1) << name;
        EXPECT_EQ(dialogs.lastMessage()->prompt, message);
        EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Zavadeviv"));
        EXPECT_EQ(dialogs.lastMessage()->style, 0);
        EXPECT_EQ(w.lblPath->text(), path);
        EXPECT_EQ(w.lbltamanho->text(), size);
        EXPECT_EQ(w.lblNome->text(), QStringLiteral("boa.bmp"));
    }
    // A file deleted after the listing is said as gone.
    QFile::remove(file(QStringLiteral("fotos/boa.bmp")));
    // The list still holds the name, since nothing reloaded it after the removal. The click
    // therefore meets a missing file, which has its own text and is not called invalid.
    dialogs.clear();
    clickFile(w, QStringLiteral("boa.bmp"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt,
              QStringLiteral("O arquivo não existe mais: ") + QDir::toNativeSeparators(file(QStringLiteral("fotos/boa.bmp"))));
}

// Opening a FIFO for reading normally blocks until someone writes to it, so a click that opened
// one like a plain file would freeze the window. Both roads are tried, the still picture and the
// animation.
TEST_F(BrowserWindowTest, AFifoInTheListAnswersAtOnce)
{
    writePicture(QStringLiteral("fotos/boa.bmp"), 30, 20);
    writePicture(QStringLiteral("fotos/fila.jpg"), 30, 20);
    writeBytes(QStringLiteral("fotos/fila.gif"), twoFrameGif());
    auto& w = window();
    openFolder(w, QStringLiteral("fotos"));
    ASSERT_EQ(w.File1->listCount(), 3);
    clickFile(w, QStringLiteral("boa.bmp"));
    // Listed as pictures, then turned into FIFOs: a click reads nothing and waits for nothing.
    for (const char* name : {"fila.jpg", "fila.gif"}) {
        const QString path = file(QStringLiteral("fotos/") + QString::fromLatin1(name));
        // The files must be real pictures while the folder is listed and change only afterwards;
        // the list keeps their names, and the click meets something else under them.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(FifoWatchdog::makeFifo(path));
        dialogs.clear();
        // The watchdog has to exist before the click, because a blocked click would never get as
        // far as the next line.
        FifoWatchdog watchdog(path);
        clickFile(w, QString::fromLatin1(name));
        EXPECT_TRUE(watchdog.done()) << name;
        ASSERT_EQ(dialogs.messages().size(), 1) << name;
        EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Arquivo Inválido !"));
    }
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("boa.bmp"));
}

TEST_F(BrowserWindowTest, GifsPlayAndACutOneIsToldTruncated)
{
    const QByteArray gif = twoFrameGif();
    writeBytes(QStringLiteral("anim/ok.gif"), gif);
    // Without its last 12 bytes the animation still has its header and some picture data, so there
    // is something left to show as a still.
    writeBytes(QStringLiteral("anim/cortado.gif"), gif.left(gif.size() - 12));
    auto& w = window();
    openFolder(w, QStringLiteral("anim"));
    clickFile(w, QStringLiteral("ok.gif"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Visibility is asked relative to the window, so the answer depends on the viewer's own state
    // and not on whether the window is on screen.
    EXPECT_TRUE(w.mcGif->isVisibleTo(&w));
    EXPECT_FALSE(w.Image1->isVisibleTo(&w));
    EXPECT_TRUE(w.mcGif->isPlaying());
    // Unlike a large photo the animation keeps its own size, two pixels by one, and is only
    // centred.
    EXPECT_EQ(w.mcGif->size(), QSize(2, 1));
    EXPECT_EQ(w.mcGif->x(), (w.PictImagem->width() - 2) / 2);
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("ok.gif"));
    EXPECT_FALSE(w.ctbEfeito->isEnabled());
    EXPECT_FALSE(w.mnuCJpg->isEnabled());

    // Cut: said so, and shown as the still picture it gave, under its own name.
    clickFile(w, QStringLiteral("cortado.gif"));
    // The whole animation gave no message, so one in total belongs to the cut file.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Arquivo Truncado: ") + file(QStringLiteral("anim/cortado.gif")));
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("cortado.gif"));
    EXPECT_EQ(w.shownFile(), file(QStringLiteral("anim/cortado.gif")));
    EXPECT_FALSE(w.mcGif->isVisibleTo(&w));
    EXPECT_TRUE(w.Image1->isVisibleTo(&w));
    EXPECT_EQ(w.Image1->picture().size(), QSize(2, 1));
}

// The whole path decides here, not only the file's extension: ".gif" in the folder's name is
// enough to have foto.jpg read as an animation, which it is not, hence the message about a cut
// file.
TEST_F(BrowserWindowTest, AFolderNamedLikeAGifSendsEveryFileDownTheGifRoad)
{
    writePicture(QStringLiteral("album.gif/foto.jpg"), 40, 30);
    auto& w = window();
    openFolder(w, QStringLiteral("album.gif"));
    clickFile(w, QStringLiteral("foto.jpg"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt,
              QStringLiteral("Arquivo Truncado: ") + file(QStringLiteral("album.gif/foto.jpg")));
}

// UpdateConvertMenus reads the path from lblPath, so the rows need no real files. They cover
// capitals, a longer extension after a shorter one, and folders whose names end like pictures:
// "/f.bmp/a.jpg" counts as a JPEG.
TEST_F(BrowserWindowTest, ConvertMenusFollowTheFileNamesOwnExtension)
{
    auto& w = window();
    struct Row {
        const char* path;
        bool bmp, jpg, ico, convert, effects;
    };
    // Each row starts from everything enabled.
    const Row rows[] = {
        {"/f/a.bmp", false, true, true, true, true},   {"/f/a.gif", true, false, false, true, false},
        {"/f/a.jpg", true, false, false, true, true},  {"/f/a.ico", true, false, false, true, true},
        {"/f/a.wmf", true, true, true, false, false},  {"/f/a.CUR", true, true, true, false, false},
        {"/f/a.png", true, true, true, true, true},    {"/f.bmp/a.jpg", true, false, false, true, true},
        {"/x.gif/a.png", true, true, true, true, true}, {"/f/a.gif.JPEG", true, false, false, true, true},
    };
    for (const Row& r : rows) {
        // The reset matters because the button states outlive a row: what "/f/a.gif" switched off
        // would otherwise be blamed on the row after it.
        for (QAction* a : {w.mnuCBmp, w.mnuCJpg, w.mnuCIco})
            a->setEnabled(true);
        w.button1(4)->setEnabled(true);
        w.ctbEfeito->setEnabled(true);
        w.lblPath->setText(QString::fromLatin1(r.path));
        w.UpdateConvertMenus();
        EXPECT_EQ(w.mnuCBmp->isEnabled(), r.bmp) << r.path;
        EXPECT_EQ(w.mnuCJpg->isEnabled(), r.jpg) << r.path;
        EXPECT_EQ(w.mnuCIco->isEnabled(), r.ico) << r.path;
        EXPECT_EQ(w.button1(4)->isEnabled(), r.convert) << r.path;
        EXPECT_EQ(w.ctbEfeito->isEnabled(), r.effects) << r.path;
    }
}

// Here the files are really clicked and nothing is reset in between, so a state left over from the
// file before would show. After a.gif has switched the effects off, b.png has to switch them on
// again.
TEST_F(BrowserWindowTest, EveryListedFileSetsTheConvertAndEffectsButtonsAnew)
{
    writeBytes(QStringLiteral("fotos/a.gif"), twoFrameGif());
    writePicture(QStringLiteral("fotos/b.png"), 20, 10);
    writePicture(QStringLiteral("fotos/c.jpg"), 20, 10);
    writePicture(QStringLiteral("fotos/d.jpeg"), 20, 10);
    writePicture(QStringLiteral("fotos/e.bmp"), 20, 10);
    auto& w = window();
    openFolder(w, QStringLiteral("fotos"));
    struct Row {
        const char* name;
        bool bmp, jpg, ico, effects;
    };
    // Each file follows one whose buttons differ.
    const Row rows[] = {
        {"a.gif", true, false, false, false}, {"b.png", true, true, true, true},  {"c.jpg", true, false, false, true},
        {"b.png", true, true, true, true},    {"e.bmp", false, true, true, true}, {"d.jpeg", true, false, false, true},
        {"a.gif", true, false, false, false}, {"d.jpeg", true, false, false, true},
    };
    for (const Row& r : rows) {
        clickFile(w, QLatin1String(r.name));
        ASSERT_EQ(w.CurrentFileName, QLatin1String(r.name));
        EXPECT_EQ(w.mnuCBmp->isEnabled(), r.bmp) << r.name;
        EXPECT_EQ(w.mnuCJpg->isEnabled(), r.jpg) << r.name;
        EXPECT_EQ(w.mnuCIco->isEnabled(), r.ico) << r.name;
        EXPECT_TRUE(w.button1(4)->isEnabled()) << r.name;
        EXPECT_EQ(w.ctbEfeito->isEnabled(), r.effects) << r.name;
    }
    // With no file shown there is nothing for the effects to work on.
    w.CtbClips_Click();
    EXPECT_FALSE(w.ctbEfeito->isEnabled());
    clickFile(w, QStringLiteral("c.jpg"));
    // The click on c.jpg has just enabled the effects, so it is the slide show that switches them
    // off. Stopping the show does not bring them back.
    w.ctbSlide_Click();
    EXPECT_FALSE(w.ctbEfeito->isEnabled());
    w.ctbSlideF_Click();
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_FALSE(w.ctbEfeito->isEnabled());
}

TEST_F(BrowserWindowTest, TheLayoutFollowsTheWindowAndSurvivesATinyOne)
{
    auto& w = window();
    // States the layout as relations between the widgets instead of fixed numbers, so it holds at
    // any usable window size and can be run again after each change.
    auto expectArranged = [&] {
        EXPECT_EQ(w.mcsplitbar1->y(), w.ctbBar->height() + w.CtbBar3->height());
        // The split area gets what the three bars leave of the window's height; this difference
        // turns negative in a window 10 pixels high.
        EXPECT_EQ(w.mcsplitbar1->height(), w.height() - w.ctbBar->height() - w.ctbBar2->height() - w.CtbBar3->height());
        EXPECT_EQ(w.Pictclips->height(), w.Picture1->height());
        EXPECT_LE(w.cmdFechar->x() + w.cmdFechar->width(), w.ctbBar2->width());
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(w.button1(i)->x(), w.button1(i - 1)->x() + w.button1(i - 1)->width());
        EXPECT_GT(w.picFrame->width(), 0);
    };
    w.resize(1000, 700);
    QCoreApplication::processEvents();
    expectArranged();
    // Too small for the bars: nothing is said, and at a usable size again
    // everything is back in place.
    w.resize(20, 10);
    // The events run after each step, so that the tiny and the minimized size are really laid out
    // and not merged into the last resize.
    QCoreApplication::processEvents();
    w.showMinimized();
    QCoreApplication::processEvents();
    w.showNormal();
    w.resize(800, 600);
    QCoreApplication::processEvents();
    // Looks at everything shown, since an error during the tiny layout would have come up as a
    // dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    expectArranged();
}

TEST_F(BrowserWindowTest, ADriveThatCannotBeReadSendsTheListBack)
{
    auto& w = window();
    // The entry's text is for the user; its data holds the path, which points at a folder that was
    // never made.
    w.Drive1->addItem(QStringLiteral("/sumiu/ PENDRIVE"), file(QStringLiteral("sumiu")) + QLatin1Char('/'));
    w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
    // Switched on beforehand, so that finding it off proves that the change of drive did it.
    w.ctbimprime->setEnabled(true);
    w.Drive1_Change();
    EXPECT_FALSE(w.ctbimprime->isEnabled());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Erro ao acessar o drive\r\nVerifique a unidade ou o disco"));
    EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Zavadeviv"));
    // The unreadable entry is the last one; the box must not stay on it after the message.
    EXPECT_NE(w.Drive1->currentIndex(), w.Drive1->count() - 1);
    // A readable drive points the folder list at it.
    w.Drive1->setCurrentIndex(1);
    w.Drive1_Change();
    EXPECT_EQ(w.Dir1->property("Path").toString(), QStringLiteral("/"));
}

TEST_F(BrowserWindowTest, OddNamesAndLinksInARingEndNothing)
{
    writePicture(QStringLiteral("estranha/férias; 1 & 2 $(x).bmp"), 30, 20);
    makeFolder(QStringLiteral("estranha/sub"));
    // This link points at itself, so it never leads to a file. The next one, inside sub, leads
    // back up to the parent and makes a ring of folders.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("estranha/anel.jpg")), file(QStringLiteral("estranha/anel.jpg"))));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("estranha")), file(QStringLiteral("estranha/sub/volta"))));
    auto& w = window();
    openFolder(w, QStringLiteral("estranha"));
    // The self-link has a picture's name but gets no cell; the one cell belongs to the file with
    // blanks, signs and an accent in its name.
    ASSERT_EQ(w.picSlide->count(), 1);
    EXPECT_EQ(w.picSlide->cell(0).Tag, QStringLiteral("férias; 1 & 2 $(x).bmp"));
    w.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("férias; 1 & 2 $(x).bmp"));
    // The link back to the folder expands like any folder, one level at a time.
    const QString key = file(QStringLiteral("estranha/sub")) + QLatin1Char('/');
    QTreeWidgetItem* node = w.tView->addNode(nullptr, key, QStringLiteral("sub"), 2);
    w.tView->addNode(node, QString(), QString());
    w.TView_Expand(node);
    ASSERT_EQ(node->childCount(), 1);
    // The child is the link back, and expanding it lists the parent's only folder, sub. Since an
    // expansion reads a single level, the ring cannot keep it running.
    w.TView_Expand(node->child(0));
    EXPECT_EQ(node->child(0)->childCount(), 1);
}

TEST_F(BrowserWindowTest, TheAlbumPluginOfTheProgramFolderJoinsThePluginMenu)
{
    // The plug-ins have to be in the program folder before window() is called, because the menu is
    // already filled when the test reads it.
    for (const char* name : {"CrPAlb", "CrPTel"})
        ASSERT_TRUE(installHelper(QString::fromLatin1(name)));
    auto& w = window();
    const QList<QAction*> entries = w.mnuAllPlugins->actions();
    // Two plug-ins are installed, but the menu holds the hidden design element and one entry: the
    // second plug-in gets none here.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Ação Alb"));
    // The action carries the name of the plug-in's class as its data, so an entry can be told
    // apart without its visible text.
    EXPECT_EQ(entries[1]->data().toString(), QStringLiteral("CrPAlb.clsPluginInterface"));
    EXPECT_TRUE(entries[1]->isVisible());
}

TEST_F(BrowserWindowTest, ThePointerOverThePictureArmsTheMagnifier)
{
    writePicture(QStringLiteral("m/a.bmp"), 40, 30);
    auto& w = window();
    openFolder(w, QStringLiteral("m"));
    // Lists and trees receive their mouse events on the viewport, which is why the rows name it
    // for File1 and tView. No button is pressed: hovering alone must set the flag.
    auto move = [](QWidget* over, const QPoint& at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), over->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(over, &e);
    };
    // The expected value flips from row to row, and the first row differs from the flag's value at
    // opening, so a move that changed nothing would be noticed.
    const std::pair<QWidget*, bool> rows[] = {
        {w.File1->viewport(), false}, {w.picSlide, true},  {w.tView->viewport(), false}, {w.Image1, true},
        {w.picFrame, false},          {w.mcGif, true},     {w.Picture4, false},          {w.picSlide, true},
        {w.PictImagem, false},
    };
    for (const auto& [over, flag] : rows) {
        move(over, QPoint(5, 5));
        EXPECT_EQ(w.MouseOverPicture, flag) << over->objectName().toStdString();
    }
}

TEST_F(BrowserWindowTest, StoredSettingsApplyAtTheNextStart)
{
    {
        // The inner block ends the life of this reference together with the window, which is
        // unloaded and deleted before the second one is made.
        auto& first = window();
        Recordset& config = first.configRs();
        ASSERT_TRUE(config.edit());
        config.setValue(QStringLiteral("ativezoom"), QStringLiteral("Sim"));
        // Colours are stored as one number, red + 256 * green + 65536 * blue. This one reads back
        // as (255, 128, 0), and 65536 * 200 below as (0, 0, 200).
        config.setValue(QStringLiteral("fundojanela"), 255 + 256 * 128);
        config.setValue(QStringLiteral("fundotela"), 65536 * 200);
        config.setValue(QStringLiteral("thumbs"), QStringLiteral("120 x 100 - 80 x 80"));
        ASSERT_TRUE(config.update());
        ASSERT_TRUE(first.unload());
        // Deletion is only posted by the unload. Running it now makes the next window() build a
        // new window, which has to read the stored row afresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto& w = window();
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.txtZoom->text(), QStringLiteral("Sim"));
    EXPECT_EQ(w.ssScroll1->content()->palette().color(QPalette::Window), QColor(255, 128, 0));
    EXPECT_EQ(w.fullScreenColor(), QColor(0, 0, 200));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("120 "));
    EXPECT_EQ(w.Text2->text(), QStringLiteral(" 100"));
}

// A second kind of form with nothing of its own; it only has to be registered and open when the
// browser closes.
class OtherWindow : public Form {};

TEST_F(BrowserWindowTest, ClosingTheWindowUnloadsTheOthersAndCancelsTheStrip)
{
    // Forty large photos keep the strip busy long enough for the window to be closed in the middle
    // of the work.
    for (int i = 0; i < 40; ++i)
        writePicture(QStringLiteral("muitas/f%1.jpg").arg(i), 1200, 900);
    auto& w = window();
    Forms::get<OtherWindow>();
    w.File1->setPath(file(QStringLiteral("muitas")));
    // If the strip were already finished, the close would have nothing to cancel and the test
    // would prove nothing.
    EXPECT_TRUE(w.isBuildingThumbnails());
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
    // Runs the posted deletions inside the test, so that a late thumbnail reaching a deleted
    // window would show up here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

// Tab goes through the browser as it reads: the commands, the picture bar,
// the folders and their files, the picture, then the bottom bar.
TEST_F(BrowserWindowTest, TabFollowsTheReadingOrder)
{
    writePicture(QStringLiteral("fotos/foto.png"), 40, 30);
    auto& w = window();
    w.show();
    w.activateWindow();
    // Keyboard focus moves only within an active window, so the walk cannot start before the
    // window system has made it one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    openFolder(w, QStringLiteral("fotos"));
    clickFile(w, QStringLiteral("foto.png"));
    // With the picture in front, its scroll area can be a tab stop; the expected list names it
    // right after the file list.
    ASSERT_TRUE(ZOrder::isInFront(w.PictImagem));
    // Every command can be reached, whatever the picture allows.
    for (int i = 0; i < 5; ++i)
        w.button1(i)->setEnabled(true);
    // Disabled buttons are skipped by Tab, so they are switched on by hand to have their places in
    // the order checked too.
    for (ToolButton* b : {w.ctbClips, w.ctbTela, w.ctbMoveTo, w.ctbCopyTo, w.ctbRename, w.ctbProps, w.ctbEfeito, w.ctbimprime})
        b->setEnabled(true);
    w.button1(0)->setFocus();
    // There are 24 different stops; the 25th has to be the first again, which shows that the order
    // closes into a circle.
    EXPECT_EQ(tabStops(25), (QStringList{"button1_0", "button1_1", "button1_2", "button1_3", "button1_4", "ctbClips",
                                         "ctbTela", "ctbSlide", "ctbMoveTo", "ctbCopyTo", "ctbRename", "ctbProps",
                                         "ctbTools", "ctbRefresh", "ctbEfeito", "tView", "File1", "ssScroll1",
                                         "ZazedTBButton2", "ctbmail", "ctbpesquisa", "ctbimprime", "ctbajuda",
                                         "cmdFechar", "button1_0"}));
}
