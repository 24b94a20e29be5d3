/*
 * Drives the appointment book through its own buttons, grid and calendar, then checks both what it
 * shows and what the table holds. The usual path is to insert rows with add, open the form with
 * openAgenda, click, and read the outcome with gridColumn, stored or storedCount. The form is
 * either browsing or in entry, told apart by which buttons are enabled; the entry dialog's OK
 * starts or changes the record, and "Salvar" or "Cancelar" ends the entry. Message boxes, mails
 * and opened addresses are recorded by the fixture's objects instead of reaching the desktop.
 */
#include "AgendaFixture.h"

#include "agenda/CalendarComputations.h"
#include "platform/controls/TextBox.h"
#include "agenda/formAgendar.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"
#include "support/CalendarKeys.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

namespace {

// The day the program must take as current; the book's opening date, the "Hoje" view and new
// appointments are compared with it.
const QDate Today(2004, 3, 17);

// Enabled flags in the order statesOf fills them: the five record buttons by index 0 to 4, then
// the cipher tool. The filling is positional, so reordering the fields here without changing
// statesOf would swap flags silently.
struct ButtonStates {
    bool agendar, salvar, editar, excluir, cancelar, cript;
};

ButtonStates statesOf(formAgenda& f)
{
    return {f.button1(0)->isEnabled(), f.button1(1)->isEnabled(), f.button1(2)->isEnabled(),
            f.button1(3)->isEnabled(), f.button1(4)->isEnabled(), f.ctbCript->isEnabled()};
}

void expectBrowse(formAgenda& f)
{
    // Both checks look at all six flags in one expression; entry is the exact opposite of
    // browsing, so a half-switched form fails either one. The flags are printed in the struct's
    // order.
    const ButtonStates s = statesOf(f);
    EXPECT_TRUE(s.agendar && !s.salvar && s.editar && s.excluir && !s.cancelar && s.cript)
        << "not browsing: " << s.agendar << s.salvar << s.editar << s.excluir << s.cancelar << s.cript;
}

void expectEntry(formAgenda& f)
{
    const ButtonStates s = statesOf(f);
    EXPECT_TRUE(!s.agendar && s.salvar && !s.editar && !s.excluir && s.cancelar && !s.cript)
        << "not in entry: " << s.agendar << s.salvar << s.editar << s.excluir << s.cancelar << s.cript;
}

// "Agendar", then the dialog's OK with an hour typed.
void newAppointment(formAgenda& f, const QString& hour)
{
    f.button1(0)->click();
    // The dialog is shown without blocking, so the click has returned and the form can be fetched
    // while still open.
    formAgendar* dialog = Forms::loaded<formAgendar>();
    // A fatal assertion in a helper only leaves the helper; the calling test goes on from its next
    // statement.
    ASSERT_NE(dialog, nullptr);
    dialog->mskhorario->setText(hour);
    dialog->btok->click();
}

} // namespace

class AgendaBook : public AgendaFixture {};

TEST_F(AgendaBook, LoadsAnEmptyTableInTheBrowseState)
{
    formAgenda& f = openAgenda();
    EXPECT_EQ(f.caption(), QStringLiteral("Agenda Corvane"));
    EXPECT_EQ(gridRows(f), 0);
    expectBrowse(f);
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("17/03/2004"));
    EXPECT_EQ(f.txtStatus->text(), QStringLiteral("Agenda"));
    EXPECT_TRUE(f.Option1->isChecked());
    // Taken from the function itself, so this checks only that the label is wired to the current
    // day, not the phase.
    EXPECT_EQ(f.lbllua->text(), MoonPhaseOf(Today).caption);
    EXPECT_EQ(f.helpContextId(), 2);
    EXPECT_TRUE(f.connection().isOpen());
    EXPECT_TRUE(f.loadError().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The grid's six columns.
    auto* model = f.DBGrid1->model();
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"codigo", "data", "hora", "compromisso", "realizado ?", "detalhes"}));
    // The plug-in menu holds only its heading without the daily-cycle plug-in.
    EXPECT_EQ(f.mnuAllPlugins->actions().size(), 1);
}

