// Windows built from a data control and bound controls: what they show,
// what they save and when, and the grid, list and combo over the rows.
#include "DbFixture.h"

#include "platform/controls/MaskedField.h"
#include "platform/db/BoundControls.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// An appointment book in miniature.
class AgendaWindow : public Form {
public:
    // The bindings are made before any source is named, so the constructor reads no row. The
    // controls fill later, once open() has given the data control a database and a query and shown
    // the window.
    AgendaWindow()
    {
        Data1 = new DataControl(this);
        lbldata = new QLabel(this);
        txthora = new QLineEdit(this);
        Text1 = new QPlainTextEdit(this);
        txtrealizado = new QLineEdit(this);
        txtCript = new QLineEdit(this);
        DBGrid1 = new DataGrid(this);
        DBGrid1->setGeometry(0, 100, 600, 300);
        resize(600, 400);
        Data1->bind(lbldata, QStringLiteral("data"));
        Data1->bind(txthora, QStringLiteral("hora"));
        Data1->bind(Text1, QStringLiteral("compromisso"));
        Data1->bind(txtrealizado, QStringLiteral("realizado"));
        Data1->bind(txtCript, QStringLiteral("cript"));
        DBGrid1->setDataSource(Data1);
        // Each entry pairs a heading with a field name, and the two may differ: the heading
        // "realizado ?" sits over the field realizado. The position matters as well, since
        // clickRow() aims at column 3, here compromisso.
        DBGrid1->setColumns({{QStringLiteral("codigo"), QStringLiteral("codigo"), {}},
                             {QStringLiteral("data"), QStringLiteral("data"), {}},
                             {QStringLiteral("hora"), QStringLiteral("hora"), {}},
                             {QStringLiteral("compromisso"), QStringLiteral("compromisso"), {}},
                             {QStringLiteral("realizado ?"), QStringLiteral("realizado"), {}},
                             {QStringLiteral("detalhes"), QStringLiteral("detalhes"), {}}});
    }

    // There is no explicit refresh(): showing the window is enough to open the source, and the
    // tests read the controls straight after this call. The order is by date descending, then by
    // hour ascending, so the latest day is row 0.
    void open()
    {
        Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
        Data1->setRecordSource(QStringLiteral("select * from agenda order by data desc,hora asc"));
        show();
    }

    // Sends a real mouse press and release to the grid instead of calling the record set, so the
    // path from the view's selection to the record is exercised too. The row has to be laid out
    // and in sight for the click to hit it.
    void clickRow(int row)
    {
        QTableView* v = DBGrid1->view();
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the view, whose origin also takes in the headers.
        const QRect r = v->visualRect(DBGrid1->model()->index(row, 3));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }

    DataControl* Data1;
    QLabel* lbldata;
    QLineEdit* txthora;
    QPlainTextEdit* Text1;
    QLineEdit* txtrealizado;
    QLineEdit* txtCript;
    DataGrid* DBGrid1;
};

} // namespace

// Gives each test a fresh set of three appointments and a database handle of its own, so that what
// a window shows can be compared with what the table really holds.
class DbDataControl : public DbFixture {
protected:
    // The base set-up has to run before book() is used. The rows go in out of order on purpose of
    // the sort: under the window's query they come out as reunião (row 0), dentista (row 1) and
    // banco (row 2), and the row numbers in the tests rest on that.
    void SetUp() override
    {
        DbFixture::SetUp();
        db = book();
        addAppointment(db, QDate(2004, 3, 17), QStringLiteral("14:00"), QStringLiteral("dentista"));
        addAppointment(db, QDate(2004, 3, 18), QStringLiteral("08:30"), QStringLiteral("reunião"));
        addAppointment(db, QDate(2004, 3, 16), QStringLiteral("09:00"), QStringLiteral("banco"));
    }
    // Reads the table by SQL through the test's own handle, past the window's record set, so an
    // edit that is still only in the controls does not show up here. A NULL comes back as an empty
    // string.
    QString stored(const QString& sql) { return db.scalar(sql).toString(); }

    Database db;
};

