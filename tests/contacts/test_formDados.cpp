// The data-entry form: new and edited contacts, the derived sign and age,
// the editing and idle states, keys and the pending-row question.
#include "ContactsFixture.h"

#include "contacts/formDados.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/TabDialog.h"
#include "support/TabWalk.h"
#include "support/TypedText.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <functional>

namespace {

// Gives false when the wait runs out, so callers wrap it in ASSERT_TRUE: without an active window
// QApplication::focusWidget() may be null or a widget of another window, and the keys sent to it
// later would prove nothing about this form.
bool activateWindow(QWidget& window)
{
    // A dialog counts as active with the window it belongs to: wait until
    // the keys reach the dialog itself.
    window.windowHandle()->requestActivate();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// Which of the four buttons are enabled. The members follow the button indexes 0 to 3, and
// statesOf() fills them by position, so the order here and there must change together.
struct States {
    bool salvar, cancelar, novo, sair;
    bool operator==(const States&) const = default;
};
// Lets a failed EXPECT_EQ print the flags as digits: Editing reads 1100 and Idle 0011. It stays in
// the same namespace as States, which is how GoogleTest finds it.
std::ostream& operator<<(std::ostream& os, const States& s)
{
    return os << s.salvar << s.cancelar << s.novo << s.sair;
}
States statesOf(formDados& d)
{
    return {d.button1(0)->isEnabled(), d.button1(1)->isEnabled(), d.button1(2)->isEnabled(), d.button1(3)->isEnabled()};
}
// The two pairs are exact opposites: while a row is open it can be saved or cancelled but the form
// offers neither a new row nor the way out, and once idle it is the other way round.
const States Editing{true, true, false, false};
const States Idle{false, false, true, true};

// Opens the book anew on each call and reads the row by its code, so the answer is what was
// written to the table and not what the form still holds. The column name is put into the text
// because SQL cannot bind a name; the code is bound. A code with no row gives an invalid QVariant,
// which the delete test relies on.
QVariant stored(qint64 codigo, const QString& field)
{
    Database d = Database::openBook(QStringLiteral("cadastro.mdb"));
    return d.scalar(QStringLiteral("select %1 from contatos where codigo = ?").arg(field), {codigo});
}

// Takes the highest codigo as the contact saved last, so call it right after the save under test.
// On an empty table max() is null and the result is 0.
qint64 lastCode()
{
    Database d = Database::openBook(QStringLiteral("cadastro.mdb"));
    return d.scalar(QStringLiteral("select max(codigo) from contatos")).toLongLong();
}

} // namespace

class EntryForm : public ContactsFixture {};

TEST_F(EntryForm, NovoTypesAContactThatTheBookThenShows)
{
    // A contact from before the save, so that the later check of the list shows the new one added
    // after it and not in its place.
    add(QStringLiteral("Zeca"));
    // The date matters for the age: born on 31/12/1980, the contact is expected to be 46 on
    // 14/12/2026, although the birthday is still 17 days away.
    setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    formContatos& book = openBook();
    formDados& d = novo(book);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.caption(), QStringLiteral("Entrada de Dados"));
    EXPECT_EQ(statesOf(d), Editing);
    EXPECT_TRUE(d.txtnome->text().isEmpty());
    EXPECT_FALSE(d.msknascimento->hasInput());
    QStringList pages;
    for (int i = 0; i < d.SSTab1->count(); ++i)
        pages << d.SSTab1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"&Pessoais", "&Telefones", "Tra&balho", "&Internet", "Co&mentários"}));

    // Must come before the focus checks: a widget given the focus in an inactive window is not yet
    // what QApplication::focusWidget() returns.
    ASSERT_TRUE(activateWindow(d));
    d.txtnome->setFocus();
    QTest::keyClicks(d.txtnome, QStringLiteral("Ana Lima"));
    // Return acts as Tab here: it moves on to the date and must not set off a button.
    QTest::keyClick(d.txtnome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.msknascimento);
    // Only the eight digits are typed; the mask supplies the slashes, and the stored text is
    // 31/12/1980.
    QTest::keyClicks(d.msknascimento, QStringLiteral("31121980"));
    // Leaving the date gives the sign and the age; Tab passes the computed age box.
    QTest::keyClick(d.msknascimento, Qt::Key_Tab);
    EXPECT_EQ(d.txtsigno->text(), QStringLiteral("Capricórnio"));
    EXPECT_EQ(d.txtDia->text(), QStringLiteral("31"));
    EXPECT_EQ(d.txtMes->text(), QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), d.txtprofissao);
    EXPECT_EQ(d.Text7->text(), QStringLiteral("46"));
    d.Text7->clear(); // the age is computed again at the save
    d.mskTelres->setText(QStringLiteral("33334444"));

    d.button1(0)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const qint64 code = lastCode();
    EXPECT_EQ(stored(code, QStringLiteral("nome")).toString(), QStringLiteral("Ana Lima"));
    // The nickname box was left empty, so the save made the nickname from the name. At 8
    // characters "Ana Lima" is below the nickname's limit of 17 and is taken whole.
    EXPECT_EQ(stored(code, QStringLiteral("nick")).toString(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(stored(code, QStringLiteral("nascimento")).toString(), QStringLiteral("31/12/1980"));
    EXPECT_EQ(stored(code, QStringLiteral("signo")).toString(), QStringLiteral("Capricórnio"));
    EXPECT_EQ(stored(code, QStringLiteral("idade")).toInt(), 46);
    EXPECT_EQ(stored(code, QStringLiteral("telresid")).toString(), QStringLiteral("33334444"));
    EXPECT_EQ(statesOf(d), Idle);
    EXPECT_EQ(d.SSTab1->currentIndex(), 0);
    // The book was refreshed.
    EXPECT_EQ(names(book), (QStringList{"Zeca", "Ana Lima"}));

    // Idle: the fields take no typing.
    const QString shown = d.txtnome->text();
    // The keys go straight to the box and not to whatever has the focus, so only its disabled
    // state can keep them out.
    QTest::keyClicks(d.txtnome, QStringLiteral("xyz"));
    EXPECT_EQ(d.txtnome->text(), shown);
    EXPECT_FALSE(d.txtnome->isEnabled());

    // "&Novo" empties the date and the sign and opens the fields again.
    d.button1(2)->click();
    EXPECT_EQ(statesOf(d), Editing);
    EXPECT_FALSE(d.msknascimento->hasInput());
    EXPECT_TRUE(d.txtsigno->text().isEmpty());
    EXPECT_TRUE(d.txtnome->isEnabled());
    d.txtnome->setText(QStringLiteral("Bia"));
    // A nickname given by hand wins over the one made from the name: "bibi" is stored, not "Bia".
    d.Text1->setText(QStringLiteral("bibi"));
    d.button1(0)->click();
    EXPECT_EQ(stored(lastCode(), QStringLiteral("nick")).toString(), QStringLiteral("bibi"));
    // A date never typed is stored as null, not as the empty mask with its underscores.
    EXPECT_TRUE(stored(lastCode(), QStringLiteral("nascimento")).isNull());
    EXPECT_EQ(names(book).size(), 3);

    d.button1(3)->click();
    EXPECT_EQ(Forms::loaded<formDados>(), nullptr);
}

TEST_F(EntryForm, ARefusedSaveKeepsTheRowPendingAndTheBookAsItWas)
{
    add(QStringLiteral("Zeca"));
    {
        // The trigger makes SQLite refuse every insert with a text of its own, which must turn up
        // in the message. The name is written this->db() because the local db hides the method
        // already in its own initialiser.
        Database db = this->db();
        ASSERT_TRUE(db.execute(QStringLiteral("create trigger guarda before insert on contatos "
                                              "begin select raise(abort, 'livro cheio'); end")));
    }
    formContatos& book = openBook();
    formDados& d = novo(book);
    d.txtnome->setText(QStringLiteral("Ana"));
    d.button1(0)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("O contato não foi salvo.\r\n")));
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("livro cheio")));
    EXPECT_EQ(statesOf(d), Editing);
    EXPECT_EQ(d.txtnome->text(), QStringLiteral("Ana"));
    // Add mode shows that the row is still open after the refusal, so the same typing can be
    // corrected and saved again without starting over.
    EXPECT_EQ(d.Data1->recordset().editMode(), EditMode::Add);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(names(book), QStringList{"Zeca"});
}

