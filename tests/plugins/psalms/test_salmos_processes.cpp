#include "platform/db/Database.h"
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

TEST_F(SalmosProcessTest, ADamagedOrForeignBookIsReportedByTheHostAndKept)
{
    const QString path = file(QStringLiteral("sm.mdb"));
    auto& bar = Forms::get<FormSol>();
    QAction* entry = salmosEntry(bar);
    ASSERT_NE(entry, nullptr);
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "another program's database" : "bytes without sense");
        QFile::remove(path);
        if (foreign) {
            // A plain database without the psalms tables, in rollback-journal mode.
            Database made = Database::openBook(QStringLiteral("sm.mdb"));
            ASSERT_TRUE(made.isOpen()) << made.lastError().toStdString();
            ASSERT_TRUE(made.execute(QStringLiteral("DROP TABLE salmos")));
            ASSERT_TRUE(made.execute(QStringLiteral("CREATE TABLE notas (texto TEXT)")));
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA user_version = 0")));
            // Another program's file carries no mark of ours.
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA application_id = 0")));
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
            made.close();
        } else {
            ASSERT_TRUE(writeFile(QStringLiteral("sm.mdb"), QByteArray(4096, 'z'), false));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        dialogs.clear();
        bar.mnuPlugin_Click(int(bar.mnuAllPlugins->actions().indexOf(entry)));
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QString said = dialogs.messages()[0].prompt;
        if (foreign) {
            EXPECT_TRUE(said.contains(QStringLiteral("O arquivo \"%1\" não é um banco de dados do programa.").arg(path)))
                << said.toStdString();
        }
        EXPECT_FALSE(said.isEmpty());
        EXPECT_EQ(salmosWindows(), 0);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    }
}

// The launcher closes "salmos" at its end, maybe while the reader is still
// coming up: it ends cleanly, start after start.
TEST_F(SalmosProcessTest, ACloseThatComesWhileTheReaderStartsEndsItCleanly)
{
    expectEachPluginRunClosedCleanly(QStringLiteral("CrPSal"), QStringLiteral("salmos"), 8);
}