TEST_F(DbDataControl, BoundControlsShowTheRecordAndSaveWhenItIsLeft)
{
    AgendaWindow w;
    w.open();
    // The table keeps dates as ISO text and the bound label shows them as dd/mm/yyyy; the grid
    // cell checked below has to use the same form.
    EXPECT_EQ(w.lbldata->text(), QStringLiteral("18/03/2004"));
    EXPECT_EQ(w.txthora->text(), QStringLiteral("08:30"));
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("reunião"));
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    EXPECT_EQ(w.DBGrid1->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("realizado ?"));
    EXPECT_EQ(w.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("18/03/2004"));

    // Written by code, stored when the user picks another row.
    w.txtrealizado->setText(QStringLiteral("Sim"));
    // Asked without an argument, dataChanged() covers the bound controls together. The text was
    // set by code, which emits textChanged but not textEdited in Qt, so the change has to be
    // noticed without any typing.
    EXPECT_TRUE(w.Data1->dataChanged());
    w.clickRow(2);
    // The row is looked up by compromisso, which this step left alone. The click moved from row 0
    // to row 2, and the save had to go to the row being left, not to the one clicked.
    EXPECT_EQ(stored(QStringLiteral("SELECT realizado FROM agenda WHERE compromisso = 'reunião'")), QStringLiteral("Sim"));
    EXPECT_EQ(w.Data1->recordset().absolutePosition(), 2);
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("banco"));
    EXPECT_FALSE(w.Data1->dataChanged());

    // A label written by code is stored too, on any move.
    w.lbldata->setText(QStringLiteral("01/01/2005"));
    // This move starts in the record set and not in the grid, so it checks the other direction:
    // the save happens on leaving banco, 01/01/2005 is stored as 2005-01-01, and the grid follows
    // to row 0.
    ASSERT_TRUE(w.Data1->recordset().moveFirst());
    EXPECT_EQ(stored(QStringLiteral("SELECT data FROM agenda WHERE compromisso = 'banco'")), QStringLiteral("2005-01-01"));
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    // Nothing changed: leaving writes nothing.
    const QString before = stored(QStringLiteral("SELECT group_concat(compromisso || realizado) FROM agenda"));
    ASSERT_TRUE(w.Data1->recordset().moveLast());
    // group_concat folds both fields of the rows into one string, so a stray write to either of
    // them would make the two readings differ.
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(compromisso || realizado) FROM agenda")), before);
    EXPECT_EQ(w.DBGrid1->currentRow(), 2);

    // The window may keep the record: nothing is written and it stays current.
    auto keep = QObject::connect(w.Data1, &DataControl::validate, [](DataAction& action, bool&) { action = DataAction::Cancel; });
    w.Text1->setPlainText(QStringLiteral("mudado"));
    // The handler changes its action argument by reference, and that is what makes moveFirst()
    // return false while position 2 stays current with the edit pending.
    EXPECT_FALSE(w.Data1->recordset().moveFirst());
    EXPECT_EQ(w.Data1->recordset().absolutePosition(), 2);
    // Removed before the next handler is connected, otherwise the cancelling one would still run
    // and the move below could not succeed.
    QObject::disconnect(keep);
    // Or let it go without saving.
    keep = QObject::connect(w.Data1, &DataControl::validate, [](DataAction&, bool& save) { save = false; });
    // With save turned off the move itself still goes ahead, so the typed text is dropped and the
    // count below finds no row holding it.
    EXPECT_TRUE(w.Data1->recordset().moveFirst());
    QObject::disconnect(keep);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso = 'mudado'")), QStringLiteral("0"));
}

