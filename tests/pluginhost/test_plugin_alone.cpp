// A plug-in started on its own, as from a file manager or a shell, with no
// host to run it: it says where it opens, and serves nothing.
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/PluginServer.h"
#include "platform/ipc/WindowDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

class Nothing : public clsPluginInterface {
public:
    QString Identify() override { return QStringLiteral("Nada"); }
    int runs = 0;

protected:
    Form& mainForm() override
    {
        ++runs;
        return m_form;
    }
    void keepHost(Form&, const Ipc::HostRef&) override {}

private:
    Form m_form;
};

QStringList captionsOf(qint64 pid)
{
    for (const Ipc::ProcessWindows& p : Ipc::listWindows())
        if (p.pid == pid)
            return p.captions;
    return {};
}

} // namespace

class PluginStartedAlone : public IpcFixture {};

// The box is told before any window, as the plug-in's only window; the
// server never listens, so no host finds a plug-in that would end unseen.
TEST_F(PluginStartedAlone, SaysWhereItOpensInItsBoxAndServesNothing)
{
    Ipc::stopServing();
    Nothing plugin;
    QApplication& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_FALSE(app.arguments().contains(QLatin1String(PluginServer::hostArgument)));
    bool servedMeanwhile = true;
    dialogs.onMsgBox = [&](const FakeDialogs::Shown&) {
        servedMeanwhile = QFile::exists(Ipc::path(QFileInfo(app.arguments().value(0)).fileName().toLower()
                                                  + QStringLiteral(".clsplugininterface")));
    };
    EXPECT_EQ(PluginServer::exec(app, plugin), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Este plugin é aberto pelo Corvane: clique no botão PlugIns "
                                                           "da barra do Corvane e escolha-o na Lista de Plugins."));
    EXPECT_EQ(dialogs.messages()[0].style, int(Msg::Information));
    EXPECT_FALSE(servedMeanwhile);
    EXPECT_EQ(plugin.runs, 0);
    // Its endpoint went with the box.
    EXPECT_FALSE(QFile::exists(Ipc::path(Ipc::endpointName(QCoreApplication::applicationPid()))));
}

// The real plug-ins, started bare: each shows one window, its box, and
// serves no class while it waits for the user.
TEST_F(PluginStartedAlone, EachRealPlugInShowsItsBoxAndServesNoClass)
{
    for (const char* name : {"CrPAlb", "CrPSal", "CrPCic", "CrPTel"}) {
        SCOPED_TRACE(name);
        const QString plugin = QLatin1String(name);
        QProcess* process = startBuilt(plugin);
        ASSERT_NE(process, nullptr);
        const qint64 pid = process->processId();
        ASSERT_TRUE(waitFor([&] { return !captionsOf(pid).isEmpty() || process->state() == QProcess::NotRunning; }))
            << "no window";
        ASSERT_EQ(process->state(), QProcess::Running) << "ended without a word";
        EXPECT_EQ(captionsOf(pid).size(), 1) << captionsOf(pid).join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(isServed(plugin + QStringLiteral(".clsPluginInterface")));
        // The session's end (the box waits for its user): the process goes and takes its socket with it.
        process->terminate();
        ASSERT_TRUE(ended(*process));
        EXPECT_FALSE(QFile::exists(Ipc::path(Ipc::endpointName(pid))));
    }
}
