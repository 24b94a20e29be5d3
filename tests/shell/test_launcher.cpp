/*
 * Drives the launcher bar and its reminders window in-process against a scratch cadastro.mdb,
 * checking the birthday and bill counts, the credits scroll, keyboard and pointer handling, help
 * topics and the closing order. Tests seed rows through the fixture's own connection, then load a
 * form with Forms::get, which runs its start-up work, so rows and settings must be in place before
 * that call. Results are read from the form's public controls, from the static flags in modShared
 * and from the registry of loaded forms. Windows are mostly activated by a sent event, because
 * activation is when the reminders window counts, sets its boxes and may close itself.
 */
#include "agenda/formAgenda.h"
#include "contacts/formContatos.h"
#include "finance/formContabil.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/db/Database.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Owners.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "shell/FormSol.h"
#include "shell/Reminders.h"
#include "shell/frmLembrete.h"
#include "shared/modShared.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {

// Vetoes its own unload while refuse is true, which lets a test see what a closing loop does when
// one form stays.
class formRecusa : public Form {
public:
    formRecusa() { setObjectName(QStringLiteral("formRecusa")); }
    bool refuse = true;

protected:
    void Form_Unload(bool& cancel) override { cancel = refuse; }
};

// Unloading it takes its companion, loaded before it, along.
class formCompanheiro : public Form {
public:
    formCompanheiro() { setObjectName(QStringLiteral("formCompanheiro")); }
};
class formLeva : public Form {
public:
    formLeva() { setObjectName(QStringLiteral("formLeva")); }

protected:
    void Form_Unload(bool&) override
    {
        // Uses loaded, not get: get would create a companion in the middle of the unload if none
        // were there.
        if (auto* c = Forms::loaded<formCompanheiro>())
            c->unload();
    }
};

// Delivers the activation synchronously, without depending on the desktop to grant focus, then
// runs the posted events so that follow-up work is finished. The form may have unloaded itself by
// the time this returns, so callers check with Forms::loaded.
void activate(Form& form)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &e);
    QCoreApplication::processEvents();
}

// Gives each test clean shared flags and an open connection to the database in the fixture's
// folder. The same connection seeds rows before a form loads and reads back what a form saved.
class LauncherTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        // The flags are static and outlive a test, so one left set by an earlier test would change
        // what the bar does at its start.
        modShared::resetAll();
        db = Database::open(file(QStringLiteral("cadastro.mdb")), InstallationSettings::instance().password());
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    }
    void TearDown() override
    {
        // A form still refusing would cancel any unload the base teardown asks of it, so the veto
        // is lifted first.
        if (auto* r = Forms::loaded<formRecusa>())
            r->refuse = false;
        CorvaneFixture::TearDown();
        modShared::resetAll();
    }
    // The date is bound as a QDate, unlike the text birth date in contact(). A failed ASSERT here
    // leaves only this helper; the calling test runs on with the failure recorded.
    void bill(const QString& tipo, const QDate& date)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contabilidade (data, tipo, referencia) VALUES (?, ?, ?)"),
                               {date, tipo, QStringLiteral("conta")}))
            << db.lastError().toStdString();
    }
    // The birth date is stored as day-first text, so 17 March 1970 becomes 17/03/1970 and begins
    // with the key 17/03/ that the birthday count is given.
    void contact(const QString& name, const QDate& birth)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, nascimento) VALUES (?, ?)"),
                               {name, birth.toString(QStringLiteral("dd/MM/yyyy"))}))
            << db.lastError().toStdString();
    }
    // There is no WHERE, so the overdue switch is set in whatever rows checkN holds; a row is not
    // created if the table is empty.
    void remindOverdue(bool on)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE checkN SET chkAtr = ?"), {on ? 1 : 0}));
    }
    // Comes from the fixture's fixed clock, not the real date. The literals 17/03/ and 17/03/2004
    // in the tests depend on it being 17 March 2004.
    QDate today() const { return defaultNow().date(); }

    Database db;
};

} // namespace