TEST_F(DbDataControl, NewRecordsFilledThroughBoundControls)
{
    AgendaWindow w;
    w.open();
    Recordset& rs = w.Data1->recordset();
    // Moves to dentista at position 1, so that the place to return to after adding differs from
    // the first and the last row.
    ASSERT_TRUE(rs.moveNext());
    // Created after the move above, so the single signal counted below belongs to addNew().
    QSignalSpy moved(w.Data1, &DataControl::reposition);

    // As the entry dialog does: add, then write the window's controls.
    ASSERT_TRUE(rs.addNew());
    EXPECT_EQ(moved.count(), 1);
    EXPECT_TRUE(w.lbldata->text().isEmpty());
    EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
    // A record being added has no row in the grid until it is saved, so no row is current, which
    // the grid reports as -1.
    EXPECT_EQ(w.DBGrid1->currentRow(), -1);
    w.lbldata->setText(QStringLiteral("17/03/2004"));
    w.txthora->setText(QStringLiteral("07:15"));
    w.txtrealizado->setText(QStringLiteral("Não"));
    w.txtCript->setText(QStringLiteral("nao"));
    w.Text1->setPlainText(QStringLiteral("dentista de novo"));
    // Nothing has been written so far; update() gathers the five control values and inserts them
    // in one go, turning 17/03/2004 into 2004-03-17.
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT data || ' ' || hora || ' ' || realizado || ' ' || cript FROM agenda "
                                    "WHERE compromisso = 'dentista de novo'")),
              QStringLiteral("2004-03-17 07:15 Não nao"));
    // After the insert the record set goes back to the record that was current before addNew(),
    // here dentista, and does not stay on the new one. Code that wants to go on with the new
    // record has to move to it.
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("dentista"));
    // The three appointments of the set-up plus the new one: the grid gains the row without a
    // refresh().
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);

    // Cancelled: nothing written, the controls show the record again.
    ASSERT_TRUE(rs.addNew());
    w.txthora->setText(QStringLiteral("09:00"));
    // Cancelling while adding leaves the new record and brings dentista back with its own hour,
    // 14:00.
    ASSERT_TRUE(rs.cancelUpdate());
    EXPECT_EQ(w.txthora->text(), QStringLiteral("14:00"));
    w.Text1->setPlainText(QStringLiteral("rabisco"));
    // This time no add or edit was begun by code, yet cancelUpdate() still succeeds and puts the
    // stored text back over what was typed in the control.
    ASSERT_TRUE(rs.cancelUpdate());
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("dentista"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM agenda")), QStringLiteral("4"));

    // Edited in place and saved with update(), with no edit started by code.
    w.Text1->setPlainText(QStringLiteral("dentista às 14h"));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso = 'dentista às 14h'")), QStringLiteral("1"));
    EXPECT_EQ(w.DBGrid1->model()->index(1, 3).data().toString(), QStringLiteral("dentista às 14h"));

    // A date that is no date is refused with the field's name; nothing is lost.
    w.lbldata->setText(QStringLiteral("31/02/2004"));
    // 31/02/2004 has the right shape but no such day exists. The update fails as a whole, and the
    // label keeps the refused text so that it can be corrected.
    EXPECT_FALSE(rs.update());
    EXPECT_TRUE(rs.lastError().contains(QStringLiteral("data"))) << rs.lastError().toStdString();
    EXPECT_EQ(w.lbldata->text(), QStringLiteral("31/02/2004"));
    // The reply is arranged before the move that brings up the box. The direct update() above
    // reports through its return value and lastError(), while the save on leaving speaks to the
    // user.
    dialogs.answerMsgBox(Msg::OK);
    EXPECT_FALSE(rs.moveFirst()); // saving on leave fails the same way, and says so
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("31/02/2004")));
    // A failed save also stops the move, so dentista stays current at position 1.
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_F(DbDataControl, TypingIntoAnEmptyBookLeavesTheNextRecordFree)
{
    // Emptied before the window opens, so its record set starts with no current record at all.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM agenda")));
    AgendaWindow w;
    w.open();
    Recordset& rs = w.Data1->recordset();
    ASSERT_FALSE(rs.hasCurrentRecord());

    // Typed where no row is current: there is nothing to save it into, and
    // neither a refresh nor a new record may fail for it.
    w.Text1->setPlainText(QStringLiteral("digitado sem registro"));
    EXPECT_TRUE(w.Data1->refresh()) << w.Data1->lastError().toStdString();
    w.Text1->setPlainText(QStringLiteral("digitado de novo"));
    ASSERT_TRUE(rs.addNew()) << rs.lastError().toStdString();
    // Neither the refresh nor the new record may bring up a box about the text that had no row to
    // go to.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    w.lbldata->setText(QStringLiteral("17/03/2004"));
    w.txthora->setText(QStringLiteral("07:15"));
    w.Text1->setPlainText(QStringLiteral("primeiro"));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    // The single name shows two things at once: the new record was stored, and neither of the
    // earlier stray texts became a row of its own.
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(compromisso) FROM agenda")), QStringLiteral("primeiro"));
}

TEST_F(DbDataControl, DeletingMovesTheGridWithTheRecord)
{
    AgendaWindow w;
    w.open();
    Recordset& rs = w.Data1->recordset();
    ASSERT_TRUE(rs.moveLast());
    EXPECT_EQ(w.DBGrid1->currentRow(), 2);
    ASSERT_TRUE(rs.deleteRecord());
    // banco was the last row, so nothing follows it: moveNext() either fails or ends past the end,
    // and stepping back then lands on dentista, now row 1 of the two that remain.
    if (!rs.moveNext() || rs.isEOF())
        rs.movePrevious();
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("dentista"));

    // Deleting a row the user picked: the next move lands on the row that followed it.
    addAppointment(db, QDate(2004, 3, 15), QStringLiteral("10:00"), QStringLiteral("feira"));
    // The row was inserted through the test's handle, so the window learns of it only by reading
    // again. The order is then reunião, dentista, feira.
    ASSERT_TRUE(w.Data1->refresh());
    w.clickRow(1);
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("dentista"));
    ASSERT_TRUE(rs.deleteRecord());
    // Removing row 1 moves feira up from row 2 to row 1. The move must land there and not count
    // the shift as a step, which would skip feira and run past the end.
    ASSERT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.value(QStringLiteral("compromisso")).toString(), QStringLiteral("feira"));
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);

    // The first of several rows: the view moving its own current row onto
    // the next one does not move the record set.
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("12:00"), QStringLiteral("almoço"));
    addAppointment(db, QDate(2004, 3, 14), QStringLiteral("20:00"), QStringLiteral("cinema"));
    // After this the rows are reunião, almoço, feira and cinema, from 18/03 down to 14/03.
    ASSERT_TRUE(w.Data1->refresh());
    w.clickRow(0);
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("reunião"));
    ASSERT_TRUE(rs.deleteRecord());
    // Between the deletion and the next move no record is current, even though the view has rows
    // left to select. If the view's own choice were taken as a move, moveNext() below would land
    // on feira instead of almoço.
    EXPECT_EQ(rs.absolutePosition(), -1);
    ASSERT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.value(QStringLiteral("compromisso")).toString(), QStringLiteral("almoço"));
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);

    // A refresh with no rows: an empty grid and empty controls.
    w.Data1->setRecordSource(QStringLiteral("select * from agenda where data = ?"), {QDate(2010, 1, 1)});
    // Changing the source text and its parameter takes effect with the refresh. No appointment is
    // dated 2010-01-01, so the query opens properly and yields no rows, which is not an error.
    ASSERT_TRUE(w.Data1->refresh());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w.DBGrid1->currentRow(), -1);
    EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
    EXPECT_EQ(w.Data1->recordset().absolutePosition(), -1);
}