TEST_F(EntryForm, CancelOnANewRowLeavesNothingAndDoesNotRefreshTheBook)
{
    add(QStringLiteral("Ana"));
    add(QStringLiteral("Bia"));
    formContatos& book = openBook();
    // Row 1 is chosen on purpose. A freshly loaded list stands on its first row, so a refresh
    // after the cancel would show as a jump from Bia to Ana; on row 0 it would go unnoticed.
    clickRow(book, 1);
    formDados& d = novo(book);
    d.txtnome->setText(QStringLiteral("Caio"));
    d.button1(1)->click();
    EXPECT_EQ(statesOf(d), Idle);
    EXPECT_EQ(storedCount(), 2);
    // The book still stands on the contact it showed.
    EXPECT_EQ(book.lblnome->text(), QStringLiteral("Bia"));
    // Closing it now changes nothing either.
    d.unload();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from contatos where nome = 'Caio'")).toInt(), 0);
}

TEST_F(EntryForm, EditarOpensTheCurrentContactOnlyWhenThereIsOne)
{
    // Bia goes in first, so she is the current contact when the book opens and the one Editar has
    // to pick. Her code is kept to read the same row back later.
    const qint64 bia = add(QStringLiteral("Bia"), QStringLiteral("bb"), QStringLiteral("05/08/1975"));
    add(QStringLiteral("Ana"));
    formContatos& book = openBook();
    book.button1(2)->click();
    formDados* d = Forms::loaded<formDados>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtnome->text(), QStringLiteral("Bia"));
    EXPECT_EQ(d->msknascimento->text(), QStringLiteral("05/08/1975"));
    // An existing contact is opened for change, in contrast to the Add mode of a new row; the save
    // must then update the row, which the unchanged count of 2 confirms.
    EXPECT_EQ(d->Data1->recordset().editMode(), EditMode::InProgress);
    EXPECT_EQ(statesOf(*d), Editing);
    d->txtprofissao->setText(QStringLiteral("Bióloga"));
    d->button1(0)->click();
    EXPECT_EQ(stored(bia, QStringLiteral("profissao")).toString(), QStringLiteral("Bióloga"));
    EXPECT_EQ(storedCount(), 2);
    // The book's own label shows the new profession, so a save from Editar reaches the list window
    // too.
    EXPECT_EQ(book.lblprofissao->text(), QStringLiteral("Bióloga"));
    // The form has to be gone before the last part, or the check that Editar opens nothing would
    // find this one.
    d->unload();

    // No current contact: nothing opens.
    dialogs.answerMsgBox(Msg::OK);
    // Each delete asks once and uses up one prepared answer. Two contacts need two rounds before
    // the list is empty.
    book.button1(3)->click();
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    // An assertion and not an expectation: if a contact were still current, the next click would
    // rightly open the form and the check after it would mean nothing.
    ASSERT_TRUE(book.Text1->text().isEmpty());
    book.button1(2)->click();
    EXPECT_EQ(Forms::loaded<formDados>(), nullptr);
}

