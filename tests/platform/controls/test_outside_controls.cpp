/*
 * Tests a group of independent widgets and helpers, each in a test that builds its own objects:
 * stacking order, link label, tray icon, GIF player, scroll box, image list with tree, grid and
 * font fitting. What depends on the event loop, such as frames being played or scroll bars
 * appearing, is polled with QTRY_VERIFY, which keeps events running while it waits. The function
 * that opens links is set through a static call and not on one label, so the test that replaces it
 * also clears it again.
 */
#include "platform/controls/FitFont.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/GifViewer.h"
#include "support/AnimatedGif.h"
#include "platform/controls/HyperlinkLabel.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "support/CorvaneFixture.h"

#include <QFile>
#include <QMovie>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// A 2 x 1 GIF with two frames, written byte by byte (Qt writes no GIFs).
QByteArray twoFrameGif()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,       // screen 2x1, 2-colour table
        0, 0, 0, 255, 255, 255,                                     // black, white
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                              // 0.1 s per frame
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,       // frame 1
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,       // frame 2
        0x3B};
    // The size is passed because the data holds zero bytes, where a constructor without one would
    // stop. QByteArray copies the data, so the local array may go.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class OutsideControlsTest : public CorvaneFixture {};

} // namespace

TEST_F(OutsideControlsTest, TheControlListedFirstStartsInFront)
{
    QWidget picture;
    auto* calendar = new QWidget(&picture);
    auto* keyPanel = new QWidget(&picture);
    for (auto* w : {calendar, keyPanel})
        w->setGeometry(4, 4, 220, 160);
    auto* elsewhere = new QWidget(&picture);
    elsewhere->setGeometry(300, 0, 10, 10);
    // Qt puts the child made last on top, so keyPanel covers calendar until this call turns the
    // order round.
    ZOrder::asDesigned({calendar, keyPanel});
    EXPECT_TRUE(ZOrder::isInFront(calendar));
    EXPECT_FALSE(ZOrder::isInFront(keyPanel));
    ZOrder::bringToFront(keyPanel);
    EXPECT_TRUE(ZOrder::isInFront(keyPanel));
    EXPECT_FALSE(ZOrder::isInFront(calendar));
    ZOrder::sendToBack(keyPanel);
    EXPECT_TRUE(ZOrder::isInFront(calendar));
}

TEST_F(OutsideControlsTest, HyperlinkOpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char* target;
        const char* url;
    } cases[] = {
        {"joao@exemplo.com.br", "mailto:joao@exemplo.com.br"},
        {"www.exemplo.com.br", "http://www.exemplo.com.br"},
        {"https://exemplo.com.br/a", "https://exemplo.com.br/a"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HyperlinkLabel::urlFor(QString::fromUtf8(c.target)).toString(), QString::fromUtf8(c.url)) << c.target;

    QList<QUrl> opened;
    // Catches the URL in place of opening it. The lambda refers to the local list, so it must be
    // taken out again before the test ends.
    HyperlinkLabel::setOpener([&](const QUrl& u) {
        opened.append(u);
        return true;
    });
    HyperlinkLabel label;
    label.resize(100, 20);
    label.setCaption(QStringLiteral("ana@exemplo.com"));
    label.setLink(label.caption());
    // A caption from the books is never read as markup.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // Reset before the assertion, which leaves the test at once when it fails.
    HyperlinkLabel::setOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
}

TEST_F(OutsideControlsTest, TrayIconReportsALeftClickOnly)
{
    TrayIcon tray;
    QSignalSpy clicked(&tray, &TrayIcon::leftClick);
    tray.setTip(QStringLiteral("Corvane Alarme  /  "));
    tray.add();
    EXPECT_TRUE(tray.isAdded());
    // Emitting the signal stands in for a real click on the tray. Context is the reason Qt gives
    // for a request for the menu, Trigger the one for a plain click.
    emit tray.systemIcon()->activated(QSystemTrayIcon::Context);
    emit tray.systemIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(clicked.count(), 1);
    tray.remove();
    EXPECT_FALSE(tray.isAdded());
}

