// The contacts book's plug-in menus against real plug-in processes.
#include "ContactsFixture.h"

#include "platform/ipc/WindowDirectory.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

class ContactsPlugins : public ContactsFixtureOn<IpcFixture> {};

TEST_F(ContactsPlugins, NoBiorhythmPluginNoBiorhythmButton)
{
    addContact({{"nome", "Ana"}, {"nascimento", "05/08/1975"}});
    formContatos& f = openBook();
    activate(f);
    EXPECT_FALSE(f.ctbBio->isVisible());
    EXPECT_FALSE(f.Separator3->isVisible());
    EXPECT_EQ(f.File1->count(), 0);
}

TEST_F(ContactsPlugins, BiorhythmButtonFollowsTheContactCurrentAtActivation)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPBio")));
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlb")));
    add(QStringLiteral("Ana"));
    addContact({{"nome", "Bia"}, {"nascimento", "05/08/1975"}});
    formContatos& f = openBook();
    // Each menu lists its own plug-in after its fixed element.
    ASSERT_EQ(f.mnuABio->actions().size(), 2);
    EXPECT_EQ(f.mnuABio->actions()[1]->data().toString(), QStringLiteral("CrPBio.clsPluginInterface"));
    ASSERT_EQ(f.mnuAllPlugins->actions().size(), 2);
    EXPECT_EQ(f.mnuAllPlugins->actions()[1]->text(), QStringLiteral("Ação Alb"));

    activate(f);
    EXPECT_TRUE(f.ctbBio->isVisible());
    EXPECT_TRUE(f.Separator3->isVisible());
    // No birth date at activation: disabled, even after moving to one who has it.
    EXPECT_FALSE(f.ctbBio->isEnabled());
    clickRow(f, 1);
    EXPECT_FALSE(f.ctbBio->isEnabled());
    activate(f);
    EXPECT_TRUE(f.ctbBio->isEnabled());

    // Element 0 of either menu runs nothing.
    f.mnuPlugin_Click(0);
    f.mnuBio_Click(0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));

    // The biorhythm entry runs its plug-in with the book as host.
    f.ctbBio_Click();
    EXPECT_TRUE(f.mnuABio->isVisible());
    f.mnuABio->actions()[1]->trigger();
    f.mnuABio->close();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(waitFor([] { return otherCaptions().value(0).startsWith(QStringLiteral("Bio:")); }));
}

TEST_F(ContactsPlugins, AlbumButtonClosesAnOpenAlbumChooserFirst)
{
    const QString log = file(QStringLiteral("janelas.log"));
    startHelper({QStringLiteral("windows"), log, QStringLiteral("Album"), QStringLiteral("Album: viagem")});
    ASSERT_TRUE(waitFor([] { return otherCaptions().contains(QStringLiteral("Album")); }));
    formContatos& f = openBook();
    f.Lblstatus->setText(QStringLiteral("dica"));
    f.button1(5)->click();
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_TRUE(f.mnuAllPlugins->isVisible());
    EXPECT_TRUE(waitFor([] { return !otherCaptions().contains(QStringLiteral("Album")); }));
    // Only the chooser is asked; an album window goes with it in the plug-in itself.
    EXPECT_TRUE(otherCaptions().contains(QStringLiteral("Album: viagem")));
    f.mnuAllPlugins->close();
}
