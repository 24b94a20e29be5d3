/*
 * Counts today's bills and birthdays, shows each count on a check box, and opens the matching book
 * for what the user ticks. Form_Load opens the database, hands it to the data control and stores
 * today's key in Text2. Form_Activate then runs the four counts, which read that key and
 * dereference m_db, so they may only run between load and unload. Each count leaves a flag in
 * modShared, and ctbok_Click wants both the tick and the flag before it opens a book.
 */
#include "shell/frmLembrete.h"

#include "contacts/formContatos.h"
#include "finance/formContabil.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/Database.h"
#include "platform/db/DataControl.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Paths.h"
#include "platform/services/Settings.h"
#include "shell/Reminders.h"
#include "shared/modShared.h"
#include "platform/forms/Design.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

frmLembrete::frmLembrete()
{
    setObjectName(QStringLiteral("frmLembrete"));
    setCaption(QStringLiteral("Lembretes"));
    // Customised, or the desktop adds minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setFixedSize(Fmt::twips(4680), Fmt::twips(3195));

    // The work boxes lie behind the frames.
    Text2 = makeHidden<QLineEdit>(this, "Text2");
    Text3 = makeHidden<QLineEdit>(this, "Text3");

    FraConfig = new QGroupBox(this);
    FraConfig->setObjectName(QStringLiteral("FraConfig"));
    // FraHoje gets this same rectangle, so whichever frame is in front covers the other whole. The
    // filled background keeps the rear frame's boxes from showing through.
    FraConfig->setGeometry(twipsRect(38, 38, 4605, 2535));
    FraConfig->setAutoFillBackground(true);
    Check1 = new QCheckBox(QStringLiteral("Lembrar Aniversariantes"), FraConfig);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(240, 300, 4000, 360));
    Check1->setTristate(true);
    Check1->setCheckState(Qt::PartiallyChecked);
    // Birthdays are always reminded; the box has no setting behind it.
    Check1->hide();
    Check4 = new QCheckBox(QStringLiteral("Lembrar Contas Atrasadas"), FraConfig);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setGeometry(twipsRect(240, 780, 4000, 360));
    Check3 = new QCheckBox(QStringLiteral("Lembrar Contas a Receber"), FraConfig);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setGeometry(twipsRect(240, 1260, 4000, 360));
    Check2 = new QCheckBox(QStringLiteral("Lembrar Contas a Pagar"), FraConfig);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(twipsRect(240, 1740, 4000, 360));
    Data1 = new DataControl(FraConfig);
    Data1->setObjectName(QStringLiteral("Data1"));
    // These three boxes edit the settings row and also serve as the settings: showCount reads
    // their ticks, not the table.
    Data1->bind(Check4, QStringLiteral("chkAtr"));
    Data1->bind(Check3, QStringLiteral("chkRec"));
    Data1->bind(Check2, QStringLiteral("chkContas"));
    // Without a readable settings row the boxes stay empty; nothing is said.
    connect(Data1, &DataControl::errorOccurred, this, [](const QString&, bool& showMessage) { showMessage = false; });

    FraHoje = new QGroupBox(QStringLiteral("Hoje -  "), this);
    FraHoje->setObjectName(QStringLiteral("FraHoje"));
    FraHoje->setGeometry(twipsRect(38, 38, 4605, 2535));
    FraHoje->setAutoFillBackground(true);
    auto box = [this](const char* name, int top) {
        auto* c = new QCheckBox(FraHoje);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(twipsRect(240, top, 4000, 360));
        return c;
    };
    chkNiver = box("chkNiver", 360);
    chkCaP = box("chkCaP", 900);
    chkCaR = box("chkCaR", 1440);
    chkCAt = box("chkCAt", 1980);
    // The reminders face lies in front, as designed.
    ZOrder::asDesigned({FraHoje, FraConfig});

    ctbok = new Button3D(QStringLiteral("Verificar"), this);
    ctbok->setObjectName(QStringLiteral("ctbok"));
    ctbok->setGeometry(twipsRect(2280, 2670, 1140, 420));
    ZazedActiveCommand2 = new Button3D(QStringLiteral("Sair"), this);
    ZazedActiveCommand2->setObjectName(QStringLiteral("ZazedActiveCommand2"));
    ZazedActiveCommand2->setGeometry(twipsRect(3480, 2670, 1140, 420));
    // Enter is "Verificar" (in settings, "OK").
    ctbok->setDefault(true);
    connect(ctbok, &Button3D::clicked, this, &frmLembrete::ctbok_Click);
    connect(ZazedActiveCommand2, &Button3D::clicked, this, &frmLembrete::ZazedActiveCommand2_Click);
}

frmLembrete::~frmLembrete() = default;

void frmLembrete::Form_Load()
{
    // Errors are not fatal here: without the database the boxes show no row.
    m_db = std::make_unique<Database>(Database::openBook(QStringLiteral("cadastro.mdb")));
    if (m_db->isOpen())
        Data1->setDatabase(*m_db);
    Data1->setRecordSource(QStringLiteral("checkN"));
    BuildTodayDayMonth();
}

