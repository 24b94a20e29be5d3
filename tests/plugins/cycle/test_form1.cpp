// The daily cycle's window, with host forms of this process read through
// the same sockets a plug-in uses.
#include "support/BookDamage.h"
#include "plugins/cycle/CiclosPlugin.h"
#include "plugins/cycle/Form1.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Owners.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/services/Help.h"
#include "platform/services/Mail.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include "platform/controls/RichTextBox.h"
#include <QDir>

namespace {

// A host form with the members the plug-in reads: the launcher's or the agenda's.
class HostBook : public Form {
public:
    // The fields are status, date and time, but the object names are txtStatus, lbldata and
    // txthora: outside this class the children go by those names. Passing this as parent makes the
    // form own and delete them.
    HostBook()
    {
        status = new QLineEdit(this);
        status->setObjectName(QStringLiteral("txtStatus"));
        date = new QLabel(this);
        date->setObjectName(QStringLiteral("lbldata"));
        time = new QLineEdit(this);
        time->setObjectName(QStringLiteral("txthora"));
    }
    // The defaults clear what an earlier call left behind: be(QString(), "Agora") leaves an empty
    // caption, date and time, which is how the tests play the launcher.
    void be(const QString& caption, const QString& mode, const QString& d = {}, const QString& t = {})
    {
        setCaption(caption);
        status->setText(mode);
        date->setText(d);
        time->setText(t);
    }
    QLineEdit* status;
    QLabel* date;
    QLineEdit* time;
};

// What the top bar shows: mode, date, time, period letter, start and end.
struct TopBar {
    QString mode, date, time, letter, from, to;
    // The comparison takes in the six texts together, so one EXPECT_EQ checks the whole bar and a
    // single differing field fails it.
    bool operator==(const TopBar&) const = default;
    // GoogleTest finds this friend by argument lookup and uses it when a comparison fails,
    // printing for instance Agora|17/03/2004|14:30:00|F|13:41:00|17:07:00 instead of raw bytes.
    friend void PrintTo(const TopBar& d, std::ostream* os)
    {
        *os << QStringList{d.mode, d.date, d.time, d.letter, d.from, d.to}.join(QLatin1Char('|')).toStdString();
    }
};

} // namespace

class Form1Test : public IpcFixture {
protected:
    void TearDown() override
    {
        // Nothing in this window asks or tells anything in a box (but a mail
        // no mail program took, which its test checks and clears).
        EXPECT_TRUE(dialogs.messages().isEmpty());
        // The client, the opener and the default locale belong to the process, not to a test. The
        // fakes are locals of the tests that install them, so the pointers must be cleared before
        // another test can use them, and the locale goes back to pt_BR after the test that sets an
        // American one.
        Mail::setClient(nullptr);
        Shell::setOpener(nullptr);
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        // Read again while the test's folder is still the program folder:
        // afterwards it would be the folder of this test program.
        InstallationSettings::reload();
        IpcFixture::TearDown();
    }

    // What Run does, then the window's first activation.
    Form1& runFrom(HostBook& host)
    {
        // Taken before Run so that the activation below reaches the same window that Run prepares.
        // The order matters: the host's mode is applied at the first activation after a Run, so
        // activating first would leave the mode of loading on display.
        auto& form = Forms::get<Form1>();
        // The plug-in object lives just for this call; the window stays loaded after it and is
        // what the tests go on using.
        CiclosPlugin plugin;
        const QString result = plugin.Run(std::make_shared<Ipc::HostForm>(Ipc::endpointName(), Ipc::exposeForm(host)));
        EXPECT_TRUE(result.isEmpty()) << result.toStdString();
        activate(form);
        return form;
    }
    static void activate(Form& form)
    {
        // sendEvent delivers the event before it returns and does not take ownership, so a local
        // event is enough and the mode is already applied when the caller looks. It also spares
        // the tests from waiting for a real activation by the window system.
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &e);
    }
    // isHidden tells whether the widget itself was hidden. isVisible would also need its window to
    // be on screen, and several tests read these states on a form that is loaded but not shown.
    static bool shown(QWidget* w) { return !w->isHidden(); }
    static TopBar display(Form1& f)
    {
        // The order must follow the fields of TopBar: Label4 carries the start of the period and
        // Label5 its end.
        return {f.lblcompromisso->text(), f.lbldata->text(), f.lblhora->text(),
                f.lblPeriodo->text(),     f.Label4->text(),  f.Label5->text()};
    }
};