TEST_F(AgendaBook, ListsNewestDayFirstAndWithinADayByHourText)
{
    add(QDate(2004, 3, 10), QStringLiteral("14:00"), QStringLiteral("b"));
    add(QDate(2004, 3, 17), QStringLiteral("14:00"), QStringLiteral("d"));
    add(QDate(2004, 3, 10), QStringLiteral("08:30"), QStringLiteral("a"));
    add(QDate(2004, 3, 17), QStringLiteral("08:30"), QStringLiteral("c"));
    formAgenda& f = openAgenda();
    // Date falls and hour rises: 17/03 gives c and d, then 10/03 gives a and b. The hour is
    // compared as text, which works because it is zero-padded: "08:30" sorts before "14:00".
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"c", "d", "a", "b"}));
    EXPECT_EQ(gridCell(f, 0, QStringLiteral("data")), QStringLiteral("17/03/2004"));
    // The bound controls show the first row; plug-ins read date and hour from them.
    EXPECT_EQ(f.lbldata->text(), QStringLiteral("17/03/2004"));
    EXPECT_EQ(f.txthora->text(), QStringLiteral("08:30"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("c"));
}

TEST_F(AgendaBook, TodayHistoryAndAPickedDay)
{
    add(Today, QStringLiteral("14:00"), QStringLiteral("tarde"));
    add(Today.addDays(-1), QStringLiteral("09:00"), QStringLiteral("ontem"));
    add(Today, QStringLiteral("08:30"), QStringLiteral("manhã"));
    formAgenda& f = openAgenda();
    // Moves the calendar away first, so that finding it on today below proves the option moved it
    // back.
    f.DCalCtl1->setDDate(QDate(2004, 1, 1));

    QTest::mouseClick(f.Option2, Qt::LeftButton);
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"manhã", "tarde"}));
    EXPECT_EQ(f.DCalCtl1->dDate(), Today);
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("17/03/2004"));

    // A day without appointments: empty list, no view option, its moon.
    const QDate empty(1900, 1, 23);
    // Calls the calendar's handler directly, with the same day as start and end of the range.
    // 23/01/1900 is 8 days from the moon reference of 15/01/1900, the first age of Minguante.
    f.DCalCtl1_DateRangeSelect(empty, empty);
    EXPECT_EQ(gridRows(f), 0);
    EXPECT_FALSE(f.Option1->isChecked());
    EXPECT_FALSE(f.Option2->isChecked());
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("23/01/1900"));
    EXPECT_EQ(f.lbllua->text(), QStringLiteral("Lua Minguante"));
    EXPECT_EQ(pictureOf(f.Image1), pictureOf(f.ImgMing));
    EXPECT_TRUE(f.Text1->text().isEmpty());

    // A day with appointments, then back to all.
    f.DCalCtl1_DateRangeSelect(Today.addDays(-1), Today.addDays(-1));
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"ontem"}));
    QTest::mouseClick(f.Option1, Qt::LeftButton);
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"manhã", "tarde", "ontem"}));
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("16/03/2004")); // the shown date stays

    // "Hoje" brings the shown date, and its moon, back to today.
    f.DCalCtl1_DateRangeSelect(QDate(1900, 1, 15), QDate(1900, 1, 15));
    EXPECT_EQ(f.lbllua->text(), QStringLiteral("Lua Cheia"));
    QTest::mouseClick(f.Option2, Qt::LeftButton);
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("17/03/2004"));
    // By a mean lunar month 17/03/2004 is 11.6 days past a full moon, so age 12, in the band from
    // 8 to 15.
    EXPECT_EQ(f.lbllua->text(), QStringLiteral("Lua Minguante"));
    EXPECT_EQ(pictureOf(f.Image1), pictureOf(f.ImgMing));
}

TEST_F(AgendaBook, ADateTypedIntoTheCalendarShowsThatDay)
{
    add(QDate(2026, 5, 12), QStringLiteral("09:00"), QStringLiteral("maio"));
    add(Today, QStringLiteral("10:00"), QStringLiteral("hoje"));
    formAgenda& f = openAgenda();
    typeIntoCalendar(f.DCalCtl1, QStringLiteral("12/05/2026"));
    EXPECT_EQ(f.DCalCtl1->dDate(), QDate(2026, 5, 12));
    EXPECT_EQ(f.txtstart->text(), QStringLiteral("12/05/2026"));
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), QStringList{"maio"});
    // A day that does not exist leaves the book on the day it showed.
    typeIntoCalendar(f.DCalCtl1, QStringLiteral("31/04/2026"));
    // April has 30 days; the refusal must come before the calendar's date or the list changes.
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("Data Inválida"));
    EXPECT_EQ(f.DCalCtl1->dDate(), QDate(2026, 5, 12));
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), QStringList{"maio"});
}

