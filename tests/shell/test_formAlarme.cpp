// The alarm: time setting, arming, the check each second against the
// pinned clock, its three actions, and the two windows that open it.
#include "platform/controls/TextBox.h"
#include "agenda/formAgenda.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Programs.h"
#include "platform/services/Shutdown.h"
#include "platform/services/Sound.h"
#include "shell/Analogo.h"
#include "shell/FormSol.h"
#include "shell/alarm/formAlarme.h"
#include "support/CorvaneFixture.h"
#include "support/ShownBoxes.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <vector>

namespace {

// Gives each alarm test a pinned clock and fakes for sound, programs and shutdown, so a firing
// alarm is recorded and nothing on the machine is played, run or switched off. A test usually pins
// the time with at(), loads the window with open(), sets and starts the alarm, then calls
// Timer_Timer itself for one tick of the check.
class AlarmTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it prepares the folder that file() points into and the clock the
        // tests pin.
        CorvaneFixture::SetUp();
        Sound::setPlayer(&sound);
        Programs::setRunner(&runner);
        SystemShutdown::setService(&shutdown);
        TrayIcon::setAvailable(true);
        // Four bytes are enough, because the fake player only records the path. The file has to
        // exist, though: without it the alarm beeps instead of playing.
        QFile wave(file(QStringLiteral("alarme.wav")));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write("RIFF");
    }

    void TearDown() override
    {
        // The base is torn down while the fakes are still installed, so anything that sets off
        // still meets them. The pointers are cleared afterwards because they point at members of
        // this fixture, which is destroyed after each test.
        CorvaneFixture::TearDown();
        Sound::setPlayer(nullptr);
        Programs::setRunner(nullptr);
        SystemShutdown::setService(nullptr);
        TrayIcon::setAvailable(std::nullopt);
    }

    // Loads the alarm window, or takes the one already loaded, and lets its pending events run
    // before handing it out. The clock has to be pinned before this call when the time matters,
    // since the window fills its hour and minute from it on opening.
    formAlarme& open()
    {
        auto& alarm = Forms::get<formAlarme>();
        alarm.showModeless(Forms::OwnsItself);
        QCoreApplication::processEvents();
        return alarm;
    }

    // Goes through the scroll bars, as the user does, and their change handlers write the hour and
    // minute boxes.
    static void setTime(formAlarme& a, int hour, int minute)
    {
        a.HScroll1->setValue(hour);
        a.HScroll2->setValue(minute);
    }

    // Only pins the clock; no check runs until a tick comes. The day matters only to tests that
    // cross midnight into another date.
    void at(int hour, int minute, int second = 0, QDate day = QDate(2004, 3, 17))
    {
        setNow(QDateTime(day, QTime(hour, minute, second)));
    }

    QString wave() const { return file(QStringLiteral("alarme.wav")); }

    // An executable script in the program folder.
    QString script(const QString& name)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntrue\n");
        // Closing writes the buffered text out, so the script is complete on disk before it is
        // made executable.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file(name);
    }

    Sound::FakePlayer sound;
    Programs::FakeRunner runner;
    SystemShutdown::FakeService shutdown;
};

} // namespace

TEST_F(AlarmTest, OpensOnTheCurrentTimeWithoutLeadingZeros)
{
    at(14, 5);
    formAlarme& a = open();
    EXPECT_EQ(a.caption(), QStringLiteral("AlarDraskel"));
    EXPECT_EQ(a.T1->text(), QStringLiteral("14"));
    EXPECT_EQ(a.T2->text(), QStringLiteral("5"));
    // Picture1 and Picture2 lie on top of each other: Picture1 is in front while the alarm is
    // being set or is off, Picture2 while it is armed.
    EXPECT_TRUE(ZOrder::isInFront(a.Picture1));
    EXPECT_FALSE(a.Timer->isActive());
    EXPECT_FALSE(a.tmrHilight->isActive());
    EXPECT_TRUE(a.optAlarm->isChecked());
    EXPECT_TRUE(a.chkBeep->isChecked());
    // The button that picks a program is enabled only after optApp has been chosen.
    EXPECT_FALSE(a.cmdApp->isEnabled());
    EXPECT_TRUE(a.cmdStart->isDefault());
    EXPECT_EQ(a.optShut->text(), QStringLiteral("Desligar o Sistema."));
    EXPECT_EQ(a.txTexto->toPlainText(), QStringLiteral("Digite Aqui o Compromisso."));
    EXPECT_FALSE(a.IconTray1->isAdded());
}

TEST_F(AlarmTest, TheBarsWrapAroundAtBothEnds)
{
    formAlarme& a = open();
    struct Case {
        QScrollBar* bar;
        int value;
        QLineEdit* box;
        const char* shown;
    };
    // The bars have to reach one step beyond each end, -1 to 24 and -1 to 60. With a range of 0 to
    // 23, Qt would clamp setValue(24) to 23 and the box would show "23" instead of "0".
    const Case cases[] = {
        {a.HScroll1, 24, a.T1, "0"},  {a.HScroll1, -1, a.T1, "23"}, {a.HScroll1, 9, a.T1, "9"},
        {a.HScroll2, 60, a.T2, "0"},  {a.HScroll2, -1, a.T2, "59"}, {a.HScroll2, 7, a.T2, "7"},
    };
    for (const Case& c : cases) {
        // A scroll bar signals only a real change. The -1 cases start from 5 and the others from
        // 1, so the second setValue differs from the first in every case.
        c.bar->setValue(c.value == -1 ? 5 : 1); // away from the value, so the change runs
        c.bar->setValue(c.value);
        EXPECT_EQ(c.box->text(), QLatin1String(c.shown)) << c.value;
    }
    // A bar step past the end, as the user clicks the arrow.
    a.HScroll1->setValue(23);
    // One step up from 23 gives 24, which wraps to 0; the step down that follows wraps back to 23.
    a.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(a.T1->text(), QStringLiteral("0"));
    a.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(a.T1->text(), QStringLiteral("23"));
}