TEST_F(Form1Test, LoadsShowingThePeriodOfNow)
{
    // Loaded without a Run, the window already shows the current moment, but neither option is
    // checked and Option1 is disabled, because no host has chosen a mode yet.
    auto& f = Forms::get<Form1>();
    EXPECT_EQ(f.caption(), QStringLiteral("O Ciclo Diário dos 7 Períodos"));
    EXPECT_EQ(f.helpContextId(), 6);
    EXPECT_EQ(Help::helpFile(), folder() + QStringLiteral("/Corvane.hlp"));
    // Wednesday 17/03/2004 14:30: the fifth slot of "Qua".
    EXPECT_EQ(display(f), (TopBar{"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}));
    EXPECT_EQ(f.txtHora->text(), QStringLiteral("14:30:00"));
    // Days count from Sunday as 1, so Wednesday gives 4; the test with 01/02/2004, a Sunday,
    // expects 1.
    EXPECT_EQ(f.txtDayweek->text(), QStringLiteral("4"));
    EXPECT_TRUE(f.txtRc2->toPlainText().startsWith(QStringLiteral("Período F")));
    EXPECT_TRUE(f.txtRc2->isReadOnly());
    EXPECT_FALSE(f.Option1->isEnabled());
    EXPECT_TRUE(f.Option2->isEnabled());
    EXPECT_FALSE(f.Option1->isChecked() || f.Option2->isChecked());
    EXPECT_FALSE(f.ctbVoltar->isEnabled() || f.ctbMail->isEnabled());
    EXPECT_FALSE(shown(f.Image1) || shown(f.Label1));
    EXPECT_TRUE(ZOrder::isInFront(f.PictRC));
    // Seven slots by seven days, stored row by row: the cell of a slot and a day is at slot * 7 +
    // day, both counted from 0.
    EXPECT_EQ(f.lbciclo.count(), 49);
    EXPECT_EQ(f.ctbEntidade->caption(), InstallationSettings::defaultOrganization().shortName);
    EXPECT_TRUE(f.connection().isOpen());
}

TEST_F(Form1Test, AMomentInTheLastSecondsOfASlotStillFindsIt)
{
    // The clock is set before the form is loaded, because loading is when it reads the moment. At
    // 03:24:30 a plain comparison with the end 03:24:00 would be 30 seconds too late and miss the
    // slot, so the whole last minute has to belong to it.
    setNow(QDateTime(QDate(2004, 3, 14), QTime(3, 24, 30)));
    auto& f = Forms::get<Form1>();
    EXPECT_EQ(display(f), (TopBar{"Agora", "14/03/2004", "03:24:30", "G", "00:00:00", "03:24:00"}));
}

TEST_F(Form1Test, TheHostChoosesTheModeAtTheFirstActivation)
{
    struct Case {
        const char* name;
        QString caption, mode, date, time;
        TopBar expected;
        bool agendaEnabled, agendaChecked, nowChecked;
    };
    // The agenda's mode needs both a date and a time. With either one empty the window falls back
    // to now and leaves Option1 disabled, exactly as for the launcher, so the last two cases
    // expect the launcher's results.
    const Case cases[] = {
        {"launcher", QString(), "Agora", {}, {}, {"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}, false, false, true},
        {"agenda with an appointment", "Agenda Corvane", "Agenda", "14/03/2004", "03:24",
         {"Agenda", "14/03/2004", "03:24", "G", "00:00:00", "03:24:00"}, true, true, false},
        {"agenda without a date", "Agenda Corvane", "Agenda", {}, "03:24",
         {"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}, false, false, true},
        {"agenda without a time", "Agenda Corvane", "Agenda", "14/03/2004", {},
         {"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& host = Forms::get<HostBook>();
        host.be(c.caption, c.mode, c.date, c.time);
        auto& f = runFrom(host);
        EXPECT_EQ(display(f), c.expected);
        EXPECT_EQ(f.Option1->isEnabled(), c.agendaEnabled);
        EXPECT_EQ(f.Option1->isChecked(), c.agendaChecked);
        EXPECT_EQ(f.Option2->isChecked(), c.nowChecked);
        // Between Run and the activation this box holds the host's caption. Finding Text1 here
        // means that the activation has used it up, which is why the next activation changes
        // nothing.
        EXPECT_EQ(f.txtStatus->text(), QStringLiteral("Text1"));

        // Later activations leave the mode alone until the next Run.
        host.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("20/03/2004"), QStringLiteral("23:59"));
        activate(f);
        EXPECT_EQ(display(f), c.expected);
        // Both forms are unloaded so that the next case loads new ones; a window kept from this
        // round would start with the options and mode already chosen.
        f.unload();
        host.unload();
    }
}

TEST_F(Form1Test, ALaterRunFromAnotherHostAdaptsAtTheNextActivation)
{
    auto& launcher = Forms::get<HostBook>();
    launcher.be(QString(), QStringLiteral("Agora"));
    auto& f = runFrom(launcher);
    EXPECT_EQ(f.lblcompromisso->text(), QStringLiteral("Agora"));

    // The same form now plays the agenda by changing its caption and texts. The window stays
    // loaded, so this shows that a second Run makes the next activation read the host again.
    launcher.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("20/03/2004"), QStringLiteral("23:59"));
    runFrom(launcher);
    // 23:59 is both the appointment and the end of the slot, so the end minute counts as inside.
    // The agenda's time is shown as the host wrote it, without seconds, while the limits of the
    // slot have them.
    EXPECT_EQ(display(f), (TopBar{"Agenda", "20/03/2004", "23:59", "C", "20:34:00", "23:59:00"}));
}

TEST_F(Form1Test, AHostClosedBeforeTheActivationLeavesTheMode)
{
    auto& host = Forms::get<HostBook>();
    host.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("14/03/2004"), QStringLiteral("03:24"));
    auto& f = Forms::get<Form1>();
    // Taken before Run, so it is the display of loading: the later comparisons prove that a host
    // that cannot be read changes none of the six texts.
    const TopBar before = display(f);
    CiclosPlugin plugin;
    ASSERT_TRUE(plugin.Run(std::make_shared<Ipc::HostForm>(Ipc::endpointName(), Ipc::exposeForm(host))).isEmpty());
    EXPECT_EQ(f.txtStatus->text(), QStringLiteral("Agenda Corvane"));
    host.unload();
    activate(f);
    EXPECT_EQ(display(f), before);
    EXPECT_FALSE(f.Option1->isEnabled());
    // The box is reset although reading the host failed, so the failed Run does not stay pending.
    EXPECT_EQ(f.txtStatus->text(), QStringLiteral("Text1"));
    // "Voltar" cannot read the host either: the pages switch, the mode stays.
    f.ctbInfo_Click();
    // Label4 was hidden by the information page; seeing it again below shows that going back
    // restores the page even when the mode cannot be read.
    f.ctbVoltar_Click();
    EXPECT_EQ(display(f), before);
    EXPECT_TRUE(shown(f.Label4));
}

TEST_F(Form1Test, TheAgendaDateIsReadDayFirstWhateverTheLocale)
{
    // An American default locale would read 01/02/2004 as the second of January. Setting it before
    // the form loads covers both the loading and the reading of the host's text.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto& host = Forms::get<HostBook>();
    // 01/02/2004 is Sunday the first of February (month first it would be a Friday).
    host.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("01/02/2004"), QStringLiteral("03:24"));
    auto& f = runFrom(host);
    EXPECT_EQ(f.txtDayweek->text(), QStringLiteral("1"));
    EXPECT_EQ(display(f), (TopBar{"Agenda", "01/02/2004", "03:24", "G", "00:00:00", "03:24:00"}));

    // A text that is no date leaves what is shown.
    host.date->setText(QStringLiteral("31/02/2004"));
    // The click reads the host again, so it meets the new text. February 2004 has 29 days, so
    // 31/02/2004 is refused and the previous appointment stays on display with its weekday and
    // slot.
    f.Option1_Click();
    EXPECT_EQ(display(f), (TopBar{"Agenda", "01/02/2004", "03:24", "G", "00:00:00", "03:24:00"}));
}

TEST_F(Form1Test, PagesCellsAndBack)
{
    auto& host = Forms::get<HostBook>();
    host.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("14/03/2004"), QStringLiteral("03:24"));
    auto& f = runFrom(host);
    f.showModeless(Forms::OwnsItself);

    f.ctbInfo_Click();
    EXPECT_TRUE(f.txtRc2->toPlainText().startsWith(QStringLiteral("O Ciclo Diário dos 7 Períodos")));
    EXPECT_TRUE(shown(f.Label1) && shown(f.Image1));
    // The casts give the braced list a single element type, which the loop needs because the
    // widgets are of different classes. The object name in the message tells which one failed.
    for (QWidget* w : {(QWidget*)f.lblcompromisso, (QWidget*)f.lbldata, (QWidget*)f.lblhora, (QWidget*)f.Label2,
                       (QWidget*)f.lblPeriodo, (QWidget*)f.Label4, (QWidget*)f.Label5, (QWidget*)f.Label6})
        EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(f.ctbMail->isEnabled() && f.ctbVoltar->isEnabled());
    EXPECT_FALSE(f.Option1->isEnabled() || f.Option2->isEnabled());

    f.ctbTabela_Click();
    EXPECT_TRUE(ZOrder::isInFront(f.picTabela));
    EXPECT_TRUE(shown(f.lblcompromisso) && shown(f.lbldata) && shown(f.lblhora));
    EXPECT_FALSE(shown(f.Image1) || shown(f.Label1));

    // "Qua", first slot: a real click on the cell.
    QLabel* cell = f.lbciclo(0 * 7 + 3);
    ASSERT_EQ(cell->text(), QStringLiteral("B"));
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(f.lblPeriodo->text(), QStringLiteral("B"));
    EXPECT_TRUE(f.txtRc2->toPlainText().startsWith(QStringLiteral("Período B")));
    EXPECT_TRUE(ZOrder::isInFront(f.PictRC));
    EXPECT_TRUE(shown(f.Label2) && shown(f.lblPeriodo));
    for (QWidget* w : {(QWidget*)f.lblcompromisso, (QWidget*)f.lbldata, (QWidget*)f.lblhora, (QWidget*)f.Label1,
                       (QWidget*)f.Label4, (QWidget*)f.Label5, (QWidget*)f.Label6})
        EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
    // A cell stands for a period without a date or time, so neither moment is selected, and the
    // labels for the moment and the limits are hidden above.
    EXPECT_FALSE(f.Option1->isChecked() || f.Option2->isChecked());

    // Going back reads the host once more instead of restoring a saved display. The host is still
    // at the same appointment, so the bar from before the pages returns, and the options are
    // enabled again.
    f.ctbVoltar_Click();
    EXPECT_EQ(display(f), (TopBar{"Agenda", "14/03/2004", "03:24", "G", "00:00:00", "03:24:00"}));
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.Option1->isEnabled() && f.Option2->isEnabled());
    EXPECT_FALSE(f.ctbMail->isEnabled() || f.ctbVoltar->isEnabled());
    EXPECT_TRUE(shown(f.Label4) && shown(f.Label6) && shown(f.lblcompromisso));
    EXPECT_FALSE(shown(f.Image1) || shown(f.Label1));

    // The agenda moved to an appointment without a time: back to now, options as they were.
    f.ctbTabela_Click();
    host.time->clear();
    f.ctbVoltar_Click();
    EXPECT_EQ(display(f), (TopBar{"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}));
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_FALSE(f.Option1->isEnabled());
    EXPECT_TRUE(f.Option2->isEnabled());
}

TEST_F(Form1Test, OptionClicksSwitchTheMoment)
{
    auto& host = Forms::get<HostBook>();
    host.be(QStringLiteral("Agenda Corvane"), QStringLiteral("Agenda"), QStringLiteral("20/03/2004"), QStringLiteral("20:34"));
    auto& f = runFrom(host);
    f.showModeless(Forms::OwnsItself);
    // The fake agenda stays open while the window moves to now, so the click on Option1 further
    // down can read the appointment from it again.
    QTest::mouseClick(f.Option2, Qt::LeftButton);
    EXPECT_EQ(display(f), (TopBar{"Agora", "17/03/2004", "14:30:00", "F", "13:41:00", "17:07:00"}));
    EXPECT_TRUE(f.Option2->isChecked() && !f.Option1->isChecked());
    QTest::mouseClick(f.Option1, Qt::LeftButton);
    // 20:34 is the first minute of its slot, so this also checks that the start belongs to the
    // slot: C, from 20:34:00 to 23:59:00.
    EXPECT_EQ(display(f), (TopBar{"Agenda", "20/03/2004", "20:34", "C", "20:34:00", "23:59:00"}));
    // A second click on the selected option keeps it selected.
    QTest::mouseClick(f.Option1, Qt::LeftButton);
    EXPECT_TRUE(f.Option1->isChecked() && !f.Option2->isChecked());
}

TEST_F(Form1Test, MailAndOrganisationComeFromTheSettings)
{
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed, so
        // the file is complete before the settings are read again below.
        QSettings ini(file(QStringLiteral("corvane.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("entidade/nome"), QStringLiteral("Casa Ômega"));
        ini.setValue(QStringLiteral("entidade/endereco"), QStringLiteral("https://omega.example.org/livros"));
        ini.setValue(QStringLiteral("entidade/email"), QStringLiteral("livros@omega.example.org"));
        ini.setValue(QStringLiteral("entidade/mensagem"), QStringLiteral("Quero saber mais."));
        ini.setValue(QStringLiteral("entidade/biblioteca"), QStringLiteral("Biblioteca Ômega"));
    }
    // Done before the form loads, so that its button already carries the name from the file.
    InstallationSettings::reload();
    Mail::FakeClient mail;
    Mail::setClient(&mail);
    Shell::FakeOpener opener;
    Shell::setOpener(&opener);

    auto& f = Forms::get<Form1>();
    EXPECT_EQ(f.ctbEntidade->caption(), QStringLiteral("Casa Ômega"));
    // Pointing at the button swaps the short name for the address and leaving swaps it back; the
    // click below opens the address itself, whichever caption is showing.
    f.ctbEntidade_MouseEnter();
    EXPECT_EQ(f.ctbEntidade->caption(), QStringLiteral("https://omega.example.org/livros"));
    f.ctbEntidade_MouseExit();
    EXPECT_EQ(f.ctbEntidade->caption(), QStringLiteral("Casa Ômega"));
    f.ctbEntidade_Click();
    EXPECT_EQ(opener.opened(), QStringList{QStringLiteral("https://omega.example.org/livros")});

    // The information page has to come first: it enables ctbMail, which is disabled after loading,
    // and a simulated click on a disabled button does nothing.
    f.ctbInfo_Click();
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Biblioteca Ômega"));
    QTest::mouseClick(f.ctbMail, Qt::LeftButton);
    ASSERT_EQ(mail.composed().size(), 1);
    EXPECT_EQ(mail.composed()[0].to, QStringList{QStringLiteral("livros@omega.example.org")});
    EXPECT_EQ(mail.composed()[0].subject, QStringLiteral("Informações"));
    EXPECT_EQ(mail.composed()[0].body, QStringLiteral("Quero saber mais."));

    // No mail program took it: said over the window.
    mail.setFails(true);
    f.ctbMail_Click();
    // A message that was not taken is not recorded, so the count stays at the one composed
    // earlier.
    EXPECT_EQ(mail.composed().size(), 1);
    // The box comes up through the event loop after the click handler has returned, so the test
    // waits for it instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &f);
    // TearDown expects that no message is left, so the one this test caused on purpose is removed
    // here.
    dialogs.clear();
}

TEST_F(Form1Test, AnEmptyOrGarbledOrganisationDoesNothing)
{
    const struct {
        const char* address;
        const char* mail;
    } cases[] = {{"", ""}, {"javascript:alert(1)", "--attach=/etc/passwd"}, {"file:///etc/passwd", "a b@c"}};
    for (const auto& c : cases) {
        {
            QSettings ini(file(QStringLiteral("corvane.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("entidade/endereco"), QString::fromLatin1(c.address));
            ini.setValue(QStringLiteral("entidade/email"), QString::fromLatin1(c.mail));
        }
        InstallationSettings::reload();
        Mail::FakeClient mail;
        Mail::setClient(&mail);
        Shell::FakeOpener opener;
        Shell::setOpener(&opener);
        auto& f = Forms::get<Form1>();
        f.ctbEntidade_MouseEnter();
        // *c.address is the first character, so the caption is checked when the address is empty:
        // there is nothing to swap in and the short name stays.
        if (!*c.address) {
            EXPECT_EQ(f.ctbEntidade->caption(), InstallationSettings::defaultOrganization().shortName);
        }
        f.ctbEntidade_Click();
        EXPECT_TRUE(opener.opened().isEmpty()) << c.address;
        // Called directly because the button is disabled until the information page opens. A
        // message is still composed for an address that cannot be used, but with no recipient.
        f.ctbMail_Click();
        ASSERT_EQ(mail.composed().size(), 1);
        EXPECT_TRUE(mail.composed()[0].to.isEmpty()) << c.mail;
        // The form goes before the fakes do: both are locals of this round, and the next round
        // needs a window that loads with the new settings.
        f.unload();
        Mail::setClient(nullptr);
        Shell::setOpener(nullptr);
    }
}

TEST_F(Form1Test, ABookThatCannotBeReadLeavesTheDisplayEmpty)
{
    // The file replaces the book before the form loads, because loading is when the period is
    // looked up. 4096 bytes of x are not a database, so the lookup fails and the period and its
    // text stay empty, while the mode is still shown.
    QFile garbage(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    auto& f = Forms::get<Form1>();
    EXPECT_EQ(f.lblcompromisso->text(), QStringLiteral("Agora"));
    EXPECT_TRUE(f.lblPeriodo->text().isEmpty());
    EXPECT_TRUE(f.txtRc2->toPlainText().isEmpty());
    f.ctbInfo_Click();
    EXPECT_TRUE(f.txtRc2->toPlainText().isEmpty());
    EXPECT_TRUE(shown(f.Label1));
    // The letters of the table do not come from the book, so a click on the first cell, Sunday's
    // first slot, still shows G.
    QTest::mouseClick(f.lbciclo(0), Qt::LeftButton);
    EXPECT_EQ(f.lblPeriodo->text(), QStringLiteral("G"));
}

TEST_F(Form1Test, TheCloseButtonNamesItselfAndCloses)
{
    auto& f = Forms::get<Form1>();
    emit f.cmdFechar->mouseEnter();
    EXPECT_EQ(f.lblStatus->text(), QStringLiteral("Fechar"));
    emit f.cmdFechar->mouseExit();
    EXPECT_TRUE(f.lblStatus->text().isEmpty());
    f.cmdFechar_Click();
    // The click unloads the form, so f no longer refers to a live object; the test asks the
    // registry instead of the reference.
    EXPECT_EQ(Forms::loaded<Form1>(), nullptr);
}

TEST_F(Form1Test, IdentifyAndARunWhoseHostCannotBeRead)
{
    CiclosPlugin plugin;
    EXPECT_EQ(plugin.Identify(), QStringLiteral("Ciclo Diário"));
    auto& host = Forms::get<HostBook>();
    // The token is made while the host exists and the host is unloaded afterwards, so Run receives
    // a well-formed reference to a form that is gone. Run reports this as a text, not as an
    // exception.
    const QString token = Ipc::exposeForm(host);
    host.unload();
    const QString result = plugin.Run(std::make_shared<Ipc::HostForm>(Ipc::endpointName(), token));
    EXPECT_FALSE(result.isEmpty());
    // Shown before the failing step, without a host.
    ASSERT_NE(Forms::loaded<Form1>(), nullptr);
    EXPECT_EQ(Forms::loaded<Form1>()->objHost, nullptr);
}

// "Ajuda" opens over the cycle's window: Escape closes it, and it goes with
// that window, so the plug-in has no window left to keep it running.
TEST_F(Form1Test, HelpOpensTheCyclesTopicOverItsWindow)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("help")));
    ASSERT_TRUE(copyFromBin(QStringLiteral("help/6.html")));
    auto& f = Forms::get<Form1>();
    f.showModeless(Forms::OwnsItself);
    QTest::mouseClick(f.ctbHelp, Qt::LeftButton);
    QTextBrowser* text = Help::text();
    ASSERT_NE(text, nullptr);
    // The page is chosen by the window's help context: helpContextId is 6, so the file is
    // help/6.html.
    EXPECT_TRUE(text->source().toLocalFile().endsWith(QStringLiteral("/help/6.html")));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("O Ciclo Diário dos 7 Períodos")));
    EXPECT_EQ(Forms::ownerOf(Help::window()), &f);
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_TRUE(!Help::window() || !Help::window()->isVisible());

    QTest::mouseClick(f.ctbHelp, Qt::LeftButton);
    // A QPointer turns null when its widget is deleted, so the check after close works whether the
    // help window was destroyed or just hidden.
    QPointer<QWidget> help = Help::window();
    ASSERT_TRUE(help && help->isVisible());
    f.close();
    EXPECT_TRUE(!help || !help->isVisible());
    EXPECT_TRUE(Ipc::topLevelWindows().isEmpty());
}

TEST_F(Form1Test, AnUnusableBookIsNamedByRunAndNothingIsWritten)
{
    BookDamage::expectEachUnusableBookNamed<CiclosPlugin, Form1>(folder());
}