TEST_F(AgendaBook, ANewAppointmentIsSavedAndStillThereAfterARestart)
{
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("antigo"));
    formAgenda& f = openAgenda();
    int modalShows = 0;
    // Counts modal shows: a new appointment must make none, whereas an edit does go through this
    // hook.
    FormRegistry::instance().setModalHook([&](Form&) { ++modalShows; });
    f.button1(0)->click();
    // The counting hook holds a reference to a local variable, so it is replaced by an empty one
    // before this test can end.
    FormRegistry::instance().setModalHook([](Form&) {});
    expectEntry(f);
    EXPECT_FALSE(modShared::NewAppointmentPending); // taken by the dialog's load
    formAgendar* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    // Shown beside the book, not over it.
    EXPECT_EQ(modalShows, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->caption(), QStringLiteral("Agendar"));
    EXPECT_EQ(dialog->tabOrder().mid(0, 3), (QList<QWidget*>{dialog->mskData, dialog->mskhorario, dialog->btok}));
    EXPECT_EQ(dialog->mskData->text(), QStringLiteral("17/03/2004"));
    // hasInput tells an untouched mask, written "__:__", from a typed hour.
    EXPECT_FALSE(dialog->mskhorario->hasInput());
    dialog->mskhorario->setText(QStringLiteral("09:30"));
    dialog->btok->click();
    EXPECT_EQ(Forms::loaded<formAgendar>(), nullptr);
    EXPECT_EQ(f.focusWidget(), f.Text1);

    // The dialog's OK has put a new record behind the bound boxes, so these keys fill its subject
    // and details until "Salvar" writes it.
    QTest::keyClicks(f.Text1, QStringLiteral("Dentista"));
    QTest::keyClicks(f.Text2, QStringLiteral("Levar exames"));
    f.button1(1)->click();
    expectBrowse(f);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"Dentista", "antigo"}));

    Database d = db();
    // Reads the table itself, past the form's controls. The done flag and the cipher flag were
    // never typed: a new row must get Não and nao.
    auto rs = d.openRecordset(QStringLiteral("select * from agenda where compromisso = ?"), {QStringLiteral("Dentista")});
    ASSERT_TRUE(rs->hasCurrentRecord());
    EXPECT_EQ(rs->value(QStringLiteral("data")).toDate(), Today);
    EXPECT_EQ(rs->value(QStringLiteral("hora")).toString(), QStringLiteral("09:30"));
    EXPECT_EQ(rs->value(QStringLiteral("detalhes")).toString(), QStringLiteral("Levar exames"));
    EXPECT_EQ(rs->value(QStringLiteral("realizado")).toString(), QStringLiteral("Não"));
    EXPECT_EQ(rs->value(QStringLiteral("cript")).toString(), QStringLiteral("nao"));

    // Closing and opening the book again reads it back from the file.
    f.cmdFechar->click();
    // Runs the deferred deletions still queued, since the test does not return to the event loop
    // by itself; the old form must be gone so that the next one has to load from the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::loaded<formAgenda>(), nullptr);
    formAgenda& again = openAgenda();
    EXPECT_EQ(gridColumn(again, QStringLiteral("compromisso")), (QStringList{"Dentista", "antigo"}));
}

TEST_F(AgendaBook, SavingWhileTodayIsSelectedListsAllAndKeepsTheOption)
{
    add(QDate(2003, 5, 5), QStringLiteral("10:00"), QStringLiteral("antigo"));
    formAgenda& f = openAgenda();
    QTest::mouseClick(f.Option2, Qt::LeftButton);
    EXPECT_EQ(gridRows(f), 0);
    newAppointment(f, QStringLiteral("11:00"));
    QTest::keyClicks(f.Text1, QStringLiteral("novo"));
    f.button1(1)->click();
    // Saving lists all rows again, the one from 2003 included, although the option for today stays
    // checked.
    EXPECT_EQ(gridRows(f), 2);
    EXPECT_TRUE(f.Option2->isChecked());
}

