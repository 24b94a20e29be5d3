#include "agenda/formAgenda.h"
#include "contacts/formContatos.h"
#include "finance/formContabil.h"
#include "platform/controls/Controls3D.h"
#include "platform/db/Database.h"
#include "platform/services/Settings.h"
#include "shell/FormSol.h"
#include "shell/Reminders.h"
#include "shell/frmLembrete.h"
#include "shell/shared/modShared.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

class formRecusa : public Form {
public:
    formRecusa() { setObjectName(QStringLiteral("formRecusa")); }
    bool refuse = true;

protected:
    void Form_Unload(bool& cancel) override { cancel = refuse; }
};

void activate(Form& form)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &e);
    QCoreApplication::processEvents();
}

class LauncherTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        modShared::resetAll();
        db = Database::open(file(QStringLiteral("cadastro.mdb")), InstallationSettings::instance().password());
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    }
    void TearDown() override
    {
        if (auto* r = Forms::loaded<formRecusa>())
            r->refuse = false;
        CorvaneFixture::TearDown();
        modShared::resetAll();
    }
    void bill(const QString& tipo, const QDate& date)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contabilidade (data, tipo, referencia) VALUES (?, ?, ?)"),
                               {date, tipo, QStringLiteral("conta")}))
            << db.lastError().toStdString();
    }
    void contact(const QString& name, const QDate& birth)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, nascimento) VALUES (?, ?)"),
                               {name, birth.toString(QStringLiteral("dd/MM/yyyy"))}))
            << db.lastError().toStdString();
    }
    void remindOverdue(bool on)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE checkN SET chkAtr = ?"), {on ? 1 : 0}));
    }
    QDate today() const { return defaultNow().date(); }

    Database db;
};

} // namespace

TEST_F(LauncherTest, TodayKeyHasTwoDigitsAndSlashes)
{
    EXPECT_EQ(Reminders::todayKey(QDate(2026, 3, 5)), QStringLiteral("05/03/"));
    EXPECT_EQ(Reminders::todayKey(QDate(2026, 12, 14)), QStringLiteral("14/12/"));
}

TEST_F(LauncherTest, StartWithoutRemindersOpensNoWindow)
{
    auto& bar = Forms::get<FormSol>();
    EXPECT_EQ(bar.Text2->text(), QStringLiteral("17/03/"));
    EXPECT_EQ(bar.txtStatus->text(), QStringLiteral("Agora"));
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    EXPECT_FALSE(modShared::RemindersAutoShown);
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasPayablesToday || modShared::HasReceivablesToday
                 || modShared::HasOverdueBills);
}

TEST_F(LauncherTest, OneOverdueBillOpensTheRemindersAloneAndTheyCloseWhenSwitchedOff)
{
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    remindOverdue(false);
    Forms::get<FormSol>();
    EXPECT_TRUE(modShared::HasOverdueBills);
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasPayablesToday || modShared::HasReceivablesToday);
    EXPECT_TRUE(modShared::RemindersAutoShown);
    auto* lembrete = Forms::loaded<frmLembrete>();
    ASSERT_NE(lembrete, nullptr);
    EXPECT_TRUE(lembrete->isVisible());
    EXPECT_EQ(lembrete->FraHoje->title(), QStringLiteral("Hoje -    17/03/2004"));

    activate(*lembrete);
    EXPECT_EQ(lembrete->chkCAt->text(), QStringLiteral("1 Conta(s) Atrasadas"));
    EXPECT_FALSE(lembrete->chkCAt->isChecked());
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    EXPECT_FALSE(modShared::RemindersAutoShown);
}

TEST_F(LauncherTest, BirthdaysMatchDayAndMonthOfAnyYear)
{
    contact(QStringLiteral("Ana"), QDate(1970, 3, 17));
    contact(QStringLiteral("Bia"), QDate(2001, 3, 17));
    contact(QStringLiteral("Caio"), QDate(1970, 17 - 14, 3)); // 03/03, not today
    EXPECT_EQ(Reminders::count(db, Reminders::Query::Birthdays, QStringLiteral("17/03/"), today()), 2);
    EXPECT_EQ(Reminders::count(db, Reminders::Query::Birthdays, QStringLiteral("03/03/"), today()), 1);
}