TEST_F(OutsideControlsTest, GifViewerTellsATruncatedFile)
{
    const QByteArray gif = twoFrameGif();
    for (const auto& [name, data] : {std::pair{"ok.gif", gif}, std::pair{"cut.gif", gif.left(gif.size() - 12)}}) {
        // f is closed at the end of each round, so the bytes are written out before the viewer
        // reads them.
        QFile f(file(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    GifViewer viewer;
    viewer.resize(40, 20);
    viewer.setFileName(file(QStringLiteral("ok.gif")));
    EXPECT_TRUE(viewer.load());
    viewer.play();
    EXPECT_TRUE(viewer.isPlaying());
    EXPECT_EQ(viewer.frameCount(), 2);

    viewer.setFileName(file(QStringLiteral("cut.gif")));
    EXPECT_FALSE(viewer.load());
    // Cut anywhere, even just before the trailer, it is not complete.
    for (int cut = 1; cut < gif.size(); cut += 5)
        EXPECT_FALSE(GifViewer::isComplete(gif.left(gif.size() - cut))) << cut;
    EXPECT_TRUE(GifViewer::isComplete(gif));
    viewer.setFileName(file(QStringLiteral("missing.gif")));
    EXPECT_FALSE(viewer.load());
}

TEST_F(OutsideControlsTest, GifViewerHoldsAFewFramesScaledToItsSizeWhilePlaying)
{
    QFile f(file(QStringLiteral("many.gif")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(animatedGif(64, 48, 40));
    f.close();
    GifViewer viewer;
    viewer.resize(32, 24);
    viewer.setFileName(f.fileName());
    ASSERT_TRUE(viewer.load());
    EXPECT_EQ(viewer.frameCount(), 40);
    EXPECT_EQ(viewer.pictureSize(), QSize(64, 48));
    viewer.play();
    // The condition below does two things on each poll: it raises mostHeld to the highest count
    // seen, then asks for more than 45 frames shown, which passes the 40 in the file and so
    // includes a restart.
    int mostHeld = 0;
    // Past its last frame and round again: never more than a few held.
    QTRY_VERIFY_WITH_TIMEOUT((mostHeld = std::max(mostHeld, viewer.framesHeld()), viewer.framesShown() > 45), 60000);
    EXPECT_LE(mostHeld, 1 + GifViewer::FramesAhead);
    EXPECT_EQ(viewer.currentFrame().size(), QSize(32, 24));

    // A viewer larger than any screen gets frames no larger than a screen's.
    viewer.resize(6000, 30);
    const int shown = viewer.framesShown();
    // Frames prepared before the resize may still have the old size. Waiting for more than
    // FramesAhead further ones makes sure the current frame was scaled afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.framesShown() > shown + GifViewer::FramesAhead, 60000);
    EXPECT_EQ(viewer.currentFrame().width(), GifViewer::LargestSide);
}

TEST_F(OutsideControlsTest, ScrollBoxGrowsWithItsControlsAndHidesBarsInModeZero)
{
    ScrollBox box;
    box.resize(100, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto* picture = new QWidget(box.content());
    picture->setGeometry(0, 0, 300, 50);
    picture->show();
    // The content has to grow past the 100 pixels of the box, or mode 4 would have nothing to
    // scroll.
    QTRY_VERIFY(box.content()->width() >= 300);
    box.setScrollMode(4);
    QTRY_VERIFY(box.horizontalScrollBar()->isVisible());
    box.setScrollMode(0);
    QTRY_VERIFY(!box.horizontalScrollBar()->isVisible());
    EXPECT_EQ(box.scrollMode(), 0);
}

TEST_F(OutsideControlsTest, TreeNodesHaveUniqueKeysAndSwapPicturesWhenExpanded)
{
    ImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(32, 32);
    blue.fill(Qt::blue);
    // Pictures are numbered from 1, and the first sets the size of the list: the blue one, 32
    // pixels wide, is handed out at 16.
    EXPECT_EQ(images.add(red), 1);
    EXPECT_EQ(images.add(blue), 2);
    EXPECT_EQ(images.picture(2).size(), QSize(16, 16));   // the list's size
    EXPECT_TRUE(images.extractIcon(3).isNull());

    TreeView tree;
    tree.setImageList(&images);
    QTreeWidgetItem* drive = tree.addNode(nullptr, QStringLiteral("C:\\"), QStringLiteral("C:"), 1);
    // A child with empty text lets the drive be expanded before its folders are known; the handler
    // below swaps it for a real one.
    tree.addNode(drive, QString(), QString());               // placeholder
    EXPECT_EQ(tree.addNode(nullptr, QStringLiteral("C:\\"), QStringLiteral("again")), nullptr);
    EXPECT_EQ(tree.node(QStringLiteral("C:\\")), drive);

    QStringList expanded;
    QObject::connect(&tree, &TreeView::nodeExpand, [&](QTreeWidgetItem* n) {
        expanded.append(TreeView::key(n));
        if (n->child(0)->text(0).isEmpty()) {
            tree.removeNode(n->child(0));
            tree.addNode(n, QStringLiteral("C:\\fotos\\"), QStringLiteral("fotos"), 1);
        }
    });
    tree.setExpandedImage(drive, 2);
    drive->setExpanded(true);
    EXPECT_EQ(expanded, QStringList{QStringLiteral("C:\\")});
    ASSERT_EQ(drive->childCount(), 1);
    EXPECT_EQ(drive->child(0)->text(0), QStringLiteral("fotos"));
    EXPECT_EQ(drive->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    drive->setExpanded(false);
    EXPECT_EQ(drive->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    tree.removeNode(drive);
    // Removing a node must also forget the keys below it, or a lookup would hand out a deleted
    // item.
    EXPECT_EQ(tree.node(QStringLiteral("C:\\fotos\\")), nullptr);
}

TEST_F(OutsideControlsTest, FlexGridCellsAndSelection)
{
    FlexGrid grid(12, 20);
    grid.resize(400, 300);
    grid.setTextMatrix(11, 19, QStringLiteral("ÿ"));
    // Rows run from 0 to 11, so this is ignored; the grid does not grow, as the row count below
    // shows.
    grid.setTextMatrix(12, 0, QStringLiteral("out of range"));
    QSignalSpy changed(&grid, &FlexGrid::selChange);
    grid.setCurrentCell(11, 19);
    EXPECT_EQ(grid.text(), QStringLiteral("ÿ"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.textMatrix(0, 0), QString());
    EXPECT_EQ(grid.rowCount(), 12);
}

TEST(FitFont, ShrinksTheFaceStepByStepUntilTheTextFits)
{
    const QString text = QStringLiteral("-1.23456789012345E-300");
    QFont points;
    points.setPointSizeF(12);
    QFont pixels;
    pixels.setPixelSize(16);
    // A font is sized in points or in pixels, and the size in the other unit reads -1. So each
    // kind has its own step, a quarter point or a whole pixel.
    for (const auto& [face, step] : {std::pair{points, 0.25}, std::pair{pixels, 1.0}}) {
        const auto size = [](const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : qreal(f.pixelSize()); };
        const int wide = QFontMetrics(face).horizontalAdvance(text);
        EXPECT_EQ(fontToFit(face, text, wide), face);

        // The largest size that fits: one step larger does not.
        const QFont half = fontToFit(face, text, wide / 2);
        EXPECT_EQ(half.family(), face.family());
        EXPECT_LE(QFontMetrics(half).horizontalAdvance(text), wide / 2);
        // One step up has to be too wide; without this check, a face far too small would pass as
        // well.
        QFont larger = half;
        if (half.pointSizeF() > 0)
            larger.setPointSizeF(half.pointSizeF() + step);
        else
            larger.setPixelSize(half.pixelSize() + int(step));
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), wide / 2);

        // No room is no reason to draw smaller than the smallest size.
        EXPECT_EQ(size(fontToFit(face, text, 3, 6)), 6);
    }
}
