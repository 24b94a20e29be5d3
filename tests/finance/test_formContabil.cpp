/*
 * Drives the real formContabil window through its buttons, menus and fields, and checks both what
 * it shows and what lands in the contabilidade table. A test seeds rows with add, opens the form
 * with openBook, acts as a user would, then reads labels, grid and SQL results back. Amounts
 * travel as text in the form and as whole ten-thousandths in the table, so 50,00 is stored as
 * 500000. The form is in one of two states, browsing or editing, and the shared helpers assert a
 * state as a whole. Message boxes and beeps are collected in the fixture's dialogs object, so
 * answers must be queued before the click that asks.
 */
#include "FinanceFixture.h"

#include "platform/controls/TextBox.h"
#include "finance/LeaderLine.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/db/Recordset.h"
#include "platform/format/TextRules.h"
#include "support/TypedText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>

namespace {

// Adds the two state checks and a typing helper to the fixture. The checks use EXPECT, so a wrong
// control is reported and the test goes on to its own assertions.
class FinanceBook : public FinanceFixture {
protected:
    // Browsing means Nova, Editar and Excluir (0, 2, 3) can be pressed while Salvar and Cancelar
    // (1, 4) cannot. The grid and the view switches are live because no pending edit can be lost
    // by moving to another row.
    void expectBrowse(formContabil& b)
    {
        EXPECT_FALSE(b.isEditing());
        EXPECT_TRUE(b.button1(0)->isEnabled() && !b.button1(1)->isEnabled() && b.button1(2)->isEnabled()
                    && b.button1(3)->isEnabled() && !b.button1(4)->isEnabled());
        EXPECT_TRUE(b.txtReferencia->isReadOnly() && b.txtRecDesp->isReadOnly() && b.txtEspecie->isReadOnly());
        EXPECT_TRUE(b.mskData->isReadOnly() && b.mskValor->isReadOnly());
        EXPECT_TRUE(b.DBGrid1->isEnabled() && b.ctbMudar->isEnabled() && b.Frame3->isEnabled());
        // The display boxes share their place with the input fields, so stacking order decides
        // which the user sees. Here Text1 and Text2 must cover mskData and mskValor.
        EXPECT_TRUE(ZOrder::isInFront(b.Text1) && ZOrder::isInFront(b.Text2) && ZOrder::isInFront(b.Frame5));
    }
    // The mirror image of expectBrowse: the two button groups swap, and the grid, ctbMudar and
    // Frame3 are locked so that the current row cannot change under a half-typed entry.
    void expectEditing(formContabil& b)
    {
        EXPECT_TRUE(b.isEditing());
        EXPECT_TRUE(!b.button1(0)->isEnabled() && b.button1(1)->isEnabled() && !b.button1(2)->isEnabled()
                    && !b.button1(3)->isEnabled() && b.button1(4)->isEnabled());
        EXPECT_FALSE(b.txtReferencia->isReadOnly() || b.txtRecDesp->isReadOnly() || b.txtEspecie->isReadOnly());
        EXPECT_FALSE(b.DBGrid1->isEnabled() || b.ctbMudar->isEnabled() || b.Frame3->isEnabled());
        EXPECT_TRUE(ZOrder::isInFront(b.mskData) && ZOrder::isInFront(b.mskValor) && ZOrder::isInFront(b.Frame2));
    }
    // Types into a field as the user does.
    static void type(QWidget* field, const QString& text)
    {
        // Focus comes first because arriving in a field can select its text, which decides whether
        // the keys replace or add to it. keyClicks then sends the keys straight to this widget.
        field->setFocus();
        QTest::keyClicks(field, text);
    }
};

} // namespace

// The road of recording an expense, and finding it after a restart.
TEST_F(FinanceBook, AnExpenseIsRecordedSavedAndThereAfterARestart)
{
    // 500000 ten-thousandths is 50,00, the income total expected below. The date, five days back,
    // puts this row ahead of the new expense in the grid.
    add(today().addDays(-5), QStringLiteral("Receita"), 500000);
    auto& book = openBook();
    expectBrowse(book);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  50,00"));

    // Triggering the action starts a new entry without opening the popup. The checks that follow
    // pin the defaults: the kind, today's date in the fixture's calendar, cash as the means, and
    // focus on the date.
    book.mnuDespesa->trigger();
    expectEditing(book);
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("Despesa"));
    EXPECT_TRUE(book.optDespesa->isChecked());
    EXPECT_EQ(book.mskData->text(), QStringLiteral("17/03/2004"));
    EXPECT_TRUE(book.mskData->hasFocus());
    EXPECT_EQ(book.txtEspecie->text(), QStringLiteral("Dinheiro"));
    EXPECT_TRUE(book.optDinheiro->isChecked());
    EXPECT_EQ(book.lblAgente->text(), QStringLiteral("Pago a: "));

    type(book.txtReferencia, QStringLiteral("Mercado"));
    type(book.txtagente, QStringLiteral("Feira"));
    type(book.mskValor, QStringLiteral("120,75"));
    // Text2 is behind the input field at this point, yet it already follows the keys. Its format
    // has no blanks after R$, unlike the total labels, which have two.
    EXPECT_EQ(book.Text2->text(), QStringLiteral("R$120,75"));
    type(book.txtdetalhes, QStringLiteral("frutas"));
    book.button1(1)->click();
    expectBrowse(book);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  120,75"));
    // Income of 50,00 less expenses of 120,75 is a difference of 70,75 on the negative side; the
    // label's text carries no minus sign.
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  70,75"));

    book.unload();
    auto& again = openBook();
    // The seeded income was added without a reference, so its cell is empty. It comes first
    // because its date is five days earlier.
    EXPECT_EQ(gridColumn(again, QStringLiteral("Referência")), (QStringList{QString(), QStringLiteral("Mercado")}));
    // The stored form of 120,75 is 120,75 × 10000 = 1207500, an integer with no rounding involved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM contabilidade WHERE referencia = 'Mercado'")).toLongLong(), 1207500);
    EXPECT_EQ(scalar(QStringLiteral("SELECT tipo || '|' || especie || '|' || agente || '|' || detalhes || '|' || data "
                                    "FROM contabilidade WHERE referencia = 'Mercado'"))
                  .toString(),
              QStringLiteral("Despesa|Dinheiro|Feira|frutas|2004-03-17"));
}

