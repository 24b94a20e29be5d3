#include "BrowserFixture.h"

#include "browser/Magnifier.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/forms/Application.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QFile>
#include <QPointer>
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
    // count pictures s00.bmp, s01.bmp ... in the folder, 20, 21 ... pixels wide.
    void writeFolder(const QString& sub, int count, int damaged = -1)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QString("%1/s%2.bmp").arg(sub).arg(i, 2, 10, QChar('0'));
            if (i == damaged)
                writeBytes(name, "BMdamaged");
            else
                writePicture(name, 20 + i, 10);
        }
    }
    // The browser on the folder, with a pause long enough that only the
    // test ends it.
    frmPortfolio& openOn(const QString& sub)
    {
        auto& w = window();
        w.File1->setPath(file(sub));
        EXPECT_TRUE(waitForStrip(w));
        w.txtSlide->setText("8");
        return w;
    }
    frmPortfolio& folderOf(int count, int damaged = -1)
    {
        writeFolder("fotos", count, damaged);
        return openOn("fotos");
    }
    static QString shown(frmPortfolio& w) { return w.lblStat->text() + " " + QString::number(w.Image1->picture().width()); }
    // The pause runs out now: the pass shows its next picture, or ends.
    static void endPause(frmPortfolio& w)
    {
        ASSERT_TRUE(w.slidePause()->isActive());
        w.slidePause()->start(0);
        // The next picture is read off the window's thread; its pause starts once it shows.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !w.isReadingPicture() && (!w.slidePause()->isActive() || w.slidePause()->remainingTime() > 0);
        }));
    }
    // Runs one pass from its tick; at every picture the watcher may act.
    QStringList runPass(frmPortfolio& w, std::function<void(const QString&)> watcher = {})
    {
        QStringList seen;
        w.Timer1_Timer();
        EXPECT_TRUE(waitForPicture(w));
        while (w.slidePause()->isActive()) {
            seen << shown(w);
            if (watcher) {
                watcher(w.lblStat->text());
                EXPECT_TRUE(waitForPicture(w));
                // What the watcher's act showed.
                if (!w.lblStat->text().isEmpty() && shown(w) != seen.last())
                    seen << shown(w);
            }
            if (w.slidePause()->isActive())
                endPause(w);
        }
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
    EXPECT_EQ(seen.size(), 5);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), "5 de 12 24") << seen.join("|").toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.slidePause()->isActive());
    EXPECT_EQ(w.Image1->picture().width(), 31) << "the twelfth file";
    EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
    EXPECT_TRUE(w.lblStat->text().isEmpty());
    EXPECT_TRUE(w.File1->isEnabled());
    EXPECT_FALSE(w.ctbSlide->isHidden());
    EXPECT_TRUE(w.ctbSlideF->isHidden());

    // Started again, the show begins with the first picture.
    w.ctbSlide_Click();
    w.Timer1_Timer();
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(shown(w), "1 de 12 20");
    w.ctbSlideF_Click();
    EXPECT_TRUE(waitForPicture(w));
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
    EXPECT_TRUE(waitForPicture(w));
}

TEST_F(SlidesTest, StoppingWithAnEmptyListOrAnUnloadableLastFileCompletes)
{
    auto& w = folderOf(2, 1);
    w.ctbSlide_Click();
    w.ctbSlideF_Click();
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.File1->isEnabled());
    makeFolder("empty");
    w.File1->setPath(file("empty"));
    w.ctbSlide_Click();
    EXPECT_TRUE(runPass(w).isEmpty());
    w.ctbSlideF_Click();
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_TRUE(w.tView->isEnabled());
}

