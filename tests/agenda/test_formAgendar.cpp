/*
 * Drives the small entry dialog in its three uses: date and hour of a new appointment, the same
 * for an edit, and the name of a new bank or card. For appointments the dialog only hands date and
 * hour to the agenda that opened it, and the agenda's "Salvar" writes the row, so those tests work
 * on both forms at once. For banks and cards the dialog's OK stores the name itself, and its
 * caption tells which list is meant.
 */
#include "AgendaFixture.h"

#include "platform/controls/TextBox.h"
#include "agenda/formAgendar.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Paths.h"
#include "shared/modShared.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest-spi.h>

namespace {

// Expects a browsing book, where button 0 is enabled; otherwise no dialog is loaded and there is
// nothing to dereference. The reference holds only until the dialog is closed by OK, Cancel or
// unload.
formAgendar& startNew(formAgenda& book)
{
    book.button1(0)->click();
    return *Forms::loaded<formAgendar>();
}

// Gives false when the focus does not arrive before the wait times out. The window must already
// have been shown, since windowHandle() is null until a native window exists.
bool activate(QWidget& window)
{
    // A dialog counts as active with the window it belongs to: wait until
    // the keys reach the dialog itself.
    window.windowHandle()->requestActivate();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// A finance book with its card list, as the dialog expects to find it.
class FinanceBook : public Form {
    Q_OBJECT
public:
    // The dialog looks these parts up by object name, so the names must match formContabil, Data3
    // and txtCartao exactly; one test below renames the box to break that link. Data3 reads the
    // cartoes table and shows its cartao column in the box.
    FinanceBook()
    {
        setObjectName(QStringLiteral("formContabil"));
        Data3 = new DataControl(this);
        Data3->setObjectName(QStringLiteral("Data3"));
        txtCartao = new QLineEdit(this);
        txtCartao->setObjectName(QStringLiteral("txtCartao"));
        Data3->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
        Data3->setRecordSource(QStringLiteral("cartoes"));
        Data3->bind(txtCartao, QStringLiteral("cartao"));
    }
    DataControl* Data3;
    QLineEdit* txtCartao;
};

} // namespace

class EntryDialog : public AgendaFixture {};

TEST_F(EntryDialog, EnterMovesOnAndLeavingAFieldChecksIt)
{
    formAgenda& book = openAgenda();
    formAgendar& d = startNew(book);
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(QApplication::focusWidget(), d.mskData);
    QTest::keyClick(d.mskData, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.mskhorario);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    struct Case { MaskedField* field; const char* text; const char* message; };
    // A null message means the text is accepted. The order matters: each field ends on an accepted
    // text before the next field gets the focus, because leaving a refused one would raise a
    // message after dialogs.clear(). February 2004 has 29 days and February 2003 has 28, and an
    // empty date is refused while an empty hour is not.
    const Case cases[] = {
        {d.mskData, "31/02/2004", "Data Inválida"},
        {d.mskData, "__/__/____", "Data Inválida"},
        {d.mskData, "29/02/2003", "Data Inválida"},
        {d.mskData, "29/02/2004", nullptr},
        {d.mskhorario, "25:00", "Hora Inválida"},
        {d.mskhorario, "1_:__", "Hora Inválida"},
        {d.mskhorario, "__:__", nullptr},  // untouched: no hour, no complaint
        {d.mskhorario, "23:59", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.clear();
        c.field->setFocus();
        c.field->setText(QString::fromUtf8(c.text));
        QTest::keyClick(c.field, Qt::Key_Tab);
        if (c.message) {
            // Exactly one message: putting the focus back into the field must not run the check a
            // second time.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.lastMessage()->prompt, QString::fromUtf8(c.message));
            EXPECT_EQ(dialogs.lastMessage()->style, Msg::Information);
            EXPECT_EQ(dialogs.lastMessage()->title, Dialogs::appTitle());
            EXPECT_EQ(dialogs.beeps(), 1);
            EXPECT_EQ(QApplication::focusWidget(), c.field);
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_NE(QApplication::focusWidget(), c.field);
        }
    }
}

TEST_F(EntryDialog, ANewAppointmentTakesTheShownDayAndAnUntouchedHourIsNoHour)
{
    formAgenda& book = openAgenda();
    const QDate picked(2004, 3, 20);
    book.DCalCtl1_DateRangeSelect(picked, picked);
    formAgendar& d = startNew(book);
    EXPECT_EQ(d.mskData->text(), QStringLiteral("20/03/2004"));
    d.btok->click();
    // The empty mask must arrive as an empty text, not as "__:__".
    EXPECT_TRUE(book.txthora->text().isEmpty());
    QTest::keyClicks(book.Text1, QStringLiteral("sem hora"));
    book.button1(1)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(storedCount(), 1);
    const qint64 id = db().scalar(QStringLiteral("select codigo from agenda")).toLongLong();
    EXPECT_TRUE(stored(id, QStringLiteral("hora")).toString().isEmpty());
    EXPECT_EQ(stored(id, QStringLiteral("data")).toDate(), picked);
}

TEST_F(EntryDialog, AnInvalidHourDoesNotReachTheRecordThroughTheShortcut)
{
    formAgenda& book = openAgenda();
    formAgendar& d = startNew(book);
    d.mskhorario->setText(QStringLiteral("1_:__"));
    // A direct call moves no focus, so the field's own check on leaving has not run and OK has to
    // make it.
    d.btok_Click(); // Alt+O, without leaving the field
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Hora Inválida"));
    EXPECT_EQ(Forms::loaded<formAgendar>(), &d);
    // The check must come before the record is started, or the agenda would be left with a
    // half-made appointment.
    EXPECT_NE(book.Data1->recordset().editMode(), EditMode::Add);
}

TEST_F(EntryDialog, AnEditMarksTheAppointmentNotDoneAgain)
{
    // Enciphered: an edit leaves the cipher flag alone.
    const qint64 id = add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("feito"), QStringLiteral("Sim"),
                          {}, QStringLiteral("sim"));
    formAgenda& book = openAgenda();
    // The book waits on the dialog, already in the entry state.
    Form* shownModal = nullptr;
    bool entryWhileShown = false;
    FormRegistry::instance().setModalHook([&](Form& form) {
        shownModal = &form;
        // Sampled inside the modal show, because after the click the state alone would not tell
        // whether it was set before or after the dialog appeared.
        entryWhileShown = book.button1(1)->isEnabled() && !book.button1(0)->isEnabled() && !book.ctbCript->isEnabled();
    });
    book.button1(2)->click();
    FormRegistry::instance().setModalHook([](Form&) {});
    formAgendar* d = Forms::loaded<formAgendar>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(shownModal, d);
    EXPECT_TRUE(entryWhileShown);
    EXPECT_EQ(d->caption(), QStringLiteral("Editar"));
    EXPECT_EQ(d->mskData->text(), QStringLiteral("02/03/2004"));
    EXPECT_EQ(d->mskhorario->text(), QStringLiteral("10:00"));
    // Ten characters are the whole of dd/mm/yyyy, so typing replaces the date.
    EXPECT_EQ(d->mskData->selLength(), 10);
    EXPECT_EQ(d->tabOrder().mid(0, 2), (QList<QWidget*>{d->mskData, d->mskhorario}));
    d->mskData->setText(QStringLiteral("05/03/2004"));
    d->btok->click();
    // The stored Sim becomes Não on the dialog's OK, already before "Salvar".
    EXPECT_EQ(book.txtrealizado->text(), QStringLiteral("Não"));
    EXPECT_TRUE(book.Option4->isChecked());
    book.button1(1)->click();
    EXPECT_EQ(stored(id, QStringLiteral("realizado")).toString(), QStringLiteral("Não"));
    EXPECT_EQ(stored(id, QStringLiteral("data")).toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(stored(id, QStringLiteral("compromisso")).toString(), QStringLiteral("feito"));
    // A new appointment gets nao here; an edit must not, or enciphered text would pass for plain.
    EXPECT_EQ(stored(id, QStringLiteral("cript")).toString(), QStringLiteral("sim"));
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(EntryDialog, CancelGivesTheAgendaItsButtonsBackButNotTheLock)
{
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("um"));
    formAgenda& book = openAgenda();
    for (int action : {0, 2}) {
        SCOPED_TRACE(action);
        book.button1(action)->click();
        Forms::loaded<formAgendar>()->btCancel->click();
        EXPECT_EQ(Forms::loaded<formAgendar>(), nullptr);
        EXPECT_TRUE(book.button1(0)->isEnabled());
        EXPECT_FALSE(book.button1(1)->isEnabled());
        EXPECT_TRUE(book.button1(2)->isEnabled());
        EXPECT_TRUE(book.button1(3)->isEnabled());
        EXPECT_FALSE(book.button1(4)->isEnabled());
        EXPECT_FALSE(book.ctbCript->isEnabled());
        EXPECT_EQ(book.Data1->recordset().editMode(), EditMode::None);
        // The dialog's Cancel has left this button disabled, and click() ignores a disabled one.
        // The agenda's own Cancel then restores the full browsing state for the next round.
        book.button1(4)->setEnabled(true);
        book.button1(4)->click(); // the agenda's own "Cancelar" enables it again
        EXPECT_TRUE(book.ctbCript->isEnabled());
    }
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(EntryDialog, ClosingTheWindowOrCancellingAHalfTypedHourLeavesTheAgendaBrowsing)
{
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("um"));
    formAgenda& book = openAgenda();
    book.show();
    // An hour such as "1_:__" is refused when the field is left by Tab; leaving it for Cancel must
    // raise no message.
    enum Way { CloseBox, CancelWithHalfHour, CancelWithHalfHourDigit };
    for (Way way : {CloseBox, CancelWithHalfHour, CancelWithHalfHourDigit}) {
        for (int action : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "way " << way << ", action " << action);
            dialogs.clear();
            book.button1(action)->click();
            formAgendar* d = Forms::loaded<formAgendar>();
            // A missing dialog is recorded and the loop goes on to the other combinations, which a
            // fatal assertion would prevent.
            if (!d) {
                ADD_FAILURE() << "no dialog";
                continue;
            }
            d->show();
            ASSERT_TRUE(activate(*d));
            if (way == CloseBox) {
                EXPECT_TRUE(d->close());
            } else {
                d->mskhorario->setFocus();
                d->mskhorario->setText(way == CancelWithHalfHour ? QStringLiteral("10:__") : QStringLiteral("1_:__"));
                // The press moves the focus first, as a real one does.
                d->btCancel->setFocus(Qt::MouseFocusReason);
                QTest::mouseClick(d->btCancel, Qt::LeftButton);
            }
            EXPECT_EQ(Forms::loaded<formAgendar>(), nullptr);
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_TRUE(book.button1(0)->isEnabled());
            EXPECT_FALSE(book.button1(1)->isEnabled());
            EXPECT_TRUE(book.button1(2)->isEnabled());
            EXPECT_TRUE(book.button1(3)->isEnabled());
            EXPECT_FALSE(book.button1(4)->isEnabled());
            EXPECT_EQ(book.Data1->recordset().editMode(), EditMode::None);
            // Each way from a browsing agenda, whatever the last one left.
            if (Form* left = Forms::loaded<formAgendar>())
                left->unload();
            if (book.button1(4)->isEnabled())
                book.button1(4)->click();
        }
    }
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(EntryDialog, ANewBankGoesIntoItsTableAndCancelOnlyCloses)
{
    // Sets the dialog up as a name prompt: Frame2 comes to the front, the caption picks the list,
    // and tab index 0 puts the focus in the text box when the form is shown. Showing therefore
    // comes last.
    auto prepare = [](const QString& caption, const QString& prompt) -> formAgendar& {
        auto& d = Forms::get<formAgendar>();
        ZOrder::bringToFront(d.Frame2);
        d.setCaption(caption);
        d.Frame2->setTitle(prompt);
        d.setTabIndex(d.Text1, 0);
        d.showModeless(Forms::OwnsItself);
        return d;
    };
    formAgenda& book = openAgenda();
    book.button1(0)->click();
    // Unloading the dialog this way leaves the agenda in its entry state, with button 0 disabled.
    // The last check needs that: neither bank nor card entry may give the button back.
    Forms::loaded<formAgendar>()->unload();

    formAgendar& d = prepare(QStringLiteral("Lista de Bancos"), QStringLiteral("Digite o banco:"));
    EXPECT_EQ(d.tabOrder().first(), d.Text1);
    EXPECT_EQ(d.focusWidget(), d.Text1);
    QTest::keyClicks(d.Text1, QStringLiteral("Banco Azul"));
    EXPECT_TRUE(d.btok->isDefault());
    QTest::keyClick(d.Text1, Qt::Key_Return); // Ok is the default button
    EXPECT_EQ(Forms::loaded<formAgendar>(), nullptr);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from bancos where banco = ?"), {QStringLiteral("Banco Azul")}).toInt(), 1);

    formAgendar& c = prepare(QStringLiteral("Lista de Cartões"), QStringLiteral("Digite o cartão:"));
    QTest::keyClicks(c.Text1, QStringLiteral("nada"));
    c.btCancel->click();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from cartoes")).toInt(), 0);
    EXPECT_FALSE(book.button1(0)->isEnabled()); // the agenda's state is not the bank's business
}

TEST_F(EntryDialog, ANewCardGoesThroughTheFinanceBooksDataControl)
{
    // The finance book must be open first: the dialog then adds the card through Data3, so the
    // control's record count and the bound box follow at once, which the table alone would not
    // show.
    auto& finance = Forms::get<FinanceBook>();
    EXPECT_EQ(finance.Data3->recordset().recordCount(), 0);
    auto& d = Forms::get<formAgendar>();
    ZOrder::bringToFront(d.Frame2);
    d.setCaption(QStringLiteral("Lista de Cartões"));
    d.Text1->setText(QStringLiteral("Cartão Verde"));
    d.btok->click();
    EXPECT_EQ(finance.Data3->recordset().recordCount(), 1);
    EXPECT_EQ(finance.txtCartao->text(), QStringLiteral("Cartão Verde"));
    EXPECT_EQ(db().scalar(QStringLiteral("select cartao from cartoes")).toString(), QStringLiteral("Cartão Verde"));
}

TEST_F(EntryDialog, AFinanceBookWithoutTheListFailsTheTestAndLosesNothing)
{
    // The book is open but its card box goes by another name.
    auto& finance = Forms::get<FinanceBook>();
    finance.txtCartao->setObjectName(QStringLiteral("txtCartoes"));
    auto& d = Forms::get<formAgendar>();
    ZOrder::bringToFront(d.Frame2);
    d.setCaption(QStringLiteral("Lista de Cartões"));
    d.Text1->setText(QStringLiteral("Cartão Azul"));
    d.btok->click();
    // EXPECT_NONFATAL_FAILURE passes only if the call produces exactly one nonfatal failure
    // containing this text, here the name of the part the dialog could not find.
    EXPECT_NONFATAL_FAILURE(failOnMissingLinks(), "formContabil.txtCartao");
    EXPECT_EQ(db().scalar(QStringLiteral("select cartao from cartoes")).toString(), QStringLiteral("Cartão Azul"));
}

TEST_F(EntryDialog, ActivationClearsTheCreditsFlag)
{
    auto& d = Forms::get<formAgendar>();
    modShared::AboutOpenedFromBook = true;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&d, &activate);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);
}

