#include "platform/ipc/WindowDirectory.h"
#include "shell/FormSol.h"
#include "../../platform/ipc/IpcFixture.h"

#include <QFile>
#include <QMenu>
#include <QTest>

// The reader as a user reaches it: "Salmos" in the launcher's plug-in menu,
// the real plug-in executable in the program folder.
class SalmosProcessTest : public IpcFixture {
protected:
    void SetUp() override
    {
        IpcFixture::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_CRPSAL), file(QStringLiteral("CrPSal"))));
        ASSERT_TRUE(writeFile(QStringLiteral("Corvane"),
                              "#!/bin/sh\necho \"$CORVANE_WINDOW\" >> corvane.log\n", true));
    }

    QAction* salmosEntry(FormSol& bar)
    {
        for (QAction* a : bar.mnuAllPlugins->actions())
            if (a->text() == QStringLiteral("Salmos"))
                return a;
        return nullptr;
    }

    int salmosWindows()
    {
        return int(otherCaptions().count(QStringLiteral("Salmos")));
    }
};

TEST_F(SalmosProcessTest, TheLauncherMenuShowsTheReaderOnceAndItsEndClosesIt)
{
    auto& bar = Forms::get<FormSol>();
    QAction* entry = salmosEntry(bar);
    ASSERT_NE(entry, nullptr);
    const int index = int(bar.mnuAllPlugins->actions().indexOf(entry));

    bar.mnuPlugin_Click(index);
    ASSERT_TRUE(waitFor([&] { return salmosWindows() == 1; }));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    const QList<qint64> processes = otherProcesses();

    // A second run reaches the same process and window.
    bar.mnuPlugin_Click(index);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(salmosWindows(), 1);
    EXPECT_EQ(otherProcesses(), processes);

    // The main program was asked to start minimized at the load, once.
    QFile log(file(QStringLiteral("corvane.log")));
    ASSERT_TRUE(waitFor([&] { return log.exists(); }));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("minimized\n"));

    ASSERT_TRUE(bar.unload());
    EXPECT_TRUE(waitFor([&] { return otherProcesses().isEmpty(); }));
}

TEST_F(SalmosProcessTest, ADamagedBookIsReportedByTheHostAndKept)
{
    const QByteArray garbage(4096, 'z');
    ASSERT_TRUE(writeFile(QStringLiteral("sm.mdb"), garbage, false));
    auto& bar = Forms::get<FormSol>();
    QAction* entry = salmosEntry(bar);
    ASSERT_NE(entry, nullptr);
    bar.mnuPlugin_Click(int(bar.mnuAllPlugins->actions().indexOf(entry)));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(dialogs.messages()[0].prompt.isEmpty());
    EXPECT_EQ(salmosWindows(), 0);
    QFile f(file(QStringLiteral("sm.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}