TEST_F(DbDataControl, ComboAndListFilledFromAnotherDataControl)
{
    db.execute(QStringLiteral("INSERT INTO bancos (banco) VALUES ('Itaú'), ('Bradesco')"));
    // Money is stored as a whole number of ten-thousandths: 125000 stands for 12.5, shown as 12,5
    // further down.
    db.execute(QStringLiteral("INSERT INTO contabilidade (data, valor, tipo, banco) VALUES ('2004-03-17', 125000, 'Despesa', 'Itaú')"));
    QWidget w;
    const QString path = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    auto* Data1 = new DataControl(&w);
    auto* Data2 = new DataControl(&w);
    Data1->setDatabaseName(path);
    Data1->setRecordSource(QStringLiteral("contabilidade"));
    Data2->setDatabaseName(path);
    Data2->setRecordSource(QStringLiteral("bancos"));
    auto* CboBanco = new DataCombo(&w);
    auto* lstBanco = new DataList(&w);
    auto* txtBanco = new QLineEdit(&w);
    auto* mskValor = new QLineEdit(&w);
    // The two roles stay apart: the row source says which names are offered, taken from Data2,
    // while the binding below says which field of Data1 holds the chosen one. The list has only
    // the first role.
    CboBanco->setRowSource(Data2, QStringLiteral("banco"));
    lstBanco->setRowSource(Data2, QStringLiteral("banco"));
    Data1->bind(CboBanco, QStringLiteral("banco"));
    Data1->bind(mskValor, QStringLiteral("valor"));
    Data2->bind(txtBanco, QStringLiteral("banco"));
    // The parent is a plain QWidget and not a Form, and showing it is still enough for both data
    // controls to open.
    w.show();
    EXPECT_EQ(CboBanco->currentText(), QStringLiteral("Itaú"));
    EXPECT_EQ(mskValor->text(), QStringLiteral("12,5"));
    Data2->recordset().recordCount();
    EXPECT_EQ(CboBanco->count(), 2);
    EXPECT_EQ(lstBanco->model()->rowCount(), 2);

    // A bank added as the entry dialog does: the combo keeps its text.
    Recordset& banks = Data2->recordset();
    ASSERT_TRUE(banks.addNew());
    txtBanco->setText(QStringLiteral("Caixa"));
    ASSERT_TRUE(banks.update());
    // Reading the banks again refills the combo's list. The text it shows belongs to the record of
    // Data1 and has to survive that.
    ASSERT_TRUE(Data2->refresh());
    banks.recordCount();
    EXPECT_EQ(CboBanco->count(), 3);
    EXPECT_EQ(CboBanco->currentText(), QStringLiteral("Itaú"));
    // Refilling must not pass for an edit by the user, or Data1 would write its record back on the
    // next move for no reason.
    EXPECT_FALSE(Data1->dataChanged());

    QSignalSpy clicked(lstBanco, &DataList::itemClicked);
    // Row 2 is the third bank, Caixa, the one just added.
    QTest::mouseClick(lstBanco->viewport(), Qt::LeftButton, {}, lstBanco->visualRect(lstBanco->model()->index(2, 0)).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(1).toString(), QStringLiteral("Caixa"));
    EXPECT_EQ(lstBanco->text(), QStringLiteral("Caixa"));

    // Chosen in the combo and typed as money, both stored.
    CboBanco->setCurrentIndex(CboBanco->findText(QStringLiteral("Bradesco")));
    mskValor->setText(QStringLiteral("1.234,56"));
    // One update() stores both controls. The point groups thousands and the comma marks decimals,
    // so 1.234,56 becomes 1234.56 times 10000, that is 12345600.
    ASSERT_TRUE(Data1->recordset().update()) << Data1->recordset().lastError().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT banco || ' ' || valor FROM contabilidade")), QStringLiteral("Bradesco 12345600"));
    CboBanco->setLocked(true);
    // On an unlocked combo the Down key would step from Bradesco to the next bank, Caixa; while
    // locked, the key must leave the choice alone.
    QTest::keyClick(CboBanco, Qt::Key_Down);
    EXPECT_EQ(CboBanco->currentText(), QStringLiteral("Bradesco"));

    // A masked date: shown dd/mm/yyyy, stored ISO; left untouched, nothing is stored.
    auto* mskData = new MaskedField(&w);
    mskData->setEditMask(QStringLiteral("99/99/9999"));
    // The record set is already open here, so binding shows the current value at once, with no
    // refresh or move needed.
    Data1->bind(mskData, QStringLiteral("data"));
    EXPECT_EQ(mskData->text(), QStringLiteral("17/03/2004"));
    ASSERT_TRUE(Data1->recordset().addNew());
    EXPECT_EQ(mskData->text(), QStringLiteral("__/__/____"));
    mskValor->setText(QStringLiteral("3"));
    // An untouched mask still holds its blanks and separators as text. That must be stored as NULL
    // and not refused as a bad date; the 3 in the other field becomes 30000.
    ASSERT_TRUE(Data1->recordset().update());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM contabilidade WHERE data IS NULL AND valor = 30000")), QStringLiteral("1"));
    // The update above ended the new record and returned to the Bradesco one, so this date goes to
    // that row.
    mskData->setText(QStringLiteral("01/04/2004"));
    ASSERT_TRUE(Data1->recordset().update());
    EXPECT_EQ(stored(QStringLiteral("SELECT data FROM contabilidade WHERE banco = 'Bradesco'")), QStringLiteral("2004-04-01"));
}