TEST_F(AgendaBook, CancelAfterANewAppointmentLeavesTheRowsAsBefore)
{
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("um"));
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("dois"));
    formAgenda& f = openAgenda();
    newAppointment(f, QStringLiteral("12:00"));
    QTest::keyClicks(f.Text1, QStringLiteral("descartado"));
    f.button1(4)->click();
    expectBrowse(f);
    // The discarded text is gone and the first listed row is shown again: dois, of 02/03, before
    // um, of 01/03.
    EXPECT_EQ(f.Text1->text(), QStringLiteral("dois"));
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), (QStringList{"dois", "um"}));
    EXPECT_EQ(storedCount(), 2);

    // Saving before the dialog's OK finds nothing pending and goes back to browsing.
    f.button1(0)->click();
    // The entry state enables "Salvar" as soon as "Agendar" is clicked, but the record is only
    // started by the dialog's OK.
    f.button1(1)->click();
    expectBrowse(f);
    Forms::loaded<formAgendar>()->btCancel->click();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AgendaBook, CancelAfterAnEditShowsAndKeepsTheStoredValues)
{
    const qint64 id = add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("original"), QStringLiteral("Sim"),
                          QStringLiteral("detalhes"));
    add(QDate(2004, 3, 1), QStringLiteral("09:00"), QStringLiteral("outro"));
    formAgenda& f = openAgenda();
    // An edit shows the dialog modally, but the modal show returns at once here, so the test goes
    // on with the dialog still loaded.
    f.button1(2)->click();
    formAgendar* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    dialog->mskData->setText(QStringLiteral("09/03/2004"));
    // OK copies the new date into the record's controls and sets the done flag to Não, so the
    // cancel below has the date, the subject and the flag to bring back.
    dialog->btok->click();
    QTest::keyClicks(f.Text1, QStringLiteral("mudado"));
    f.button1(4)->click();
    expectBrowse(f);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("original"));
    EXPECT_EQ(f.lbldata->text(), QStringLiteral("02/03/2004"));
    EXPECT_EQ(f.txtrealizado->text(), QStringLiteral("Sim"));
    EXPECT_TRUE(f.Option3->isChecked());
    // Leaving the row stores nothing of the cancelled edit.
    clickRow(f, 1);
    // Moving to another row stores pending changes in the bound controls, as the done-flag test
    // shows, so leftovers of the edit would have been written by now.
    EXPECT_EQ(stored(id, QStringLiteral("compromisso")).toString(), QStringLiteral("original"));
    EXPECT_EQ(stored(id, QStringLiteral("data")).toDate(), QDate(2004, 3, 2));
    EXPECT_EQ(stored(id, QStringLiteral("realizado")).toString(), QStringLiteral("Sim"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AgendaBook, DeletingAsksAndMovesToTheNextOrPreviousRow)
{
    add(QDate(2004, 3, 3), QStringLiteral("10:00"), QStringLiteral("primeiro"));
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("segundo"));
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("terceiro"));
    formAgenda& f = openAgenda();

    // The answer is queued before the click, because the question is asked and answered inside it.
    dialogs.answerMsgBox(Msg::Cancel);
    f.button1(3)->click();
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Você quer realmente Excluir este Registro?"));
    EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(dialogs.lastMessage()->style, Msg::OKCancel | Msg::Question);
    EXPECT_EQ(storedCount(), 3);

    // The first row: the next one becomes current.
    dialogs.answerMsgBox(Msg::OK);
    // Rows are listed primeiro, segundo, terceiro. Deleting the first leaves two, so row 1 below
    // is terceiro.
    f.button1(3)->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("segundo"));
    // The last row: the one before it.
    clickRow(f, 1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("terceiro"));
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("segundo"));
    // The only row: an empty list; then nothing left to delete.
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(f.Text1->text().isEmpty());
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    expectBrowse(f);
    // One cancelled question, three deletions and one on the empty list make five; with no record
    // left the question is still asked but nothing follows.
    EXPECT_EQ(dialogs.messages().size(), 5); // only the questions
}

