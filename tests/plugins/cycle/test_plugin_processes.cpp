// The two plug-ins as real processes, run from the launcher's menu and from
// the agenda's, in a temporary program folder.
#include "agenda/formAgenda.h"
#include "platform/db/Database.h"
#include "platform/format/TextRules.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/PluginServer.h"
#include "platform/ipc/WindowDirectory.h"
#include "shell/FormSol.h"
#include "support/BookDamage.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcessEnvironment>
#include <QTest>
#include <iostream>

namespace {
const QString kCaption = QStringLiteral("O Ciclo Diário dos 7 Períodos");
}

class PluginProcesses : public IpcFixture {
protected:
    void SetUp() override
    {
        IpcFixture::SetUp();
        for (const char* name : {"CrPCic", "CrPTel"})
            ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_BIN_DIR "/") + QLatin1String(name), file(QLatin1String(name))));
    }

    // The menu entry of a caption; -1 when it is not listed.
    static int entry(QMenu* menu, const QString& caption)
    {
        const auto actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i]->text() == caption)
                return i;
        return -1;
    }

    // The daily cycle started by the test, telling what it shows, so the
    // host's Run reaches this process.
    QProcess* startCycle()
    {
        EXPECT_TRUE(waitFor([] { return !isServed(QStringLiteral("CrPCic.clsPluginInterface")); }));
        m_cycle = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvane.ciclo.debug=true"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_cycle->setProcessEnvironment(env);
        m_cycle->setProcessChannelMode(QProcess::SeparateChannels);
        // As a host starts it: on its own it only says where it opens.
        m_cycle->start(file(QStringLiteral("CrPCic")), {QLatin1String(PluginServer::hostArgument)});
        EXPECT_TRUE(m_cycle->waitForStarted());
        EXPECT_TRUE(waitFor([] { return isServed(QStringLiteral("CrPCic.clsPluginInterface")); }));
        return m_cycle.get();
    }
    // Waits for a line of what the daily cycle shows that contains the text.
    bool cycleShows(const QString& text)
    {
        return waitFor([&] {
            m_log += QString::fromUtf8(m_cycle->readAllStandardError());
            return m_log.contains(text);
        });
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "CrPCic: " << m_log.toStdString() << std::endl;
        if (m_cycle) {
            m_cycle->kill();
            m_cycle->waitForFinished(2000);
        }
        IpcFixture::TearDown();
    }

    std::unique_ptr<QProcess> m_cycle;
    QString m_log;
};

TEST_F(PluginProcesses, TheLauncherListsBothAndRunsTheDailyCycleNow)
{
    auto& bar = Forms::get<FormSol>();
    const int cycle = entry(bar.mnuAllPlugins, QStringLiteral("Ciclo Diário"));
    const int phones = entry(bar.mnuAllPlugins, QStringLiteral("Telefones Úteis"));
    ASSERT_GE(cycle, 2);
    ASSERT_GE(phones, 2);

    startCycle();
    bar.mnuPlugin_Click(cycle);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_TRUE(waitFor([] { return otherCaptions().contains(kCaption); }));
    // The launcher's mode, applied at the window's first activation: now, on the plug-in's own clock.
    EXPECT_TRUE(cycleShows(QStringLiteral("modo do hospedeiro: Agora")));
    EXPECT_TRUE(cycleShows(QStringLiteral("período Agora ") + Fmt::date(QDate::currentDate())));
}

TEST_F(PluginProcesses, TheLauncherRunsThePhoneBook)
{
    auto& bar = Forms::get<FormSol>();
    const int phones = entry(bar.mnuAllPlugins, QStringLiteral("Telefones Úteis"));
    ASSERT_GE(phones, 2);
    ASSERT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
    bar.mnuPlugin_Click(phones);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << (dialogs.messages().isEmpty() ? std::string() : dialogs.messages()[0].prompt.toStdString());
    // Its window has no caption: the process outlives the released object only while a window is open.
    ASSERT_TRUE(waitFor([] { return otherProcesses().size() == 1; }));
    QTest::qWait(1000);
    EXPECT_EQ(otherProcesses().size(), 1);
    EXPECT_TRUE(isServed(QStringLiteral("CrPTel.clsPluginInterface")));
}

TEST_F(PluginProcesses, ADamagedBookIsNamedThroughTheHostAndThePhoneBookLeavesItAlone)
{
    const QString path = file(QStringLiteral("cadastro.mdb"));
    ASSERT_TRUE(BookDamage::make(BookDamage::Kind::BadPage, path));
    const QByteArray before = BookDamage::fingerprint(path);
    auto& bar = Forms::get<FormSol>();
    const int phones = entry(bar.mnuAllPlugins, QStringLiteral("Telefones Úteis"));
    ASSERT_GE(phones, 2);
    ASSERT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
    dialogs.clear();
    bar.mnuPlugin_Click(phones);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("O banco de dados \"%1\" está danificado.").arg(path));
    // No window opened: the process ends with the released object.
    EXPECT_TRUE(waitFor([] { return otherProcesses().isEmpty(); }));
    EXPECT_EQ(BookDamage::fingerprint(path), before);
}

TEST_F(PluginProcesses, TheAgendaRunsTheDailyCycleAtItsAppointment)
{
    {
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("insert into agenda (data, hora, compromisso, realizado, cript) "
                                              "values (?, ?, ?, ?, ?)"),
                               {QDate(2004, 2, 1), QStringLiteral("03:24"), QStringLiteral("Caminhada"),
                                QStringLiteral("Não"), QStringLiteral("nao")}));
    }
    auto& agenda = Forms::get<formAgenda>();
    ASSERT_EQ(agenda.lbldata->text(), QStringLiteral("01/02/2004"));
    ASSERT_EQ(agenda.txthora->text(), QStringLiteral("03:24"));
    ASSERT_EQ(entry(agenda.mnuAllPlugins, QStringLiteral("Ciclo Diário")), 1);

    startCycle();
    agenda.mnuPlugin_Click(1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Sunday, the first slot: G from midnight to 03:24.
    EXPECT_TRUE(cycleShows(QStringLiteral("período Agenda 01/02/2004 03:24 G 00:00:00-03:24:00")));
}