TEST_F(FinanceBook, ABillToPayFromTheIncomeViewAndCancelling)
{
    // Two bills of 1,00 and 2,00 and one settled income of 4,00. The bill with the later date goes
    // in first, so the grid order tells insertion order apart from date order.
    add(QDate(2004, 5, 1), QStringLiteral("A Pagar"), 10000);
    add(QDate(2003, 5, 1), QStringLiteral("A Receber"), 20000);
    add(QDate(2004, 1, 1), QStringLiteral("Receita"), 40000);
    auto& book = openBook();
    book.mnuPagar->trigger();
    // The bills without order, and a new bill to pay.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), (QStringList{"01/05/2004", "01/05/2003"}));
    EXPECT_EQ(book.optReceita->text(), QStringLiteral("A Receber"));
    EXPECT_EQ(book.optDespesa->text(), QStringLiteral("A Pagar"));
    EXPECT_TRUE(book.optDespesa->isChecked());
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("A Pagar"));
    EXPECT_FALSE(book.ctbLancar->isEnabled());
    // The 2,00 is the A Receber bill alone. The Receita of 4,00 must stay out, or the label would
    // read 6,00.
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  2,00"));
    // The bills' totals, under the bills' captions.
    EXPECT_EQ(book.Label2->text(), QStringLiteral("A Receber"));
    EXPECT_EQ(book.Label4->text(), QStringLiteral("A Pagar"));

    // The kind options write the bill kinds while editing.
    book.optReceita->click();
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("A Receber"));
    book.optDespesa->click();

    // Cancelling stores nothing and leaves the totals as they were.
    add(QDate(2004, 2, 1), QStringLiteral("A Receber"), 990000);
    book.button1(4)->click();
    expectBrowse(book);
    // Four rows are the three seeds and the one just added; the cancelled bill is not among them.
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 4);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  2,00"));
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("A Pagar"));
}

// Walks one entry through two failed saves and a good one. Each failure must give one message,
// store nothing and leave the typed values in place, so the last click can succeed without typing
// anything again.
TEST_F(FinanceBook, ARefusedWriteShowsWhyAndKeepsEditing)
{
    auto& book = openBook();
    book.mnuReceita->trigger();
    type(book.txtReferencia, QStringLiteral("Salario"));

    // Too large for the currency type.
    type(book.mskValor, QStringLiteral("99999999999999999"));
    book.button1(1)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("O lançamento não foi salvo.")));
    expectEditing(book);
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 0);

    // The database refuses it.
    Database d = db();
    // RAISE(ABORT, ...) makes SQLite fail the insert and hand back the given text. Finding that
    // text in the message proves the database's own reason reaches the user.
    ASSERT_TRUE(d.execute(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE INSERT ON contabilidade BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    book.mskValor->clear();
    type(book.mskValor, QStringLiteral("10"));
    book.button1(1)->click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].prompt.contains(QStringLiteral("recusado")));
    expectEditing(book);
    EXPECT_EQ(book.txtReferencia->text(), QStringLiteral("Salario"));

    ASSERT_TRUE(d.execute(QStringLiteral("DROP TRIGGER recusa")));
    // Nothing is typed again here: the pending entry survived the refusal and is stored as it
    // stood, 10,00 as 100000.
    book.button1(1)->click();
    expectBrowse(book);
    EXPECT_EQ(count(QStringLiteral("contabilidade"), QStringLiteral("valor = 100000 AND referencia = 'Salario'")), 1);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  10,00"));

    // "Salvar" with nothing pending changes nothing and says nothing.
    book.button1(1)->setEnabled(true);
    book.button1(1)->click();
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 1);
}

