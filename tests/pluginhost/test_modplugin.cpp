// The plug-in host routines against real plug-in processes in a temporary
// program folder.
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/WindowDirectory.h"
#include "pluginhost/modPlugin.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <unistd.h>

namespace {

// A host form as the launcher carries it: the plug-in menu with its two
// design elements, and the members plug-ins read.
class Launcher : public Form {
public:
    // The two design elements carry no data, so the first plug-in listed in this menu lands at
    // index 2. The child widgets are found by their object names.
    Launcher()
    {
        // Left empty on purpose: a plug-in that reads this host shows an empty caption, as in
        // "Cic: /Agora", which tells it apart from the book.
        setCaption(QString());
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuplugin"));
        menu->addAction(QStringLiteral("Lista de Plugins:"));
        menu->addSeparator();
        status = new QLineEdit(QStringLiteral("Agora"), this);
        status->setObjectName(QStringLiteral("txtStatus"));
        auto* nick = new QLabel(this);
        nick->setObjectName(QStringLiteral("lblNick"));
    }
    // Shortcuts to children that belong to the form; they must not be used once the form is gone.
    QMenu* menu;
    QLineEdit* status;
};

// A book's menus: one design element each, names in other letter case.
class Book : public Form {
public:
    // With a single design element in each menu, plug-ins start at index 1 here. The launcher's
    // menu is named mnuplugin and this one mnuPlugin, so the host routines have to find it
    // whatever the letter case.
    Book()
    {
        setCaption(QStringLiteral("Agenda Corvane"));
        plugins = new QMenu(this);
        plugins->setObjectName(QStringLiteral("mnuPlugin"));
        plugins->addAction(QStringLiteral("PlugIns"));
        bio = new QMenu(this);
        bio->setObjectName(QStringLiteral("MNUBIO"));
        bio->addAction(QStringLiteral("Bio"));
        auto* status = new QLineEdit(QStringLiteral("Agenda"), this);
        status->setObjectName(QStringLiteral("txtStatus"));
    }
    QMenu* plugins;
    QMenu* bio;
};

// One listed plug-in: its position in the whole menu, its text, and the id kept in the action's
// data, which is what RunPlugin takes.
struct Entry {
    int index;
    QString caption;
    QString tag;
    bool operator==(const Entry&) const = default;
};

// Lets GoogleTest print a readable entry when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << e.index << " " << e.caption.toStdString() << " " << e.tag.toStdString();
}

// Tells plug-ins from design elements by the action's data, which design elements lack. The index
// still counts every action, so a plug-in put in the wrong place is noticed, not just a missing
// one. Each entry must also be visible and enabled.
std::vector<Entry> entries(QMenu* menu)
{
    std::vector<Entry> result;
    const auto actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (!actions[i]->data().isNull()) {
            EXPECT_TRUE(actions[i]->isVisible() && actions[i]->isEnabled());
            result.push_back({i, actions[i]->text(), actions[i]->data().toString()});
        }
    return result;
}

// Children of this process that ended and were never reaped.
int zombieChildren()
{
    int zombies = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Names in /proc that are not numbers convert to 0 and are skipped, as is a process that
        // went away after the listing was made.
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The program name stands in brackets and may itself hold spaces or brackets, so the split
        // starts after the last closing one. From "12 (a b) Z 7 ..." this leaves Z, the state, and
        // 7, the parent's process id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toLongLong() == ::getpid())
            ++zombies;
    }
    return zombies;
}

} // namespace

// Plug-ins here are one helper program installed in the test folder under different names, and its
// captions follow the name: CrPAlfa announces "Ação Alfa". Each runs as a process of its own, so
// what it does is seen through its window captions and the list of other processes, mostly by
// waiting.
class PluginHost : public IpcFixture {
protected:
    // The plug-in's window, as the window directory lists it.
    static bool showsWindow(const QString& caption) { return otherCaptions().contains(caption); }
};