TEST_F(LauncherTest, TodayKeyHasTwoDigitsAndSlashes)
{
    // Zero padding and the closing slash matter because the key is compared with text: 5 March
    // gives 05/03/, with the year left off so that any year can match.
    EXPECT_EQ(modShared::todayKey(QDate(2026, 3, 5)), QStringLiteral("05/03/"));
    EXPECT_EQ(modShared::todayKey(QDate(2026, 12, 14)), QStringLiteral("14/12/"));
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

// Separates the count from the setting. Loading the bar counts the late bill and loads the window
// even though the reminder is off; the window's first activation then reads the setting, leaves
// the box clear and unloads itself, which also resets RemindersAutoShown.
TEST_F(LauncherTest, OneOverdueBillOpensTheRemindersAloneAndTheyCloseWhenSwitchedOff)
{
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    // Must come before the bar is loaded, since the start-up count and the window it opens happen
    // inside that call.
    remindOverdue(false);
    Forms::get<FormSol>();
    EXPECT_TRUE(modShared::HasOverdueBills);
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasPayablesToday || modShared::HasReceivablesToday);
    EXPECT_TRUE(modShared::RemindersAutoShown);
    auto* lembrete = Forms::loaded<frmLembrete>();
    ASSERT_NE(lembrete, nullptr);
    // Loaded by the count; shown once the bar is up.
    EXPECT_FALSE(lembrete->isVisible());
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
    // The month works out as 17 - 14 = 3, giving 3 March. It shares the month with the other two
    // but not the day, so a match on the month alone would count three.
    contact(QStringLiteral("Caio"), QDate(1970, 17 - 14, 3)); // 03/03, not today
    EXPECT_EQ(Reminders::count(db, Reminders::Query::Birthdays, QStringLiteral("17/03/"), today()), 2);
    EXPECT_EQ(Reminders::count(db, Reminders::Query::Birthdays, QStringLiteral("03/03/"), today()), 1);
}

// Pins two different matching rules. For today's bills the kind must be equal, so of the two bills
// due today only the plain one counts. For overdue bills the kind may sit inside a longer text, so
// the xA Pagar of three days ago counts while yesterday's Despesa does not.
TEST_F(LauncherTest, TodaysBillsMatchTheKindExactlyOverdueAnywhere)
{
    bill(QStringLiteral("A Pagar"), today());
    bill(QStringLiteral("xA Pagar"), today());
    bill(QStringLiteral("xA Pagar"), today().addDays(-3));
    bill(QStringLiteral("A Receber"), today().addDays(1));
    bill(QStringLiteral("Despesa"), today().addDays(-1));
    using Q = Reminders::Query;
    EXPECT_EQ(Reminders::count(db, Q::PayablesToday, {}, today()), 1);
    // The only A Receber bill falls due tomorrow, so it is neither due today nor overdue.
    EXPECT_EQ(Reminders::count(db, Q::ReceivablesToday, {}, today()), 0);
    EXPECT_EQ(Reminders::count(db, Q::Overdue, {}, today()), 1);
    Database closed;
    // A database that was never opened gives -1, which callers can tell apart from a true count of
    // zero.
    EXPECT_EQ(Reminders::count(closed, Q::Overdue, {}, today()), -1);
}

TEST_F(LauncherTest, DamagedDatabaseStartsTheBarWithoutReminders)
{
    // The connection is released before the file is overwritten, so nothing it still holds can be
    // written over the damaged bytes.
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
    // The bytes must be exactly those written above: the start may not repair, recreate or
    // otherwise touch a file it cannot read.
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

// Ticks are called by hand and the test runs no event loop, so the positions are exact. Each tick
// moves the text up by 32: 200 ticks take it from 1800 to 1800 - 6400 = -4600, and 28 more to
// -4600 - 896 = -5496.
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
    // Tick 201 takes the text past -4600, and that is the first tick at which Label1 comes back.
    bar.Timer1_Timer();
    EXPECT_FALSE(bar.Label1->isHidden());
    for (int i = 0; i < 27; ++i)
        bar.Timer1_Timer();
    EXPECT_EQ(bar.text1Top(), -5496);
    EXPECT_TRUE(bar.Timer1->isActive());
    // Tick 229 is the one that stops the timer; after tick 228, at -5496, it was still running.
    bar.Timer1_Timer();
    EXPECT_FALSE(bar.Timer1->isActive());

    // A second start restarts from the top; started on the bar the close button means "Fechar".
    bar.Image1_Click();
    EXPECT_EQ(bar.text1Top(), 1800);
    bar.ctbSair_MouseEnter();
    EXPECT_EQ(bar.Lblstatus->text(), QStringLiteral("Fechar"));
}

