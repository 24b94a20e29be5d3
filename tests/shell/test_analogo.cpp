/*
 * Drives the analogue clock by hand: a test pins the time with setNow, calls Timer1_Timer for one
 * tick and reads the end points of the three hands. The hands change on a tick and not when the
 * pinned time changes, so setNow has to come before the tick. The menu that Fondo_Click opens
 * stops and restarts the clock.
 */
#include "platform/format/TextRules.h"
#include "shell/Analogo.h"
#include "support/CorvaneFixture.h"
#include <QImage>
#include <QPixmap>

class AnalogoTest : public CorvaneFixture {};

namespace {
void expectNear(QPointF actual, QPointF expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
}
}

TEST_F(AnalogoTest, HandsFollowTheTimeWithTheFaceGeometry)
{
    setNow(QDateTime(QDate(2004, 3, 17), QTime(15, 40, 30)));
    Analogo clock;
    clock.Timer1_Timer();
    // The centre is (225, 220) and the hands are 120, 170 and 200 long. Forty minutes is 240
    // degrees: x = 225 - 147.22 = 77.78, y = 220 + 85 = 305. The hour hand points straight at
    // three, whatever the minutes.
    expectNear(clock.Horas().p2(), QPointF(345, 220.0018), "hour at three");
    expectNear(clock.Minutos().p2(), QPointF(77.78, 305.00), "minute at forty");
    expectNear(clock.Segundos().p2(), QPointF(224.9993, 420), "second straight down");
    EXPECT_EQ(clock.Horas().p1(), QPointF(225, 220));

    for (const QTime t : {QTime(12, 0, 0), QTime(0, 0, 1)}) {
        setNow(QDateTime(QDate(2004, 3, 17), t));
        clock.Timer1_Timer();
        expectNear(clock.Horas().p2(), QPointF(225, 100), "hour up");
        expectNear(clock.Minutos().p2(), QPointF(225, 50), "minute up");
    }
}

TEST_F(AnalogoTest, StoppedClockKeepsItsHandsAndRestartsOnTheNextTick)
{
    setNow(QDateTime(QDate(2004, 3, 17), QTime(10, 10, 10)));
    Analogo clock;
    clock.Timer1_Timer();
    const QLineF before = clock.Segundos();

    clock.Fondo_Click();
    EXPECT_EQ(clock.mnuDeslig()->text(), QStringLiteral("Desligar Relógio"));
    clock.mnuRelog()->hide();
    clock.mnuDeslig()->trigger();
    EXPECT_FALSE(clock.isRunning());
    clock.Fondo_Click();
    EXPECT_EQ(clock.mnuDeslig()->text(), QStringLiteral("Ligar Relógio"));
    clock.mnuRelog()->hide();

    setNow(QDateTime(QDate(2004, 3, 17), QTime(10, 10, 40)));
    EXPECT_EQ(clock.Segundos(), before);
    // Switching on again draws nothing that is checked here; the tick that follows moves the hand
    // from 10 to 40 seconds.
    clock.mnuDeslig()->trigger();
    clock.Timer1_Timer();
    EXPECT_NE(clock.Segundos(), before);
    EXPECT_EQ(clock.lastDrawn(), QTime(10, 10, 40));
}

TEST_F(AnalogoTest, PropertiesAndSizeAreClamped)
{
    Analogo clock;
    // A value out of range falls back to 0, not to the nearest allowed one.
    clock.setReloj(7);
    EXPECT_EQ(clock.Reloj(), 0);
    clock.setReloj(2);
    EXPECT_EQ(clock.Reloj(), 2);
    clock.setClick_style(5);
    EXPECT_EQ(clock.Click_style(), 0);
    clock.setClick_style(1);
    // With click style 1 the click opens no menu.
    clock.Fondo_Click();
    EXPECT_FALSE(clock.mnuRelog()->isVisible());

    clock.resize(300, 300);
    EXPECT_EQ(clock.size(), QSize(Fmt::twips(510), Fmt::twips(480)));
}

TEST_F(AnalogoTest, TheMenuIsReadableOnTheBlackPictureOfTheBar)
{
    QWidget picture;
    picture.setStyleSheet(QStringLiteral("background: black;"));
    // The picture is the Qt parent and deletes the clock; its style sheet also reaches child
    // widgets, which is how black could swallow the menu's text.
    auto* clock = new Analogo(&picture);
    picture.show();
    clock->Fondo_Click();
    QMenu* menu = clock->mnuRelog();
    ASSERT_TRUE(menu->isVisible());
    // The item's text stands out from its background, with no pointer over it.
    const QImage shot = menu->grab(menu->actionGeometry(clock->mnuAlarm())).toImage();
    // Each starts at the opposite end, so an empty image gives -255 and fails the check below.
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            darkest = qMin(darkest, grey);
            lightest = qMax(lightest, grey);
        }
    EXPECT_GT(lightest - darkest, 100);
    menu->hide();
}