TEST_F(AlarmTest, StartingArmsTheCheckAndGoesToTheTray)
{
    at(14, 5);
    formAlarme& a = open();
    setTime(a, 7, 5);
    a.txTexto->setPlainText(QStringLiteral("Reunião"));
    a.cmdStart_Click();
    // Starting copies the reminder into txtmain, writes the time without leading zeros, puts the
    // icon in the tray and disables the start button, so an armed alarm cannot be started twice
    // from it.
    EXPECT_EQ(a.caption(), QStringLiteral("Ativado"));
    EXPECT_TRUE(a.Timer->isActive());
    EXPECT_TRUE(ZOrder::isInFront(a.Picture2));
    EXPECT_EQ(a.txtmain->text(), QStringLiteral("Reunião"));
    EXPECT_EQ(a.lblHora->text(), QStringLiteral("7 : 5"));
    EXPECT_EQ(a.IconTray1->tip(), QStringLiteral("Corvane Alarme  /  Disparar Alarme às  7 : 5"));
    EXPECT_TRUE(a.IconTray1->isAdded());
    EXPECT_FALSE(a.cmdStart->isEnabled());
    // The program's only window: it waits on the task bar.
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(a.isMinimized());
    EXPECT_TRUE(a.isWaiting());
    // Not the minute yet: nothing happens.
    a.Timer_Timer();
    // It is 14:05 and the alarm is set for 7:05: the minute agrees but the hour does not, so the
    // tick leaves the window alone.
    EXPECT_TRUE(a.isMinimized());
    EXPECT_TRUE(sound.played().isEmpty());

    // The tip follows the chosen action even after the start, while the time in it stays the one
    // that was armed.
    a.optApp->click();
    EXPECT_EQ(a.trayTip(), QStringLiteral("Corvane Alarme  /  Rodar Aplicativo às  7 : 5"));
    a.optShut->click();
    EXPECT_EQ(a.trayTip(), QStringLiteral("Corvane Alarme  /  Desligar Sistema às  7 : 5"));
}