TEST_F(DbDataControl, UnloadingTheWindowSavesItsChanges)
{
    // A window with one check box bound to a yes/no field; its source is a bare table name instead
    // of a query.
    class Reminders : public Form {
    public:
        Reminders()
        {
            Data1 = new DataControl(this);
            Check4 = new QCheckBox(this);
            Data1->bind(Check4, QStringLiteral("chkAtr"));
            Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
            Data1->setRecordSource(QStringLiteral("checkN"));
        }
        DataControl* Data1;
        QCheckBox* Check4;
    };
    auto* f = new Reminders;
    f->show();
    EXPECT_TRUE(f->Check4->isChecked());
    f->Check4->click();
    // No move and no update() happens here: unloading the window is the only thing left that can
    // save the click.
    ASSERT_TRUE(f->unload());
    // The click turned chkAtr from 1 to 0. The other two fields have no control bound to them and
    // must keep their 1.
    EXPECT_EQ(stored(QStringLiteral("SELECT chkAtr || chkRec || chkContas FROM checkN")), QStringLiteral("011"));
}

// A save refused while the window unloads keeps the window with what was
// typed, on every unload road, once the user has been told what and why; a
// window that silences its data control's messages is never kept without a word.
TEST_F(DbDataControl, ARefusedSaveKeepsTheUnloadingWindowOnlyWhenItIsSaid)
{
    // raise(abort) makes SQLite reject any UPDATE on agenda with this text, which gives a save
    // that fails for a reason outside the window. Inserts are not touched by it.
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON agenda "
                                          "BEGIN SELECT raise(abort, 'gravação recusada'); END")));
    // One road out of the window and what is expected of it; kept tells whether the window must
    // still be there afterwards.
    struct Case {
        const char* name;
        bool closeBox;  // else unload() from code
        bool silenced;  // the window hides the data control's messages
        bool kept;
    };
    const Case cases[] = {
        {"unloaded by code", false, false, true},
        {"closed by its close box", true, false, true},
        {"a window that silences its messages", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are counted for each case, so those of the case before must go first.
        dialogs.clear();
        // QPointer turns null by itself when the window is deleted, so the check further down can
        // tell a kept window from a destroyed one without touching freed memory.
        QPointer<AgendaWindow> w = new AgendaWindow;
        w->Data1->setUnsavedText(QStringLiteral("O compromisso não foi salvo."));
        if (c.silenced)
            QObject::connect(w->Data1, &DataControl::errorOccurred, w, [](const QString&, bool& show) { show = false; });
        w->open();
        w->Text1->setPlainText(QStringLiteral("reunião adiada"));
        // Both calls return true when the window has gone and false when it was kept, so one
        // expectation serves the two roads.
        const bool gone = c.closeBox ? w->close() : w->unload();
        EXPECT_EQ(gone, !c.kept);
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso = 'reunião adiada'")),
                  QStringLiteral("0"));
        // With the messages hidden the window leaves and the typed text is lost. Keeping it would
        // leave the user with a window that refuses to go and no explanation.
        if (!c.kept) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        // The refused attempt has to take back the unloading state too, so that the window works
        // on as before and can be unloaded again.
        EXPECT_FALSE(w->isUnloading());
        EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("reunião adiada"));
        ASSERT_EQ(dialogs.messages().size(), 1);
        // The prompt is made of lines parted by CR LF: the window's own sentence comes first, and
        // the database's reason is looked for anywhere in the prompt.
        EXPECT_EQ(dialogs.messages()[0].prompt.section(QStringLiteral("\r\n"), 0, 0),
                  QStringLiteral("O compromisso não foi salvo."));
        EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("gravação recusada")));

        // The cause gone, the same unload stores the typing and goes.
        ASSERT_TRUE(db.execute(QStringLiteral("DROP TRIGGER recusa")));
        EXPECT_TRUE(w->unload());
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso = 'reunião adiada'")),
                  QStringLiteral("1"));
        // Puts the table back for the next case, which types the same text and expects to find no
        // row holding it. It must run before the trigger is made again, since the trigger would
        // refuse this UPDATE as well.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE agenda SET compromisso = 'dentista' WHERE compromisso = 'reunião adiada'")));
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON agenda "
                                              "BEGIN SELECT raise(abort, 'gravação recusada'); END")));
    }
}