// Covers the two meanings of the close button. While credits started from a book are up it reads
// Ok, and a click only ends them and clears the flag; the next click closes all the forms and asks
// the program to end.
TEST_F(LauncherTest, CreditsFromABookAndTheCloseButton)
{
    auto& bar = Forms::get<FormSol>();
    Forms::get<formContatos>();
    // Called by name through the meta-object, so a wrong name is not a compile error; it would
    // show as the flag below staying false.
    QMetaObject::invokeMethod(&bar, "startCreditsFromBook");
    EXPECT_TRUE(modShared::AboutOpenedFromBook);
    bar.ctbSair_MouseEnter();
    EXPECT_EQ(bar.Lblstatus->text(), QStringLiteral("Ok"));
    bar.ctbSair_Click();
    EXPECT_EQ(bar.text1Top(), -5000);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);
    EXPECT_NE(Forms::loaded<FormSol>(), nullptr);
    EXPECT_NE(Forms::loaded<formContatos>(), nullptr);

    EXPECT_TRUE(endRequests.isEmpty());
    bar.ctbSair_Click();
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
    // Exactly one end request, with exit code 0: the first click must not have added one.
    EXPECT_EQ(endRequests, QList<int>{0});
}

// The load order is the point of the set-up: bar, refusing form, accounts book. Going backwards,
// the book unloads, the refusing form cancels, and the loop stops before it reaches the bar.
TEST_F(LauncherTest, FecharFormsGoesLastFirstAndStopsAtARefusal)
{
    auto& bar = Forms::get<FormSol>();
    Forms::get<formRecusa>();
    Forms::get<formContabil>();
    bar.FecharForms();
    EXPECT_EQ(Forms::loaded<formContabil>(), nullptr);
    EXPECT_NE(Forms::loaded<formRecusa>(), nullptr);
    EXPECT_EQ(Forms::loaded<FormSol>(), &bar);

    // A form whose unload takes another with it: the count follows, the bar still goes last.
    Forms::loaded<formRecusa>()->refuse = false;
    Forms::loaded<formRecusa>()->unload();
    Forms::get<formCompanheiro>();
    Forms::get<formLeva>();
    // Three forms are loaded here, and unloading the last removes two of them at once. A loop that
    // kept its old count would next look for a form that is no longer in the registry.
    bar.FecharForms();
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
}

TEST_F(LauncherTest, BookButtonsOpenTheirBooks)
{
    auto& bar = Forms::get<FormSol>();
    // The argument is the button's index, which is not its place in the column: index 6 stands
    // fifth from the top.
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

TEST_F(LauncherTest, TabWalksTheBarAndEnterOrSpaceOpensTheBook)
{
    auto& bar = Forms::get<FormSol>();
    // Tab and focusWidget need a really active window, so the bar is shown here instead of being
    // sent an activation event.
    bar.showModeless(Forms::OwnsItself);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    // The bar opens with its first button in focus; Tab goes down the column.
    ASSERT_EQ(QApplication::focusWidget(), bar.ctbButton(0));
    struct Case {
        int button;
        Qt::Key key;
        // A function, not a pointer, because the book does not exist until the key has been
        // pressed; it is called only after that.
        std::function<Form*()> book;
    };
    // Key_Return is the main key and Key_Enter the one on the number pad; both have to open a
    // book, as does Space.
    const Case cases[] = {
        {0, Qt::Key_Return, [] { return static_cast<Form*>(Forms::loaded<formAgenda>()); }},
        {1, Qt::Key_Space, [] { return static_cast<Form*>(Forms::loaded<formContatos>()); }},
        {6, Qt::Key_Enter, [] { return static_cast<Form*>(Forms::loaded<formContabil>()); }},
    };
    // Button indexes in the order Tab visits them. Index 3 is absent because the column has no
    // such button.
    const QList<int> column{0, 1, 4, 5, 6, 2, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The book opened by the previous case may have taken the activation, so the bar has to
        // win it back before keys are sent.
        bar.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
        bar.ctbButton(0)->setFocus(Qt::TabFocusReason);
        // Presses Tab once for each step down the column, four times for button 6. The loop has no
        // bound of its own, so a button used in cases must also appear in column.
        for (int i = 0; column[i] != c.button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), bar.ctbButton(c.button));
        QTest::keyClick(bar.ctbButton(c.button), c.key);
        ASSERT_NE(c.book(), nullptr);
        EXPECT_TRUE(c.book()->isVisible());
    }
    // After the column, the bottom bar's buttons.
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    bar.ctbButton(7)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar.ctbButton(7), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar.ctbLembretes);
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

