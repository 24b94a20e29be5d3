/*
 * Drives the full screen picture window from a host form and checks what ends up on screen. The
 * path travels through the host's lblPath label, and the picture lands in either Image1 or mcGif,
 * with both hidden when it cannot be read. Clicks then zoom, arrow keys move and Escape closes.
 * The tests share the open() helper, which waits for the reading to end so that sizes and
 * visibility can be checked at once.
 */
#include "BrowserFixture.h"
#include "support/AnimatedGif.h"

#include "browser/frmTelaCheia.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"

#include <QLabel>
#include <QTest>

namespace {

// A host as the album or the browser is one: a window with a label lblPath.
class Host : public Form {
public:
    Host()
    {
        setObjectName("frmHost");
        lblPath = new QLabel(this);
        lblPath->setObjectName("lblPath");
        lblPath->hide();
    }
    QLabel* lblPath;
};

class FullScreenTest : public BrowserFixture {
protected:
    frmTelaCheia& open(const QString& path)
    {
        // The opener is given the host and a colour but no path, so the label has to hold the path
        // before the call.
        host.lblPath->setText(path);
        frmTelaCheia& v = frmTelaCheia::open(host, Qt::darkBlue);
        // The picture is read off the window's thread.
        EXPECT_TRUE(QTest::qWaitFor([&v] { return !v.isReading(); }, 20000));
        return v;
    }
    Host host;
};

TEST_F(FullScreenTest, ThreeClicksEnlargeByOnePointThreeEachAndRecentre)
{
    auto& v = open(writePicture("a.bmp", 400, 300));
    v.setScreenSize(QSize(1280, 1024));
    EXPECT_EQ(v.palette().color(QPalette::Window), QColor(Qt::darkBlue));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(v.Image1, Qt::LeftButton);
    // 400 x 300 enlarged three times by 1.3 is 878.8 x 659.1, which rounds to 879 x 659.
    EXPECT_EQ(v.Image1->size(), QSize(879, 659));
    EXPECT_TRUE(v.Image1->stretch());
    EXPECT_NEAR(v.Image1->geometry().center().x(), 640, 1);
    EXPECT_NEAR(v.Image1->geometry().center().y(), 512, 1);
    QTest::mouseClick(v.Image1, Qt::RightButton);
    QTest::mouseClick(v.Image1, Qt::RightButton);
    QTest::mouseClick(v.Image1, Qt::RightButton);
    EXPECT_EQ(v.Image1->size(), QSize(400, 300));
}

TEST_F(FullScreenTest, ALargePictureIsNotShrunkAndArrowsMoveByAThirtiethOfTheHeight)
{
    auto& v = open(writePicture("big.bmp", 3000, 200));
    const QSize screen = v.screenSize();
    EXPECT_EQ(v.Image1->size(), QSize(3000, 200));
    EXPECT_EQ(v.Image1->x(), (screen.width() - 3000) / 2);
    const int x = v.Image1->x();
    const int y = v.Image1->y();
    QTest::keyClick(&v, Qt::Key_Left);
    QTest::keyClick(&v, Qt::Key_Left);
    QTest::keyClick(&v, Qt::Key_Down);
    // Two presses of Left: on a screen 768 high that is 2 x 25.6 = 51.2 pixels, hence the
    // tolerance of one.
    EXPECT_NEAR(v.Image1->x(), x - 2 * screen.height() / 30.0, 1);
    EXPECT_NEAR(v.Image1->y(), y + screen.height() / 30.0, 1);
}

TEST_F(FullScreenTest, ZoomStopsBeforeASideTooLargeOrTooSmall)
{
    auto& v = open(writePicture("a.bmp", 400, 2));
    for (int i = 0; i < 60; ++i)
        v.Image1_MouseUp(Qt::LeftButton);
    EXPECT_LE(v.imageSize().width(), 32767);
    // One more step would pass the limit: 400 x 1.3^16 is about 26,617, and a 17th step would give
    // about 34,600.
    EXPECT_GT(v.imageSize().width() * 1.3, 32767);
    for (int i = 0; i < 120; ++i)
        v.Image1_MouseUp(Qt::RightButton);
    EXPECT_GE(v.imageSize().height(), 1);
    EXPECT_LT(v.imageSize().height() / 1.3, 1);
}

TEST_F(FullScreenTest, AnythingNamedGifGoesToTheViewerAndBadPathsShowTheBackground)
{
    makeFolder("my.GIFs");
    // The file is a bitmap; the letters GIF stand in its folder's name, and that is enough to
    // choose the viewer.
    auto& v = open(writePicture("my.GIFs/photo.bmp", 40, 30));
    EXPECT_FALSE(v.mcGif->isHidden());
    EXPECT_TRUE(v.Image1->isHidden());
    EXPECT_EQ(v.mcGif->pos(), QPoint(0, 0));
    EXPECT_EQ(v.mcGif->fileName(), file("my.GIFs/photo.bmp"));
    QTest::keyClick(&v, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Forms::loaded<frmTelaCheia>());

    for (const QString& bad : {folder(), file("none.jpg"), writeBytes("junk.jpg", "not a picture")}) {
        auto& w = open(bad);
        EXPECT_TRUE(w.Image1->isHidden()) << bad.toStdString();
        EXPECT_TRUE(w.mcGif->isHidden());
        // Closing here makes the next bad path start from a new form, not from one whose controls
        // are already hidden.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(Forms::loaded<frmTelaCheia>());
    }
}

}

TEST_F(FullScreenTest, AnAnimatedGifPlaysWholeAtItsOwnSize)
{
    auto& v = open(writeBytes("anim.gif", animatedGif(400, 300, 3)));
    EXPECT_EQ(v.mcGif->pos(), QPoint(0, 0));
    EXPECT_EQ(v.mcGif->size(), QSize(400, 300));
    // It goes round its three frames and on, each at the viewer's size.
    QTRY_VERIFY_WITH_TIMEOUT(v.mcGif->framesShown() > 4, 20000);
    EXPECT_TRUE(v.mcGif->isPlaying());
    EXPECT_EQ(v.mcGif->currentFrame().size(), QSize(400, 300));
}
