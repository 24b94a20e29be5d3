// Pictures are read off the window's thread: the window answers while a
// slow picture is read, and a close ends it at once, dropping the read.
#include "BrowserFixture.h"
#include "support/HugePicture.h"

#include "browser/frmPortfolio.h"
#include "platform/controls/PictureReading.h"
#include "platform/files/FileListBox.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

// A drawing that takes seconds to render (hundreds of large see-through
// circles) from a file of a few kilobytes, under a name the list shows.
QByteArray slowDrawing()
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2500\" height=\"2500\">";
    for (int i = 0; i < 250; ++i)
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"1400\" fill=\"#%3\" fill-opacity=\"0.3\"/>")
                   .arg(i * 37 % 2500)
                   .arg(i * 53 % 2500)
                   .arg(i * 2654435761u % 0xFFFFFF, 6, 16, QLatin1Char('0'))
                   .toLatin1();
    return svg + "</svg>";
}

class PictureReadingTest : public BrowserFixture {
protected:
    // The window answers while it reads; its close ends it, whatever the read.
    void closeWhileReading(frmPortfolio& w)
    {
        QEventLoop loop;
        QObject::connect(&w, &Form::unloaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        loop.exec();
        // The picture is still being decoded: the close did not wait for it.
        EXPECT_GT(PictureReading::running(), 0);
        QTRY_VERIFY(!Forms::loaded<frmPortfolio>());
        // Its end reaches no window and says nothing.
        QTRY_COMPARE_WITH_TIMEOUT(PictureReading::running(), 0, 120000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
};

TEST_F(PictureReadingTest, ACloseWhileASlowPictureIsReadEndsTheWindowWithoutWaiting)
{
    enum class Road { ListClick, SlideShow };
    for (const Road road : {Road::ListClick, Road::SlideShow}) {
        SCOPED_TRACE(road == Road::ListClick ? "list click" : "slide show");
        makeFolder(QStringLiteral("lenta"));
        writeBytes(QStringLiteral("lenta/desenho.png"), slowDrawing());
        auto& w = window();
        w.File1->setPath(file(QStringLiteral("lenta")));
        ASSERT_TRUE(waitForStrip(w));
        ASSERT_EQ(w.File1->count(), 1);
        if (road == Road::ListClick) {
            w.File1->setCurrentRow(0);
            w.File1_Click();
        } else {
            w.ctbSlide_Click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isReadingPicture(); }, 20000));
        closeWhileReading(w);
    }
}

// The strip's thumbnails are decoded off the window's thread too: a close
// while one is still decoding does not wait for it.
TEST_F(PictureReadingTest, ACloseWhileAThumbnailIsDecodedEndsTheWindowWithoutWaiting)
{
    makeFolder(QStringLiteral("lenta"));
    // A kilobyte that unpacks to 49 megapixels, read whole before it is shrunk.
    writeBytes(QStringLiteral("lenta/grande.bmp"), smallFileOfAHugePicture(7000, 7000));
    auto& w = window();
    w.File1->setPath(file(QStringLiteral("lenta")));
    ASSERT_TRUE(QTest::qWaitFor([] { return PictureReading::running() > 0; }, 20000));
    closeWhileReading(w);
}

}