TEST_F(FinanceBook, DateAndAmountInput)
{
    auto& book = openBook();
    book.mnuDespesa->trigger();

    // Digits, Backspace and the comma only.
    book.mskValor->setFocus();
    QTest::keyClicks(book.mskValor, QStringLiteral("12,5"));
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dialogs.beeps(), 0);
    // Both characters are refused, with one beep for each, so the count goes from 0 to 2. The dot
    // is refused too, because the comma is the decimal sign.
    QTest::keyClicks(book.mskValor, QStringLiteral("a."));
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dialogs.beeps(), 2);
    QTest::keyClick(book.mskValor, Qt::Key_Backspace);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("12,"));
    // A number copied from the calculator pastes in; a text with other characters does not.
    book.mskValor->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1597,64"));
    QTest::keyClick(book.mskValor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("1597,64"));
    // The E and the plus sign are outside the accepted characters, so the paste is dropped as a
    // whole. It costs one beep, not one for each bad character, and the count goes from 2 to 3.
    QGuiApplication::clipboard()->setText(QStringLiteral("1,2E+30"));
    QTest::keyClick(book.mskValor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("1597,64"));
    EXPECT_EQ(dialogs.beeps(), 3);

    // Enter moves on from the date.
    book.mskData->setFocus();
    QTest::keyClick(book.mskData, Qt::Key_Return);
    EXPECT_TRUE(book.txtReferencia->hasFocus());

    // An impossible or half-typed date, on leaving the field and on "Salvar".
    for (const QString& bad : {QStringLiteral("31/02/2026"), QStringLiteral("12/1")}) {
        // Clearing starts the beep count again as well as the message list: it stood at 3 before
        // the loop, and one beep is expected below.
        dialogs.clear();
        book.mskData->setText(bad);
        // The date gets the focus and then loses it, because the check runs on leaving the field.
        // The focus must come back to the date, so that the user can correct it.
        book.mskData->setFocus();
        book.txtReferencia->setFocus();
        ASSERT_EQ(dialogs.messages().size(), 1) << bad.toStdString();
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Data Inválida"));
        EXPECT_EQ(dialogs.messages()[0].style, 64);
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_TRUE(book.mskData->hasFocus());

        // click() does not move the focus, so the check made on leaving the field does not run
        // here. The second message therefore comes from the save itself, which must test the date
        // on its own.
        book.mskData->setText(bad);
        book.button1(1)->click();
        EXPECT_EQ(dialogs.messages().size(), 2);
        expectEditing(book);
    }
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 0);
}

// Follows one row through several amounts and reads the column after each save. What matters is
// which text is selected when typing starts, and how the decimal limit treats keys, pastes and
// amounts already stored.
TEST_F(FinanceBook, AnAmountEditReplacesTheWholeAmountAndAThirdDecimalIsRefused)
{
    // This is 123.456,78, longer than eight characters even without the thousands dot. If only the
    // first eight were selected, typing 99,50 would leave a tail of the old amount behind it.
    add(today(), QStringLiteral("Despesa"), 1234567800);
    auto& book = openBook();
    // Clicks in the middle of the field, where a plain click would just place the cursor, and then
    // types. Running the event loop in between lets the selection made on arrival take effect
    // before the first key.
    const auto clickAndType = [&](const QString& text) {
        QTest::mouseClick(book.mskValor, Qt::LeftButton, {}, QPoint(book.mskValor->width() / 2, 5));
        QCoreApplication::processEvents();
        QTest::keyClicks(book.mskValor, text);
    };
    book.button1(2)->click();
    clickAndType(QStringLiteral("99,50"));
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("99,50"));
    book.button1(1)->click();
    expectBrowse(book);
    EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM contabilidade")).toLongLong(), 995000);
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  99,50"));

    // A short amount keeps the selection of its first 8 characters.
    book.button1(2)->click();
    // Takes the focus elsewhere, so that the click in clickAndType counts as a new arrival in the
    // amount field.
    book.txtReferencia->setFocus();
    // The third decimal is refused as it is typed, with a beep.
    clickAndType(QStringLiteral("10,999"));
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("10,99"));
    EXPECT_EQ(dialogs.beeps(), 1);
    // Typed in the middle as well; a paste of one is refused whole.
    book.mskValor->setCursorPosition(3);
    QTest::keyClick(book.mskValor, Qt::Key_5);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("10,99"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1,234"));
    // With the whole text selected, an accepted paste would replace it. The refusal must leave the
    // old amount standing, neither emptied nor cut to 1,23. This is the third beep, after the
    // typed 9 and the 5.
    book.mskValor->selectAll();
    QTest::keySequence(book.mskValor, QKeySequence::Paste);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("10,99"));
    EXPECT_EQ(dialogs.beeps(), 3);
    book.button1(1)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    expectBrowse(book);
    EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM contabilidade")).toLongLong(), 109900);

    // An older amount with three places is still edited before its comma.
    {
        // 109990 ten-thousandths is 10,999, an amount the field itself would not let anyone type.
        // It is written by SQL, and Data1 must be refreshed before the form can see it.
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("UPDATE contabilidade SET valor = 109990")));
    }
    book.Data1->refresh();
    book.button1(2)->click();
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("10,999"));
    // A digit before the comma adds no decimal, so it must be accepted although the text already
    // has three. Refusing it would make such an amount impossible to edit this way.
    book.mskValor->setCursorPosition(0);
    QTest::keyClick(book.mskValor, Qt::Key_2);
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("210,999"));
}