// The alarm lives on its own: set from the agenda, it is no window of the
// agenda's, starting it hides it while the bar is in sight (minimising would
// take an owner along), and closing the agenda, by its close box or its
// "Fechar", leaves it set: at the minute it rings, with or without a
// notification area.
TEST_F(AlarmTest, AnAlarmSetFromTheAgendaRingsAfterTheAgendaIsClosed)
{
    // The bar stays open through all the roads. That is why the started alarm may hide instead of
    // waiting minimised, and why closing the agenda asks nothing.
    auto& bar = Forms::get<FormSol>();
    bar.showModeless(Forms::OwnsItself);
    struct Road {
        const char* name;
        bool tray;
        std::function<void(formAgenda&)> close;
    };
    const Road roads[] = {
        {"close box, with a tray", true, [](formAgenda& g) { EXPECT_TRUE(g.close()); }},
        {"Fechar, with a tray", true, [](formAgenda& g) { QTest::mouseClick(g.cmdFechar, Qt::LeftButton); }},
        {"close box, without a tray", false, [](formAgenda& g) { EXPECT_TRUE(g.close()); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TrayIcon::setAvailable(road.tray);
        // The fake player is shared by the roads, so an earlier ring would make the check for a
        // sound pass by itself.
        sound.clear();
        at(9, 58);
        auto& agenda = Forms::get<formAgenda>();
        agenda.showModeless(Forms::OwnsItself);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&agenda));
        QTest::mouseClick(agenda.ctbAlarme, Qt::LeftButton);
        // loaded() only looks for an open window, where get() would create one and hide a button
        // that did nothing.
        formAlarme* a = Forms::loaded<formAlarme>();
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isVisible());
        // Checked twice, in the program's own owner and in the native window: either link could
        // make the desktop minimise or hide one window along with the other.
        EXPECT_EQ(a->owner(), nullptr);
        ASSERT_NE(a->windowHandle(), nullptr);
        EXPECT_EQ(a->windowHandle()->transientParent(), nullptr);

        // A minute ahead from the keyboard, and Enter starts it.
        a->T2->setFocus();
        // From 58 to 59, so the alarm is a minute ahead and the running timer cannot fire before
        // the agenda has been closed.
        QTest::keyClick(a->T2, Qt::Key_Up);
        EXPECT_EQ(a->T2->text(), QStringLiteral("59"));
        QTest::keyClick(a->T2, Qt::Key_Return);
        EXPECT_EQ(a->caption(), QStringLiteral("Ativado"));
        EXPECT_FALSE(a->isVisible());
        EXPECT_FALSE(a->isMinimized());
        EXPECT_TRUE(agenda.isVisible());
        EXPECT_FALSE(agenda.isMinimized());

        road.close(agenda);
        EXPECT_EQ(Forms::loaded<formAgenda>(), nullptr);
        // Compared with the earlier pointer: it has to be the same window, not a new one that was
        // never armed.
        ASSERT_EQ(Forms::loaded<formAlarme>(), a) << "the alarm is still set";
        EXPECT_TRUE(a->Timer->isActive());

        at(9, 59);
        // Here the alarm's own timer has to fire, so the test runs the event loop instead of
        // calling Timer_Timer. The 30 seconds are only a ceiling; the wait ends as soon as the
        // window shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return a->isVisible(); }, 30000));
        EXPECT_EQ(a->owner(), nullptr);
        EXPECT_TRUE(a->tmrHilight->isActive());
        EXPECT_FALSE(sound.played().isEmpty());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << "the bar is still in sight";
        // Switched off before unloading, so that no armed alarm is left to the next road.
        a->cmdDisable_Click();
        ASSERT_TRUE(a->unload());
        // Deferred deletes wait for an event loop to come round, which the test does not return
        // to. They are sent by hand so the next road starts without the old windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AlarmTest, TheHourAndTheMinuteTakeTheArrowsAndPagesTabLeavesTheReminderAndEnterStartsFromAnyField)
{
    at(22, 55);
    formAlarme& a = open();
    struct Case {
        QLineEdit* box;
        Qt::Key key;
        const char* shown;
    };
    // The cases build on each other from 22:55. A page is 6 hours or 10 minutes, and a page that
    // would pass the end stops on it first: 56 + 10 gives 59, and only the next page up wraps to
    // 0. Page down from 59 gives 49.
    const Case cases[] = {
        {a.T1, Qt::Key_Up, "23"},       {a.T1, Qt::Key_Up, "0"},         {a.T1, Qt::Key_Down, "23"},
        {a.T1, Qt::Key_PageDown, "17"}, {a.T1, Qt::Key_PageUp, "23"},    {a.T1, Qt::Key_PageUp, "0"},
        {a.T2, Qt::Key_Right, "56"},    {a.T2, Qt::Key_PageUp, "59"},    {a.T2, Qt::Key_PageUp, "0"},
        {a.T2, Qt::Key_Left, "59"},     {a.T2, Qt::Key_PageDown, "49"},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        QTest::keyClick(c.box, c.key);
        EXPECT_EQ(c.box->text(), QLatin1String(c.shown)) << c.box->objectName().toStdString() << " " << c.key;
    }

    // Tab leaves the reminder box with its text as it was.
    a.txTexto->setFocus();
    const QString reminder = a.txTexto->toPlainText();
    // A plain text edit takes Tab as a character by default, so both the focus and the text are
    // checked.
    QTest::keyClick(a.txTexto, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), a.txTexto);
    EXPECT_EQ(a.txTexto->toPlainText(), reminder);

    // Enter is "Iniciar" from each field, the reminder box too.
    for (QWidget* field : std::initializer_list<QWidget*>{a.T1, a.T2, a.optAlarm, a.chkBeep, a.txTexto}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The Enter of the round before left the window armed and minimised with its start button
        // disabled. Showing it and switching the alarm off makes the next Enter a fresh start; in
        // the first round this changes nothing that matters.
        a.showModeless(Forms::OwnsItself);
        a.cmdDisable_Click();
        ASSERT_TRUE(a.cmdStart->isEnabled());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(a.caption(), QStringLiteral("Ativado"));
        EXPECT_TRUE(a.isMinimized());
    }
    // The reminder box would take Enter as a new line if the key were not caught before it.
    EXPECT_EQ(a.txTexto->toPlainText(), reminder) << "no line added by Enter";
}

TEST_F(AlarmTest, AtTheMinuteItRingsEverySecondAndAgainTheNextDay)
{
    at(8, 0);
    formAlarme& a = open();
    a.cmdStart_Click(); // the current minute: fires at the next tick
    a.Timer_Timer();
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.IconTray1->isAdded());
    EXPECT_TRUE(a.tmrHilight->isActive());
    EXPECT_TRUE(a.cmdStart->isEnabled());
    EXPECT_TRUE(a.cmdDisable->isEnabled());
    // One tick plays the wave once; the repeated ringing comes from the check timer, which keeps
    // running.
    EXPECT_EQ(sound.played(), QStringList{wave()});
    // The check compares the hour and the minute only. 8:00:59 still rings, 8:01 does not, and
    // 8:00:30 on the next day rings again because the alarm stays armed.
    at(8, 0, 59);
    a.Timer_Timer();
    EXPECT_EQ(sound.played().size(), 2);
    at(8, 1);
    a.Timer_Timer();
    EXPECT_EQ(sound.played().size(), 2);
    EXPECT_TRUE(a.Timer->isActive());
    at(8, 0, 30, QDate(2004, 3, 18));
    a.Timer_Timer();
    EXPECT_EQ(sound.played().size(), 3);
    EXPECT_EQ(a.caption(), QStringLiteral("Ativado"));
}