void frmLembrete::BuildTodayDayMonth()
{
    // Text2 keeps the whole key, which the counts pass on as their search key. Text3 gets the two
    // characters from index 3: of a key "abcdef" it would hold "de".
    const QString key = modShared::todayKey(Clock::today());
    Text3->setText(key.mid(3, 2));
    Text2->setText(key);
}

namespace {

// One count: its caption and box, and the flag it leaves.
bool showCount(Database& db, Reminders::Query query, const QString& key, QCheckBox* box, const QString& suffix,
               const QCheckBox* setting)
{
    const int n = Reminders::count(db, query, key, Clock::today());
    // A negative count takes the same path as zero, so the caption never shows a number below 0.
    if (n <= 0) {
        box->setEnabled(false);
        box->setChecked(false);
        box->setText(QStringLiteral("0") + suffix);
        return false;
    }
    box->setText(QString::number(n) + suffix);
    // Birthdays come without a setting: the count alone raises the flag, and the box keeps the
    // tick it had.
    if (!setting)
        return true;
    // The setting decides the tick and the flag but not the caption. With 2 bills payable and
    // Check2 off, the box reads "2 Conta(s) a Pagar", stays unticked, and HasPayablesToday becomes
    // false.
    box->setChecked(setting->isChecked());
    return setting->isChecked();
}

} // namespace

void frmLembrete::CountPayablesToday()
{
    // Assigned on each run, so a pass that finds no bills also clears a flag left by an earlier
    // one.
    modShared::HasPayablesToday = showCount(*m_db, Reminders::Query::PayablesToday, Text2->text(), chkCaP,
                                            QStringLiteral(" Conta(s) a Pagar"), Check2);
}

void frmLembrete::CountBirthdaysToday()
{
    modShared::HasBirthdaysToday = showCount(*m_db, Reminders::Query::Birthdays, Text2->text(), chkNiver,
                                             QStringLiteral(" Aniversariante(s)"), nullptr);
}

void frmLembrete::CountReceivablesToday()
{
    modShared::HasReceivablesToday = showCount(*m_db, Reminders::Query::ReceivablesToday, Text2->text(), chkCaR,
                                               QStringLiteral(" Conta(s) a Receber"), Check3);
}

void frmLembrete::CountOverdueBills()
{
    modShared::HasOverdueBills = showCount(*m_db, Reminders::Query::Overdue, Text2->text(), chkCAt,
                                           QStringLiteral(" Conta(s) Atrasadas"), Check4);
}

void frmLembrete::Form_Activate()
{
    CountPayablesToday();
    CountBirthdaysToday();
    CountReceivablesToday();
    CountOverdueBills();
    // With RemindersAutoShown set, a window that has nothing to remind closes itself. Birthdays
    // are judged by their flag because showCount does not tick chkNiver. Bills whose setting is
    // off count as nothing here.
    if (modShared::RemindersAutoShown && !chkCaP->isChecked() && !chkCaR->isChecked() && !chkCAt->isChecked()
        && !modShared::HasBirthdaysToday) {
        // Activation is still being delivered: close once it is done.
        QMetaObject::invokeMethod(this, [this] { unload(); }, Qt::QueuedConnection);
    }
}

void frmLembrete::ctbok_Click()
{
    // The caption selects the action, so changing the button's text changes what a click does;
    // with a text other than these two it does nothing.
    const QString caption = ctbok->caption();
    if (caption == QLatin1String("Verificar")) {
        // One ticked bill reminder is enough, and three of them still open formContabil only once.
        if ((chkCAt->isChecked() && modShared::HasOverdueBills) || (chkCaP->isChecked() && modShared::HasPayablesToday)
            || (chkCaR->isChecked() && modShared::HasReceivablesToday))
            Forms::get<formContabil>().showModeless(Forms::OwnsItself);
        if (chkNiver->isChecked() && modShared::HasBirthdaysToday)
            Forms::get<formContatos>().showModeless(Forms::OwnsItself);
        unload();
    } else if (caption == QLatin1String("OK")) {
        // No saving step is needed here: unloading leads to Form_Unload, where closing Data1
        // stores the edited settings.
        unload();
    }
}

void frmLembrete::ZazedActiveCommand2_Click()
{
    // Leaving this way drops all four reminders, whereas ctbok_Click leaves the flags as the
    // counts set them.
    modShared::HasBirthdaysToday = modShared::HasPayablesToday = false;
    modShared::HasReceivablesToday = modShared::HasOverdueBills = false;
    unload();
}

void frmLembrete::Form_Unload(bool&)
{
    // The data control writes the edited settings row back as it closes.
    Data1->close();
    // Only after Data1 is closed, since its write-back still needs the database that Form_Load
    // lent it.
    m_db.reset();
    // If this stayed set, a later opening with nothing due would close itself at once.
    modShared::RemindersAutoShown = false;
}