TEST_F(PluginHost, ListsPluginsInNameOrderAfterTheDesignElements)
{
    auto& launcher = Forms::get<Launcher>();
    // A folder without plug-ins is no failure: the call succeeds and adds nothing to the two
    // design elements.
    EXPECT_TRUE(modPlugin::LoadPlugins(launcher));
    EXPECT_EQ(launcher.menu->actions().size(), 2);

    // Installed out of order and with mixed letter case: a plain byte comparison would put crpBeta
    // last, after CrPGama, while the listing below expects it in the middle.
    for (const char* name : {"CrPGama", "crpBeta", "CrPAlfa"})
        ASSERT_TRUE(installHelper(QString::fromLatin1(name)));
    // Not plug-in files: a suffix, a folder.
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlfa.bak")));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("CrPPasta")));

    QString error;
    EXPECT_TRUE(modPlugin::LoadPlugins(launcher, &error)) << error.toStdString();
    // The id is the file's name as it is spelled on disk followed by the class name, so crpBeta
    // keeps its small letters.
    EXPECT_EQ(entries(launcher.menu), (std::vector<Entry> {
                                          {2, "Ação Alfa", "CrPAlfa.clsPluginInterface"},
                                          {3, "Ação Beta", "crpBeta.clsPluginInterface"},
                                          {4, "Ação Gama", "CrPGama.clsPluginInterface"},
                                      }));
    // Identify loads nothing, so each server ends once released.
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
}

TEST_F(PluginHost, AFileThatIsNoPluginStopsTheListingThere)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlfa")));
    ASSERT_TRUE(installHelper(QStringLiteral("CrPGama")));
    // Two ways of being no plug-in: a program that starts and ends without ever serving an object,
    // and a text file that cannot be started at all.
    const QList<QPair<QByteArray, bool>> impostors {{"#!/bin/sh\nexit 0\n", true}, {"texto\n", false}};
    for (const auto& [content, executable] : impostors) {
        QFile::remove(file(QStringLiteral("CrPBeta")));
        ASSERT_TRUE(writeFile(QStringLiteral("CrPBeta"), content, executable));
        auto& launcher = Forms::get<Launcher>();
        QString error;
        EXPECT_FALSE(modPlugin::LoadPlugins(launcher, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("CrPBeta.clsPluginInterface"))) << error.toStdString();
        // CrPGama is a working plug-in but comes after the impostor in name order, so it is not
        // listed, while the entry before the impostor stays.
        EXPECT_EQ(entries(launcher.menu), (std::vector<Entry> {{2, "Ação Alfa", "CrPAlfa.clsPluginInterface"}}));
        // The next round must begin with a new form; an entry left over from this round would be
        // counted again.
        launcher.unload();
    }
}

TEST_F(PluginHost, FixedNameVariantsListTheirOwnFileIntoTheirMenu)
{
    for (const char* name : {"CrPAlb", "CrPCic", "crpbio", "CrPTel"})
        ASSERT_TRUE(installHelper(QString::fromLatin1(name)));
    auto& book = Forms::get<Book>();
    // Cic is loaded before Alb to show that these calls append in the order they are made, so Cic
    // gets index 1 and Alb index 2. CrPTel is installed as well and must not turn up, as none of
    // the three calls asks for it.
    EXPECT_TRUE(modPlugin::LoadPluginCic(book));
    EXPECT_TRUE(modPlugin::LoadPluginAlb(book));
    EXPECT_TRUE(modPlugin::LoadPluginBio(book));
    EXPECT_EQ(entries(book.plugins), (std::vector<Entry> {
                                         {1, "Ação Cic", "CrPCic.clsPluginInterface"},
                                         {2, "Ação Alb", "CrPAlb.clsPluginInterface"},
                                     }));
    EXPECT_EQ(entries(book.bio), (std::vector<Entry> {{1, "Ação bio", "crpbio.clsPluginInterface"}}));

    // No file stands behind this id: the call adds a menu entry without looking for the plug-in,
    // and returns 0 on success.
    EXPECT_EQ(modPlugin::AddPluginMenu(book, QStringLiteral("Outro"), QStringLiteral("X.clsPluginInterface")), 0);
    EXPECT_EQ(entries(book.plugins).back(), (Entry {3, "Outro", "X.clsPluginInterface"}));
}

