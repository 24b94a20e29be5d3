#include "BrowserFixture.h"

#include "platform/ipc/WindowDirectory.h"

#include <QFile>
#include <QProcess>

namespace {

class BrowserProcessTest : public BrowserFixture {
protected:
    // The browser from the build, in the test's program folder.
    std::unique_ptr<QProcess> startBrowser()
    {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(folder());
        p->start(QStringLiteral(CORVANE_BIN_DIR "/portfolio"), {});
        return p->waitForStarted() ? std::move(p) : nullptr;
    }
    static bool browserWindowUp()
    {
        return otherCaptions().contains(QStringLiteral("ZavaDeviv"));
    }
    void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished(2000);
    }
};

TEST_F(BrowserProcessTest, ASecondStartEndsWithoutStartingTheMainProgram)
{
    // A stand-in main program that notes each start.
    const QByteArray script = "#!/bin/sh\necho start >> \"" + file(QStringLiteral("corvane.log")).toLocal8Bit() + "\"\n";
    ASSERT_TRUE(writeFile(QStringLiteral("Corvane"), script, true));
    auto first = startBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([] { return browserWindowUp(); }, 20000));
    ASSERT_TRUE(waitFor([this] { return QFile::exists(file(QStringLiteral("corvane.log"))); }));

    auto second = startBrowser();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    QFile log(file(QStringLiteral("corvane.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("start\n"));
    EXPECT_EQ(first->state(), QProcess::Running);
    stop(*first);
}

TEST_F(BrowserProcessTest, TheLaunchersCloseReachesTheBrowser)
{
    auto browser = startBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(waitFor([] { return browserWindowUp(); }, 20000));
    // What the launcher posts when it closes: the caption, letter case ignored.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("Zavadeviv")));
    EXPECT_TRUE(ended(*browser, 15000));
    EXPECT_EQ(browser->exitCode(), 0);
    stop(*browser);
}

// The launcher closes the browser at its end, maybe while it still loads
// and lists the album plug-in: it ends cleanly, start after start.
TEST_F(BrowserProcessTest, ACloseThatComesWhileTheBrowserStartsEndsItCleanly)
{
    ASSERT_TRUE(writeFile(QStringLiteral("Corvane"), "#!/bin/sh\n", true));
    ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_BIN_DIR "/CrPAlb"), file(QStringLiteral("CrPAlb"))));
    expectEachStartClosedCleanly(QStringLiteral("portfolio"), QStringLiteral("Zavadeviv"), 10);
}

}