// Deletes its way from a row at the end of the list down to an empty view. The number of messages
// tells the cases apart: one for the question alone, two when a refusal follows it.
TEST_F(FinanceBook, DeletingTheLastAndTheOnlyEntry)
{
    add(QDate(2004, 1, 1), QStringLiteral("Receita"), 10000, QStringLiteral("um"));
    add(QDate(2004, 1, 2), QStringLiteral("Receita"), 20000, QStringLiteral("dois"));
    add(QDate(2004, 1, 3), QStringLiteral("Despesa"), 40000, QStringLiteral("três"));
    auto& book = openBook();
    clickRow(book, 2);
    EXPECT_EQ(book.txtReferencia->text(), QStringLiteral("três"));

    // Cancelling the question deletes nothing but recomputes.
    add(QDate(2004, 1, 4), QStringLiteral("Receita"), 80000, QStringLiteral("quatro"));
    dialogs.answerMsgBox(Msg::Cancel);
    book.button1(3)->click();
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 4);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  11,00"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(dialogs.messages()[0].style, 33);

    // The last row: the one before it becomes current.
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    EXPECT_EQ(count(QStringLiteral("contabilidade"), QStringLiteral("referencia = 'três'")), 0);
    EXPECT_EQ(book.txtReferencia->text(), QStringLiteral("dois"));
    // The deleted row was the one expense, so this total falls to zero. Zero is written with no
    // digit before the comma.
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  ,00"));

    // The rows are removed behind the form, so OptHist is clicked to read the view again. Without
    // that, the form would still hold rows that no longer exist.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM contabilidade WHERE referencia <> 'um'")));
    book.OptHist->click();
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 0);
    EXPECT_EQ(gridRows(book), 0);
    EXPECT_EQ(dialogs.messages().size(), 1); // only the question
    EXPECT_TRUE(book.txtReferencia->text().isEmpty());

    // A refused delete says why and keeps the entry.
    add(QDate(2004, 1, 5), QStringLiteral("Receita"), 10000, QStringLiteral("preso"));
    book.OptHist->click();
    ASSERT_TRUE(db().execute(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE DELETE ON contabilidade BEGIN SELECT RAISE(ABORT, 'protegido'); END")));
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    // The first message is the question and the second is the refusal with the trigger's text.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].prompt.contains(QStringLiteral("protegido")));
    EXPECT_EQ(count(QStringLiteral("contabilidade")), 1);
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TRIGGER recusa")));
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM contabilidade")));
    book.OptHist->click();
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    EXPECT_EQ(dialogs.messages().size(), 1);

    // Deleting in an empty view does nothing.
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    // The count goes from 1 to 2: the click in the empty view brings one message and no error
    // after it.
    EXPECT_EQ(dialogs.messages().size(), 2);
}

// Browsing an entry without payment means keeps its cheque data.
TEST_F(FinanceBook, BrowsingAnEntryWithoutMeansKeepsItsData)
{
    // The last argument is the means of payment, null here. By date this entry is the first row,
    // so it is the one shown when the form opens.
    add(QDate(2004, 1, 1), QStringLiteral("Despesa"), 10000, QStringLiteral("velho"), QString());
    add(QDate(2004, 1, 2), QStringLiteral("Despesa"), 20000, QStringLiteral("novo"));
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE contabilidade SET numero = '77', banco = 'Caixa' "
                                            "WHERE referencia = 'velho'")));
    // Opening the form and moving between rows fills the boxes from code. If that counted as a
    // user's choice of means, it could clear the cheque number or write it back changed.
    auto& book = openBook();
    EXPECT_FALSE(book.optDinheiro->isChecked() || book.optCheque->isChecked() || book.optCartao->isChecked());
    EXPECT_EQ(book.txtNumero->text(), QStringLiteral("77"));
    EXPECT_EQ(book.CboBanco->currentText(), QStringLiteral("Caixa"));
    clickRow(book, 1);
    clickRow(book, 0);
    EXPECT_EQ(book.txtNumero->text(), QStringLiteral("77"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT numero || banco FROM contabilidade WHERE referencia = 'velho'")).toString(),
              QStringLiteral("77Caixa"));

    // The bank list read again, with a first bank: the entry's bank box keeps its text.
    clickRow(book, 1);
    // Gives the bank list a first item. The entry now shown has no bank, so its box must stay
    // empty after the refresh and not take Outro.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO bancos (banco) VALUES ('Outro')")));
    book.Data2->refresh();
    EXPECT_TRUE(book.CboBanco->currentText().isEmpty());
    clickRow(book, 0);
    EXPECT_EQ(book.CboBanco->currentText(), QStringLiteral("Caixa"));
    book.Data2->refresh();
    EXPECT_EQ(book.CboBanco->currentText(), QStringLiteral("Caixa"));
    clickRow(book, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM contabilidade WHERE banco = 'Caixa'")).toInt(), 1);
    // The bank of the other entry must still be NULL, not an empty string: that shows that filling
    // the list and changing rows wrote nothing to it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM contabilidade WHERE banco IS NULL")).toInt(), 1);
}

// The same option click is tried in both states. While browsing it must spring back; while editing
// it sets the means and decides which of the bank, card and number boxes are open.
TEST_F(FinanceBook, PaymentMeansActWhileEditingOnly)
{
    add(QDate(2004, 1, 1), QStringLiteral("Despesa"), 10000, QStringLiteral("loja"), QStringLiteral("Dinheiro"));
    auto& book = openBook();
    // Browsing: a click changes nothing.
    book.optCheque->click();
    EXPECT_EQ(book.txtEspecie->text(), QStringLiteral("Dinheiro"));
    EXPECT_TRUE(book.optDinheiro->isChecked());

    book.button1(2)->click();
    expectEditing(book);
    book.optCheque->click();
    EXPECT_EQ(book.txtEspecie->text(), QStringLiteral("Cheque"));
    EXPECT_TRUE(book.CboBanco->isEnabled());
    EXPECT_TRUE(book.txtNumero->isEnabled());
    EXPECT_FALSE(book.CboCartao->isEnabled());
    type(book.txtNumero, QStringLiteral("000123"));

    book.optCartao->click();
    // Leaving Cheque empties the number as well as disabling its box. Otherwise a card payment
    // could be stored with a cheque number the user can no longer see or reach.
    EXPECT_TRUE(book.txtNumero->text().isEmpty());
    EXPECT_FALSE(book.txtNumero->isEnabled());
    EXPECT_TRUE(book.CboCartao->isEnabled());

    book.optDinheiro->click();
    EXPECT_FALSE(book.CboBanco->isEnabled() || book.CboCartao->isEnabled() || book.txtNumero->isEnabled());

    book.optCheque->click();
    type(book.txtNumero, QStringLiteral("42"));
    book.button1(1)->click();
    expectBrowse(book);
    // Only the number typed after the last change of means is stored. The earlier 000123 was
    // dropped on the way through Cartão.
    EXPECT_EQ(scalar(QStringLiteral("SELECT especie || numero FROM contabilidade")).toString(), QStringLiteral("Cheque42"));
}

TEST_F(FinanceBook, NovaShowsItsMenuAndCancellingAnEditShowsTheStoredEntry)
{
    add(QDate(2004, 1, 1), QStringLiteral("Receita"), 10000, QStringLiteral("antes"));
    auto& book = openBook();
    book.button1(0)->click();
    EXPECT_TRUE(book.mnuNovo->isVisible());
    EXPECT_EQ(book.mnuNovo->actions().size(), 4);
    book.mnuNovo->hide();
    // Opening the menu is not yet a new entry. Editing begins when one of its four kinds is
    // chosen, so hiding the menu leaves the form as it was.
    expectBrowse(book);

    book.button1(2)->click();
    expectEditing(book);
    book.txtReferencia->setText(QStringLiteral("depois"));
    book.mskValor->setText(QStringLiteral("99"));
    book.button1(4)->click();
    expectBrowse(book);
    EXPECT_EQ(book.txtReferencia->text(), QStringLiteral("antes"));
    EXPECT_EQ(book.Text2->text(), QStringLiteral("R$1,00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT referencia || valor FROM contabilidade")).toString(),
              QStringLiteral("antes10000"));
}