TEST_F(LauncherTest, LauncherColumnHintsAndToolbarHints)
{
    auto& bar = Forms::get<FormSol>();
    // The hints are plain UTF-8 literals with accents, hence fromUtf8 at the comparison.
    struct Case { int index; const char* hint; };
    // Top to bottom as the column shows them.
    const Case column[] = {{0, "Agenda / Calendário"}, {1, "Contatos"}, {4, "Diário e Notas..."}, {5, "Zavadeviv"},
                           {6, "Contabilidade"},       {2, "PlugIns"},  {7, "Configurar Lembretes"}};
    // Starts below zero so that a first button at y = 0 would still pass the strictly increasing
    // check.
    int lastTop = -1;
    for (const Case& c : column) {
        ToolButton* b = bar.ctbButton.at(c.index);
        ASSERT_NE(b, nullptr) << c.index;
        EXPECT_EQ(b->size(), QSize(Fmt::twips(555), Fmt::twips(555))) << c.index;
        EXPECT_GT(b->y(), lastTop) << c.index;
        lastTop = b->y();
        bar.ctbButton_MouseEnter(c.index);
        EXPECT_EQ(bar.Lblstatus->text(), QString::fromUtf8(c.hint));
        bar.ctbButton_MouseExit(c.index);
        EXPECT_TRUE(bar.Lblstatus->text().isEmpty());
    }
    // The index gap is kept: asking for button 3 gives null, and the other buttons keep their
    // numbers.
    EXPECT_EQ(bar.ctbButton.at(3), nullptr);

    // The toolbar buttons write their hints when the pointer enters and clear them on leaving.
    const QPair<ToolButton*, QString> barHints[] = {
        {bar.ctbLembretes, QStringLiteral("Info")}, {bar.ctbAjuda, QStringLiteral("Ajuda")},
        {bar.ctbSair, QStringLiteral("Fechar")}};
    for (const auto& [button, hint] : barHints) {
        // Sent as a real event, not by calling a handler, so the link from the button to its hint
        // is tested too.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(bar.Lblstatus->text(), hint);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_TRUE(bar.Lblstatus->text().isEmpty()) << hint.toStdString();
    }

    EXPECT_EQ(bar.size(), QSize(Fmt::twips(5415), Fmt::twips(5835)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center rounds to whole pixels, so bar and screen can differ by one on each axis
    // without the bar being off centre.
    EXPECT_LE((bar.geometry().center() - screen.center()).manhattanLength(), 2);
}

// The label moves along with the bar, so the offset is measured against the grab point in the
// label's own coordinates. Grabbed at (10, 5), a move to (40, 25) shifts the bar by (30, 20), from
// (100, 100) to (130, 120).
TEST_F(LauncherTest, DraggingTheTitleMovesTheBar)
{
    auto& bar = Forms::get<FormSol>();
    bar.move(100, 100);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // Qt reports no causing button on a move; the buttons held down travel separately in held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
        QMouseEvent e(type, QPointF(at), bar.Label2->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar.Label2, &e);
    };
    // Any button drags; the size stays.
    send(QEvent::MouseButtonPress, {10, 5}, Qt::RightButton);
    send(QEvent::MouseMove, {40, 25}, Qt::RightButton);
    EXPECT_EQ(bar.pos(), QPoint(130, 120));
    // The bar has caught up, so the pointer is over the grab point again and nothing moves. Adding
    // up distances from the first press would shift the bar back here.
    send(QEvent::MouseMove, {10, 5}, Qt::RightButton);
    EXPECT_EQ(bar.pos(), QPoint(130, 120));
    // The offset from the grab point is now (-10, -5), which takes the bar from (130, 120) to
    // (120, 115).
    send(QEvent::MouseMove, {0, 0}, Qt::RightButton);
    EXPECT_EQ(bar.pos(), QPoint(120, 115));
    send(QEvent::MouseButtonRelease, {10, 5}, Qt::NoButton);
    // After the release, with no button held, a move over the label must leave the bar alone.
    send(QEvent::MouseMove, {50, 50}, Qt::NoButton);
    EXPECT_EQ(bar.pos(), QPoint(120, 115));
    EXPECT_EQ(bar.size(), QSize(Fmt::twips(5415), Fmt::twips(5835)));
}

TEST_F(LauncherTest, HelpOpensAtEachWindowsContext)
{
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("help")));
    // One topic for each window asked below: 1 for the bar, 3 for the contacts book and 5 for the
    // accounts book.
    for (int context : {1, 3, 5}) {
        QFile topic(file(QStringLiteral("help/%1.html").arg(context)));
        ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
        topic.write(QByteArray("<p>topico</p>"));
    }
    auto& bar = Forms::get<FormSol>();
    EXPECT_EQ(Help::helpFile(), file(QStringLiteral("Corvane.hlp")));
    // Gives an empty string when there is no browser or it is hidden, so a help window that failed
    // to open shows as a plain mismatch.
    auto shownTopic = [] {
        QTextBrowser* text = Help::text();
        return text && text->isVisible() ? QFileInfo(text->source().toLocalFile()).fileName() : QString();
    };
    bar.Lblstatus->setText(QStringLiteral("Ajuda"));
    bar.ctbajuda_Click();
    EXPECT_EQ(shownTopic(), QStringLiteral("1.html"));
    EXPECT_TRUE(bar.Lblstatus->text().isEmpty());

    EXPECT_EQ(Forms::ownerOf(Help::window()), &bar);

    // Over the window that asked, each time.
    QTest::keyClick(&Forms::get<formContatos>(), Qt::Key_F1);
    EXPECT_EQ(shownTopic(), QStringLiteral("3.html"));
    EXPECT_EQ(Forms::ownerOf(Help::window()), &Forms::get<formContatos>());
    QTest::keyClick(&Forms::get<formContabil>(), Qt::Key_F1);
    EXPECT_EQ(shownTopic(), QStringLiteral("5.html"));
    EXPECT_EQ(Forms::ownerOf(Help::window()), &Forms::get<formContabil>());
    // Goes back to the first window to show that the topic follows the asker each time, and does
    // not stick at the last one opened.
    QTest::keyClick(&bar, Qt::Key_F1);
    EXPECT_EQ(shownTopic(), QStringLiteral("1.html"));
    Help::window()->close();
}

