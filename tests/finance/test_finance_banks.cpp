/*
 * Works the finance book window through its own buttons and, after each step, compares what the
 * window shows with what the database holds. Rows are put in first, the book is opened on them,
 * and clicks or hover events then drive it. Stored data is read back through a separate Database
 * object, so a check does not depend on what the window's controls hold in memory. Message boxes
 * are answered by the fixture: an answer is queued before the click that needs it, and the list of
 * messages keeps growing through a test, so counts and indexes in it are cumulative.
 */
#include "FinanceFixture.h"

#include "agenda/formAgendar.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/TabDialog.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class FinancePage : public FinanceFixture {
protected:
    // The name is a bound parameter, not part of the SQL text, so a name with an apostrophe such
    // as D'Ávila 50% is stored as given.
    void bank(const QString& name)
    {
        Database d = db();
        EXPECT_TRUE(d.execute(QStringLiteral("INSERT INTO bancos (banco) VALUES (?)"), {name}));
    }
    // Table and field names cannot be bound, so they are pasted into the SQL; pass literals only.
    // There is no ORDER BY, so tests that compare several rows depend on the order the engine
    // returns.
    QStringList stored(const QString& table, const QString& field) const
    {
        Database d = db();
        QStringList out;
        auto rs = d.openRecordset(QStringLiteral("SELECT %1 FROM %2").arg(field, table));
        for (; !rs->isEOF(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    // The click goes to the viewport because visualRect gives viewport coordinates. A row that
    // does not exist gives an invalid rectangle and a failure, but ASSERT leaves only this helper,
    // so the calling test runs on.
    void clickItem(DataList* list, int row)
    {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

// The launcher as the book finds it: by name, with its credits slot and its hand picture.
class FakeLauncher : public Form {
    Q_OBJECT
public:
    // The object names have to stay as they are, since the book looks the launcher up by name. The
    // picture is plain red so that a single pixel of the cursor shows later where it came from.
    FakeLauncher()
    {
        setObjectName(QStringLiteral("FormSol"));
        Image2 = new QLabel(this);
        Image2->setObjectName(QStringLiteral("Image2"));
        QPixmap hand(16, 16);
        hand.fill(Qt::red);
        Image2->setPixmap(hand);
    }
    QLabel* Image2;
    int creditsStarted = 0;
public slots:
    void startCreditsFromBook() { ++creditsStarted; }
};

} // namespace

// The bill of 1 March is older than the one of 9 March, so it is the current row when the bills
// view opens and the one that gets posted.
TEST_F(FinancePage, PostingABillAsksAndTurnsItIntoAnExpense)
{
    add(QDate(2004, 3, 1), QStringLiteral("A Pagar"), 30000, QStringLiteral("luz"), QStringLiteral("Cheque"));
    add(QDate(2004, 3, 9), QStringLiteral("A Receber"), 70000, QStringLiteral("aluguel"));
    auto& book = openBook();
    book.ctbMudar->click();
    ASSERT_TRUE(book.ctbLancar->isVisibleTo(&book));
    EXPECT_EQ(book.txtReferencia->text(), QStringLiteral("luz"));
    // Kept to show later that the total still includes the posted bill: the label is not
    // recomputed by posting.
    const QString before = book.Label5->text();

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(book.ctbLancar, &enter);
    EXPECT_EQ(book.Lblstatus->text(), QStringLiteral("Lançar em Despesas"));

    // Cancel writes nothing.
    dialogs.answerMsgBox(Msg::Cancel);
    book.ctbLancar->click();
    // ASSERT and not EXPECT, because the next lines index into the list and would read past its
    // end if no question had been asked.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Você tem certeza de que esta conta já foi paga ?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Lançar Registro"));
    EXPECT_EQ(dialogs.messages()[0].style, 33);
    EXPECT_EQ(count(QStringLiteral("contabilidade"), QStringLiteral("tipo = 'A Pagar'")), 1);
    EXPECT_TRUE(book.Lblstatus->text().isEmpty());

    // OK: an expense with the same date, amount and means; it leaves the bills.
    dialogs.answerMsgBox(Msg::OK);
    book.ctbLancar->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT tipo || '|' || data || '|' || valor || '|' || especie FROM contabilidade "
                                    "WHERE referencia = 'luz'"))
                  .toString(),
              QStringLiteral("Despesa|2004-03-01|30000|Cheque"));
    // The posted row now has the kind Despesa, so the bills view drops it and the other bill
    // becomes the current one. The next posting attempt therefore works on the A Receber entry.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Referência")), QStringList{"aluguel"});
    EXPECT_TRUE(book.txtRecDesp->isReadOnly());
    // Posting does not recompute.
    EXPECT_EQ(book.Label5->text(), before);

    // A failed write: a message, the bill unchanged.
    ASSERT_TRUE(db().execute(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE UPDATE ON contabilidade BEGIN SELECT RAISE(ABORT, 'travado'); END")));
    dialogs.answerMsgBox(Msg::OK);
    book.ctbLancar->click();
    // Four messages by now: the cancelled question, the accepted one, the question for this
    // attempt and the error. The error is the last, at index 3, and carries the text raised by the
    // trigger.
    ASSERT_EQ(dialogs.messages().size(), 4);
    EXPECT_TRUE(dialogs.messages()[3].prompt.contains(QStringLiteral("travado")));
    EXPECT_EQ(count(QStringLiteral("contabilidade"), QStringLiteral("tipo = 'A Receber'")), 1);
    EXPECT_EQ(book.txtRecDesp->text(), QStringLiteral("A Receber"));
    // The edit has to be given up after the failed write; a recordset left in edit mode would
    // carry the half-made change into the next action.
    EXPECT_EQ(book.Data1->recordset().editMode(), EditMode::None);

    // An empty view asks nothing.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TRIGGER recusa")));
    // The rows are deleted behind the window's back, so the click on OptHist is needed to reload
    // the view before the button is tried on an empty list.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM contabilidade")));
    book.OptHist->click();
    book.ctbLancar->click();
    EXPECT_EQ(dialogs.messages().size(), 4);
}

// Dávila is there as a near miss for D'Ávila 50%, and Gêmeo is stored twice to show what happens
// when a name does not identify one row.
TEST_F(FinancePage, BanksAreFoundExactlyAndDeletedWithoutAQuestion)
{
    for (const char* name : {"Banco Um", "D'Ávila 50%", "Dávila", "Gêmeo", "Gêmeo", "Último"})
        bank(QString::fromUtf8(name));
    auto& book = openBook();
    book.cmdConfig->click();
    EXPECT_TRUE(ZOrder::isInFront(book.Frame4));
    EXPECT_EQ(listItems(book.lstBanco).size(), 6);

    // A quoted name with a wildcard is found and deleted exactly.
    clickItem(book.lstBanco, 1);
    // An unescaped apostrophe would end an SQL literal and a percent sign would match any text in
    // a LIKE pattern, so this name fails unless the lookup treats it as plain text.
    EXPECT_EQ(book.txtBanco->text(), QString::fromUtf8("D'Ávila 50%"));
    book.cmdExcluirB->click();
    EXPECT_EQ(stored(QStringLiteral("bancos"), QStringLiteral("banco")),
              (QStringList{"Banco Um", "Dávila", "Gêmeo", "Gêmeo", "Último"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(book.CboBanco->findText(QString::fromUtf8("D'Ávila 50%")), -1);

    // Twins: clicking the second selects the first.
    clickItem(book.lstBanco, 3);
    // The row is looked up by its name and the first match wins. After the deletion the list is
    // Banco Um, Dávila, Gêmeo, Gêmeo, Último, so a click on row 3 ends at position 2, counted from
    // zero.
    EXPECT_EQ(book.Data2->recordset().absolutePosition(), 2);

    // The last row, then the only one.
    clickItem(book.lstBanco, 4);
    book.cmdExcluirB->click();
    EXPECT_FALSE(stored(QStringLiteral("bancos"), QStringLiteral("banco")).contains(QString::fromUtf8("Último")));
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM bancos WHERE banco <> 'Banco Um'")));
    // The SQL above bypasses Data2, which would still hold the deleted rows without this refresh.
    // The delete that follows is made without a click, so it also needs the remaining row to be
    // current.
    book.Data2->refresh();
    book.cmdExcluirB->click();
    EXPECT_TRUE(stored(QStringLiteral("bancos"), QStringLiteral("banco")).isEmpty());
    EXPECT_TRUE(listItems(book.lstBanco).isEmpty());
    book.cmdExcluirB->click(); // empty: nothing
    EXPECT_TRUE(dialogs.messages().isEmpty());

    book.cmdSairB->click();
    EXPECT_TRUE(ZOrder::isInFront(book.Frame1));
}

TEST_F(FinancePage, AddingACardThroughTheEntryDialog)
{
    auto& book = openBook();
    book.cmdConfig->click();
    book.SSTab1->setCurrentIndex(1);
    book.cmdAddC->click();
    // The dialog is looked up among the loaded forms, and the same lookup gives null once it is
    // closed.
    auto* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->caption(), QStringLiteral("Lista de Cartões"));
    EXPECT_EQ(dialog->Frame2->title(), QStringLiteral("Digite o cartão:"));
    EXPECT_TRUE(ZOrder::isInFront(dialog->Frame2));
    EXPECT_EQ(dialog->tabOrder().first(), dialog->Text1);
    // The dialog must not be modal: the click that opened it has to return so that the test can go
    // on typing.
    EXPECT_FALSE(dialog->isShownModal());
    // The space is typed, Enter confirms.
    QTest::keyClicks(dialog->Text1, QStringLiteral("Visa Ouro"));
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("Visa Ouro"));
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
    // Enter unloads the dialog, so the old pointer must not be used after this; the next part
    // fetches a new one.
    EXPECT_EQ(Forms::loaded<formAgendar>(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("cartoes"), QStringLiteral("cartao")), QStringList{"Visa Ouro"});
    EXPECT_EQ(listItems(book.lstCartao), QStringList{"Visa Ouro"});
    EXPECT_NE(book.CboCartao->findText(QStringLiteral("Visa Ouro")), -1);

    // The bank tab's twin, cancelled.
    book.cmdAdDb->click();
    dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption(), QStringLiteral("Lista de Bancos"));
    EXPECT_EQ(dialog->Frame2->title(), QStringLiteral("Digite o banco:"));
    dialog->btCancel->click();
    EXPECT_TRUE(stored(QStringLiteral("bancos"), QStringLiteral("banco")).isEmpty());
}

TEST_F(FinancePage, SmallCommands)
{
    // Copied before the book is opened, so that the picture is already in the program folder. The
    // cursor check below expects a picture cursor although no launcher is loaded yet.
    copyFromBin(QStringLiteral("mao.ico"));
    auto& book = openBook();
    // Hover texts.
    const QList<QPair<ToolButton*, QString>> hints{
        {book.cmdConfig, "Financeiras"}, {book.cmdFechar, "Sair"},       {book.ctbCalc, "Calculadora"},
        {book.ctbajuda, "Ajuda"},        {book.ctbimprime, "Imprime Listagem"}, {book.ctbpesquisa, "Consultas"},
    };
    for (const auto& h : hints) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(h.first, &enter);
        EXPECT_EQ(book.Lblstatus->text(), h.second) << h.first->objectName().toStdString();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(h.first, &leave);
        EXPECT_TRUE(book.Lblstatus->text().isEmpty());
    }

    // The maker's address, a web address only.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(book.ZazedTBButton2, &enter);
    EXPECT_EQ(book.Lblstatus->text(), InstallationSettings::instance().makerAddress());
    EXPECT_EQ(book.ZazedTBButton2->cursor().shape(), Qt::BitmapCursor);
    book.ZazedTBButton2->click();
    // The fixture's opener records the address, so no real browser is started.
    EXPECT_EQ(browser.opened(), QStringList{InstallationSettings::instance().makerAddress()});

    // With the launcher there: its hand picture and its credits.
    auto& launcher = Forms::get<FakeLauncher>();
    QEvent leave(QEvent::Leave);
    // The cursor was set by the earlier enter event. Leaving puts the arrow back, and only a new
    // enter picks up the picture of the launcher that has since been loaded.
    QApplication::sendEvent(book.ZazedTBButton2, &leave);
    EXPECT_EQ(book.ZazedTBButton2->cursor().shape(), Qt::ArrowCursor);
    QApplication::sendEvent(book.ZazedTBButton2, &enter);
    EXPECT_EQ(book.ZazedTBButton2->cursor().pixmap().toImage().pixel(4, 4), QColor(Qt::red).rgb());
    QTest::mouseClick(book.Image2, Qt::LeftButton);
    EXPECT_EQ(launcher.creditsStarted, 1);
    // Activating the book must clear this flag, otherwise it would still be set for later
    // activations.
    modShared::AboutOpenedFromBook = true;
    activate(book);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);

    // A missing calculator starts nothing and says nothing.
    book.ctbCalc->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A calculator in the program folder is started in a normal window.
    const QString marker = file(QStringLiteral("started.txt"));
    QFile script(file(QStringLiteral("calculadora")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$CORVANE_WINDOW\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    // Without the execute permission the system would refuse to start the script.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    book.ctbCalc->click();
    // The script runs as its own process, so the result is polled for up to five seconds. The
    // shell creates the file before echo fills it, hence the wait for a size above zero.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 5000);
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll().trimmed(), QByteArray("normal"));

    // Other windows and plug-ins find the controls by their names.
    EXPECT_EQ(book.control(QStringLiteral("ctblançar")), book.ctbLancar);
    // Data2 is a data control and is asked for through member(), not control(). The name is given
    // in lower case, so the lookup must not depend on letter case.
    EXPECT_EQ(book.member(QStringLiteral("data2")), book.Data2);
    EXPECT_EQ(book.control(QStringLiteral("txtcartao")), book.txtCartao);

    // Help at the book's context; "Fechar" unloads.
    EXPECT_EQ(Help::contextOf(&book), 5);
    book.cmdFechar->click();
    // The book is unloaded here, so the reference must not be touched any more.
    EXPECT_EQ(Forms::loaded<formContabil>(), nullptr);
}

#include "test_finance_banks.moc"