TEST_F(EntryForm, ThePendingRowQuestionAndItsThreeAnswers)
{
    formContatos& book = openBook();
    const QString question = QStringLiteral("Salvar as alterações deste contato?");

    // Cancelar keeps the form and its row.
    formDados& d = novo(book);
    d.txtnome->setText(QStringLiteral("Ana"));
    // The answer has to be set before close(), since the question is asked and answered inside
    // that call.
    dialogs.answerMsgBox(Msg::Cancel);
    d.close();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, question);
    EXPECT_EQ(dialogs.messages()[0].style, Msg::YesNoCancel | Msg::Question);
    // Compares the address, so it must be the very same form that stayed open and not a new one
    // with the same text. Only this makes the later use of d valid.
    ASSERT_EQ(Forms::loaded<formDados>(), &d);
    EXPECT_EQ(d.txtnome->text(), QStringLiteral("Ana"));

    // Não drops the row; the form closes.
    dialogs.answerMsgBox(Msg::No);
    d.close();
    EXPECT_EQ(Forms::loaded<formDados>(), nullptr);
    // The book started empty, so 0 proves that neither the refused close nor the dropped row wrote
    // anything.
    EXPECT_EQ(storedCount(), 0);

    // The book's "Novo" over a pending row asks too; Sim saves it first.
    formDados& again = novo(book);
    again.txtnome->setText(QStringLiteral("Bia"));
    dialogs.answerMsgBox(Msg::Yes);
    book.button1(0)->click();
    // Three in all: one question each for Cancelar, Não and Sim. The save itself adds no message.
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(storedCount(), 1);
    // The same form goes on with a fresh row: Bia is stored and listed, the name box is empty and
    // the buttons are those of a row being edited.
    EXPECT_EQ(statesOf(again), Editing);
    EXPECT_TRUE(again.txtnome->text().isEmpty());
    EXPECT_EQ(names(book), QStringList{"Bia"});
    // Nothing pending after a cancel: the close box asks nothing.
    again.button1(1)->click();
    again.close();
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(Forms::loaded<formDados>(), nullptr);
}