TEST_F(AlarmTest, WithoutSomItBlinksSilently)
{
    at(8, 0);
    formAlarme& a = open();
    a.chkBeep->click();
    EXPECT_FALSE(a.soundOn());
    a.cmdStart_Click();
    a.Timer_Timer();
    EXPECT_TRUE(a.tmrHilight->isActive());
    EXPECT_TRUE(sound.played().isEmpty());
    // White on black, then black on the button face, and back.
    const QColor face = QApplication::palette().color(QPalette::Button);
    // No events are processed between these calls, so the real blink timer cannot add a step of
    // its own; each call swaps the colours once and two bring them back.
    EXPECT_EQ(a.txtmain->palette().color(QPalette::Window), QColor(Qt::black));
    a.tmrHilight_Timer();
    EXPECT_EQ(a.txtmain->palette().color(QPalette::Window), face);
    EXPECT_EQ(a.txtmain->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(a.Picture3->palette().color(QPalette::Window), face);
    a.tmrHilight_Timer();
    EXPECT_EQ(a.txtmain->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(a.txtmain->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(AlarmTest, AMissingWaveBeeps)
{
    // Removed after SetUp wrote it and before the tick that looks for it.
    QFile::remove(wave());
    at(8, 0);
    formAlarme& a = open();
    a.cmdStart_Click();
    a.Timer_Timer();
    EXPECT_TRUE(sound.played().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(AlarmTest, AProgramRunsOnceWithItsArguments)
{
    // The name holds a space, an accent and a semicolon. Put in the box without quotes, it still
    // has to be taken as one program and not be cut at the first space.
    const QString prog = script(QStringLiteral("lembrar com espaço;x.sh"));
    at(9, 30);
    formAlarme& a = open();
    a.optApp->click();
    EXPECT_TRUE(a.cmdApp->isEnabled());
    // The sound and the reminder belong to the ringing alarm, so they are disabled while a program
    // is the action.
    EXPECT_FALSE(a.chkBeep->isEnabled());
    EXPECT_FALSE(a.txtmain->isEnabled());
    a.txtApp->setText(prog);
    a.cmdStart_Click();
    a.Timer_Timer();
    ASSERT_EQ(runner.started().size(), 1);
    EXPECT_EQ(runner.started()[0].program, prog);
    // Unlike ringing, this action is over after one run: the timer stops, or the program would
    // start again each second until the minute ended.
    EXPECT_FALSE(a.Timer->isActive());
    EXPECT_FALSE(a.IconTray1->isAdded());
    EXPECT_FALSE(a.cmdDisable->isEnabled());
    EXPECT_FALSE(a.cmdStart->isEnabled());
    EXPECT_TRUE(a.isMinimized()) << "as it waited: the program's only window";
    EXPECT_FALSE(a.isWaiting());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A command line with arguments, quotes honoured.
    a.txtApp->setText(QStringLiteral("sh -c \"echo um dois\""));
    // The run left the start button disabled, so the timer is started directly. The clock still
    // stands at 9:30, the armed minute, so the tick fires again.
    a.Timer->start();
    a.Timer_Timer();
    ASSERT_EQ(runner.started().size(), 2);
    EXPECT_EQ(runner.started()[1].program, QStringLiteral("sh"));
    // The quotes group words and are then dropped: "echo um dois" arrives as one argument.
    EXPECT_EQ(runner.started()[1].arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("echo um dois")}));
}

TEST_F(AlarmTest, AProgramThatCannotStartIsToldOnceAndTheWindowComesBack)
{
    // A file that does not exist, and no program at all: both have to end in the same message.
    for (const QString& path : {file(QStringLiteral("sumiu.sh")), QString()}) {
        dialogs.clear();
        at(9, 30);
        formAlarme& a = open();
        a.optApp->click();
        a.txtApp->setText(path);
        a.cmdStart_Click();
        // Five seconds of the same minute. A tick is sent only while the timer runs, as in the
        // program; if the failure left it running, each further tick would add a message and the
        // count below would not be 1.
        for (int second = 0; second < 5; ++second) {
            at(9, 30, second);
            if (a.Timer->isActive())
                a.Timer_Timer();
        }
        ASSERT_EQ(dialogs.messages().size(), 1) << path.toStdString();
        const auto* shown = dialogs.lastMessage();
        EXPECT_EQ(shown->title, QStringLiteral("Corvane Alarme"));
        EXPECT_EQ(shown->style & 16, 16) << "critical";
        EXPECT_TRUE(shown->prompt.startsWith(QStringLiteral("Ocorreu um erro no Programa.\n\n"))) << shown->prompt.toStdString();
        // The fixed sentence alone is not enough: some text has to follow it, whatever the reason
        // is.
        EXPECT_GT(shown->prompt.size(), QStringLiteral("Ocorreu um erro no Programa.\n\n").size()) << "and the reason";
        EXPECT_FALSE(a.Timer->isActive());
        EXPECT_FALSE(a.IconTray1->isAdded());
        EXPECT_TRUE(a.isVisible());
        EXPECT_TRUE(a.cmdDisable->isEnabled());
        EXPECT_TRUE(runner.started().isEmpty());
        // Closes the window, so the next path starts with a newly loaded one.
        a.cmdsair_Click();
        QCoreApplication::processEvents();
    }
}

TEST_F(AlarmTest, ShuttingDownAsksOnceWhileARequestRuns)
{
    at(23, 0);
    formAlarme& a = open();
    a.optShut->click();
    EXPECT_FALSE(a.chkBeep->isEnabled());
    EXPECT_FALSE(a.cmdApp->isEnabled());
    a.cmdStart_Click();
    a.Timer_Timer();
    EXPECT_EQ(shutdown.requests(), 1);
    EXPECT_FALSE(a.IconTray1->isAdded());
    // The timer runs on after the request, so what prevents a second one is the service reporting
    // that a request is under way.
    EXPECT_TRUE(a.Timer->isActive());
    // The fake does not turn busy by itself; the test sets it before the second tick.
    shutdown.setRunning(true);
    a.Timer_Timer();
    EXPECT_EQ(shutdown.requests(), 1);
    EXPECT_TRUE(sound.played().isEmpty());
}

TEST_F(AlarmTest, AShutdownThatFailsSaysWhyOnce)
{
    // The reason is set before the tick, and has to appear word for word after the fixed sentence
    // and a blank line.
    shutdown.failWith(QStringLiteral("O comando \"systemctl\" terminou com erro."));
    at(23, 0);
    formAlarme& a = open();
    a.optShut->click();
    a.cmdStart_Click();
    a.Timer_Timer();
    // The failure should have stopped the timer. If it had not, this tick would bring a second
    // request or message and the counts below would show it.
    if (a.Timer->isActive())
        a.Timer_Timer();
    EXPECT_EQ(shutdown.requests(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt,
              QStringLiteral("Não foi possível desligar o sistema.\n\nO comando \"systemctl\" terminou com erro."));
    EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Corvane Alarme"));
    EXPECT_FALSE(a.Timer->isActive());
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(a.cmdDisable->isEnabled());
}

TEST_F(AlarmTest, TheTrayClickShowsTheSetAlarmAndDesligarSwitchesItOff)
{
    at(14, 5);
    formAlarme& a = open();
    setTime(a, 15, 0);
    a.cmdStart_Click();
    // Showing the window from the tray takes the icon away but does not disarm: the timer runs on
    // and the armed page stays in front.
    emit a.IconTray1->leftClick();
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.IconTray1->isAdded());
    EXPECT_TRUE(a.cmdDisable->isEnabled());
    EXPECT_TRUE(a.Timer->isActive());
    EXPECT_TRUE(ZOrder::isInFront(a.Picture2));

    // Switching off is the full way back: both timers stop, the start button returns and the
    // setting page comes to the front.
    QTest::mouseClick(a.cmdDisable, Qt::LeftButton);
    EXPECT_EQ(a.caption(), QStringLiteral("Desativado"));
    EXPECT_FALSE(a.Timer->isActive());
    EXPECT_FALSE(a.tmrHilight->isActive());
    EXPECT_TRUE(a.cmdStart->isEnabled());
    EXPECT_FALSE(a.cmdDisable->isEnabled());
    EXPECT_TRUE(ZOrder::isInFront(a.Picture1));
}

TEST_F(AlarmTest, TheProgramIsChosenWithTheFileDialog)
{
    formAlarme& a = open();
    a.optApp->click();
    // One answer is queued, for the first dialog only; the second finds none and counts as
    // cancelled.
    dialogs.answerFile(QStringLiteral("/usr/bin/xeyes"));
    a.cmdApp_Click();
    EXPECT_EQ(a.txtApp->text(), QStringLiteral("/usr/bin/xeyes"));
    EXPECT_EQ(ShownBoxes::last(dialogs).prompt, QStringLiteral("Applications (*)|*|Scripts (*.sh)|*.sh|"));
    a.cmdApp_Click(); // cancelled: the previous choice stays
    EXPECT_EQ(a.txtApp->text(), QStringLiteral("/usr/bin/xeyes"));
}

TEST_F(AlarmTest, SairEndsTheAlarmWithTheWindow)
{
    formAlarme& a = open();
    a.cmdStart_Click();
    // The window is closed while armed, and the alarm must not live on without it.
    a.cmdsair_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::loaded<formAlarme>(), nullptr);
}

TEST_F(AlarmTest, TheAgendaAndTheClockOpenItWithTheirTexts)
{
    auto& agenda = Forms::get<formAgenda>();
    agenda.Lblstatus->setText(QStringLiteral("Alarme"));
    // With no text in the agenda the reminder gets the agenda's own prompt. It differs from the
    // window's by a small "aqui" and a missing full stop, so the text shows who filled it.
    agenda.ctbAlarme_Click();
    auto* a = Forms::loaded<formAlarme>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(agenda.Lblstatus->text().isEmpty());
    EXPECT_EQ(a->txTexto->toPlainText(), QStringLiteral("Digite aqui o Compromisso"));

    // Reopened while set: the reminder box changes, the armed text does not.
    agenda.Text1->setText(QStringLiteral("Dentista"));
    agenda.ctbAlarme_Click();
    EXPECT_EQ(a->txTexto->toPlainText(), QStringLiteral("Dentista"));
    // Starting copies "Dentista" into txtmain. Opening the window again later rewrites only
    // txTexto, so the armed text stays until the next start.
    a->cmdStart_Click();
    agenda.Text1->setText(QStringLiteral("Farmácia"));
    agenda.ctbAlarme_Click();
    EXPECT_EQ(Forms::loaded<formAlarme>(), a) << "the same window";
    EXPECT_EQ(a->txTexto->toPlainText(), QStringLiteral("Farmácia"));
    EXPECT_EQ(a->txtmain->text(), QStringLiteral("Dentista"));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->caption(), QStringLiteral("Ativado"));
    EXPECT_TRUE(a->Timer->isActive());
    EXPECT_TRUE(ZOrder::isInFront(a->Picture2));

    Analogo clock;
    ASSERT_TRUE(clock.mnuAlarm()->isVisible());
    EXPECT_EQ(clock.mnuAlarm()->text(), QStringLiteral("Ativar Alarme"));
    clock.mnuAlarm()->trigger();
    // The clock's menu reaches the same armed window and puts its own prompt in the reminder box.
    EXPECT_EQ(a->txTexto->toPlainText(), QStringLiteral("Digite Aqui o Compromisso"));
    a->unload();
    QCoreApplication::processEvents();
    clock.mnuAlarm()->trigger();
    ASSERT_NE(Forms::loaded<formAlarme>(), nullptr);
    EXPECT_EQ(Forms::loaded<formAlarme>()->txTexto->toPlainText(), QStringLiteral("Digite Aqui o Compromisso"));
    // The first caption is back, so this is a newly loaded window with nothing armed.
    EXPECT_EQ(Forms::loaded<formAlarme>()->caption(), QStringLiteral("AlarDraskel"));
}

TEST_F(AlarmTest, TheBuildWritesAShortAlarmWave)
{
    // The four bytes from SetUp go first, so what is read below can only be the wave from the
    // build.
    QFile::remove(wave());
    ASSERT_TRUE(copyFromBin(QStringLiteral("alarme.wav")));
    QFile f(wave());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The header takes 44 bytes; a shorter file would make the reads below run past its end.
    ASSERT_GT(bytes.size(), 44);
    // Low byte first. The cast to uchar matters, since a byte from 0x80 up would otherwise turn
    // negative and fill the upper bits: 0x44, 0xAC gives 0xAC44 = 44100.
    auto u16 = [&](int at) { return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8; };
    // The high half is widened before the shift, so a length of 2^31 or more does not turn
    // negative.
    auto u32 = [&](int at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(34), 16) << "bits a sample";
    EXPECT_EQ(bytes.mid(36, 4), QByteArray("data"));
    // The sound data has to run exactly to the end of the file, with nothing after it.
    EXPECT_EQ(u32(40), bytes.size() - 44);
    // Data length divided by bytes per second: 44100 bytes at 88200 a second would last 0.5 s.
    const double seconds = double(u32(40)) / u32(28);
    // Played again each second while the alarm rings.
    EXPECT_GT(seconds, 0.3);
    EXPECT_LE(seconds, 1.0);

    at(8, 0);
    formAlarme& a = open();
    a.cmdStart_Click();
    a.Timer_Timer();
    EXPECT_EQ(sound.played(), QStringList{wave()});
    EXPECT_EQ(dialogs.beeps(), 0);
}

// The alarm's life while it waits, road by road: closing a window while
// another stays in sight asks nothing and the alarm waits on; closing the
// program's last window in sight, or the bar's "Fechar" (which ends the
// program whatever is open), asks first with "Cancelar" the default. After
// "Cancelar" everything stays; after OK the program ends, the alarm with it.
TEST_F(AlarmTest, AWaitingAlarmIsNeverLostWithoutAQuestion)
{
    enum Close { BarBox, BarFechar, AgendaBox, AgendaFechar };
    struct Step {
        Close close;
        int answer; // 0: no question is expected
    };
    struct Road {
        const char* name;
        std::vector<Step> steps;
        // The alarm loaded first: the bar and the agenda closed, the alarm
        // started alone, the bar loaded again by another start.
        bool alarmFirst = false;
    };
    // An answer of 0 expects no question. Each road ends with a step that closes the program,
    // since the registry is checked to be empty after it.
    const Road roads[] = {
        {"the agenda first, then the bar", {{AgendaBox, 0}, {BarBox, Msg::Cancel}, {BarBox, Msg::OK}}},
        {"the bar first, then the agenda",
         {{BarBox, 0}, {AgendaFechar, Msg::Cancel}, {AgendaBox, Msg::Cancel}, {AgendaFechar, Msg::OK}}},
        {"the bar's Fechar", {{BarFechar, Msg::Cancel}, {BarFechar, Msg::OK}}},
        {"the agenda's Fechar, then the bar's", {{AgendaFechar, 0}, {BarFechar, Msg::OK}}},
        {"the bar's Fechar, the alarm loaded before the bar", {{BarFechar, Msg::OK}}, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The fakes keep their records across roads, so an old message or end request would spoil
        // the counts.
        dialogs.clear();
        endRequests.clear();
        at(16, 30);
        auto* bar = &Forms::get<FormSol>();
        bar->showModeless(Forms::OwnsItself);
        auto* agenda = &Forms::get<formAgenda>();
        agenda->showModeless(Forms::OwnsItself);
        // With the bar closed before the alarm is loaded, the bar loaded later stands behind the
        // alarm in load order, which tests that the alarm still goes last.
        if (road.alarmFirst) {
            ASSERT_TRUE(bar->close());
        }
        agenda->ctbAlarme_Click();
        // A QPointer turns null when the window is deleted, so the steps below can ask whether the
        // alarm still lives.
        QPointer<formAlarme> a = Forms::loaded<formAlarme>();
        ASSERT_TRUE(a);
        setTime(*a, 17, 0);
        if (road.alarmFirst) {
            ASSERT_TRUE(agenda->close());
            QTest::mouseClick(a->cmdStart, Qt::LeftButton);
            // Alone, it waits minimised. It then has to be switched off and started again beside
            // the bar to reach the hidden state the steps expect.
            ASSERT_TRUE(a->isMinimized());
            FormSol::showForAnotherStart(Ipc::WindowMode::Normal);
            // Back from the task bar, switched off and on again beside the bar.
            a->showModeless(Forms::OwnsItself);
            a->cmdDisable_Click();
        }
        QTest::mouseClick(a->cmdStart, Qt::LeftButton);
        ASSERT_TRUE(a->isWaiting());
        EXPECT_FALSE(a->isVisible()) << "hidden: other windows are in sight";

        for (const Step& step : road.steps) {
            // Looked up anew for each step, because the pointers taken above may belong to windows
            // that have been closed since.
            Form* closing = step.close == BarBox || step.close == BarFechar ? static_cast<Form*>(Forms::loaded<FormSol>())
                                                                              : Forms::loaded<formAgenda>();
            ASSERT_NE(closing, nullptr);
            QPointer<Form> window(closing);
            // Messages add up over the steps of a road, so the count before the close tells
            // whether this step asked.
            const auto asked = dialogs.messages().size();
            if (step.answer)
                dialogs.answerMsgBox(step.answer);
            switch (step.close) {
            case BarBox:
            case AgendaBox: closing->close(); break;
            case BarFechar: static_cast<FormSol*>(closing)->ctbSair_Click(); break;
            case AgendaFechar: QTest::mouseClick(static_cast<formAgenda*>(closing)->cmdFechar, Qt::LeftButton); break;
            }
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!step.answer) {
                EXPECT_EQ(dialogs.messages().size(), asked);
                EXPECT_FALSE(window) << "closed without a question";
                ASSERT_TRUE(a);
                EXPECT_TRUE(a->isWaiting());
                EXPECT_FALSE(a->isVisible());
                continue;
            }
            ASSERT_EQ(dialogs.messages().size(), asked + 1) << "asked once";
            const auto* q = dialogs.lastMessage();
            // The time is written as 17:00 here, not with the spaces used in the tray tip.
            EXPECT_EQ(q->prompt, QStringLiteral("Um alarme está ativado para 17:00. Fechar assim mesmo?"));
            EXPECT_EQ(q->style, Msg::OKCancel | Msg::Question | Msg::DefaultButton2) << "Cancelar the default";
            EXPECT_EQ(q->owner, window.data());
            // After Cancelar the closing window and the armed alarm both stay, and no end of the
            // program is requested.
            if (step.answer == Msg::Cancel) {
                ASSERT_TRUE(window) << "kept";
                EXPECT_TRUE(window->isVisible());
                ASSERT_TRUE(a);
                EXPECT_TRUE(a->isWaiting());
                EXPECT_TRUE(endRequests.isEmpty());
            } else {
                EXPECT_FALSE(window);
                EXPECT_FALSE(a) << "the alarm ends with the program";
                EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
                // The bar's button also asks for the end of the program itself, once, with 0.
                if (step.close == BarFechar) {
                    EXPECT_EQ(endRequests, QList<int>{0});
                }
            }
        }
        EXPECT_TRUE(FormRegistry::instance().forms().isEmpty()) << "each road ends the program";
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The bar closed, the alarm opened from the agenda, the agenda closed,
// then Up and Enter in the alarm. The alarm is the program's only
// window: it waits minimised on the task bar rather than hidden, so the
// program never runs on without a window, and another start shows the bar.
TEST_F(AlarmTest, AnAlarmStartedAsTheLastWindowWaitsOnTheTaskBarAndAnotherStartShowsTheBar)
{
    at(9, 58);
    auto& bar = Forms::get<FormSol>();
    bar.showModeless(Forms::OwnsItself);
    auto& agenda = Forms::get<formAgenda>();
    agenda.showModeless(Forms::OwnsItself);
    // Closed before the alarm exists, so the agenda is the only other window left.
    ASSERT_TRUE(bar.close());
    QTest::mouseClick(agenda.ctbAlarme, Qt::LeftButton);
    QPointer<formAlarme> a = Forms::loaded<formAlarme>();
    ASSERT_TRUE(a);
    ASSERT_TRUE(agenda.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing but the alarm is loaded now, the state in which hiding it would leave no window to
    // come back to.
    ASSERT_EQ(FormRegistry::instance().forms(), QList<Form*>{a.data()});
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no alarm was set yet";

    a->T2->setFocus();
    QTest::keyClick(a->T2, Qt::Key_Up);
    QTest::keyClick(a->T2, Qt::Key_Return);
    ASSERT_TRUE(a->isWaiting());
    // Qt counts a minimised window as visible, so both checks together tell waiting on the task
    // bar from being hidden.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isMinimized());

    // Another start (the single-instance handshake) loads the bar again.
    FormSol::showForAnotherStart(Ipc::WindowMode::Normal);
    FormSol* again = Forms::loaded<FormSol>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_FALSE(again->isMinimized());
    EXPECT_TRUE(a->isWaiting());
    // A start asked for a minimised window leaves a bar in sight as it is.
    FormSol::showForAnotherStart(Ipc::WindowMode::MinimizedFocus);
    EXPECT_EQ(Forms::loaded<FormSol>(), again);
    EXPECT_FALSE(again->isMinimized());

    // The alarm is in sight on the task bar: closing the bar asks nothing.
    ASSERT_TRUE(again->close());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // A minimised start loads a closed bar minimised.
    FormSol::showForAnotherStart(Ipc::WindowMode::MinimizedFocus);
    ASSERT_NE(Forms::loaded<FormSol>(), nullptr);
    EXPECT_TRUE(Forms::loaded<FormSol>()->isMinimized());

    // The minute set with the Up key; the tick has to restore the window, not only leave it
    // visible on the task bar.
    at(9, 59);
    a->Timer_Timer();
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isMinimized()) << "it rings in sight";
}

// A fixed border: the close box, and the minimise button a waiting alarm
// needs to wait on the task bar; no maximise button.
TEST_F(AlarmTest, TheWindowHasNoMaximiseButton)
{
    formAlarme& a = open();
    // With the customize hint Qt shows only the title bar buttons that are named, so the minimise
    // and close hints have to be set as well.
    const Qt::WindowFlags flags = a.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "else the desktop adds its own buttons";
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// Only an alarm that waits is asked about: loaded and never started, or
// switched off, the bar's "Fechar" ends the program without a word.
TEST_F(AlarmTest, TheBarsFecharAsksNothingOfAnAlarmThatDoesNotWait)
{
    // Both rounds end the program, so each one loads the bar and the alarm anew.
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "never started");
        dialogs.clear();
        endRequests.clear();
        at(16, 30);
        auto& bar = Forms::get<FormSol>();
        bar.showModeless(Forms::OwnsItself);
        formAlarme& a = open();
        if (switchedOff) {
            setTime(a, 17, 0);
            a.cmdStart_Click();
            ASSERT_TRUE(a.isWaiting());
            a.cmdDisable_Click();
        }
        // The precondition for both rounds: a waiting alarm would bring the question.
        ASSERT_FALSE(a.isWaiting());
        bar.ctbSair_Click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
        // One end request without any question before it.
        EXPECT_EQ(endRequests, QList<int>{0});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The program's last window in sight closing with a dialog of its own open:
// the dialog goes with it, so the waiting alarm is asked about.
TEST_F(AlarmTest, TheLastWindowClosingWithItsOwnDialogOpenAsksAboutTheAlarm)
{
    at(16, 30);
    // The bar is not loaded in this test, so the agenda is the only window in sight and the alarm
    // hides behind it.
    auto& agenda = Forms::get<formAgenda>();
    agenda.showModeless(Forms::OwnsItself);
    agenda.ctbAlarme_Click();
    QPointer<formAlarme> a = Forms::loaded<formAlarme>();
    ASSERT_TRUE(a);
    setTime(*a, 17, 0);
    a->cmdStart_Click();
    ASSERT_TRUE(a->isWaiting());
    ASSERT_FALSE(a->isVisible());
    agenda.button1(0)->click(); // "Agendar": its dialog stays open over the agenda
    Form* own = FormRegistry::instance().byName(QStringLiteral("formAgendar"));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->isVisible());
    // The dialog belongs to the agenda and closes with it. Counted as another window in sight, it
    // would let the agenda close without a question and leave the hidden alarm with no window.
    ASSERT_EQ(own->owner(), &agenda);

    dialogs.answerMsgBox(Msg::Cancel);
    agenda.close();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Um alarme está ativado para 17:00. Fechar assim mesmo?"));
    EXPECT_EQ(dialogs.lastMessage()->owner, &agenda);
    EXPECT_TRUE(agenda.isVisible());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isWaiting());
}

namespace {

// A window that will not close while `stays` holds, whatever asks it.
class StaysOpen : public Form {
public:
    // Static, so the test can let the window go without holding a pointer to it.
    static inline bool stays = true;

protected:
    void Form_QueryUnload(bool& cancel, int) override { cancel = stays; }
};

} // namespace

// The bar's "Fechar" with a waiting alarm loaded after a window that then
// refuses to close: the alarm goes only after every other window, so it
// waits on with the program and the bar.
TEST_F(AlarmTest, TheBarsFecharKeepsTheAlarmWhileAWindowStays)
{
    at(16, 30);
    auto& bar = Forms::get<FormSol>();
    bar.showModeless(Forms::OwnsItself);
    // Set again here because the value outlives the test, which leaves it false at its end.
    StaysOpen::stays = true;
    // Loaded before the alarm on purpose: closing the last loaded window first would take the
    // alarm away before this one could refuse.
    Forms::get<StaysOpen>().showModeless(Forms::OwnsItself);
    QPointer<formAlarme> a = &open();
    setTime(*a, 17, 0);
    a->cmdStart_Click();
    ASSERT_TRUE(a->isWaiting());

    // The user agrees to lose the alarm, yet it has to stay, because the program does not end.
    dialogs.answerMsgBox(Msg::OK);
    bar.ctbSair_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.messages().size(), 1);
    ASSERT_TRUE(a) << "the alarm went while a window stayed";
    EXPECT_TRUE(a->isWaiting());
    EXPECT_NE(Forms::loaded<StaysOpen>(), nullptr);
    EXPECT_TRUE(endRequests.isEmpty());
    // Lets the window close at teardown; with the flag still set it would refuse there too.
    StaysOpen::stays = false;
}