// Makes an entry without the mouse. Keys go to the widget that has the focus, so the test also
// fixes the tab order and proves that every step can be reached.
TEST_F(FinanceBook, AnEntryIsMadeFromTheKeyboardThroughTheNovaMenu)
{
    auto& book = openBook();
    book.activateWindow();
    // Focus belongs to the active window. Without this wait focusWidget() could be null, and the
    // keys would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    // Tab (or Shift+Tab) until a control has the focus; false when it never comes.
    const auto tabTo = [](QWidget* target, Qt::Key key) {
        // The limit of 60 steps ends the search when the target is outside the tab chain, so the
        // test fails instead of looping for ever.
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget() == target;
    };
    book.DBGrid1->view()->setFocus();
    ASSERT_TRUE(tabTo(book.button1(0), Qt::Key_Backtab));
    QTest::keyClick(book.button1(0), Qt::Key_Space);
    ASSERT_TRUE(book.mnuNovo->isVisible());
    // Opened from the keyboard, the menu drops from the button, not from the pointer.
    const QPoint under = book.button1(0)->mapToGlobal(book.button1(0)->rect().bottomLeft());
    // Manhattan length adds the horizontal and vertical offsets, so up to 4 pixels in total are
    // allowed for a menu's frame or a style's shift.
    EXPECT_LE((book.mnuNovo->geometry().topLeft() - under).manhattanLength(), 4);
    // The first Down highlights Receita and the second Despesa, which Return then chooses.
    QTest::keyClick(book.mnuNovo, Qt::Key_Down);
    QTest::keyClick(book.mnuNovo, Qt::Key_Down);
    QTest::keyClick(book.mnuNovo, Qt::Key_Return);
    // The action may run after the key call has returned, so the state is polled. If it does not
    // come in time, the macro leaves the test.
    QTRY_VERIFY(book.isEditing());
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("Despesa"));
    ASSERT_EQ(QApplication::focusWidget(), book.mskData);

    // Tab through the fields; the boxes that show the stored date and amount are passed by.
    QTest::keyClick(book.mskData, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), book.txtReferencia);
    QTest::keyClicks(book.txtReferencia, QStringLiteral("Mercado"));
    QTest::keyClick(book.txtReferencia, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), book.txtagente);
    QTest::keyClick(book.txtagente, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), book.mskValor);
    QTest::keyClicks(book.mskValor, QStringLiteral("120,75"));
    QTest::keyClick(book.mskValor, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), book.txtdetalhes);
    QTest::keyClicks(book.txtdetalhes, QStringLiteral("frutas"));
    // Tab leaves the notes too: nothing there holds the keyboard.
    QTest::keyClick(book.txtdetalhes, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), book.txtdetalhes);
    EXPECT_EQ(book.txtdetalhes->toPlainText(), QStringLiteral("frutas"));
    ASSERT_TRUE(tabTo(book.button1(1), Qt::Key_Tab));
    QTest::keyClick(book.button1(1), Qt::Key_Space);
    EXPECT_FALSE(book.isEditing());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT tipo || '|' || valor || '|' || detalhes FROM contabilidade "
                                    "WHERE referencia = 'Mercado'"))
                  .toString(),
              QStringLiteral("Despesa|1207500|frutas"));
}