// One click on another row, one refused save: one box, and the record
// stays where it was.
TEST_F(DbDataControl, ARowClickThatCannotSaveTellsItOnce)
{
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON agenda "
                                          "BEGIN SELECT raise(abort, 'gravação recusada'); END")));
    AgendaWindow w;
    w.open();
    w.Text1->setPlainText(QStringLiteral("reunião adiada"));
    // A click moves the view's current row and asks the record set to move, so one refusal could
    // be reported twice, or leave the view on row 2 with the record on row 0.
    w.clickRow(2);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(w.Data1->recordset().absolutePosition(), 0);
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("reunião adiada"));
}

TEST_F(DbDataControl, ASourceThatCannotOpenIsReportedWhenTheWindowShows)
{
    AgendaWindow w;
    w.Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
    // The table is named agenda, so this query cannot be prepared; the failure turns up when the
    // window is shown.
    w.Data1->setRecordSource(QStringLiteral("select * from agendas order by data"));
    w.show();
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("agendas"))) << dialogs.lastMessage()->prompt.toStdString();
    // The mask leaves out the rest of the style, such as the choice of buttons, so just the part
    // that says Critical is compared.
    EXPECT_EQ(dialogs.lastMessage()->style & 0xF0, int(Msg::Critical));
    EXPECT_FALSE(w.Data1->recordset().isOpen());
    // On a record set that never opened, moving and adding return false, so window code can call
    // them without checking isOpen() first.
    EXPECT_FALSE(w.Data1->recordset().moveNext());
    EXPECT_FALSE(w.Data1->recordset().addNew());
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(w.lbldata->text().isEmpty());
}

namespace {

// A picture kept in the table, as a kind of control no data control knows.
class PhotoBox : public QLabel {
public:
    // Keeps the bytes and gives the label a text that merely tells whether there is a picture. A
    // control bound as an ordinary label would save that word instead of the bytes.
    void setPhoto(const QByteArray& bytes)
    {
        photo = bytes;
        setText(bytes.isEmpty() ? QString() : QStringLiteral("foto"));
    }
    QByteArray photo;
};

// An adapter comes down to two directions: show() puts a field's value into the control, and
// current() gives back what the control holds now for comparing and saving.
class PhotoKind : public BoundControl {
public:
    explicit PhotoKind(PhotoBox* box) : BoundControl(box), m_box(box) {}

protected:
    // A NULL field converts to an empty byte array, which setPhoto() shows as no picture.
    void show(const QVariant& value, const Db::FieldInfo&) override { m_box->setPhoto(value.toByteArray()); }
    QVariant current() const override { return m_box->photo; }

private:
    PhotoBox* m_box;
};

// A whole number in a spin box, handed to the data control as an adapter.
class SpinKind : public BoundControl {
public:
    explicit SpinKind(QSpinBox* box) : BoundControl(box), m_box(box) {}

protected:
    // A NULL converts to 0, so an empty field and a stored zero look alike in the box.
    void show(const QVariant& value, const Db::FieldInfo&) override { m_box->setValue(value.toInt()); }
    QVariant current() const override { return m_box->value(); }

private:
    QSpinBox* m_box;
};

} // namespace