TEST_F(EntryForm, EnterDigitsAndTabOrder)
{
    formContatos& book = openBook();
    formDados& d = novo(book);
    ASSERT_TRUE(activateWindow(d));
    // The flag says whether the field takes digits only. Where it is false, a letter is kept like
    // any other character.
    struct Case { QWidget* field; bool digits; };
    const Case cases[] = {
        {d.txtnome, false}, {d.txtcidade, false}, {d.mskcep, false}, {d.txtdddres, true},
        {d.mskTelres, true}, {d.txtramal, true}, {d.txtdddfax1, false}, {d.txtFaxtrab, false},
        {d.mskCepFirma, false}, {d.Text1, false}, {d.Text3, true}, {d.Text4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        auto* edit = qobject_cast<QLineEdit*>(c.field);
        // The field's page has to be in front before setFocus(), because a widget on a hidden page
        // does not get the focus.
        d.SSTab1->setCurrentWidget(c.field->parentWidget());
        c.field->setFocus();
        edit->clear();
        // Empties the record for each field, so that the beeps counted below belong to this one
        // alone.
        dialogs.clear();
        QTest::keyClicks(c.field, QStringLiteral("1a2"));
        // Of "1a2" a digits field keeps "12" and beeps once, for the letter; the others keep all
        // three characters in silence. The underscores are taken out first because a masked field
        // shows one for each empty place.
        EXPECT_EQ(edit->text().remove(QLatin1Char('_')), c.digits ? QStringLiteral("12") : QStringLiteral("1a2"));
        EXPECT_EQ(dialogs.beeps(), c.digits ? 1 : 0);
        QTest::keyClick(c.field, Qt::Key_Return);
        // Asks only that Return leaves the field. Where it goes is covered by the tab order
        // further down.
        EXPECT_NE(QApplication::focusWidget(), c.field);
    }
    // Pasted text keeps only its digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("(81) 3333-4444"));
    d.SSTab1->setCurrentIndex(1);
    d.mskTelres->clear();
    d.mskTelres->setFocus();
    QTest::keyClick(d.mskTelres, Qt::Key_V, Qt::ControlModifier);
    // The pasted text holds ten digits, 8133334444, and the field takes nine, so the last 4 is
    // dropped. Brackets, space and hyphen are removed before the length counts, or fewer digits
    // would fit.
    EXPECT_EQ(d.mskTelres->text(), QStringLiteral("813333444"));
    d.txtramal->clear();
    d.txtramal->setFocus();
    // Here the paste is called directly, while the field above got Ctrl+V: both ways in must
    // filter. The same ten digits are cut to the four that fit, 8133.
    d.txtramal->paste();
    EXPECT_EQ(d.txtramal->text(), QStringLiteral("8133"));
    // Typing stops at the field's length.
    QTest::keyClicks(d.txtramal, QStringLiteral("9"));
    EXPECT_EQ(d.txtramal->text(), QStringLiteral("8133"));

    // Enter starts a new line in the two long boxes.
    d.SSTab1->setCurrentIndex(4);
    d.Text5->setFocus();
    QTest::keyClicks(d.Text5, QStringLiteral("a"));
    // In the single-line fields Return moves the focus on. Here it must stay in the text, so the
    // box still has the focus after the second letter.
    QTest::keyClick(d.Text5, Qt::Key_Return);
    QTest::keyClicks(d.Text5, QStringLiteral("b"));
    EXPECT_EQ(d.Text5->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), d.Text5);

    // The tab order from the name to "Lembrar data".
    const QList<QWidget*> order{d.txtnome, d.msknascimento, d.Text7, d.txtprofissao, d.txtendereco, d.txtbairro,
                                d.txtcidade, d.txtuf, d.mskcep, d.Text6, d.txtdddres, d.mskTelres, d.txtdddcel,
                                d.txttelcel, d.txtdddtrab, d.mskTeltrab, d.txtramal, d.txtdddfax1, d.txtFaxResid,
                                d.txtdddFax2, d.txtFaxtrab, d.txtFirma, d.txtEndFirma, d.txtbairFirma,
                                d.txtCidFirma, d.txtUfFirma, d.mskCepFirma, d.txtpaiFirma, d.Text1, d.Text2,
                                d.Text3, d.Text4, d.Text5, d.Text8, d.button1(0), d.button1(1), d.button1(3),
                                d.SSTab1->tabBar(), d.Check1, d.button1(2), d.txtsigno, d.txtDia, d.txtMes, d.Check2};
    // Walks Qt's focus chain from the name and notes only the widgets in the list, passing over
    // whatever else lies between them. The chain is a ring, so a missing widget would never end
    // the walk by itself: the limit of 400 steps does. Any difference in order or membership shows
    // in the joined text.
    QStringList chain;
    QWidget* w = d.txtnome;
    for (int i = 0; i < 400 && chain.size() < order.size(); ++i, w = w->nextInFocusChain())
        if (order.contains(w))
            chain << w->objectName() + QLatin1Char('/') + w->property("Index").toString();
    // The Index property is added to each name because the buttons of one array may share an
    // object name. A widget without an Index just ends in a slash.
    QStringList expected;
    for (QWidget* o : order)
        expected << o->objectName() + QLatin1Char('/') + o->property("Index").toString();
    EXPECT_EQ(chain.join(' ').toStdString(), expected.join(' ').toStdString());
    // The object name carries the accent that the member name lacks, so a lookup by name must use
    // the accented form.
    EXPECT_EQ(d.txtprofissao->objectName(), QStringLiteral("txtprofissão"));
}

