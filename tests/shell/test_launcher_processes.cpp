#include "platform/ipc/Endpoint.h"
#include "platform/ipc/WindowDirectory.h"
#include "shell/FormSol.h"
#include "shell/shared/modShared.h"
#include "../platform/ipc/IpcFixture.h"

#include <QFile>
#include <QProcess>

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