TEST_F(LauncherTest, TodaysBillsMatchTheKindExactlyOverdueAnywhere)
{
    bill(QStringLiteral("A Pagar"), today());
    bill(QStringLiteral("xA Pagar"), today());
    bill(QStringLiteral("xA Pagar"), today().addDays(-3));
    bill(QStringLiteral("A Receber"), today().addDays(1));
    bill(QStringLiteral("Despesa"), today().addDays(-1));
    using Q = Reminders::Query;
    EXPECT_EQ(Reminders::count(db, Q::PayablesToday, {}, today()), 1);
    EXPECT_EQ(Reminders::count(db, Q::ReceivablesToday, {}, today()), 0);
    EXPECT_EQ(Reminders::count(db, Q::Overdue, {}, today()), 1);
    Database closed;
    EXPECT_EQ(Reminders::count(closed, Q::Overdue, {}, today()), -1);
}

TEST_F(LauncherTest, DamagedDatabaseStartsTheBarWithoutReminders)
{
    db.close();
    QFile f(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto& bar = Forms::get<FormSol>();
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    EXPECT_FALSE(modShared::HasOverdueBills);
    EXPECT_EQ(bar.caption(), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(LauncherTest, CreditsScrollTicks)
{
    auto& bar = Forms::get<FormSol>();
    bar.ctbLembretes_Click();
    EXPECT_EQ(bar.text1Top(), 1800);
    EXPECT_TRUE(bar.Label1->isHidden());
    EXPECT_TRUE(bar.Timer1->isActive());
    for (int i = 0; i < 200; ++i)
        bar.Timer1_Timer();
    EXPECT_EQ(bar.text1Top(), -4600);
    EXPECT_TRUE(bar.Label1->isHidden());
    bar.Timer1_Timer();
    EXPECT_FALSE(bar.Label1->isHidden());
    for (int i = 0; i < 27; ++i)
        bar.Timer1_Timer();
    EXPECT_EQ(bar.text1Top(), -5496);
    EXPECT_TRUE(bar.Timer1->isActive());
    bar.Timer1_Timer();
    EXPECT_FALSE(bar.Timer1->isActive());

    // A second start restarts from the top; started on the bar the close button means "Fechar".
    bar.Image1_Click();
    EXPECT_EQ(bar.text1Top(), 1800);
    bar.ctbSair_MouseEnter();
    EXPECT_EQ(bar.Lblstatus->text(), QStringLiteral("Fechar"));
}

TEST_F(LauncherTest, CreditsFromABookAndTheCloseButton)
{
    auto& bar = Forms::get<FormSol>();
    Forms::get<formContatos>();
    QMetaObject::invokeMethod(&bar, "startCreditsFromBook");
    EXPECT_TRUE(modShared::AboutOpenedFromBook);
    bar.ctbSair_MouseEnter();
    EXPECT_EQ(bar.Lblstatus->text(), QStringLiteral("Ok"));
    bar.ctbSair_Click();
    EXPECT_EQ(bar.text1Top(), -5000);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);
    EXPECT_NE(Forms::loaded<FormSol>(), nullptr);
    EXPECT_NE(Forms::loaded<formContatos>(), nullptr);

    bar.ctbSair_Click();
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
}

TEST_F(LauncherTest, FecharFormsGoesLastFirstAndStopsAtARefusal)
{
    auto& bar = Forms::get<FormSol>();
    Forms::get<formRecusa>();
    Forms::get<formContabil>();
    bar.FecharForms();
    EXPECT_EQ(Forms::loaded<formContabil>(), nullptr);
    EXPECT_NE(Forms::loaded<formRecusa>(), nullptr);
    EXPECT_EQ(Forms::loaded<FormSol>(), &bar);
}

TEST_F(LauncherTest, BookButtonsOpenTheirBooks)
{
    auto& bar = Forms::get<FormSol>();
    bar.ctbButton_Click(0);
    ASSERT_NE(Forms::loaded<formAgenda>(), nullptr);
    EXPECT_EQ(Forms::loaded<formAgenda>()->caption(), QStringLiteral("Agenda Corvane"));
    bar.ctbButton_Click(1);
    ASSERT_NE(Forms::loaded<formContatos>(), nullptr);
    EXPECT_TRUE(Forms::loaded<formContatos>()->isVisible());
    bar.ctbButton_Click(6);
    ASSERT_NE(Forms::loaded<formContabil>(), nullptr);
    EXPECT_EQ(Forms::loaded<formContabil>()->caption(), QStringLiteral("Contabilidade Pessoal"));
}

TEST_F(LauncherTest, PluginHeadingDoesNothingAndButtonsWriteHints)
{
    auto& bar = Forms::get<FormSol>();
    bar.mnuPlugin_Click(0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    bar.ctbButton_MouseEnter(4);
    EXPECT_EQ(bar.Lblstatus->text(), QStringLiteral("Diário e Notas..."));
    bar.ctbButton_MouseExit(4);
    EXPECT_TRUE(bar.Lblstatus->text().isEmpty());
    // The diary is not in the program folder: nothing starts, nothing is said.
    bar.ctbButton_Click(4);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LauncherTest, RemindersWindowCountsCaptionsTicksAndFlags)
{
    for (int i = 1; i <= 3; ++i)
        bill(QStringLiteral("A Receber"), today().addDays(-i));
    contact(QStringLiteral("Ana"), QDate(1980, 3, 17));
    contact(QStringLiteral("Bia"), QDate(1990, 3, 17));
    remindOverdue(true);

    auto& lembrete = Forms::get<frmLembrete>();
    lembrete.showModeless();
    activate(lembrete);
    EXPECT_EQ(lembrete.chkCAt->text(), QStringLiteral("3 Conta(s) Atrasadas"));
    EXPECT_TRUE(lembrete.chkCAt->isChecked());
    EXPECT_TRUE(modShared::HasOverdueBills);
    EXPECT_EQ(lembrete.chkCaP->text(), QStringLiteral("0 Conta(s) a Pagar"));
    EXPECT_FALSE(lembrete.chkCaP->isEnabled());
    EXPECT_FALSE(modShared::HasPayablesToday);
    EXPECT_EQ(lembrete.chkNiver->text(), QStringLiteral("2 Aniversariante(s)"));
    EXPECT_FALSE(lembrete.chkNiver->isChecked());
    EXPECT_TRUE(modShared::HasBirthdaysToday);

    // Setting switched off: the same count, the box clear, the flag off.
    lembrete.Check4->setChecked(false);
    activate(lembrete);
    EXPECT_EQ(lembrete.chkCAt->text(), QStringLiteral("3 Conta(s) Atrasadas"));
    EXPECT_FALSE(lembrete.chkCAt->isChecked());
    EXPECT_FALSE(modShared::HasOverdueBills);

    // A bill added meanwhile is counted at the next activation; the empty box stays disabled.
    bill(QStringLiteral("A Pagar"), today());
    activate(lembrete);
    EXPECT_EQ(lembrete.chkCaP->text(), QStringLiteral("1 Conta(s) a Pagar"));
    EXPECT_FALSE(lembrete.chkCaP->isEnabled());
}

TEST_F(LauncherTest, VerificarOpensTheBooksOfTheTickedRemindersAndSairClearsTheFlags)
{
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    contact(QStringLiteral("Ana"), QDate(1980, 3, 17));
    remindOverdue(true);
    auto& lembrete = Forms::get<frmLembrete>();
    lembrete.showModeless();
    activate(lembrete);
    lembrete.ctbok_Click();
    // Only the ticked bill reminder opens a book; birthdays wait for their box.
    ASSERT_NE(Forms::loaded<formContabil>(), nullptr);
    EXPECT_EQ(Forms::loaded<formContatos>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    activate(*Forms::loaded<formContabil>());
    EXPECT_TRUE(Forms::loaded<formContabil>()->openedForOverdue());
    EXPECT_FALSE(modShared::HasOverdueBills);
    EXPECT_TRUE(modShared::HasBirthdaysToday);

    auto& again = Forms::get<frmLembrete>();
    again.showModeless();
    activate(again);
    again.ZazedActiveCommand2_Click();
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasOverdueBills);
}

TEST_F(LauncherTest, SettingsModeSavesTheRowAndNeverOpensABook)
{
    remindOverdue(false);
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    auto& bar = Forms::get<FormSol>();
    // Opened at start for an overdue bill whose reminder is off: it closes itself at once.
    ASSERT_NE(Forms::loaded<frmLembrete>(), nullptr);
    activate(*Forms::loaded<frmLembrete>());
    ASSERT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    bar.ctbButton_Click(7);
    auto* lembrete = Forms::loaded<frmLembrete>();
    ASSERT_NE(lembrete, nullptr);
    EXPECT_EQ(lembrete->ctbok->caption(), QStringLiteral("OK"));
    EXPECT_FALSE(lembrete->Check4->isChecked());
    lembrete->Check4->setChecked(true);
    lembrete->ctbok_Click();

    EXPECT_EQ(Forms::loaded<formContabil>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT chkAtr FROM checkN")).toInt(), 1);
}
