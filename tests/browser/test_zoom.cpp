/*
 * Checks zooming at two levels: the size and placement arithmetic of ZoomRules on bare numbers,
 * then a live browser window driven by clicks, menu actions, keys, the wheel and the scroll bars.
 * The window tests load a picture through the file list: set the path, wait for the strip, select
 * the file by name, call File1_Click and wait for the picture. That order matters, because the
 * lookup by name yields a null item until the list holds the file.
 */
#include "BrowserFixture.h"

#include "browser/ZoomRules.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/files/FileListBox.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

namespace {

TEST(ZoomRules, StepsRoundEachSideAndStopAtTheBounds)
{
    EXPECT_EQ(ZoomRules::scaled({400, 300}, 1.3), QSize(520, 390));
    EXPECT_EQ(ZoomRules::scaled({520, 390}, 1 / 1.3), QSize(400, 300));
    EXPECT_EQ(ZoomRules::scaled({0, 0}, 1.3), std::nullopt);
    // 30000 x 1.3 is 39000, past the bound, so the whole step is refused rather than clipped.
    EXPECT_EQ(ZoomRules::scaled({30000, 10}, 1.3), std::nullopt);
    // 10 / 1.3 is 7.69 and 1 / 1.3 is 0.77, which round to 8 and 1. At 0.4 the short side would
    // round to 0, so no size comes back.
    EXPECT_EQ(ZoomRules::scaled({10, 1}, 1 / 1.3), QSize(8, 1));
    EXPECT_EQ(ZoomRules::scaled({10, 1}, 0.4), std::nullopt);
    // 25205 x 1.3 is 32766.5, which rounds up to 32767 and is still accepted.
    EXPECT_EQ(ZoomRules::scaled({25205, 10}, 1.3), QSize(32767, 13));
}

TEST(ZoomRules, AFittingPictureIsCentredAndALargerOneGoesToTheCorner)
{
    struct Row {
        QSize picture;
        QSize pane;
        QPoint at;
        int mode;
    };
    // Centring halves the spare room on each axis: (400 - 200) / 2 and (300 - 100) / 2 both give
    // 100. One side too large is enough for mode 4 and the corner, even if the other side has room
    // to spare.
    const Row rows[] = {
        {{200, 100}, {400, 300}, {100, 100}, 0},
        {{400, 300}, {400, 300}, {0, 0}, 0},    // exactly as large fits
        {{401, 300}, {400, 300}, {0, 0}, 4},    // wider only
        {{100, 301}, {400, 300}, {0, 0}, 4},    // taller only
    };
    for (const Row& r : rows) {
        const auto p = ZoomRules::place(r.picture, r.pane);
        EXPECT_EQ(p.topLeft, r.at) << r.picture.width() << "x" << r.picture.height();
        EXPECT_EQ(p.scrollMode, r.mode);
    }
}

class ZoomTest : public BrowserFixture {
protected:
    // The checks in here are EXPECT because ASSERT needs a function that returns void; a failed
    // wait is reported and the caller still gets the window.
    frmPortfolio& showing(int width, int height)
    {
        writePicture("z.bmp", width, height);
        auto& w = window();
        w.resize(1000, 800);
        w.File1->setPath(folder());
        EXPECT_TRUE(waitForStrip(w));
        w.File1->setCurrentItem(w.File1->findItems("z.bmp", Qt::MatchExactly).value(0));
        w.File1_Click();
        EXPECT_TRUE(waitForPicture(w));
        return w;
    }
};

TEST_F(ZoomTest, ClicksAndKeysZoomAndTheFitNeverEnlarges)
{
    auto& w = showing(40, 30);
    const QSize start = w.Image1->size();
    ASSERT_EQ(start, QSize(40, 30));
    QTest::mouseClick(w.Image1, Qt::LeftButton);
    EXPECT_EQ(w.Image1->size(), QSize(52, 39));
    EXPECT_TRUE(w.Image1->stretch());
    EXPECT_EQ(w.ssScroll1->scrollMode(), 0);
    QTest::mouseClick(w.Image1, Qt::MiddleButton);
    EXPECT_EQ(w.Image1->size(), QSize(52, 39));
    QTest::mouseClick(w.Image1, Qt::RightButton);
    EXPECT_EQ(w.Image1->size(), start);

    w.mnuzoomenos->trigger();
    w.mnuzoomenos->trigger();
    const QSize small = w.Image1->size();
    w.mnujanela_Click();
    EXPECT_EQ(w.Image1->size(), small) << "the fit does not enlarge";

    // The ratios count from the picture's own 40 x 30, not from the size on screen: 5 : 1 gives
    // 200 x 150, and 1 : 2 after it gives 20 x 15, not 100 x 75.
    for (QAction* a : w.mnuaumenta->actions())
        if (a->text() == "5 : 1")
            a->trigger();
    EXPECT_EQ(w.Image1->size(), QSize(200, 150));
    for (QAction* a : w.mnureduz->actions())
        if (a->text() == "1 : 2")
            a->trigger();
    EXPECT_EQ(w.Image1->size(), QSize(20, 15));
    w.muatual->trigger();
    EXPECT_EQ(w.Image1->size(), QSize(40, 30));

    EXPECT_EQ(w.mnuzoomais->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(w.mnujanela->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_TRUE(w.actions().contains(w.mnuzoomais)) << "the keys act with the popup closed";
}

TEST_F(ZoomTest, ALargeZoomScrollsAndStopsAtTheBound)
{
    auto& w = showing(40, 30);
    // Far more steps than fit: at the 1.3 a click gives, forty of them would multiply the width by
    // about 36,000, so the last calls must leave the size alone.
    for (int i = 0; i < 40; ++i)
        w.zoomStep(ZoomRules::Step);
    EXPECT_LE(w.Image1->width(), ZoomRules::LargestSide);
    // One more step would pass the bound, so zooming stopped at the last size that fits and not
    // earlier.
    EXPECT_GT(w.Image1->width() * ZoomRules::Step, ZoomRules::LargestSide);
    EXPECT_EQ(w.Image1->pos(), QPoint(0, 0));
    EXPECT_EQ(w.ssScroll1->scrollMode(), 4);
    w.mnujanela_Click();
    EXPECT_LE(w.Image1->width(), w.ssScroll1->width());
    EXPECT_EQ(w.ssScroll1->scrollMode(), 0);
}

TEST_F(ZoomTest, AZoomedPhotoScrollsToItsFarCorner)
{
    // A 12 MP photo with a red corner, in the window at its opening size.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    for (int y = 2800; y < 3000; ++y)
        for (int x = 3800; x < 4000; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(photo.save(file("big.jpg"), "JPEG", 90));
    auto& w = window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.File1->setPath(folder());
    ASSERT_TRUE(waitForStrip(w));
    w.File1->setCurrentItem(w.File1->findItems("big.jpg", Qt::MatchExactly).value(0));
    w.File1_Click();
    EXPECT_TRUE(waitForPicture(w));
    QScrollBar* across = w.ssScroll1->horizontalScrollBar();
    QScrollBar* down = w.ssScroll1->verticalScrollBar();
    EXPECT_FALSE(across->isVisible());

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&w, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.ssScroll1->scrollMode(), 4);
    // Without a picture taller than the box, the wheel check below would have nothing to scroll.
    ASSERT_GT(w.Image1->height(), w.ssScroll1->height());
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(down->isVisible());

    // The wheel scrolls it down: the picture leaves the wheel to the box's view.
    QWidget* view = w.ssScroll1->viewport();
    const QPoint at = view->rect().center();
    QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::sendEvent(view, &wheel);
    EXPECT_GT(down->value(), 0);

    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QCoreApplication::processEvents();
    // The picture's last pixel in view coordinates. It must lie inside the view before its colour
    // is read from the grab.
    const QPoint corner = w.Image1->mapTo(view, QPoint(w.Image1->width() - 1, w.Image1->height() - 1));
    ASSERT_TRUE(view->rect().contains(corner)) << corner.x() << "," << corner.y();
    const QImage shown = view->grab().toImage();
    // The grab is in device pixels and the corner in logical ones: at a ratio of 2, (399, 299) is
    // read at (798, 598). The colour limits leave room for JPEG loss and scaling.
    const QColor c = shown.pixelColor(corner * shown.devicePixelRatio());
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.blue(), 60);
}

}