TEST_F(PluginHost, RunShowsThePluginsErrorTextWithOkOnly)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPErro")));
    auto& launcher = Forms::get<Launcher>();
    // Each choice runs again; the failed run kept no host, and the window
    // was shown before the plug-in's own step.
    for (int run = 1; run <= 2; ++run) {
        modPlugin::RunPlugin(QStringLiteral("CrPErro.clsPluginInterface"), launcher);
        // The recorded dialogs add up over the runs, so a count equal to the run number means
        // exactly one message for each run.
        ASSERT_EQ(dialogs.messages().size(), run);
        const auto shown = dialogs.messages().back();
        EXPECT_EQ(shown.prompt, QStringLiteral("Falha de teste em Erro"));
        // Style 0 goes with an error text that the plug-in raised itself; a plug-in that cannot be
        // created is shown with style 16 instead.
        EXPECT_EQ(shown.style, 0);
        EXPECT_EQ(shown.title, QStringLiteral("Corvane"));
        // Nothing is undone: the window shown before the failure stays.
        EXPECT_EQ(otherCaptions(), QStringList {QStringLiteral("Janela Erro: visível, sem hospedeiro")});
    }
}

TEST_F(PluginHost, AMissingPluginShowsItsIdAndTheReason)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlfa")));
    auto& launcher = Forms::get<Launcher>();
    ASSERT_TRUE(modPlugin::LoadPlugins(launcher));
    // The server has to be gone before its file is removed, or the run below could still reach the
    // living object and would not fail.
    ASSERT_TRUE(waitFor([] { return !isServed(QStringLiteral("CrPAlfa.clsPluginInterface")); }));
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("CrPAlfa"))));

    // Index 2 is the first entry behind the two design elements, and its data is the id a menu
    // click would hand over.
    modPlugin::RunPlugin(launcher.menu->actions().at(2)->data().toString(), launcher);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto shown = dialogs.messages()[0];
    EXPECT_EQ(shown.style, 16);
    EXPECT_EQ(shown.title, QStringLiteral("Corvane"));
    // Id and failure come first, then the reason after the colon. The reason is checked for its
    // key words alone.
    EXPECT_TRUE(shown.prompt.startsWith(QStringLiteral("CrPAlfa.clsPluginInterface - Erro ao executar PlugIn\r\n"
                                                       "Não foi possível criar o objeto CrPAlfa.clsPluginInterface: ")))
        << shown.prompt.toStdString();
    EXPECT_TRUE(shown.prompt.contains(QStringLiteral("não existe")));
}

TEST_F(PluginHost, APluginReadsItsHostLiveUntilTheHostFormCloses)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPCic")));
    auto& book = Forms::get<Book>();
    modPlugin::RunPlugin(QStringLiteral("CrPCic.clsPluginInterface"), book);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Read during Run, before it returned.
    EXPECT_EQ(otherCaptions(), QStringList {QStringLiteral("Cic: Agenda Corvane/Agenda")});

    // Run returned long ago, yet the plug-in still shows the new text: it kept the host object and
    // reads it again, and does not work from a copy taken at the start.
    book.findChild<QLineEdit*>(QStringLiteral("txtStatus"))->setText(QStringLiteral("Agora"));
    EXPECT_TRUE(waitFor([] { return showsWindow(QStringLiteral("Cic: Agenda Corvane/Agora")); }));

    // Closing the form has to cut the plug-in off with an error it can show; it must not go on
    // displaying the last values.
    book.unload();
    EXPECT_TRUE(waitFor([] { return showsWindow(QStringLiteral("Cic: erro: O formulário hospedeiro foi fechado.")); }));

    // The object was released when Run returned: closing its window ends the plug-in.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("Cic: erro: O formulário hospedeiro foi fechado.")));
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
}

