#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/StartProgram.h"
#include "platform/ipc/WindowDirectory.h"
#include "shell/FormSol.h"

#include <QDir>
#include <QFile>

// The real calculator program, started from the program folder as the
// finance book starts it.
class CalculatorProcessTest : public IpcFixture {
protected:
    qint64 startCalculator()
    {
        if (!QFile::exists(file(QStringLiteral("calculadora")))
            && !QFile::link(QStringLiteral(CORVANE_BIN_DIR "/calculadora"), file(QStringLiteral("calculadora"))))
            return 0;
        qint64 pid = 0;
        QString error;
        if (!Ipc::startProgram(QStringLiteral("calculadora"), Ipc::WindowMode::Normal, {}, &error, &pid))
            ADD_FAILURE() << error.toStdString();
        return pid;
    }
    static int calculatorWindows()
    {
        return int(otherCaptions().count(QStringLiteral("Calculadora")));
    }
};

TEST_F(CalculatorProcessTest, SeveralRunAtOnceAndTheLaunchersEndClosesOne)
{
    const qint64 first = startCalculator();
    const qint64 second = startCalculator();
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    ASSERT_TRUE(waitFor([] { return calculatorWindows() == 2; }));

    auto& bar = Forms::get<FormSol>();
    ASSERT_TRUE(bar.unload());
    // The launcher closes the first window with the caption; that calculator ends.
    ASSERT_TRUE(waitFor([] { return calculatorWindows() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        const QList<qint64> running = otherProcesses();
        return running.size() == 1 && (running.contains(first) || running.contains(second));
    }));
}

// Closed as soon as it answers, or ended by SIGTERM: the calculator takes
// its socket file with it, start after start.
TEST_F(CalculatorProcessTest, EveryEndTakesTheProcessSocketWithIt)
{
    expectEachStartClosedCleanly(QStringLiteral("calculadora"), QStringLiteral("Calculadora"), 3);
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        QProcess* calculator = startBuilt(QStringLiteral("calculadora"));
        ASSERT_NE(calculator, nullptr);
        const QString socket = Ipc::path(Ipc::endpointName(calculator->processId()));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }));
        calculator->terminate();
        ASSERT_TRUE(ended(*calculator));
        EXPECT_EQ(calculator->exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(QFile::exists(socket));
    }
    EXPECT_EQ(QDir(Ipc::folder()).entryList({QStringLiteral("proc-*")}, QDir::System | QDir::Files),
              QStringList {Ipc::endpointName()});
}