TEST_F(LauncherTest, RemindersWindowWithoutTheDatabaseCountsNothing)
{
    // This birthday would be counted if the database could be read, so the zeros below come from
    // the damaged file and not from an empty table.
    contact(QStringLiteral("Ana"), QDate(1980, 3, 17));
    db.close();
    QFile f(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();

    auto& bar = Forms::get<FormSol>();
    bar.ctbButton_Click(7);
    auto* lembrete = Forms::loaded<frmLembrete>();
    ASSERT_NE(lembrete, nullptr);
    activate(*lembrete);
    // Nothing can be counted: every box reads 0 and is disabled, every reminder is off.
    const QPair<QCheckBox*, QString> boxes[] = {{lembrete->chkNiver, QStringLiteral("0 Aniversariante(s)")},
                                                {lembrete->chkCaP, QStringLiteral("0 Conta(s) a Pagar")},
                                                {lembrete->chkCaR, QStringLiteral("0 Conta(s) a Receber")},
                                                {lembrete->chkCAt, QStringLiteral("0 Conta(s) Atrasadas")}};
    for (const auto& [box, caption] : boxes) {
        EXPECT_EQ(box->text(), caption);
        EXPECT_FALSE(box->isEnabled()) << caption.toStdString();
        EXPECT_FALSE(box->isChecked()) << caption.toStdString();
    }
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasPayablesToday || modShared::HasReceivablesToday
                 || modShared::HasOverdueBills);
    EXPECT_FALSE(lembrete->Check2->isChecked() || lembrete->Check3->isChecked() || lembrete->Check4->isChecked());
    EXPECT_EQ(lembrete->ctbok->caption(), QStringLiteral("OK"));

    // The window loads quietly, as its load ignores a book it cannot open.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Confirming in this state must still close the window, and must not write to the damaged file
    // compared below.
    lembrete->ctbok_Click();
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

// Loads the window directly, without the bar, and shows that each activation counts again. A
// caption gives the count whatever the setting says, while the tick follows the setting: three
// late bills with the reminder on are ticked, and two birthdays are not.
TEST_F(LauncherTest, RemindersWindowCountsCaptionsTicksAndFlags)
{
    for (int i = 1; i <= 3; ++i)
        bill(QStringLiteral("A Receber"), today().addDays(-i));
    contact(QStringLiteral("Ana"), QDate(1980, 3, 17));
    contact(QStringLiteral("Bia"), QDate(1990, 3, 17));
    remindOverdue(true);

    auto& lembrete = Forms::get<frmLembrete>();
    // No minimise or maximise button, whatever the desktop adds by default.
    const Qt::WindowFlags frame = lembrete.windowFlags();
    EXPECT_TRUE(frame.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(frame.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(frame.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame.testFlag(Qt::WindowMaximizeButtonHint));
    lembrete.showModeless(Forms::OwnsItself);
    activate(lembrete);
    EXPECT_EQ(lembrete.chkCAt->text(), QStringLiteral("3 Conta(s) Atrasadas"));
    EXPECT_TRUE(lembrete.chkCAt->isChecked());
    EXPECT_TRUE(modShared::HasOverdueBills);
    EXPECT_EQ(lembrete.chkCaP->text(), QStringLiteral("0 Conta(s) a Pagar"));
    EXPECT_FALSE(lembrete.chkCaP->isEnabled());
    EXPECT_FALSE(modShared::HasPayablesToday);
    EXPECT_EQ(lembrete.chkNiver->text(), QStringLiteral("2 Aniversariante(s)"));
    EXPECT_FALSE(lembrete.chkNiver->isChecked());
    // The flag is set although the box is clear: there are birthdays today, whether or not they
    // are ticked for opening.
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

// Runs the window three times: with only the overdue box ticked, with the birthday box ticked by
// hand, and left through the other button. Confirming opens a book for each ticked reminder, and
// the book takes up its flag when activated.
TEST_F(LauncherTest, VerificarOpensTheBooksOfTheTickedRemindersAndSairClearsTheFlags)
{
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    contact(QStringLiteral("Ana"), QDate(1980, 3, 17));
    // Same day but another month, so a filter on the day alone would leave two records in the
    // contacts book instead of one.
    contact(QStringLiteral("Bia"), QDate(1980, 4, 17));
    remindOverdue(true);
    auto& lembrete = Forms::get<frmLembrete>();
    lembrete.showModeless(Forms::OwnsItself);
    activate(lembrete);
    lembrete.ctbok_Click();
    // Only the ticked bill reminder opens a book; birthdays wait for their box.
    ASSERT_NE(Forms::loaded<formContabil>(), nullptr);
    EXPECT_EQ(Forms::loaded<formContatos>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);
    activate(*Forms::loaded<formContabil>());
    // The book shows the bills up to today in its bills view.
    EXPECT_EQ(Forms::loaded<formContabil>()->DBGrid1->caption(), QStringLiteral("Contas a Pagar e a Receber"));
    EXPECT_EQ(Forms::loaded<formContabil>()->optReceita->text(), QStringLiteral("A Receber"));
    EXPECT_EQ(Forms::loaded<formContabil>()->txtRecDesp->text(), QStringLiteral("A Pagar"));
    EXPECT_FALSE(modShared::HasOverdueBills);
    // The birthday flag survives because no contacts book was opened to use it.
    EXPECT_TRUE(modShared::HasBirthdaysToday);

    // With the birthday box ticked, the contacts book opens for today's birthdays.
    auto& ticked = Forms::get<frmLembrete>();
    ticked.showModeless(Forms::OwnsItself);
    activate(ticked);
    ticked.chkNiver->setChecked(true);
    ticked.ctbok_Click();
    ASSERT_NE(Forms::loaded<formContatos>(), nullptr);
    auto& book = *Forms::loaded<formContatos>();
    activate(book);
    // Only today's birthdays, with the way back to the whole list in front.
    EXPECT_EQ(book.Data1->recordset().recordCount(), 1);
    EXPECT_EQ(book.lblnome->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(ZOrder::isInFront(book.ctbfechar));
    EXPECT_FALSE(modShared::HasBirthdaysToday);

    auto& again = Forms::get<frmLembrete>();
    again.showModeless(Forms::OwnsItself);
    // Activation counts afresh, so the flags are checked after the click that has to clear them.
    activate(again);
    again.ZazedActiveCommand2_Click();
    EXPECT_FALSE(modShared::HasBirthdaysToday || modShared::HasOverdueBills);
}

// The window behaves differently by how it was opened. Opened by the start-up count with its
// reminder off, it closes itself; opened from button 7, it stays so that the setting can be
// changed, and confirming saves without opening the accounts book, despite the late bill.
TEST_F(LauncherTest, SettingsModeSavesTheRowAndNeverOpensABook)
{
    remindOverdue(false);
    bill(QStringLiteral("A Pagar"), today().addDays(-1));
    auto& bar = Forms::get<FormSol>();
    // Opened at start for an overdue bill whose reminder is off: it closes itself at once.
    ASSERT_NE(Forms::loaded<frmLembrete>(), nullptr);
    activate(*Forms::loaded<frmLembrete>());
    // The self-opened window has to be gone first; otherwise the lookup after the click could find
    // that one instead of the settings window.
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
    // Read through the test's own connection, so the value must have reached the database and not
    // just the form.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT chkAtr FROM checkN")).toInt(), 1);
}
