#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/WindowDirectory.h"

#include <QFile>
#include <QProcess>

namespace {

class DiaryProcessTest : public IpcFixture {
protected:
    void SetUp() override
    {
        IpcFixture::SetUp();
        // A stand-in main program that notes each start.
        const QByteArray script = "#!/bin/sh\necho start >> \"" + file(QStringLiteral("corvane.log")).toLocal8Bit() + "\"\n";
        ASSERT_TRUE(writeFile(QStringLiteral("Corvane"), script, true));
    }
    std::unique_ptr<QProcess> startDiary()
    {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(folder());
        p->start(QStringLiteral(CORVANE_BIN_DIR "/diario"), {});
        return p->waitForStarted() ? std::move(p) : nullptr;
    }
    static bool diaryUp() { return otherCaptions().contains(QStringLiteral("Idéias, Diário, Notas...")); }
    QByteArray corvaneLog() const
    {
        QFile log(file(QStringLiteral("corvane.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
};

TEST_F(DiaryProcessTest, ASecondStartEndsAndEveryRealStartStartsTheMainProgram)
{
    auto first = startDiary();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([] { return diaryUp(); }, 20000));
    ASSERT_TRUE(waitFor([this] { return corvaneLog() == "start\n"; }));

    auto second = startDiary();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(corvaneLog(), QByteArray("start\n"));
    EXPECT_EQ(first->state(), QProcess::Running);

    // What the launcher posts when it closes: the program's title.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("Vezevu")));
    ASSERT_TRUE(ended(*first, 15000));
    EXPECT_EQ(first->exitCode(), 0);

    auto again = startDiary();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(waitFor([] { return diaryUp(); }, 20000));
    ASSERT_TRUE(waitFor([this] { return corvaneLog() == "start\nstart\n"; }));
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("vezevu")));
    EXPECT_TRUE(ended(*again, 15000));
}

// The launcher closes the diary by its title at its end, maybe while the
// diary still loads and lists the album plug-in: the close is carried out
// after the load, and the diary ends cleanly, start after start.
TEST_F(DiaryProcessTest, ACloseThatComesWhileTheDiaryStartsEndsItCleanly)
{
    ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_BIN_DIR "/CrPAlb"), file(QStringLiteral("CrPAlb"))));
    expectEachStartClosedCleanly(QStringLiteral("diario"), QStringLiteral("Vezevu"), 10);
}

}