TEST_F(DbDataControl, NewKindsOfControlBindThroughTheirAdapters)
{
    // Registered by type: a label subclass, which the label kind would
    // otherwise take as text.
    BoundKinds::add([](QWidget* w) -> std::unique_ptr<BoundControl> {
        // PhotoBox has no Q_OBJECT macro, so qobject_cast cannot be used for it; dynamic_cast
        // works from the C++ type alone.
        if (auto* box = dynamic_cast<PhotoBox*>(w))
            return std::make_unique<PhotoKind>(box);
        // Null means that this kind does not take the widget and leaves it to the others, which is
        // how the line edit below still gets bound.
        return nullptr;
    });
    // The lengths are given because the data holds a zero byte; without them QByteArray would stop
    // there, after 8 bytes. The zero also checks that the value is carried as bytes and never as
    // text.
    const QByteArray first("\x89PNG\r\n\x1a\n\0\x01 primeira", 20);
    const QByteArray second("\xff\xd8\xff\0 segunda", 12);
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, idade, foto) VALUES ('Ana', 30, ?), ('Bia', 41, NULL)"),
                           {first}));

    // Declared ahead of the controls and therefore destroyed after them, so the bound widgets
    // disappear while the data control still exists.
    DataControl data;
    PhotoBox photo;
    QSpinBox age;
    age.setRange(0, 150);
    QLineEdit name;
    EXPECT_TRUE(data.bind(&photo, QStringLiteral("foto")));
    // Handing over a finished adapter skips the search through the registered kinds, so a spin box
    // can be bound without a kind of its own. The data control takes ownership of the adapter, not
    // of the spin box.
    data.bind(std::make_unique<SpinKind>(&age), QStringLiteral("idade"));
    EXPECT_TRUE(data.bind(&name, QStringLiteral("nome")));
    QWidget plain;
    EXPECT_FALSE(data.bind(&plain, QStringLiteral("nome"))); // no kind takes it
    data.setDatabase(db);
    data.setRecordSource(QStringLiteral("SELECT * FROM contatos ORDER BY nome"));
    // No window is shown in this test, so the source has to be opened by hand.
    ASSERT_TRUE(data.refresh()) << data.lastError().toStdString();

    EXPECT_EQ(photo.photo, first);
    EXPECT_EQ(age.value(), 30);
    // Filling the controls from the record changes their values too, and must not count as an
    // edit.
    EXPECT_FALSE(data.dataChanged());

    photo.setPhoto(second);
    age.setValue(31);
    // Asked about one widget, dataChanged() answers for that widget alone, so the untouched name
    // stays unchanged beside two edited neighbours.
    EXPECT_TRUE(data.dataChanged(&photo));
    EXPECT_TRUE(data.dataChanged(&age));
    EXPECT_FALSE(data.dataChanged(&name));
    ASSERT_TRUE(data.recordset().moveNext()) << data.recordset().lastError().toStdString();
    EXPECT_EQ(name.text(), QStringLiteral("Bia"));
    EXPECT_TRUE(photo.photo.isEmpty());
    EXPECT_EQ(age.value(), 41);

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT foto FROM contatos WHERE nome = 'Ana'")).toByteArray(), second);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT idade FROM contatos WHERE nome = 'Ana'")).toInt(), 31);
    // The empty picture shown for Bia must not be written back as an empty value; the field stays
    // NULL.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT foto FROM contatos WHERE nome = 'Bia'")).isNull());
}

TEST_F(DbDataControl, ACheckBoxKeptAsWordsInATextField)
{
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE agenda SET realizado = 'Sim' WHERE compromisso = 'dentista'")));
    DataControl data;
    QCheckBox done;
    // The two words stand for checked and unchecked, in that order, so a text field can be shown
    // and saved through a check box.
    data.bind(std::make_unique<CheckWords>(&done, QStringLiteral("Sim"), QStringLiteral("Não")),
              QStringLiteral("realizado"));
    data.setDatabase(db);
    data.setRecordSource(QStringLiteral("SELECT * FROM agenda ORDER BY compromisso"));
    ASSERT_TRUE(data.refresh());
    Recordset& rs = data.recordset();

    // One row of the walk: whether the box shows checked on arrival, whether it is clicked, and
    // the word the table must hold once the row is left.
    struct Step {
        const char* subject;
        bool shown;
        bool click;
        const char* stored;
    };
    // Sorted by compromisso, the rows come in this order. The first two cover a click each way,
    // and the last shows that a row left alone keeps its word.
    const Step steps[] = {
        {"banco", false, true, "Sim"},
        {"dentista", true, true, "Não"},
        {"reunião", false, false, "Não"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.subject);
        ASSERT_EQ(rs.value(QStringLiteral("compromisso")).toString(), QString::fromUtf8(step.subject));
        EXPECT_EQ(done.isChecked(), step.shown);
        if (step.click)
            done.click();
        EXPECT_EQ(data.dataChanged(), step.click);
        // Leaving the row is what saves the click. On the last step there is no further row, so
        // the result is not checked.
        rs.moveNext();
        EXPECT_EQ(stored(QStringLiteral("SELECT realizado FROM agenda WHERE compromisso = '%1'").arg(QString::fromUtf8(step.subject))),
                  QString::fromUtf8(step.stored));
    }
}

