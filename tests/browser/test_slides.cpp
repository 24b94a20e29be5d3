#include "BrowserFixture.h"

#include "browser/Magnifier.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

TEST(MagnifierArea, TheCopiedAreaFollowsThePointerOnlyInsideTheScreen)
{
    struct Row {
        QSize view;
        int slider;
        QPoint pointer;
        QPoint previous;
        QRect source;
    };
    const QSize screen(800, 600);
    const Row rows[] = {
        {{150, 100}, 50, {400, 300}, {0, 0}, {400 - 37, 300 - 25, 75, 50}},
        {{151, 100}, 50, {400, 300}, {0, 0}, {400 - 38, 300 - 25, 76, 50}},   // 75.5 becomes 76
        {{150, 100}, 50, {10, 300}, {200, 100}, {200 - 37, 300 - 25, 75, 50}}, // x keeps its centre
        {{150, 100}, 50, {400, 590}, {200, 100}, {400 - 37, 100 - 25, 75, 50}}, // y keeps its centre
        {{150, 100}, 100, {400, 300}, {0, 0}, {325, 250, 150, 100}},
    };
    for (const Row& r : rows) {
        const auto a = Magnifier::area(r.previous, r.pointer, screen, r.view, r.slider);
        EXPECT_EQ(a.source, r.source) << r.pointer.x() << "," << r.pointer.y();
    }
    EXPECT_TRUE(Magnifier::area({}, {400, 300}, screen, {150, 100}, 0).source.isEmpty());
}

// A screen of one colour whose pointer the test sets.
class FakeScreen : public Magnifier::Screen {
public:
    QPoint pointer() const override { return at; }
    QSize size() const override { return {800, 600}; }
    QImage grab(const QRect& source) override
    {
        ++grabs;
        QImage i(source.size(), QImage::Format_RGB32);
        i.fill(Qt::magenta);
        return i;
    }
    QPoint at{400, 300};
    int grabs = 0;
};

class SlidesTest : public BrowserFixture {
protected:
    frmPortfolio& folderOf(int count, int damaged = -1)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QString("s%1.bmp").arg(i, 2, 10, QChar('0'));
            if (i == damaged)
                writeBytes(name, "BMdamaged");
            else
                writePicture(name, 20 + i, 10);
        }
        auto& w = window();
        w.File1->setPath(folder());
        EXPECT_TRUE(waitForStrip(w));
        w.txtSlide->setText("0.05");
        return w;
    }
    // Runs one pass; at every shown position the watcher may act.
    QStringList runPass(frmPortfolio& w, std::function<void(const QString&)> watcher = {})
    {
        QStringList seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString s = w.lblStat->text() + " " + QString::number(w.Image1->picture().width());
            if (!w.lblStat->text().isEmpty() && (seen.isEmpty() || seen.last() != s)) {
                seen << s;
                if (watcher)
                    watcher(w.lblStat->text());
            }
        });
        poll.start();
        w.Timer1_Timer();
        return seen;
    }
};

TEST_F(SlidesTest, StoppingAtTheFifthOfTwelveShowsNoSixthAndLoadsTheLast)
{
    auto& w = folderOf(12);
    w.ctbSlide_Click();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 3000);
    EXPECT_TRUE(ZOrder::isInFront(w.PictImagem));
    EXPECT_FALSE(w.File1->isEnabled());
    const QStringList seen = runPass(w, [&](const QString& at) {
        if (at == "5 de 12")
            w.ctbSlideF_Click();
    });
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), "5 de 12 24") << seen.join("|").toStdString();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Image1->picture().width(), 31) << "the twelfth file";
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
    EXPECT_TRUE(w.lblStat->text().isEmpty());
    EXPECT_TRUE(w.File1->isEnabled());
    EXPECT_FALSE(w.ctbSlide->isHidden());
    EXPECT_TRUE(w.ctbSlideF->isHidden());
}

TEST_F(SlidesTest, ADamagedFileKeepsThePictureBeforeAndPassesNeverNest)
{
    auto& w = folderOf(3, 1);
    w.ctbSlide_Click();
    int nested = 0;
    const QStringList seen = runPass(w, [&](const QString&) {
        EXPECT_FALSE(w.Timer1->isActive()) << "the timer rests during a pass";
        ++nested;
        w.Timer1_Timer();   // a tick during a pass does nothing
    });
    EXPECT_EQ(seen, (QStringList{"1 de 3 20", "2 de 3 20", "3 de 3 22"}));
    EXPECT_EQ(nested, 3);
    EXPECT_TRUE(w.Timer1->isActive()) << "the show goes on with the next pass";
    w.ctbSlideF_Click();
}

TEST_F(SlidesTest, StoppingWithAnEmptyListOrAnUnloadableLastFileCompletes)
{
    auto& w = folderOf(2, 1);
    w.ctbSlide_Click();
    w.ctbSlideF_Click();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.File1->isEnabled());
    makeFolder("empty");
    w.File1->setPath(file("empty"));
    w.ctbSlide_Click();
    EXPECT_TRUE(runPass(w).isEmpty());
    w.ctbSlideF_Click();
    EXPECT_TRUE(w.tView->isEnabled());
}

TEST_F(SlidesTest, ClosingDuringAPauseEndsCleanly)
{
    auto& w = folderOf(3);
    w.txtSlide->setText("5");
    w.ctbSlide_Click();
    QTimer::singleShot(50, &w, [&w] { w.unload(); });
    w.Timer1_Timer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Forms::loaded<frmPortfolio>());
}

TEST_F(SlidesTest, TheMagnifierCopiesOverThePictureAndDrawsTheCrossElsewhere)
{
    auto& w = folderOf(1);
    FakeScreen screen;
    w.setMagnifierScreen(&screen);
    EXPECT_EQ(w.VScroll1->value(), 50);
    EXPECT_EQ(w.VScroll1->minimum(), 0);
    EXPECT_TRUE(w.VScroll1->invertedAppearance());
    w.MouseOverPicture = true;
    w.Timer2_Timer();
    EXPECT_EQ(screen.grabs, 1);
    EXPECT_EQ(w.Picture4->image().pixelColor(w.Picture4->width() / 2, 5), QColor(Qt::magenta));
    EXPECT_EQ(w.MagnifierCenter, QPoint(400, 300));

    w.VScroll1->setValue(0);
    w.Timer2_Timer();
    EXPECT_EQ(screen.grabs, 1) << "no area, no copy";

    w.MouseOverPicture = false;
    w.Timer2_Timer();
    const QImage cross = w.Picture4->image();
    EXPECT_EQ(cross.pixelColor(0, 0), w.Picture4->palette().color(QPalette::WindowText));

    const bool on = w.Timer2->isActive();
    QTest::mouseDClick(w.Picture4, Qt::LeftButton);
    EXPECT_NE(w.Timer2->isActive(), on);
    QTest::mouseDClick(w.Picture4, Qt::LeftButton);
    EXPECT_EQ(w.Timer2->isActive(), on);
    w.setMagnifierScreen(nullptr);
}

}