TEST_F(FinanceBook, AKindOutsideTheFourWordsClearsTheOptionsAndKeepsTheCaptions)
{
    // The final s makes this an unknown kind. It must not be taken for Receita by its beginning.
    add(QDate(2004, 1, 1), QStringLiteral("Receitas"), 10000);
    add(QDate(2004, 1, 2), QStringLiteral("Despesa"), 20000);
    auto& book = openBook();
    EXPECT_FALSE(book.optReceita->isChecked() || book.optDespesa->isChecked());
    EXPECT_EQ(book.optReceita->text(), QStringLiteral("Receita"));
    clickRow(book, 1);
    EXPECT_TRUE(book.optDespesa->isChecked());
    EXPECT_EQ(book.Label14->text(), QStringLiteral("Despesa"));
    EXPECT_EQ(textColour(book.Label14), QColor(255, 0, 0));
    clickRow(book, 0);
    EXPECT_FALSE(book.optReceita->isChecked() || book.optDespesa->isChecked());
    // Coming back to the unknown kind does not reset the label: it keeps Despesa from the row
    // shown before. Only the two options are cleared.
    EXPECT_EQ(book.Label14->text(), QStringLiteral("Despesa"));
}
// The computed layout after a resize.
TEST_F(FinanceBook, LayoutFollowsTheBars)
{
    auto& book = openBook();
    book.resize(960, 700);
    QCoreApplication::processEvents();
    // Buttons are a little lower than their bar: a bar of 55 pixels gives 55 / 1.104 = 49.8, so
    // 50. One pixel of tolerance covers a different order of rounding in the form.
    const int side = qRound(book.ctbBar->height() / 1.104);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(book.button1(i)->height(), side, 1) << i;
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(book.button1(i)->x(), book.button1(i - 1)->x() + book.button1(i - 1)->width()) << i;
    EXPECT_EQ(book.Image2->width(), book.Image2->height());
    EXPECT_EQ(book.Image2->x(), book.ctbBar->width() - book.ctbBar->height());
    // The third bar has the size of the second and lies directly below the first, so a change in
    // either height must move or resize it too.
    EXPECT_EQ(book.ctbBar3->geometry(), QRect(book.ctbBar2->x(), book.ctbBar->height(), book.ctbBar2->width(),
                                              book.ctbBar2->height()));
    EXPECT_EQ(book.ctbCalc->x(), book.ZazedTBSeparator1->x() + book.ZazedTBSeparator1->width());
    EXPECT_EQ(book.cmdFechar->x(),
              book.ctbBar2->width() - book.cmdFechar->width() - qRound(book.ctbBar2->height() / 7.0));
    EXPECT_EQ(book.Picture2->x(), book.ctbMudar->x() + book.ctbMudar->width());
    EXPECT_EQ(book.Picture2->width(), qRound(book.ctbBar3->width() / 2.25));
    EXPECT_EQ(book.Frame5->width(), book.Picture2->width());
    // Picture1 takes what Picture2 leaves over, with the same gap on its left and right. Its width
    // is therefore a result, checked through its right edge.
    const int gap = qRound(book.ctbMudar->height() / 6.0);
    EXPECT_EQ(book.Picture1->x(), book.Picture2->x() + book.Picture2->width() + gap);
    EXPECT_EQ(book.Picture1->x() + book.Picture1->width(), book.ctbBar3->width() - gap);
    // A leader line runs from the caption's middle to the value's.
    const QRect caption = book.Label4->geometry(), value = book.Label5->geometry();
    // Centres are compared with a tolerance of one pixel because QRect::center() works in whole
    // pixels and rounds for even sizes.
    EXPECT_NEAR(book.Line1(1)->x(), caption.center().x(), 1);
    EXPECT_NEAR(book.Line1(1)->x() + book.Line1(1)->width(), value.center().x(), 1);
    EXPECT_NEAR(book.Line1(1)->geometry().center().y(), caption.center().y(), 1);
}

TEST_F(FinanceBook, AnUnreadableStoredAmountNeverLooksLikeAnAmount)
{
    // 123456789 ten-thousandths is 12.345,6789, shown rounded as 12.345,68. This readable row
    // stands beside the two bad ones so that both outcomes appear in one column.
    add(QDate(2004, 3, 5), QStringLiteral("Receita"), 123456789, QStringLiteral("Salário"));
    {
        // As an outside tool would leave them: a typo and a fraction of a ten-thousandth.
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo, especie) "
                                             "values ('2004-03-06', 'Aluguel', '12,3x', 'Despesa', 'Dinheiro')")));
        // The number 12.5 is not a whole count of ten-thousandths, and it does not mean 12,50
        // either. Showing any amount for it would be a guess, so the form shows a word.
        ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo, especie) "
                                             "values ('2004-03-07', 'Luz', 12.5, 'Despesa', 'Dinheiro')")));
    }
    auto& book = openBook();
    EXPECT_EQ(gridColumn(book, QStringLiteral("Valor")),
              (QStringList{QStringLiteral("R$  12.345,68"), QStringLiteral("ilegível"), QStringLiteral("ilegível")}));
    EXPECT_EQ(book.Text2->text(), QStringLiteral("R$12.345,68"));
    // The loop ends on the row Luz, which stays current and is the entry edited below.
    for (int row : {1, 2}) {
        clickRow(book, row);
        EXPECT_EQ(book.Text2->text(), QStringLiteral("ilegível")) << row;
    }

    // Editing the rest of the entry keeps the stored value as it was...
    book.button1(2)->click();
    EXPECT_EQ(book.mskValor->text(), QStringLiteral("ilegível"));
    book.txtReferencia->setText(QStringLiteral("Luz de março"));
    book.button1(1)->click();
    // SQLite reports the storage class of the value. It is still real, so saving another field did
    // not turn the unreadable amount into zero, text or a rounded integer.
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(valor) FROM contabilidade WHERE referencia = 'Luz de março'")),
              QStringLiteral("real"));
    // ...until an amount is typed over the mark, which the field selects whole.
    book.button1(2)->click();
    // The click must select the whole mark, so that the first digit replaces it. Letters left
    // around the digits could not be read as an amount.
    QTest::mouseClick(book.mskValor, Qt::LeftButton, {}, QPoint(book.mskValor->width() / 2, 5));
    QCoreApplication::processEvents();
    QTest::keyClicks(book.mskValor, QStringLiteral("45,10"));
    book.button1(1)->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM contabilidade WHERE referencia = 'Luz de março'")).toLongLong(),
              451000);
    EXPECT_EQ(book.Text2->text(), QStringLiteral("R$45,10"));
}