TEST_F(AgendaBook, TheDoneFlagFollowsTheRecordAndIsStoredOnLeavingIt)
{
    const qint64 first = add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("feito"), QStringLiteral("Não"));
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("outro"), QStringLiteral("Sim"));
    formAgenda& f = openAgenda();
    EXPECT_TRUE(f.Option4->isChecked());
    // Option3 stands for Sim and Option4 for Não, in step with txtrealizado in both directions: a
    // click changes the text, and the text of a newly shown row sets the option.
    QTest::mouseClick(f.Option3, Qt::LeftButton);
    EXPECT_EQ(f.txtrealizado->text(), QStringLiteral("Sim"));
    clickRow(f, 1); // no "Salvar"
    EXPECT_EQ(stored(first, QStringLiteral("realizado")).toString(), QStringLiteral("Sim"));
    // This is now the second row's own Sim, not the one clicked.
    EXPECT_TRUE(f.Option3->isChecked());

    // A text that is neither word leaves the options alone.
    f.txtrealizado->setText(QStringLiteral("talvez"));
    EXPECT_TRUE(f.Option3->isChecked());
    f.txtrealizado->setText(QStringLiteral("Não"));
    EXPECT_TRUE(f.Option4->isChecked());
}

TEST_F(AgendaBook, SubjectAndDetailsTakeNoMoreThanTheirFields)
{
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral(""));
    formAgenda& f = openAgenda();
    QTest::keyClicks(f.Text1, QString(61, QLatin1Char('a')));
    EXPECT_EQ(f.Text1->text().size(), 60);
    QTest::keyClicks(f.Text2, QString(256, QLatin1Char('b')));
    EXPECT_EQ(f.Text2->text().size(), 255);
    // A paste is cut to the room left.
    f.Text2->selectAll();
    QTest::keyClicks(f.Text2, QStringLiteral("x"));
    // Typing over the selection has left one x, so 254 of these 300 characters fit: 1 + 254 = 255.
    QApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
    f.Text2->paste();
    EXPECT_EQ(f.Text2->text().size(), 255);
    EXPECT_TRUE(f.Text2->text().startsWith(QStringLiteral("xccc")));
}

TEST_F(AgendaBook, AFailedSaveKeepsTheEntryStateAndSaysWhy)
{
    Database d = db();
    // The trigger refuses inserts only, so opening and listing still work and the failure appears
    // at "Salvar", where the new row is written.
    ASSERT_TRUE(d.execute(QStringLiteral("create trigger recusa before insert on agenda "
                                         "begin select raise(abort, 'gravação recusada'); end")));
    formAgenda& f = openAgenda();
    newAppointment(f, QStringLiteral("10:00"));
    QTest::keyClicks(f.Text1, QStringLiteral("nao vai"));
    f.button1(1)->click();
    expectEntry(f);
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    // The mask drops the style bits outside the icon, so the check holds whatever buttons the box
    // has.
    EXPECT_EQ(dialogs.lastMessage()->style & 0x70, Msg::Critical);
    // The database's own words must reach the user; a general message alone would not pass.
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("gravação recusada")));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("nao vai"));
    EXPECT_EQ(storedCount(), 0);
    // Cancelling gets out of it.
    f.button1(4)->click();
    expectBrowse(f);
}