#include "test_formAgendar.moc"

TEST_F(EntryDialog, TheShownDateAndAnHourAreTypedOverAtOnce)
{
    formAgenda& book = openAgenda();
    formAgendar& d = startNew(book);
    ASSERT_TRUE(activate(d));
    ASSERT_EQ(QApplication::focusWidget(), d.mskData);
    // The whole date is selected when the dialog opens, so the first key replaces it.
    EXPECT_EQ(d.mskData->selectedText(), d.mskData->text());
    // Digits only: the mask supplies the separators, so 05032004 becomes 05/03/2004 and 0930 below
    // becomes 09:30.
    QTest::keyClicks(d.mskData, QStringLiteral("05032004"));
    EXPECT_EQ(d.mskData->text(), QStringLiteral("05/03/2004"));
    QTest::keyClick(d.mskData, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0930"));
    d.btok->click();
    book.button1(1)->click();
    const qint64 last = db().scalar(QStringLiteral("select max(codigo) from agenda")).toLongLong();
    // Read as text, the stored date is year-month-day, unlike the dd/mm/yyyy on screen.
    EXPECT_EQ(stored(last, QStringLiteral("data")).toString(), QStringLiteral("2004-03-05"));
    EXPECT_EQ(stored(last, QStringLiteral("hora")).toString(), QStringLiteral("09:30"));
}