TEST_F(PluginHost, ASecondRunRetargetsTheRunningPlugin)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPCic")));
    auto& launcher = Forms::get<Launcher>();
    auto& book = Forms::get<Book>();
    modPlugin::RunPlugin(QStringLiteral("CrPCic.clsPluginInterface"), launcher);
    EXPECT_TRUE(waitFor([] { return showsWindow(QStringLiteral("Cic: /Agora")); }));
    // The id is spelled in other letter case and must still lead to the plug-in already running,
    // so one process and one window remain, now showing the book.
    modPlugin::RunPlugin(QStringLiteral("crpcic.clsplugininterface"), book);
    EXPECT_EQ(otherCaptions(), QStringList {QStringLiteral("Cic: Agenda Corvane/Agenda")});
    EXPECT_EQ(otherProcesses().size(), 1);
    // The first host is no longer read.
    launcher.status->setText(QStringLiteral("mudou"));
    // Nothing can be waited for when the right outcome is that nothing happens, so this gives the
    // plug-in a fixed time in which it would have picked up the change.
    QTest::qWait(400);
    EXPECT_EQ(otherCaptions(), QStringList {QStringLiteral("Cic: Agenda Corvane/Agenda")});
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PluginHost, APluginFailsCleanlyWhenItsHostProgramEnds)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPTel")));
    // The host has to be a program of its own here, because the test ends it while the plug-in
    // goes on.
    QProcess host;
    host.start(QStringLiteral(CORVANE_TESTHOST), {QStringLiteral("Anfitrião"), QStringLiteral("CrPTel.clsPluginInterface")});
    // The host prints its line after RunPlugin has returned, so from then on the plug-in's window
    // can be expected without another wait.
    ASSERT_TRUE(waitFor([&] { return host.canReadLine(); }));
    EXPECT_EQ(host.readLine().trimmed(), "ran");
    EXPECT_TRUE(showsWindow(QStringLiteral("Tel: Anfitrião/Agora")));

    // The caption is given with a small first letter although the window has a capital one, so the
    // search must ignore letter case.
    EXPECT_TRUE(Ipc::postCloseToCaption(QStringLiteral("anfitrião")));
    ASSERT_TRUE(ended(host, 10000));
    // The plug-in outlives its host and shows a message different from the one for a closed form,
    // as here the whole program is gone.
    EXPECT_TRUE(waitFor([] {
        return showsWindow(QStringLiteral("Tel: erro: O programa hospedeiro não está mais em execução."));
    }));
}

TEST_F(PluginHost, PluginsStartTogetherAndKeepTheMenuInNameOrder)
{
    // The first in name order is the slowest to come up: it still comes first.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("lentos")));
    // The link keeps the plug-in's name but lies in a subfolder, where the listing does not look.
    // The script in the program folder takes its place, waits half a second and then becomes the
    // real helper through exec.
    ASSERT_TRUE(QFile::link(helperPath(), file(QStringLiteral("lentos/CrPAlb"))));
    ASSERT_TRUE(writeFile(QStringLiteral("CrPAlb"), "#!/bin/sh\nsleep 0.5\nexec \"$CORVANE_FOLDER/lentos/CrPAlb\" \"$@\"\n", true));
    for (const char* name : {"CrPCic", "CrPSal", "CrPTel"})
        ASSERT_TRUE(installHelper(QString::fromLatin1(name)));
    auto& launcher = Forms::get<Launcher>();
    QString error;
    EXPECT_TRUE(modPlugin::LoadPlugins(launcher, &error)) << error.toStdString();
    // The order is by name, although CrPAlb answers later than the others may; entries added as
    // the answers arrive could put it last.
    EXPECT_EQ(entries(launcher.menu), (std::vector<Entry> {
                                          {2, "Ação Alb", "CrPAlb.clsPluginInterface"},
                                          {3, "Ação Cic", "CrPCic.clsPluginInterface"},
                                          {4, "Ação Sal", "CrPSal.clsPluginInterface"},
                                          {5, "Ação Tel", "CrPTel.clsPluginInterface"},
                                      }));
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
    // Started as this process's children, and reaped once they end.
    EXPECT_TRUE(waitFor([] { return zombieChildren() == 0; }, 30000));
}