// Measures the drawn width of the amounts against the width of their column, at three window sizes
// and after a save. An amount cut short would look like a smaller one.
TEST_F(FinanceBook, TheAmountColumnShowsItsWidestAmountWholeAtEverySize)
{
    add(QDate(2004, 3, 5), QStringLiteral("Receita"), 12345678901200, QStringLiteral("Venda da casa"));
    add(QDate(2004, 3, 6), QStringLiteral("Despesa"), 500, QStringLiteral("Bala"));
    auto& book = openBook();
    const QTableView* view = book.DBGrid1->view();
    const auto expectWhole = [&](const char* when) {
        // Qt's item views keep the style's focus margin plus one pixel free on both sides of a
        // cell's text. That part of the column's width is not available to the digits.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const int room = view->horizontalHeader()->sectionSize(2) - margin;
        for (const QString& amount : gridColumn(book, QStringLiteral("Valor")))
            EXPECT_LE(view->fontMetrics().horizontalAdvance(amount), room) << when << ": " << amount.toStdString();
    };
    expectWhole("default size");
    book.resize(1366, 740);
    QCoreApplication::processEvents();
    expectWhole("1366 px");
    // Takes the larger of the form's own minimum and 500 by 400 in each direction, so the request
    // is not below what the layout can give.
    book.resize(book.minimumSizeHint().expandedTo(QSize(500, 400)));
    QCoreApplication::processEvents();
    expectWhole("small");

    // An amount saved wider than any listed widens the column.
    clickRow(book, 1);
    book.button1(2)->click();
    book.mskValor->selectAll();
    // This is 987654321098765400 in ten-thousandths, about 9.9 × 10^17 and still within 64 bits,
    // so the save succeeds. The column must be measured again after it, not just on a resize.
    QTest::keyClicks(book.mskValor, QStringLiteral("98765432109876,54"));
    book.button1(1)->click();
    expectWhole("after saving a wider amount");
}

