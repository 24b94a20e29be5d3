// The album as a user reaches it: "Álbum" in the launcher's plug-in menu, the
// real plug-in executable in the program folder.
#include "plugins/album/CrPAlb.h"
#include "plugins/album/formOpen.h"
#include "platform/ipc/Endpoint.h"
#include "shell/FormSol.h"
#include "../../platform/ipc/IpcFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// A host form as the contacts book is one: a label lblnick with the contact's nick.
class NickHost : public Form {
public:
    NickHost()
    {
        setObjectName(QStringLiteral("NickHost"));
        auto* nick = new QLabel(this);
        nick->setObjectName(QStringLiteral("lblnick"));
        nick->setText(QStringLiteral("Maria d'Ávila"));
    }
};

class BareHost : public Form {
public:
    BareHost() { setObjectName(QStringLiteral("BareHost")); }
};

}

class AlbumProcessTest : public IpcFixture {
protected:
    void SetUp() override
    {
        IpcFixture::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_CRPALB), file(QStringLiteral("CrPAlb"))));
        ASSERT_TRUE(writeFile(QStringLiteral("Corvane"),
                              "#!/bin/sh\necho \"$CORVANE_WINDOW\" >> corvane.log\n", true));
    }

    QAction* albumEntry(FormSol& bar)
    {
        for (QAction* a : bar.mnuAllPlugins->actions())
            if (a->text() == QStringLiteral("Álbum"))
                return a;
        return nullptr;
    }

    int choosers() { return int(otherCaptions().count(QStringLiteral("Album"))); }
};

TEST_F(AlbumProcessTest, TheLauncherMenuShowsOneChooserAndItsEndClosesIt)
{
    auto& bar = Forms::get<FormSol>();
    QAction* entry = albumEntry(bar);
    ASSERT_NE(entry, nullptr);
    const int index = int(bar.mnuAllPlugins->actions().indexOf(entry));

    bar.mnuPlugin_Click(index);
    ASSERT_TRUE(waitFor([&] { return choosers() == 1; }));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    const QList<qint64> processes = otherProcesses();

    // A second run reaches the same process and the same chooser.
    bar.mnuPlugin_Click(index);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(choosers(), 1);
    EXPECT_EQ(otherProcesses(), processes);

    // Each load of the chooser asked for the main program, minimized.
    QFile log(file(QStringLiteral("corvane.log")));
    ASSERT_TRUE(waitFor([&] { return log.exists(); }));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("minimized\n"));

    // The launcher's end closes "Album", and the plug-in's process with it.
    ASSERT_TRUE(bar.unload());
    EXPECT_TRUE(waitFor([&] { return otherProcesses().isEmpty(); }));
}

TEST_F(AlbumProcessTest, RunPutsTheHostsNickIntoTheBoxAndASecondRunRetargets)
{
    CrPAlb plugin;
    EXPECT_EQ(plugin.Identify(), QStringLiteral("Álbum"));
    auto& contacts = Forms::get<NickHost>();
    auto host = std::make_shared<Ipc::HostForm>(Ipc::endpointName(), Ipc::exposeForm(contacts));
    EXPECT_EQ(plugin.Run(host), QString());
    formOpen* chooser = Forms::loaded<formOpen>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->Combo1->currentText(), QStringLiteral("Maria d'Ávila"));
    EXPECT_EQ(chooser->objHost, host);

    chooser->showMinimized();
    auto& launcher = Forms::get<BareHost>();
    auto bare = std::make_shared<Ipc::HostForm>(Ipc::endpointName(), Ipc::exposeForm(launcher));
    // A host without lblnick: its error is the result, the chooser stays and keeps its host.
    const QString result = plugin.Run(bare);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(Forms::loaded<formOpen>(), chooser);
    EXPECT_FALSE(chooser->isMinimized());
    EXPECT_EQ(chooser->objHost, host);
    EXPECT_EQ(chooser->Combo1->currentText(), QStringLiteral("Maria d'Ávila"));
}

// The contacts book and the diary close the chooser before their plug-in
// menu, the launcher at its end: a close that comes while the chooser loads
// or waits for its host's nick is carried out after, and the process ends
// cleanly, start after start.
TEST_F(AlbumProcessTest, ACloseThatComesWhileTheChooserStartsEndsItCleanly)
{
    expectEachPluginRunClosedCleanly(QStringLiteral("CrPAlb"), QStringLiteral("Album"), 8);
}
