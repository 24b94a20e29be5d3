/*
 * Drives two picture controls through their setters and checks the resulting sizes, counters and
 * painted pixels. An ImageBox is judged by painting it into an image: its size follows the picture
 * until stretch is on, and its scaled copies and detail requests are counted across repaints and
 * resizes. A PictureBox is judged by the image it hands out, where background, picture and a
 * separate drawing layer are put together. Solid colours keep each pixel check exact whatever
 * scaling took place.
 */
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "support/CorvaneFixture.h"

#include <QPainter>

namespace {

class PictureControlsTest : public CorvaneFixture {};

// White is filled in first, so an area the widget leaves unpainted reads as white and fails a
// colour check. RGB32 pixels read back fully opaque, which lets them equal QColor::rgb().
QImage render(QWidget& w)
{
    QImage out(w.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    w.render(&out);
    return out;
}

TEST_F(PictureControlsTest, ImageBoxTakesTheNaturalSizeUntilStretched)
{
    ImageBox box;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    box.setPicture(picture);
    EXPECT_EQ(box.size(), QSize(300, 200));
    box.setStretch(true);
    box.resize(150, 100);
    EXPECT_EQ(box.naturalSize(), QSize(300, 200));
    EXPECT_EQ(render(box).pixel(75, 50), QColor(Qt::blue).rgb());
    box.setStretch(false);
    EXPECT_EQ(box.size(), QSize(300, 200));
}

TEST_F(PictureControlsTest, AShrunkenPictureIsScaledOnceForItsSize)
{
    ImageBox box;
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::green);
    box.setPicture(picture);
    box.setStretch(true);
    box.resize(200, 150);
    render(box);
    // The second paint at 200x150 must reuse the copy made by the first; only a new size may raise
    // the count.
    render(box);
    EXPECT_EQ(box.scaledCopies(), 1);
    box.resize(100, 75);
    render(box);
    EXPECT_EQ(box.scaledCopies(), 2);
    // Enlarged (zoomed): painted part by part, no scaled copy at all.
    box.resize(1600, 1200);
    const QImage shown = render(box);
    EXPECT_EQ(box.scaledCopies(), 2);
    EXPECT_EQ(shown.pixel(1500, 1100), QColor(Qt::green).rgb());
}

TEST_F(PictureControlsTest, AReducedCopyStandsAtTheNaturalSizeAndAsksForDetailOnceWhenZoomedPastIt)
{
    ImageBox box;
    int asked = 0;
    QObject::connect(&box, &ImageBox::detailWanted, [&] { ++asked; });
    QImage copy(200, 150, QImage::Format_RGB32);
    copy.fill(Qt::red);
    box.show();
    box.setPicture(copy, QSize(800, 600));
    EXPECT_EQ(box.size(), QSize(800, 600));
    EXPECT_EQ(box.naturalSize(), QSize(800, 600));
    EXPECT_TRUE(box.isReduced());
    box.setStretch(true);
    box.resize(200, 150);
    EXPECT_EQ(render(box).pixel(199, 149), QColor(Qt::red).rgb());
    EXPECT_EQ(box.scaledCopies(), 0);
    EXPECT_EQ(asked, 0);
    // Both sizes exceed the 200x150 copy, 260 being 1.3 times its width and 338 about 1.7 times,
    // yet the request goes out once and not at each step.
    box.resize(260, 195);
    box.resize(338, 254);
    EXPECT_EQ(asked, 1);
    // The whole picture: nothing more to ask.
    QImage whole(800, 600, QImage::Format_RGB32);
    whole.fill(Qt::red);
    box.setPicture(whole);
    box.resize(1000, 750);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(box.isReduced());
    EXPECT_EQ(box.size(), QSize(1000, 750));
}

TEST_F(PictureControlsTest, PictureBoxDrawingStaysOverThePictureUntilCleared)
{
    PictureBox box;
    box.resize(20, 20);
    box.setBackColor(Qt::white);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    box.setPicture(picture);
    {
        QPainter p(&box.drawing());
        // The line at y 15 lies below the 10x10 picture, so the three pixels read later show
        // picture, drawing and bare background separately.
        p.setPen(Qt::red);
        p.drawLine(0, 15, 19, 15);
    }
    QImage shown = box.image();
    EXPECT_EQ(shown.pixel(5, 5), QColor(Qt::black).rgb());
    EXPECT_EQ(shown.pixel(5, 15), QColor(Qt::red).rgb());
    EXPECT_EQ(shown.pixel(15, 5), QColor(Qt::white).rgb());
    box.resize(30, 30);
    EXPECT_EQ(box.image().pixel(5, 15), QColor(Qt::red).rgb());
    box.cls();
    EXPECT_EQ(box.image().pixel(5, 15), QColor(Qt::white).rgb());
    EXPECT_EQ(box.image().pixel(5, 5), QColor(Qt::black).rgb());
}

// An opaque picture that fills the box alone is the box's image as it is,
// shared, not a copy; a drawing over it is composed on a copy.
TEST_F(PictureControlsTest, PictureBoxSharesAnOpaquePictureThatFillsItAlone)
{
    PictureBox box;
    box.setAutoSize(true);
    box.setBackColor(Qt::white);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    box.setPicture(picture);
    const QImage shown = box.image();
    // Equal addresses prove that the pixels are shared. constBits() is needed because bits() would
    // detach and copy them.
    EXPECT_EQ(shown.constBits(), picture.constBits());
    EXPECT_EQ(shown, picture);
    {
        QPainter p(&box.drawing());
        p.fillRect(0, 0, 2, 2, Qt::red);
    }
    const QImage drawn = box.image();
    EXPECT_NE(drawn.constBits(), picture.constBits());
    EXPECT_EQ(drawn.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(picture.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(drawn.format(), QImage::Format_RGB32);
}

}