// The counterpart is the one box edited in place while browsing: its first
// key opens the entry as "Editar" does, so a row click stores nothing unasked;
// "Salvar" and every close road keep it. With no entry shown it takes nothing.
TEST_F(FinanceBook, TheCounterpartTakesTypingOnlyWhileAnEntryIsShown)
{
    auto& book = openBook();
    EXPECT_TRUE(book.txtagente->isReadOnly());
    // The box can still be given the focus, so what keeps the typed text out is the read-only
    // state and not a lack of focus.
    EXPECT_NE(book.txtagente->focusPolicy(), Qt::NoFocus);
    type(book.txtagente, QStringLiteral("perdido"));
    EXPECT_TRUE(book.txtagente->text().isEmpty());
    book.mnuReceita->trigger();
    EXPECT_FALSE(book.txtagente->isReadOnly());
    book.button1(4)->click();
    EXPECT_TRUE(book.txtagente->isReadOnly());

    const auto agentOfUm = [this] {
        return scalar(QStringLiteral("SELECT agente FROM contabilidade WHERE referencia = 'um'")).toString();
    };
    // One way of ending the edit: the name goes into the failure trace, and leave does the work.
    // All of them must have stored the typed text by the time leave returns.
    struct Road {
        const char* name;
        std::function<void(formContabil&)> leave;
    };
    const Road roads[] = {
        {"another row, then Salvar", [this](formContabil& b) {
             // The click on the other row must not move the form or store the text: um stays shown
             // and its agente is still empty until Salvar is clicked.
             clickRow(b, 1);
             EXPECT_EQ(b.txtReferencia->text(), QStringLiteral("um"));
             EXPECT_TRUE(scalar(QStringLiteral("SELECT agente FROM contabilidade WHERE referencia = 'um'"))
                             .toString().isEmpty());
             b.button1(1)->click();
         }},
        {"the close box", [](formContabil& b) { b.close(); }},
        {"closing all", [](formContabil&) { Forms::unloadAll(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        clearEntries();
        add(QDate(2004, 1, 1), QStringLiteral("Receita"), 10000, QStringLiteral("um"));
        add(QDate(2004, 1, 2), QStringLiteral("Receita"), 20000, QStringLiteral("dois"));
        auto& shown = openBook();
        shown.OptHist->click();
        ASSERT_EQ(shown.txtReferencia->text(), QStringLiteral("um"));
        EXPECT_FALSE(shown.txtagente->isReadOnly());
        type(shown.txtagente, QStringLiteral("Feira"));
        EXPECT_EQ(shown.txtagente->text(), QStringLiteral("Feira"));
        // The toolbar tells the entry is being typed.
        EXPECT_TRUE(shown.button1(1)->isEnabled());
        EXPECT_TRUE(shown.button1(4)->isEnabled());
        EXPECT_FALSE(shown.button1(2)->isEnabled());
        // After this call the form may be closed, so the result is read from the table and not
        // through shown.
        road.leave(shown);
        EXPECT_EQ(agentOfUm(), QStringLiteral("Feira"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        Forms::unloadAll();
        // Deletion by deleteLater is a posted event that processEvents() does not deliver from
        // here. Sending it explicitly gets the old form out of the way before the next round opens
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Cancelar" gives the stored counterpart back.
    clearEntries();
    add(QDate(2004, 1, 1), QStringLiteral("Receita"), 10000, QStringLiteral("um"));
    auto& again = openBook();
    again.OptHist->click();
    type(again.txtagente, QStringLiteral("Feira"));
    again.button1(4)->click();
    EXPECT_TRUE(again.txtagente->text().isEmpty());
    EXPECT_TRUE(agentOfUm().isEmpty());
    EXPECT_FALSE(again.button1(1)->isEnabled());
}

// Runs the same few steps through the four menu entries. They differ in the kind they store, and
// the kind is also what finds the new row in the table.
TEST_F(FinanceBook, ANewEntryTakesADateTypedAtOnce)
{
    auto& book = openBook();
    activate(book);
    struct Menu { const char* name; QAction* action; const char* kind; };
    const Menu menus[] = {
        {"Receita", book.mnuReceita, "Receita"},
        {"Despesa", book.mnuDespesa, "Despesa"},
        {"Conta a Receber", book.mnuReceber, "A Receber"},
        {"Conta a Pagar", book.mnuPagar, "A Pagar"},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        clearEntries();
        m.action->trigger();
        ASSERT_EQ(QApplication::focusWidget(), book.mskData);
        EXPECT_EQ(book.mskData->text(), Fmt::date(today()));
        // The proposed date is selected whole, so the first digit replaces it. Otherwise the user
        // would have to clear today's date before typing another.
        EXPECT_EQ(book.mskData->selectedText(), book.mskData->text());
        // Eight digits are enough: the field puts in the slashes itself and reads them as day,
        // month and year, stored as 2027-01-01.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01012027"));
        EXPECT_EQ(book.mskData->text(), QStringLiteral("01/01/2027"));
        // Enter goes on to "Referente a:", whose text is typed over as well.
        QTest::keyClick(book.mskData, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), book.txtReferencia);
        QTest::keyClicks(book.txtReferencia, QStringLiteral("Aluguel"));
        book.button1(1)->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT data FROM contabilidade WHERE tipo = ?"), {QString::fromUtf8(m.kind)})
                      .toString(),
                  QStringLiteral("2027-01-01"));
    }
}

TEST_F(FinanceBook, ReferenceAndNotesStoreWhatTheyShowAtTheirLimits)
{
    auto& book = openBook();
    // The two boxes are different kinds of control, so the text is read through a function. limit
    // is the greatest length tried for the column named in field.
    struct Box { const char* name; QWidget* box; std::function<QString()> text; const char* field; int limit; };
    const Box boxes[] = {
        {"Referente a", book.txtReferencia, [&book] { return book.txtReferencia->text(); }, "referencia", 50},
        {"Observações", book.txtdetalhes, [&book] { return book.txtdetalhes->text(); }, "detalhes", 255},
    };
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    const Road roads[] = {{"typed", TypedText::type}, {"pasted", TypedText::paste}};
    for (const Box& b : boxes)
        for (const Road& road : roads)
            for (const TypedText::Row& row : TypedText::rowsFor(b.limit)) {
                SCOPED_TRACE(std::string(b.name) + ", " + road.name + ", " + row.name);
                clearEntries();
                book.mnuReceita->trigger();
                b.box->setFocus();
                road.in(b.box, row.in);
                EXPECT_EQ(b.text(), row.kept);
                book.button1(1)->click();
                EXPECT_TRUE(dialogs.messages().isEmpty());
                // The column name is put into the SQL text because a bound parameter can stand for
                // a value but not for a name. It comes from the fixed table above.
                EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM contabilidade").arg(QString::fromUtf8(b.field))).toString(),
                          row.kept);
                dialogs.clear();
            }
}

// An amount typed in two halves around a leave of the window: coming back
// is no arrival, so the amount is not selected and the halves join.
TEST_F(FinanceBook, AnAmountTypedAroundALeaveOfTheWindowKeepsBothHalves)
{
    auto& book = openBook();
    book.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    struct Road { const char* name; std::function<void()> away; };
    const Road roads[] = {
        {"another window and back",
         [&] {
             // The second window lives until the end of this function, after the form is active
             // again. A failed ASSERT in here leaves this function, not the whole test.
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             book.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
         }},
        {"a menu over it and back",
         [&] {
             QMenu menu(&book);
             menu.addAction(QStringLiteral("nada"));
             menu.popup(book.mapToGlobal(QPoint(20, 20)));
             // The menu must really be the active popup before it is closed, or the form would not
             // have lost the keyboard and the case would prove nothing.
             QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
             menu.close();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        clearEntries();
        book.mnuReceita->trigger();
        ASSERT_TRUE(book.isEditing());
        type(book.txtReferencia, QStringLiteral("Aluguel"));
        book.mskValor->setFocus();
        QCoreApplication::processEvents(); // the arrival's selection
        QTest::keyClicks(book.mskValor, QStringLiteral("12"));
        ASSERT_EQ(book.mskValor->text(), QStringLiteral("12"));
        road.away();
        QTRY_VERIFY(book.mskValor->hasFocus());
        QCoreApplication::processEvents();
        // A selection here would make the next key replace the 12, and the amount would end as 34
        // instead of 1234.
        EXPECT_FALSE(book.mskValor->hasSelectedText());
        QTest::keyClicks(book.mskValor, QStringLiteral("34"));
        EXPECT_EQ(book.mskValor->text(), QStringLiteral("1234"));
        book.button1(1)->click();
        // 1234 with no comma means 1.234,00, so it is stored as 1234 × 10000 = 12340000.
        EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM contabilidade WHERE referencia = 'Aluguel'")).toLongLong(),
                  12340000);
    }
}