// A file that another program removes during a pass is passed over and no
// longer counted: no picture comes back and no position passes the count.
TEST_F(SlidesTest, AFileRemovedDuringAPassIsSkippedAndTheCountFollows)
{
    struct Row {
        const char* name;
        const char* at;        // the position shown when the file goes
        const char* removed;
        bool listFollows;      // the list has learnt of it before the pause ends
        QStringList seen;      // at each picture, and once the list has followed
    };
    const Row rows[] = {
        {"next", "1 de 3", "s01.bmp", true, {"1 de 3 20", "1 de 2 20", "2 de 2 22"}},
        {"next-unlisted", "1 de 3", "s01.bmp", false, {"1 de 3 20", "3 de 3 22"}},
        {"shown", "2 de 3", "s01.bmp", true, {"1 de 3 20", "2 de 3 21", "2 de 2 22"}},
        {"last", "2 de 3", "s02.bmp", true, {"1 de 3 20", "2 de 3 21", "2 de 2 21"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        writeFolder(r.name, 3);
        auto& w = openOn(r.name);
        w.ctbSlide_Click();
        const QStringList seen = runPass(w, [&](const QString& at) {
            if (at != r.at)
                return;
            ASSERT_TRUE(QFile::remove(file(QString("%1/%2").arg(r.name, r.removed))));
            if (r.listFollows) {
                w.followOutsideChanges();
                QCoreApplication::processEvents();
                // At once, not after the pause.
                EXPECT_EQ(w.lblStat->text().section(" de ", 1), QString::number(w.File1->count()));
            }
        });
        EXPECT_EQ(seen, r.seen);
        if (!r.listFollows) {
            w.followOutsideChanges();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(w.File1->count(), 2);
        w.ctbSlideF_Click();
        EXPECT_TRUE(waitForPicture(w));
        w.unload();
    }
}

// The show ends within a moment by each road, at any moment of its pause:
// as the picture comes, while the pause runs, and when the pause is up and
// the next picture due. The pause is long and a watchdog far longer ends a
// show that holds the window.
TEST_F(SlidesTest, EveryRoadEndsTheShowAtOnceAtAnyMomentOfItsPause)
{
    enum Road { Fechar, CloseBox, Stop, Escape };
    enum Moment { AsThePictureComes, DuringThePause, WhenTheNextIsDue };
    const char* roadNames[] = {"Fechar", "close box", "Interromper Slides", "Escape"};
    const char* momentNames[] = {"as the picture comes", "during the pause", "when the next is due"};
    writeFolder("fotos", 24);
    for (Road road : {Fechar, CloseBox, Stop, Escape}) {
        for (Moment moment : {AsThePictureComes, DuringThePause, WhenTheNextIsDue}) {
            SCOPED_TRACE(std::string(roadNames[road]) + ", " + momentNames[moment]);
            auto& w = openOn("fotos");
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QPointer<frmPortfolio> alive(&w);
            bool held = false;
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                held = true;
                if (alive)
                    alive->unload();
                QCoreApplication::exit(1);
            });
            watchdog.start(30000);
            endRequests.clear();
            // The program's own end: its main loop returns.
            if (road == Fechar)
                setEndProgramHandler({});
            int code = -1;
            auto run = [&] {
                QTest::mouseClick(w.ctbSlide, Qt::LeftButton);
                ASSERT_TRUE(w.Timer1->isActive());
                w.Timer1_Timer();   // the first tick: the first picture and its pause
                ASSERT_TRUE(waitForPicture(w));
                ASSERT_EQ(shown(w), "1 de 24 20");
                if (moment == DuringThePause) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return w.slidePause()->remainingTime() < 7800; }, 20000));
                }
                if (moment == WhenTheNextIsDue)
                    w.slidePause()->start(0);
                switch (road) {
                case Fechar: QTest::mouseClick(w.cmdFechar, Qt::LeftButton); break;
                case CloseBox: {
                    // The window system's close, as the title bar's button or Alt+F4 gives it.
                    QCloseEvent close;
                    QCoreApplication::sendEvent(w.windowHandle(), &close);
                    break;
                }
                case Stop: QTest::mouseClick(w.ctbSlideF, Qt::LeftButton); break;
                case Escape: QTest::keyClick(&w, Qt::Key_Escape); break;
                }
            };
            if (road == Fechar) {
                QTimer::singleShot(0, &w, run);
                code = QCoreApplication::exec();
                setEndProgramHandler([this](int c) { endRequests.append(c); });
            } else {
                run();
            }
            EXPECT_FALSE(held) << "the show held the window";
            watchdog.stop();
            QCoreApplication::processEvents();
            switch (road) {
            case Fechar:
                EXPECT_EQ(code, 0) << "the program ended";
                break;
            case CloseBox:
                EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::loaded<frmPortfolio>(); }));
                break;
            case Stop:
            case Escape:
                EXPECT_FALSE(w.Timer1->isActive());
                EXPECT_FALSE(w.slidePause()->isActive());
                EXPECT_TRUE(w.lblStat->text().isEmpty());
                EXPECT_TRUE(w.ctbSlideF->isHidden());
                EXPECT_TRUE(w.File1->isEnabled());
                EXPECT_TRUE(waitForPicture(w));
                EXPECT_EQ(w.Image1->picture().width(), 43) << "the last file, behind the strip";
                break;
            }
            // Nothing shows after the end, not even a picture that was due.
            if (alive) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(road == Fechar || alive->lblStat->text().isEmpty());
                alive->ctbSlideF_Click();
                EXPECT_TRUE(waitForPicture(*alive));
                alive->unload();
            }
        }
    }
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
