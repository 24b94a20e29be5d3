// The slide show's passes and the caption marquee.
#include "AlbumFixture.h"

#include "plugins/album/SlideShow.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class AlbumSlidesTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        SlideShow::setPauseForTests(30);
    }
    void TearDown() override
    {
        // The pause is a static setting that outlives the fixture, so the normal value is put back
        // for the tests that follow.
        SlideShow::setPauseForTests(SlideShow::PauseMs);
        AlbumFixture::TearDown();
    }
};

// Each step moves the caption 30 to the left, and it starts again once its right edge is below
// zero. From 6000 with a width of 2000, step 266 gives -1980, with 20 still showing; step 267
// would give -2010 and returns 6000 instead. The limit of 1000 steps ends the loop if the caption
// never comes back.
TEST(Marquee, ACaptionLeavesThePanelAfter267StepsAndStartsAgainAtItsRightEdge)
{
    int left = 6000;
    int steps = 0;
    do {
        left = Marquee::step(left, 2000, 6000);
        ++steps;
    } while (left != 6000 && steps < 1000);
    EXPECT_EQ(steps, 267);
    // An empty caption still goes round.
    left = 30;
    // A right edge at exactly 0 does not start over yet; the next step, to -30, does.
    EXPECT_EQ(Marquee::step(left, 0, 6000), 0);
    EXPECT_EQ(Marquee::step(0, 0, 6000), 6000);
}

TEST_F(AlbumSlidesTest, ThePassesCountEveryPathAndStartOverAtTheFirst)
{
    // The widths 10, 11 and 12 tell the pictures apart, so the list of widths below shows which
    // one was in the box at each count.
    for (int i = 0; i < 3; ++i)
        addPicture(QStringLiteral("a"), picture(QStringLiteral("p%1.png").arg(i), 10 + i, 10));
    // A path that does not load is counted and keeps the picture before it.
    addPicture(QStringLiteral("a"), file(QStringLiteral("missing.png")));
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    QStringList counters;
    QList<int> widths;
    // The capture copies the old callback before the new one replaces it, so inner is the album's
    // own. Pictures are read off the window's thread; without the wait the width noted could still
    // be that of the picture before.
    album.Timer1->show = [&, inner = album.Timer1->show](int index) {
        inner(index);
        EXPECT_TRUE(waitForPicture(album));
        counters << album.lblcount->text() + QLatin1Char(' ') + album.lblStat->text();
        widths << album.Image1->picture().width();
    };
    album.ctbSlide_Click();
    EXPECT_FALSE(album.ctbimprime->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(album.PictImagem));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counters.size() >= 5; }, 30000));
    EXPECT_EQ(counters.mid(0, 5), (QStringList{QStringLiteral("Imagem: 1 de 4"), QStringLiteral("Imagem: 2 de 4"),
                                               QStringLiteral("Imagem: 3 de 4"), QStringLiteral("Imagem: 4 de 4"),
                                               QStringLiteral("Imagem: 1 de 4")}));
    // The second 12 belongs to the missing file: the counter goes on to 4 while the third picture
    // stays. The fifth entry is the first path again.
    EXPECT_EQ(widths.mid(0, 5), (QList<int>{10, 11, 12, 12, 10}));
    album.ctbSlideF_Click();
    EXPECT_TRUE(waitForPicture(album));
    // The click does not end a running pass at once, so the count is taken after the pass is over.
    // The 200 ms that follow are several 30 ms pauses, enough for a further picture to show up if
    // the passes went on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !album.Timer1->isPassRunning(); }, 30000));
    const int shown = int(counters.size());
    QTest::qWait(200);
    EXPECT_EQ(counters.size(), shown);
    EXPECT_FALSE(album.ctbSlide->isEnabled());
    EXPECT_FALSE(album.ctbGrid->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(album.Pictclips));
}

TEST_F(AlbumSlidesTest, AStopInTheFirstPassEndsItAfterItsWaitThenStopsTheMarquee)
{
    for (int i = 0; i < 3; ++i)
        addPicture(QStringLiteral("a"), picture(QStringLiteral("p%1.png").arg(i)), QStringLiteral("t"),
                   QStringLiteral("Legenda"));
    frmAlbum& album = open(QStringLiteral("a"));
    album.optThumb_Click(0);
    EXPECT_TRUE(waitForPicture(album));
    album.ctbAnima_Click();
    EXPECT_TRUE(album.Timer3->isActive());
    int shown = 0;
    album.Timer1->show = [&, inner = album.Timer1->show](int index) {
        inner(index);
        ++shown;
    };
    album.ctbSlide_Click();
    // No events have run since the click, so the first picture's show call comes from within
    // ctbSlide_Click itself.
    ASSERT_EQ(shown, 1);
    album.ctbSlideF_Click();
    // The marquee runs on until the pass's wait ends, however long a read takes.
    EXPECT_TRUE(album.Timer3->isActive());
    EXPECT_TRUE(waitForPicture(album));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !album.Timer1->isPassRunning(); }, 30000));
    // Two more pictures were waiting, but the stopped pass shows neither. Its end also stops the
    // marquee, empties the caption and brings the start button back in front.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(album.Timer3->isActive());
    EXPECT_TRUE(album.txtLegenda->text().isEmpty());
    EXPECT_TRUE(ZOrder::isInFront(album.ctbAnima));
}

TEST_F(AlbumSlidesTest, AWindowClosedDuringAPassIsNotTouchedAgain)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("p.png")));
    frmAlbum& album = open(QStringLiteral("a"));
    album.ctbSlide_Click();
    // Turns null when the window is destroyed. The album reference must not be used after unload,
    // so the guard is what the test checks.
    QPointer<frmAlbum> guard(&album);
    ASSERT_TRUE(album.unload());
    // Longer than the shortened pause, so a wait left over from the pass would run out here, with
    // the window already closed.
    QTest::qWait(200);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(AlbumSlidesTest, TheMarqueeMovesThirtyTwipsAStepAndItsButtonsSwap)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("p.png")), QStringLiteral("t"), QStringLiteral("Olá"));
    frmAlbum& album = open(QStringLiteral("a"));
    album.ctbAnima_Click();
    EXPECT_TRUE(album.ctbStop->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(album.ctbStop));
    EXPECT_EQ(album.txtLegenda->text(), QStringLiteral("Olá"));
    // The step is called by hand and no events run in between, so the timer adds none of its own:
    // 3000 becomes exactly 2970. At 15 twips to the pixel that is x = 198.
    album.setLegendaLeft(3000);
    album.Timer3_Timer();
    EXPECT_EQ(album.legendaLeft(), 2970);
    EXPECT_EQ(album.txtLegenda->x(), 198);
    album.ctbStop_Click();
    EXPECT_FALSE(album.Timer3->isActive());
    EXPECT_FALSE(album.ctbStop->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(album.ctbAnima));
    // Stopping keeps the caption's position; it does not go back to the right edge.
    EXPECT_EQ(album.legendaLeft(), 2970);
}