TEST_F(AgendaBook, AnUnreadableDatabaseSaysSoOnceAndTheBookStillOpens)
{
    QFile damaged(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // These bytes carry no valid database header, and they must be flushed by close before the
    // book opens the file.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    formAgenda& f = openAgenda();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.loadError().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().prompt.startsWith(QStringLiteral("Não foi possível ler os compromissos")));
    EXPECT_EQ(gridRows(f), 0);
    expectBrowse(f);
    // Still usable: the views and "Salvar" do not end the program.
    f.button1(1)->setEnabled(true);
    // click() does nothing on a disabled button, and browsing disables this one, hence the line
    // above.
    f.button1(1)->click();
    expectBrowse(f);
    f.cmdFechar->click();
}

TEST_F(AgendaBook, MailOpensANewMessageWithTheStoredTexts)
{
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("Reunião"), QStringLiteral("Não"),
        QStringLiteral("Sala 3\nàs 10h"));
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("r!Kq~7"), QStringLiteral("Não"),
        QStringLiteral("xZ#p 2"), QStringLiteral("sim"));
    formAgenda& f = openAgenda();
    // Puts the hover hint there by hand, as the pointer would; the click must clear it.
    f.Lblstatus->setText(QStringLiteral("Enviar"));
    f.ctbmail->click();
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    clickRow(f, 1);
    f.ctbmail->click();
    ASSERT_EQ(mail.composed().size(), 2);
    EXPECT_EQ(mail.composed()[0].subject, QStringLiteral("Reunião"));
    EXPECT_EQ(mail.composed()[0].body, QStringLiteral("Sala 3\nàs 10h"));
    EXPECT_TRUE(mail.composed()[0].to.isEmpty());
    // An enciphered appointment goes out as stored.
    EXPECT_EQ(mail.composed()[1].subject, QStringLiteral("r!Kq~7"));
    EXPECT_EQ(mail.composed()[1].body, QStringLiteral("xZ#p 2"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // No mail program took it: said over the agenda, never passed over.
    mail.setFails(true);
    f.ctbmail->click();
    // The box may come after the click has returned, so this runs the event loop until it does or
    // the wait times out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &f);
}

TEST_F(AgendaBook, TheMakerLinkShowsItsAddressAndOpensOnlyAWebAddress)
{
    formAgenda& f = openAgenda();
    const QString address = InstallationSettings::instance().makerAddress();
    f.ZazedTBButton2_MouseEnter();
    EXPECT_EQ(f.Lblstatus->text(), address);
    EXPECT_EQ(f.cursor().shape(), Qt::BitmapCursor);
    f.ZazedTBButton2_MouseExit();
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
    f.ZazedTBButton2->click();
    EXPECT_EQ(browser.opened(), QStringList{address});

    // A setting that is not a web address opens nothing.
    {
        // The inner block ends the QSettings object, which writes its changes on destruction,
        // before the reload below reads the file.
        QSettings ini(InstallationSettings::instance().filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("fabricante/endereco"), QStringLiteral("/usr/bin/xterm"));
    }
    InstallationSettings::reload();
    f.ZazedTBButton2->click();
    EXPECT_EQ(browser.opened().size(), 1);
}

TEST_F(AgendaBook, ToolsShowTheirHintsWhileThePointerIsOverThem)
{
    formAgenda& f = openAgenda();
    const struct {
        QWidget* tool;
        QString hint;
    } tools[] = {
        {f.ctbAlarme, QStringLiteral("Alarme")},    {f.ctbmail, QStringLiteral("Enviar")},
        {f.ctbpesquisa, QStringLiteral("Pesquisa")}, {f.ctbimprime, QStringLiteral("Imprimir")},
        {f.ctbajuda, QStringLiteral("Ajuda")},      {f.cmdFechar, QStringLiteral("Sair")},
        {f.ZazedTBButton1, QStringLiteral("Cancelar")}, {f.ctbCript, QStringLiteral("Criptografia")},
        {f.ZazedTBButton2, InstallationSettings::instance().makerAddress()},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool->objectName().toStdString());
        // The events are built by hand and sent straight to the widget, so the result does not
        // depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(t.tool->mapToGlobal(QPoint(2, 2))));
        QCoreApplication::sendEvent(t.tool, &enter);
        EXPECT_EQ(f.Lblstatus->text(), t.hint);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(t.tool, &leave);
        EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    }
    // The record buttons carry none.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f.button1(i)->hint().isEmpty()) << i;
}

// Takes the place of the launcher window under the object name FormSol and counts the calls to its
// slot. A Q_OBJECT class in a .cpp needs the .moc include at the end of the file.
class FakeLauncher : public Form {
    Q_OBJECT
public:
    FakeLauncher() { setObjectName(QStringLiteral("FormSol")); }
    int creditsStarted = 0;
public slots:
    void startCreditsFromBook() { ++creditsStarted; }
};

TEST_F(AgendaBook, CreditsActivationHelpAndPlugInMenu)
{
    auto& launcher = Forms::get<FakeLauncher>();
    formAgenda& f = openAgenda();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    EXPECT_EQ(launcher.creditsStarted, 1);

    modShared::AboutOpenedFromBook = true;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &activate);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);

    // The topic's file name is the form's help context, 2, in a help folder next to the help file
    // set below.
    QDir(folder()).mkpath(QStringLiteral("help"));
    QFile topic(file(QStringLiteral("help/2.html")));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.write("<h1>Agenda</h1>");
    topic.close();
    Help::setHelpFile(file(QStringLiteral("Corvane.hlp")));
    f.Lblstatus->setText(QStringLiteral("Ajuda"));
    f.ctbajuda->click();
    ASSERT_NE(Help::window(), nullptr);
    EXPECT_TRUE(Help::window()->isVisible());
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    Help::window()->close();
    // The help file is shared by the whole program, so it is cleared for the tests that follow.
    Help::setHelpFile(QString());

    // The heading of the plug-in menu runs nothing.
    f.mnuPlugin_Click(0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

#include "test_formAgenda.moc"