TEST_F(DbDataControl, AWiderGridGivesItsRoomToTheTextColumns)
{
    AgendaWindow w;
    // Replaces the columns set in the constructor. The closing true marks the columns that take up
    // spare room, here compromisso and detalhes at positions 1 and 3.
    w.DBGrid1->setColumns({{QStringLiteral("data"), QStringLiteral("data"), {}, QStringLiteral("00/00/0000")},
                           {QStringLiteral("compromisso"), QStringLiteral("compromisso"), {}, {}, true},
                           {QStringLiteral("realizado ?"), QStringLiteral("realizado"), {}},
                           {QStringLiteral("detalhes"), QStringLiteral("detalhes"), {}, {}, true}});
    w.open();
    QTableView* v = w.DBGrid1->view();
    QHeaderView* header = v->horizontalHeader();
    // Narrow: every column at its fitted width, the rest scrolls.
    w.DBGrid1->resize(200, 300);
    // Lets pending layout work finish before the widths are read; they are the base for the
    // comparisons below.
    QCoreApplication::processEvents();
    QList<int> fitted;
    for (int c = 0; c < 4; ++c)
        fitted << header->sectionSize(c);

    for (int width : {900, 1400}) {
        SCOPED_TRACE(width);
        w.resize(width, 400);
        w.DBGrid1->resize(width, 300);
        QCoreApplication::processEvents();
        // Date and done keep their widths; the two text columns share the room.
        EXPECT_EQ(header->sectionSize(0), fitted[0]);
        EXPECT_EQ(header->sectionSize(2), fitted[2]);
        const int gainA = header->sectionSize(1) - fitted[1];
        const int gainB = header->sectionSize(3) - fitted[3];
        EXPECT_GT(gainA, 0);
        // An odd number of spare pixels cannot be split evenly: 301 gives 151 and 150, so a
        // difference of one is allowed.
        EXPECT_LE(std::abs(gainA - gainB), 1);
        EXPECT_EQ(header->length(), v->viewport()->width()) << "no empty space, nothing to scroll";
    }
    // Narrowed again, back to the fitted widths.
    w.DBGrid1->resize(200, 300);
    QCoreApplication::processEvents();
    // Checks that the gains are not added to the fitted widths for good, which would make the
    // columns grow with each resize.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(header->sectionSize(c), fitted[c]) << c;
}

TEST_F(DbDataControl, AStretchedLastColumnSharesTheRoomWhateverTheWidthAtSetUp)
{
    // As the contact list: two text columns, the last one stretched.
    QList<int> firstWidths;
    // The grid is set up once narrower than its final width and once at that width. Both runs end
    // at 900, so the columns must end up equal.
    for (int setUpWidth : {200, 900}) {
        SCOPED_TRACE(setUpWidth);
        AgendaWindow w;
        w.resize(1000, 400);
        w.DBGrid1->resize(setUpWidth, 300);
        // Left to itself, Qt gives the last section all the spare room. It is switched on before
        // the columns are set, and the first text column must still get its part.
        w.DBGrid1->view()->horizontalHeader()->setStretchLastSection(true);
        w.DBGrid1->setColumns({{QStringLiteral("compromisso"), QStringLiteral("compromisso"), {}, QStringLiteral("Nick"), true},
                               {QStringLiteral("detalhes"), QStringLiteral("detalhes"), {}, {}, true}});
        w.open();
        w.DBGrid1->resize(900, 300);
        QCoreApplication::processEvents();
        QHeaderView* header = w.DBGrid1->view()->horizontalHeader();
        EXPECT_EQ(header->length(), w.DBGrid1->view()->viewport()->width());
        firstWidths << header->sectionSize(0);
    }
    // The two passes differ in the set-up width alone, so unequal values would mean that the
    // layout remembers the width it started with.
    EXPECT_EQ(firstWidths[0], firstWidths[1]);
    EXPECT_GT(firstWidths[0], 100) << "the first text column takes its share too";
}