TEST_F(PluginHost, ASilentPluginCostsOneSharedWaitAndIsEnded)
{
    ASSERT_TRUE(installHelper(QStringLiteral("CrPAlfa")));
    // Each script notes its process id and then becomes sleep through exec, which keeps that id.
    // Ending the noted process therefore ends all of it, and 30 seconds is far longer than the
    // start timeout set below.
    for (const char* name : {"CrPMudo1", "CrPMudo2"})
        ASSERT_TRUE(writeFile(QString::fromLatin1(name),
                              QByteArray("#!/bin/sh\necho $$ > \"$CORVANE_FOLDER/") + name + ".pid\"\nexec sleep 30\n", true));
    // Long enough that a loaded machine starts every server well within it;
    // two waits one after the other would take twice as long.
    Ipc::AutomationObject::setStartTimeout(4000);
    // Gives 0 when the script never wrote its file, which the check for a positive id then
    // catches.
    auto pidOf = [this](const char* name) {
        QFile f(file(QString::fromLatin1(name) + QStringLiteral(".pid")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    };

    // Two silent servers waited for side by side: one wait, and neither left running.
    QElapsedTimer took;
    took.start();
    {
        // Held in a block of its own so that the created object is released at its end, which lets
        // the CrPAlfa server finish before the listing further down.
        const auto created = Ipc::AutomationObject::createAll(
            {QStringLiteral("CrPMudo1.clsPluginInterface"), QStringLiteral("CrPAlfa.clsPluginInterface"),
             QStringLiteral("CrPMudo2.clsPluginInterface")});
        // Two waits of 4 seconds in a row would take at least 8, so staying below 8 shows that the
        // silent servers were waited for together.
        EXPECT_LT(took.elapsed(), 2 * 4000);
        ASSERT_EQ(created.size(), 3u);
        EXPECT_TRUE(created[1].object);
        // Results keep the order of the ids asked for: the silent ones are 0 and 2, and the
        // working one between them was not held up or dropped.
        for (int i : {0, 2}) {
            EXPECT_FALSE(created[size_t(i)].object);
            EXPECT_TRUE(created[size_t(i)].error.contains(QStringLiteral("não respondeu em 4 segundos")))
                << created[size_t(i)].error.toStdString();
    }
    }
    for (const char* name : {"CrPMudo1", "CrPMudo2"}) {
        const qint64 pid = pidOf(name);
        ASSERT_GT(pid, 0) << name;
        EXPECT_TRUE(waitFor([pid] { return !Ipc::processAlive(pid); })) << name;
    }

    // In the listing the silent one stops it there, after the entries before it.
    QFile::rename(file(QStringLiteral("CrPMudo2")), file(QStringLiteral("CrPBeta")));
    // Left in place, this one would be silent in the listing too. Now the names are CrPAlfa, the
    // silent CrPBeta and CrPGama, so the silent one sits between two working plug-ins.
    QFile::remove(file(QStringLiteral("CrPMudo1")));
    ASSERT_TRUE(installHelper(QStringLiteral("CrPGama")));
    auto& launcher = Forms::get<Launcher>();
    QString error;
    took.restart();
    EXPECT_FALSE(modPlugin::LoadPlugins(launcher, &error));
    EXPECT_LT(took.elapsed(), 2 * 4000);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível criar o objeto CrPBeta.clsPluginInterface: ")))
        << error.toStdString();
    // CrPGama does answer, but it comes after the silent entry and is therefore not listed.
    EXPECT_EQ(entries(launcher.menu), (std::vector<Entry> {{2, "Ação Alfa", "CrPAlfa.clsPluginInterface"}}));
    // The timeout holds for the whole process, so the short value must not carry over into other
    // tests.
    Ipc::AutomationObject::setStartTimeout(10000);
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
}

TEST_F(PluginHost, PluginsStartedAheadAreListedWithoutStartingOthers)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("reais")));
    for (const char* name : {"CrPAlfa", "CrPBeta"}) {
        const QString n = QString::fromLatin1(name);
        ASSERT_TRUE(QFile::link(helperPath(), file(QStringLiteral("reais/") + n)));
        // Each start appends a line to the plug-in's .inicios file before the script becomes the
        // real helper, so the number of lines is the number of starts. The one argument fills
        // every %1 in the text.
        ASSERT_TRUE(writeFile(n, QStringLiteral("#!/bin/sh\necho início >> \"$CORVANE_FOLDER/%1.inicios\"\n"
                                                "exec \"$CORVANE_FOLDER/reais/%1\" \"$@\"\n").arg(n).toUtf8(), true));
    }
    // Sets the servers going before there is a form to list them in; the LoadPlugins call below
    // has to pick up these same servers.
    modPlugin::StartPlugins();
    auto& launcher = Forms::get<Launcher>();
    QString error;
    EXPECT_TRUE(modPlugin::LoadPlugins(launcher, &error)) << error.toStdString();
    EXPECT_EQ(entries(launcher.menu), (std::vector<Entry> {
                                          {2, "Ação Alfa", "CrPAlfa.clsPluginInterface"},
                                          {3, "Ação Beta", "CrPBeta.clsPluginInterface"},
                                      }));
    for (const char* name : {"CrPAlfa", "CrPBeta"}) {
        QFile starts(file(QString::fromLatin1(name) + QStringLiteral(".inicios")));
        ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
        // A single line means a single start; a second would mean that the listing launched the
        // plug-in again.
        EXPECT_EQ(starts.readAll().count('\n'), 1) << name;
    }
    // Starting ahead must not keep the servers alive: once they are listed and released they end,
    // as they do after an ordinary listing.
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
}
