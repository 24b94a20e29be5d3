#include "platform/ipc/Endpoint.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/WindowDirectory.h"
#include "shell/FormSol.h"
#include "shared/modShared.h"
#include "../platform/ipc/IpcFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>

#include <sys/stat.h>

class LauncherProcessTest : public IpcFixture {};

TEST_F(LauncherProcessTest, UnloadingTheBarClosesTheSuitesOtherProgramsOnly)
{
    const QString log = file(QStringLiteral("fechados.log"));
    ASSERT_NE(startHelper({QStringLiteral("windows"), log, QStringLiteral("VEZEVU"), QStringLiteral("Ciclo Diário"),
                           QStringLiteral("Calculadora")}),
              nullptr);
    auto& bar = Forms::get<FormSol>();
    ASSERT_TRUE(bar.unload());
    ASSERT_TRUE(waitFor([&] { return !otherCaptions().contains(QStringLiteral("Calculadora")); }));
    EXPECT_FALSE(otherCaptions().contains(QStringLiteral("VEZEVU")));
    EXPECT_TRUE(otherCaptions().contains(QStringLiteral("Ciclo Diário")));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray closed = f.readAll();
    EXPECT_TRUE(closed.contains("unload:VEZEVU"));
    EXPECT_FALSE(closed.contains("Ciclo"));
}

TEST_F(LauncherProcessTest, ASecondStartEndsSilently)
{
    const QString program = QStringLiteral(CORVANE_BIN_DIR "/Corvane");
    QProcess first;
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first instance answers the others once its bar is up.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& p : Ipc::listWindows())
            if (p.pid == first.processId())
                return true;
        return false;
    }));

    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
    if (first.state() != QProcess::NotRunning)
        first.kill();
}

// This process is the running program, its bar closed (an alarm, say, its
// only window left): the real executable started again ends at once, and
// the running program loads its bar again and shows it, minimised when the
// start asked for a minimised window (the diary's and the browser's starts).
TEST_F(LauncherProcessTest, ASecondStartShowsTheRunningProgramsBarLoadingItAgain)
{
    ASSERT_FALSE(SingleInstance::anotherIsRunning(QStringLiteral("Corvane")));
    FormSol::answerLaterStarts();
    for (const char* window : {"normal", "minimized"}) {
        SCOPED_TRACE(window);
        auto& bar = Forms::get<FormSol>();
        bar.showModeless(Forms::OwnsItself);
        ASSERT_TRUE(bar.close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Forms::loaded<FormSol>(), nullptr);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_WINDOW"), QString::fromLatin1(window));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(CORVANE_BIN_DIR "/Corvane"), {});
        ASSERT_TRUE(second.waitForStarted());
        // This process answers while it waits.
        ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        ASSERT_TRUE(waitFor([] { return Forms::loaded<FormSol>() && Forms::loaded<FormSol>()->isVisible(); }));
        EXPECT_EQ(Forms::loaded<FormSol>()->isMinimized(), QByteArray(window) == "minimized");
    }
    Ipc::setForwardHandler({});
}

TEST_F(LauncherProcessTest, DiaryAndImageBrowserStartMinimizedFromTheProgramFolder)
{
    // Each stand-in notes how it was asked to show, its argument count and its folder.
    for (const char* name : {"diario", "portfolio"}) {
        const QByteArray script = QByteArray("#!/bin/sh\nprintf '%s %s %s' \"$CORVANE_WINDOW\" \"$#\" \"$(pwd -P)\" > \"")
                                  + name + ".out.tmp\" && mv \"" + name + ".out.tmp\" \"" + name + ".out\"\n";
        ASSERT_TRUE(writeFile(QString::fromLatin1(name), script, true));
    }
    auto& bar = Forms::get<FormSol>();
    const QString here = QFileInfo(folder()).canonicalFilePath();
    for (const auto& [index, name] : {std::pair{4, "diario"}, std::pair{5, "portfolio"}}) {
        bar.Lblstatus->setText(QStringLiteral("x"));
        bar.ctbButton_Click(index);
        EXPECT_TRUE(bar.Lblstatus->text().isEmpty());
        const QString out = file(QString::fromLatin1(name) + QStringLiteral(".out"));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(out); })) << name;
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("minimized 0 ") + here) << name;
    }
}

// The bar's start-up warning carries the program's title, the bar itself no
// caption: a close request by that title would close nothing once the user
// answers, so it is not answered as done.
TEST_F(LauncherProcessTest, ACloseByTheProgramTitleDuringTheStartUpBoxIsRefused)
{
    // A program folder others may write to: the start warns about it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0770), 0);
    QProcess* corvane = startBuilt(QStringLiteral("Corvane"));
    ASSERT_NE(corvane, nullptr);
    ASSERT_TRUE(waitFor([&] {
        for (const auto& p : Ipc::listWindows())
            if (p.pid == corvane->processId() && p.captions.contains(QStringLiteral("Corvane")))
                return true;
        return false;
    }, 20000));
    EXPECT_FALSE(Ipc::postCloseToCaption(QStringLiteral("Corvane")));
    EXPECT_EQ(corvane->state(), QProcess::Running);
}