TEST_F(EntryForm, NovoPutsTheCursorInNomeAndAContactIsKeptFromTheKeyboard)
{
    setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    formContatos& book = openBook();
    formDados& d = novo(book);
    ASSERT_TRUE(activateWindow(d));
    // The test has set no focus itself, so it is the opening of the new contact that put the
    // cursor here.
    EXPECT_EQ(QApplication::focusWidget(), d.txtnome);
    EXPECT_TRUE(d.Text7->isReadOnly());

    // Each field typed at once, then Tab: the age box is passed by both ways.
    const auto typeAndTab = [](const QString& text) {
        // Types into whatever has the focus rather than into a named field. If the focus went
        // wrong, the text would land in the wrong box and show up in the stored values below. The
        // focus is asked for again before the Tab, as typing might have moved it.
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    typeAndTab(QStringLiteral("Ana Lima"));
    typeAndTab(QStringLiteral("31121980"));
    EXPECT_EQ(QApplication::focusWidget(), d.txtprofissao);
    EXPECT_EQ(d.Text7->text(), QStringLiteral("46"));
    // Shift+Tab reaches Qt as Key_Backtab, so that is the key to send when going backwards.
    QTest::keyClick(d.txtprofissao, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.msknascimento);
    QTest::keyClick(d.msknascimento, Qt::Key_Tab);
    typeAndTab(QStringLiteral("Dentista"));
    EXPECT_EQ(QApplication::focusWidget(), d.txtendereco);
    QTest::keyClick(d.txtendereco, Qt::Key_S, Qt::AltModifier);
    // Polls instead of comparing at once, as the save may not be finished when the key call
    // returns. The row is read from the table only after this.
    QTRY_COMPARE(statesOf(d), Idle);

    const qint64 code = lastCode();
    EXPECT_EQ(stored(code, QStringLiteral("nome")).toString(), QStringLiteral("Ana Lima"));
    EXPECT_EQ(stored(code, QStringLiteral("nascimento")).toString(), QStringLiteral("31/12/1980"));
    EXPECT_EQ(stored(code, QStringLiteral("idade")).toInt(), 46);
    EXPECT_EQ(stored(code, QStringLiteral("profissao")).toString(), QStringLiteral("Dentista"));
    // Nothing typed reached the boxes outside the pages.
    EXPECT_EQ(stored(code, QStringLiteral("nick")).toString(), QStringLiteral("Ana Lima"));
    // A space typed into a check box by mistake would tick it, and "Ana Lima" contains one.
    EXPECT_FALSE(d.Check2->isChecked());
}

TEST_F(EntryForm, APartialOrImpossibleDateEmptiesTheSignAndKeepsTheAge)
{
    formContatos& book = openBook();
    formDados& d = novo(book);
    // Setting the text by code does not leave the field, so the test calls the sign and age steps
    // itself.
    d.msknascimento->setText(QStringLiteral("05/08/1975"));
    d.ComputeContactSign();
    EXPECT_EQ(d.txtsigno->text(), QStringLiteral("Leão"));
    d.Text7_GotFocus();
    // 2004 minus 1975 is 29, but in March the August birthday is still to come, hence 28.
    EXPECT_EQ(d.Text7->text(), QStringLiteral("28"));
    // Its window coming back is no arrival: a part selected to copy stays so.
    d.Text7->setSelection(0, 1);
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(d.Text7, &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(d.Text7, &back);
    EXPECT_EQ(d.Text7->selectedText(), QStringLiteral("2"));
    // Leaving the date unchanged computes the sign again.
    d.txtsigno->setText(QStringLiteral("x"));
    d.ComputeContactSign();
    EXPECT_EQ(d.txtsigno->text(), QStringLiteral("Leão"));
    // Two different failures: the first date still has open places, the second is complete but
    // names a day that does not exist. Both clear the sign, while the age box keeps the last good
    // value, 28.
    for (const char* text : {"05/0_/____", "31/02/1990"}) {
        d.msknascimento->setText(QString::fromLatin1(text));
        d.ComputeContactSign();
        EXPECT_TRUE(d.txtsigno->text().isEmpty()) << text;
        d.Text7_GotFocus();
        EXPECT_EQ(d.Text7->text(), QStringLiteral("28")) << text;
    }
    // A partial date is stored as typed.
    d.txtnome->setText(QStringLiteral("Eva"));
    d.msknascimento->setText(QStringLiteral("05/03/____"));
    d.button1(0)->click();
    // The mask's underscores are stored with the day and month. The reminder list can then still
    // match such a contact by its first six characters, as it does with "17/03/____".
    EXPECT_EQ(stored(lastCode(), QStringLiteral("nascimento")).toString(), QStringLiteral("05/03/____"));
}

// The sign and the age belong to the date shown, whatever road saves the
// contact: one that leaves the date first, or one straight from it.
TEST_F(EntryForm, EverySaveRoadStoresTheSignAndTheAgeOfTheDateTyped)
{
    // Sets the year that gives the expected age: 2026 minus 1985 is 41, with the July birthday
    // already past.
    setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    // One way of saving, with a name for the trace. std::function is needed because some of the
    // steps capture the test to prepare an answer and others capture nothing.
    struct Road {
        const char* name;
        std::function<void(formContatos&, formDados&)> save;
    };
    const Road roads[] = {
        {"Alt+S", [](formContatos&, formDados&) {
             // Sent while the cursor is still in the date, so the save cannot count on the field
             // having been left first.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
         }},
        {"a click on Salvar", [](formContatos&, formDados& d) { QTest::mouseClick(d.button1(0), Qt::LeftButton); }},
        {"Salvar by code", [](formContatos&, formDados& d) { d.Button1_Click(0); }},
        {"the close box, Sim", [this](formContatos&, formDados& d) {
             dialogs.answerMsgBox(Msg::Yes);
             d.close();
         }},
        {"Escape, Sim", [this](formContatos&, formDados&) {
             dialogs.answerMsgBox(Msg::Yes);
             // Escape goes to the focused date field and has to close the form from there, with
             // the same question as the close box.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"the book's Novo, Sim", [this](formContatos& book, formDados&) {
             dialogs.answerMsgBox(Msg::Yes);
             // This road saves the old row and then leaves the form open on a new, empty one,
             // which the cleanup below has to drop.
             book.button1(0)->click();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        formContatos& book = openBook();
        formDados& d = novo(book);
        ASSERT_TRUE(activateWindow(d));
        QTest::keyClicks(d.txtnome, QStringLiteral("Ana"));
        QTest::keyClick(d.txtnome, Qt::Key_Tab);
        // The roads that send keys use the focused widget, so every road must start from the date
        // field; otherwise the case of saving straight from it would not be tested.
        ASSERT_EQ(QApplication::focusWidget(), d.msknascimento);
        QTest::keyClicks(d.msknascimento, QStringLiteral("15071985"));
        // All the roads write to the same book, so the rows add up. Each road is measured against
        // the count just before it.
        const int before = storedCount();
        road.save(book, d);
        // Waits for exactly one more row, since a key or a close may finish the save after the
        // call returns. Only then does lastCode() point at this road's contact.
        QTRY_COMPARE(storedCount(), before + 1);
        const qint64 code = lastCode();
        EXPECT_EQ(stored(code, QStringLiteral("nascimento")).toString(), QStringLiteral("15/07/1985"));
        EXPECT_EQ(stored(code, QStringLiteral("signo")).toString(), QStringLiteral("Câncer"));
        EXPECT_EQ(stored(code, QStringLiteral("idade")).toInt(), 41);
        // Some roads close the form and others leave it open, so it is looked up again instead of
        // using d. The cancel comes first because a row may still be open and would bring up the
        // question on unloading.
        if (auto* open = Forms::loaded<formDados>()) {
            open->Button1_Click(1);
            open->unload();
        }
        book.unload();
        // Only the scripted question was asked.
        EXPECT_LE(dialogs.messages().size(), 1);
        dialogs.clear();
    }
}

TEST_F(EntryForm, NameAndTheNicknameMadeOfItStoreWhatTheyShow)
{
    formContatos& book = openBook();
    formDados& d = novo(book);
    ASSERT_TRUE(activateWindow(d));
    // The two ways text gets into a field share one signature, so typing and pasting run through
    // the same checks.
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    const Road roads[] = {{"typed", TypedText::type}, {"pasted", TypedText::paste}};
    for (const Road& road : roads) {
        // The name, 50 characters.
        for (const TypedText::Row& row : TypedText::rowsFor(50)) {
            SCOPED_TRACE(std::string("nome, ") + road.name + ", " + row.name);
            // On the first row the form is already open for a new contact; after each save it is
            // idle, and Novo has to open the next one.
            if (!d.button1(0)->isEnabled())
                d.button1(2)->click();
            d.txtnome->setFocus();
            road.in(d.txtnome, row.in);
            // The limit must already show in the box, before the save. The stored text is compared
            // with the same value, so nothing may be cut silently on the way to the table.
            EXPECT_EQ(d.txtnome->text(), row.kept);
            d.button1(0)->click();
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(stored(lastCode(), QStringLiteral("nome")).toString(), row.kept);
        }
        // A name longer than a nickname: the nickname made of it, 17
        // characters, the album's name too, never ends in half an emoji.
        for (const TypedText::Row& row : TypedText::rowsFor(17)) {
            SCOPED_TRACE(std::string("nick, ") + road.name + ", " + row.name);
            d.button1(2)->click();
            // An empty nickname is the condition for making one from the name. One left over from
            // the row before would be stored in its place.
            EXPECT_TRUE(d.Text1->text().isEmpty());
            EXPECT_TRUE(d.txtnome->text().isEmpty());
            d.txtnome->setFocus();
            // The extra " Silva" pushes the name past the nickname's limit but not past the 50 of
            // the name, so the box keeps all of it and only the nickname is shortened.
            road.in(d.txtnome, row.in + QStringLiteral(" Silva"));
            EXPECT_EQ(d.txtnome->text(), row.in + QStringLiteral(" Silva"));
            d.button1(0)->click();
            EXPECT_TRUE(dialogs.messages().isEmpty());
            // The length counts UTF-16 units, and an emoji may take two. If the cut at 17 fell
            // between them, both have to go, which leaves 16 rather than a broken character.
            EXPECT_EQ(stored(lastCode(), QStringLiteral("nick")).toString(), row.kept);
        }
    }
}

TEST_F(EntryForm, EditarTypesOverEachFilledFieldReachedByTheKeyboard)
{
    // Fills neighbouring fields so that the check below has contents to find at each step; an
    // empty field has nothing to select and would prove little.
    addContact({{QStringLiteral("nome"), QStringLiteral("Bia Reis")}, {QStringLiteral("nascimento"), QStringLiteral("05/08/1975")},
                {QStringLiteral("profissao"), QStringLiteral("Bióloga")}, {QStringLiteral("endereco"), QStringLiteral("Rua A, 1")},
                {QStringLiteral("bairro"), QStringLiteral("Centro")}, {QStringLiteral("cidade"), QStringLiteral("Rio")},
                {QStringLiteral("uf"), QStringLiteral("RJ")}, {QStringLiteral("cep"), QStringLiteral("20000-000")},
                {QStringLiteral("país"), QStringLiteral("Brasil")}});
    formContatos& book = openBook();
    book.button1(2)->click();
    formDados* d = Forms::loaded<formDados>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(activateWindow(*d));
    ASSERT_EQ(QApplication::focusWidget(), d->txtnome);
    // The empty list means that no filled field reached was left without its text selected. A
    // field that only placed the cursor would have new typing added to the old value.
    EXPECT_EQ(filledFieldsNotSelected(10), QStringList());
    // Typed over at once, from the window's first field.
    d->txtnome->setFocus();
    // Nothing is cleared first. Were the old text not selected on arrival, the result would be a
    // mix of "Bia Reis" and "Ana".
    QTest::keyClicks(d->txtnome, QStringLiteral("Ana"));
    QTest::keyClick(d->txtnome, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01021990"));
    d->button1(0)->click();
    const qint64 code = lastCode();
    EXPECT_EQ(stored(code, QStringLiteral("nome")).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(stored(code, QStringLiteral("nascimento")).toString(), QStringLiteral("01/02/1990"));
}

// Idle, the form shows a contact and takes no typing; the keys typed at once
// after Alt+N go to the new contact, stored only by "&Salvar".
TEST_F(EntryForm, IdleStoresNothingTypedAndTheKeysAfterAltNGoToTheNewContact)
{
    const qint64 zeca = add(QStringLiteral("Zeca"));
    formContatos& book = openBook();
    formDados& d = novo(book);
    ASSERT_TRUE(activateWindow(d));
    // Cancelling the new row puts the form back on a stored contact. Zeca is the only one, so the
    // idle form must show him.
    d.button1(1)->click();
    ASSERT_EQ(statesOf(d), Idle);
    ASSERT_EQ(d.txtnome->text(), QStringLiteral("Zeca"));
    // When the fields are disabled the focused one loses the focus, and there may be none at all.
    // The keys then go to the form itself, as a null widget cannot take them.
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
    QTest::keyClicks(at, QStringLiteral("xy"));
    // A click is the other way a user might try to get into the box; it must not open it for the
    // key that follows.
    QTest::mouseClick(d.txtnome, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &d, QStringLiteral("z"));
    EXPECT_EQ(d.txtnome->text(), QStringLiteral("Zeca"));
    EXPECT_EQ(stored(zeca, QStringLiteral("nome")).toString(), QStringLiteral("Zeca"));

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_N, Qt::AltModifier);
    // Sent with no wait in between: the name box has to be open and focused by the time Alt+N
    // returns, or the first letters would be lost.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ana"));
    EXPECT_EQ(statesOf(d), Editing);
    EXPECT_EQ(d.txtnome->text(), QStringLiteral("Ana"));
    // Still only Zeca: the new contact exists in the form alone until Salvar is pressed.
    EXPECT_EQ(storedCount(), 1);
    d.button1(0)->click();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(stored(lastCode(), QStringLiteral("nome")).toString(), QStringLiteral("Ana"));
    // Shows that the typing went into a new row and did not overwrite the contact that was on
    // display.
    EXPECT_EQ(stored(zeca, QStringLiteral("nome")).toString(), QStringLiteral("Zeca"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The book's own "Excluir" of the contact open here closes the form: no
// later save calls the delete another program's.
TEST_F(EntryForm, TheBooksOwnDeleteOfTheContactOpenHereClosesIt)
{
    add(QStringLiteral("Bia"));
    add(QStringLiteral("Ana"));
    formContatos& book = openBook();
    // The first pass leaves the form untouched, the second has an unsaved change in it. Both must
    // end the same way, without the question about saving a contact that is gone.
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        book.button1(2)->click();
        formDados* d = Forms::loaded<formDados>();
        ASSERT_NE(d, nullptr);
        // Copied before the delete, because the form and its boxes are gone afterwards.
        const QString name = d->txtnome->text();
        if (typed)
            d->txtprofissao->setText(QStringLiteral("Bióloga"));
        dialogs.answerMsgBox(Msg::OK);
        book.button1(3)->click();
        EXPECT_EQ(Forms::loaded<formDados>(), nullptr);
        // Just the delete's own question; a pending-row question for the typed change would make
        // it 2.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Excluir Registro"));
        EXPECT_FALSE(names(book).contains(name));
        dialogs.clear();
    }
    // Each pass deleted one of the two contacts, so the book is empty before the next part.
    EXPECT_EQ(storedCount(), 0);

    // Another contact's form stays as it is.
    add(QStringLiteral("Caio"));
    const qint64 dora = add(QStringLiteral("Dora"));
    // The two rows were added behind the back of the open book, which shows them only after a
    // refresh.
    book.Data1->refresh();
    book.button1(2)->click();
    formDados* d = Forms::loaded<formDados>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->txtnome->text(), QStringLiteral("Caio"));
    // Moves the book to Dora while the form stays on Caio, so the contact deleted and the one
    // being edited are different.
    book.Data1->recordset().moveLast();
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    // An invalid QVariant means that no row with Dora's code is left; an empty name would not
    // compare equal.
    EXPECT_EQ(stored(dora, QStringLiteral("nome")), QVariant());
    // The same form must still be there, with its row open: the delete has to compare contacts and
    // not close whatever form it finds.
    EXPECT_EQ(Forms::loaded<formDados>(), d);
    EXPECT_EQ(statesOf(*d), Editing);
}
