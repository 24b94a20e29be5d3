// The phone book's window over a fresh book, with a fake dialer.
#include "support/BookDamage.h"
#include "plugins/phones/TelefonesPlugin.h"
#include "plugins/phones/formUteis.h"
#include "platform/db/BoundControls.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/services/Telephony.h"
#include "support/Clipping.h"
#include "support/CorvaneFixture.h"
#include "support/TypedText.h"

#include <QClipboard>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the phone book's window with mouse clicks and keys, then compares what its boxes, list
// and buttons show with what the book has stored. Rows are put in before the window opens, since
// it reads them as it loads, and are read back through a separately opened database, so a change
// that stayed in the window would not pass for a saved one. Button states are compared as a
// six-digit text: 110101 while browsing and 001011 while a record is being typed. Dialing goes to
// a fake that is installed for the length of a test.
class FormUteisTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        Telephony::setDialer(&dialer);
    }
    void TearDown() override
    {
        // The dialer is set for the whole process but the fake is a member of this fixture, so it
        // has to be taken out before the fixture is destroyed.
        Telephony::setDialer(nullptr);
        CorvaneFixture::TearDown();
    }
    void addRows(const QList<QPair<QString, QString>>& rows)
    {
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        // A fatal assertion in a helper leaves the helper alone: the calling test goes on, and
        // would then fail on the missing rows.
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        // The values are bound, not written into the statement, so names with quotes such as
        // D'Ávila are stored as they are.
        for (const auto& [name, number] : rows)
            ASSERT_TRUE(db.execute(QStringLiteral("insert into uteis (nome, telefone) values (?, ?)"), {name, number}));
    }
    int storedRows()
    {
        return Database::openBook(QStringLiteral("cadastro.mdb")).scalar(QStringLiteral("select count(*) from uteis")).toInt();
    }
    // Enabled state of Novo, Editar, Salvar, Excluir, Cancelar, Sair.
    static QString buttons(formUteis& f)
    {
        // The position is the button's index. 110101 means that Novo, Editar, Excluir and Sair are
        // enabled, and 001011 that Salvar, Cancelar and Sair are.
        QString s;
        for (int i = 0; i < 6; ++i)
            s += f.button1(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static void clickName(formUteis& f, int row)
    {
        // Called for its side effect: it loads the rows still to be fetched, so the index made
        // below exists even for a row beyond the first batch.
        listed(f);
        const QModelIndex index = f.DBList1->model()->index(row, 0);
        // Item views receive mouse events on their viewport, and visualRect is in viewport
        // coordinates, so the click must go there and not to the list itself.
        QTest::mouseClick(f.DBList1->viewport(), Qt::LeftButton, {}, f.DBList1->visualRect(index).center());
    }
    static QStringList listed(formUteis& f)
    {
        QAbstractItemModel* model = f.DBList1->model();
        // A model can hand over its rows in batches; until it has nothing more to fetch, rowCount
        // gives just the number loaded so far and the list would look shorter than it is.
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList names;
        for (int r = 0; r < f.DBList1->model()->rowCount(); ++r)
            names << f.DBList1->model()->index(r, 0).data().toString();
        return names;
    }
    formUteis& open()
    {
        auto& f = Forms::get<formUteis>();
        f.showModeless(Forms::OwnsItself);
        return f;
    }

    // Being a member, it outlives the test body, and GoogleTest builds a new fixture for each
    // test, so the recorded calls start empty.
    Telephony::FakeDialer dialer;
};

TEST_F(FormUteisTest, AFramelessToolWindowOpenOnTheFirstRecord)
{
    addRows({{QStringLiteral("Bombeiros"), QStringLiteral("193")}, {QStringLiteral("Polícia"), QStringLiteral("190")}});
    auto& f = open();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The flags also carry hints such as the frameless one; the mask leaves just the window type
    // to compare.
    EXPECT_EQ(f.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f.caption().isEmpty());
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Bombeiros"));
    EXPECT_EQ(f.txttel->text(), QStringLiteral("193"));
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("Bombeiros"), QStringLiteral("Polícia")}));
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));
    EXPECT_TRUE(f.cmdDial->isEnabled());
    EXPECT_EQ(f.cmdDial->text(), QStringLiteral("&Discar"));
    EXPECT_TRUE(f.cmdDial->font().italic());
    EXPECT_EQ(TelefonesPlugin().Identify(), QStringLiteral("Telefones Úteis"));
}

TEST_F(FormUteisTest, TheNumberTakesDigitsAndCommasAndEnablesDialing)
{
    auto& f = open();
    EXPECT_FALSE(f.cmdDial->isEnabled());
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    f.txttel->setFocus();
    // Of the seven keys, the a, the space and the x are refused with a beep, which leaves 12,3 and
    // three beeps.
    QTest::keyClicks(f.txttel, QStringLiteral("12a,3 x"));
    EXPECT_EQ(f.txttel->text(), QStringLiteral("12,3"));
    EXPECT_EQ(dialogs.beeps(), 3);
    EXPECT_TRUE(f.cmdDial->isEnabled());
    // A number made of spaces counts as none. Typing 5 after them enables the button, and erasing
    // it leaves the spaces and disables it again, so the state follows the text and not the keys.
    f.txttel->setText(QStringLiteral("   "));
    EXPECT_FALSE(f.cmdDial->isEnabled());
    QTest::keyClick(f.txttel, Qt::Key_5);
    EXPECT_TRUE(f.cmdDial->isEnabled());
    QTest::keyClick(f.txttel, Qt::Key_Backspace);
    EXPECT_FALSE(f.cmdDial->isEnabled());
    // Lengths: 15 digits, 30 letters of name.
    f.txttel->clear();
    // Seventeen digits are typed and fifteen stay; below, thirty-one letters leave thirty.
    QTest::keyClicks(f.txttel, QStringLiteral("12345678901234567"));
    EXPECT_EQ(f.txttel->text().size(), 15);
    QTest::keyClicks(f.txtnome, QString(31, QLatin1Char('n')));
    EXPECT_EQ(f.txtnome->text().size(), 30);
}

TEST_F(FormUteisTest, NewEditSaveAndCancelFollowTheStateTable)
{
    addRows({{QStringLiteral("Bombeiros"), QStringLiteral("193")}});
    auto& f = open();
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    EXPECT_EQ(buttons(f), QStringLiteral("001011"));
    EXPECT_TRUE(f.txtnome->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.txtnome);
    f.txtnome->setText(QStringLiteral("Farmácia D'Ávila"));
    QTest::keyClicks(f.txttel, QStringLiteral("3333,4444"));
    // Saving writes the new row and then reads the book again, which puts the window back on the
    // first record and in the browsing state.
    QTest::mouseClick(f.button1(2), Qt::LeftButton);
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));
    EXPECT_EQ(storedRows(), 2);
    // Re-read: the first record again, the list with the new name.
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Bombeiros"));
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("Bombeiros"), QStringLiteral("Farmácia D'Ávila")}));

    // The window is on Bombeiros after the save, not on the pharmacy just added, so that is the
    // record this edit opens and the cancel restores.
    QTest::mouseClick(f.button1(1), Qt::LeftButton);
    EXPECT_EQ(buttons(f), QStringLiteral("001011"));
    f.txtnome->setText(QStringLiteral("Não gravar"));
    QTest::mouseClick(f.button1(4), Qt::LeftButton);
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Bombeiros"));
    // The box showing the old name is not proof enough; this asks the book itself whether the
    // cancelled name was written.
    EXPECT_EQ(Database::openBook(QStringLiteral("cadastro.mdb"))
                  .scalar(QStringLiteral("select count(*) from uteis where nome = 'Não gravar'")).toInt(), 0);

    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    f.txtnome->setText(QStringLiteral("Também não"));
    QTest::mouseClick(f.button1(4), Qt::LeftButton);
    EXPECT_EQ(storedRows(), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FormUteisTest, TheClickedRowIsTheOneShownEvenWithEqualNames)
{
    // The numbers are unique and equal to the row plus one, so the number box tells which record
    // is open even where names are equal, or equal but for case.
    addRows({{QStringLiteral("Ana"), QStringLiteral("1")},
             {QStringLiteral("D'Ávila"), QStringLiteral("2")},
             {QStringLiteral("Ana"), QStringLiteral("3")},
             {QStringLiteral("ana"), QStringLiteral("4")},
             {QStringLiteral("' or ''='"), QStringLiteral("5")}});
    auto& f = open();
    EXPECT_EQ(f.DBList1->currentRow(), 0);   // the first record, highlighted as shown
    // Row 2 is the second Ana. A search by name would stop at row 0 and show 1, so expecting 3
    // shows that the clicked row decides. The list also goes backwards, to row 0 and then to row 2
    // again.
    const struct {
        int row;
        const char* number;
    } clicks[] = {{1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {0, "1"}, {2, "3"}};
    for (const auto& c : clicks) {
        clickName(f, c.row);
        EXPECT_EQ(f.txttel->text(), QLatin1String(c.number)) << c.row;
        EXPECT_EQ(f.DBList1->currentRow(), c.row);
    }
    // The arrow keys move the record with the highlight.
    f.DBList1->setFocus();
    // The last click left the highlight on row 2, so one step down reaches row 3, whose number is
    // 4.
    QTest::keyClick(f.DBList1, Qt::Key_Down);
    EXPECT_EQ(f.txttel->text(), QStringLiteral("4"));
    // The name is a value, never part of the criterion.
    EXPECT_TRUE(f.FindByName(QStringLiteral("' or ''='")));
    EXPECT_EQ(f.txttel->text(), QStringLiteral("5"));
    EXPECT_FALSE(f.FindByName(QStringLiteral("Ninguém")));
}

TEST_F(FormUteisTest, EditAndDeleteActOnTheClickedRowOfTwoEqualNames)
{
    addRows({{QStringLiteral("SAMU"), QStringLiteral("192")}, {QStringLiteral("SAMU"), QStringLiteral("999")},
             {QStringLiteral("Polícia"), QStringLiteral("190")}});
    auto& f = open();
    // Reads the numbers in rowid order, which here is the order of insertion, so the position in
    // the result tells which of the two equal names was changed.
    auto numbers = [] {
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        auto rs = db.openRecordset(QStringLiteral("select telefone from uteis order by rowid"));
        QStringList all;
        for (; !rs->isEOF(); rs->moveNext())
            all << rs->value(0).toString();
        return all;
    };
    clickName(f, 1);
    EXPECT_EQ(f.txttel->text(), QStringLiteral("999"));
    QTest::mouseClick(f.button1(1), Qt::LeftButton);
    f.txttel->setText(QStringLiteral("998"));
    QTest::mouseClick(f.button1(2), Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("192"), QStringLiteral("998"), QStringLiteral("190")}));

    // The save put the window back on the first record, so the row has to be clicked again;
    // without this the deletion would take 192, the other SAMU.
    clickName(f, 1);
    EXPECT_EQ(f.txttel->text(), QStringLiteral("998"));
    // The answer is queued before the click, because the box is asked and answered while the click
    // is being handled.
    dialogs.answerMsgBox(Msg::OK);
    QTest::mouseClick(f.button1(3), Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("192"), QStringLiteral("190")}));
    EXPECT_EQ(f.txttel->text(), QStringLiteral("192"));
    EXPECT_EQ(f.DBList1->currentRow(), 0);
}

TEST_F(FormUteisTest, AnEntryWithoutNameAndNumberIsRefused)
{
    auto& f = open();
    // Both kinds of blank name are tried with an untouched number: spaces count as nothing typed.
    for (const char* blanks : {"", "   "}) {
        QTest::mouseClick(f.button1(0), Qt::LeftButton);
        f.txtnome->setText(QString::fromLatin1(blanks));
        QTest::mouseClick(f.button1(2), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1) << blanks;
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Digite o nome e o número do telefone antes de salvar."));
        EXPECT_EQ(buttons(f), QStringLiteral("001011"));   // still typing, nothing lost
        EXPECT_EQ(storedRows(), 0);
        // Returns to the browsing state, since Novo is disabled while a record is being typed and
        // the next round begins with it.
        QTest::mouseClick(f.button1(4), Qt::LeftButton);
        dialogs.clear();
    }
    // Nor is it kept by closing the window.
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    // Sair closes the window with an empty new record pending. Closing stores a record that has
    // something typed, so this is the case where it must store nothing.
    QTest::mouseClick(f.button1(5), Qt::LeftButton);
    EXPECT_EQ(storedRows(), 0);

    // Sair unloaded the first window, so f can no longer be used and a new one is loaded.
    auto& again = open();
    QTest::mouseClick(again.button1(0), Qt::LeftButton);
    // A number without a name is enough: an entry is refused when both are blank, and this one is
    // stored without a message.
    QTest::keyClicks(again.txttel, QStringLiteral("192"));
    QTest::mouseClick(again.button1(2), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(FormUteisTest, DeletingAsksWithoutIconAndAlwaysShowsTheFirst)
{
    addRows({{QStringLiteral("Um"), QStringLiteral("1")}, {QStringLiteral("Dois"), QStringLiteral("2")},
             {QStringLiteral("Três"), QStringLiteral("3")}});
    auto& f = open();
    clickName(f, 1);
    ASSERT_EQ(f.txtnome->text(), QStringLiteral("Dois"));
    dialogs.answerMsgBox(Msg::Cancel);
    QTest::mouseClick(f.button1(3), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Você quer realmente Excluir este Registro?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Excluir Registro"));
    // The style is compared as a whole, not by a mask, so an added icon would fail here.
    EXPECT_EQ(dialogs.messages()[0].style, Msg::OKCancel);
    EXPECT_EQ(storedRows(), 3);
    // Even a refused deletion returns to the first record, although the second one was open when
    // the question came.
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Um"));

    // The window is on Um after the cancel, so Dois has to be chosen again before the deletion
    // that is confirmed.
    clickName(f, 1);
    dialogs.answerMsgBox(Msg::OK);
    QTest::mouseClick(f.button1(3), Qt::LeftButton);
    EXPECT_EQ(storedRows(), 2);
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Um"));
    // The list keeps the order of insertion: sorted by name, Três would come before Um.
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("Um"), QStringLiteral("Três")}));
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));
}

TEST_F(FormUteisTest, AnEmptyBookSaysWhyAndStaysUsable)
{
    auto& f = open();
    // Editar stays enabled in an empty book. The click explains itself in a message and leaves the
    // window browsing, with the same buttons as before.
    QTest::mouseClick(f.button1(1), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("Não há registro para editar.")));
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));

    // Nothing to delete is said without asking first.
    QTest::mouseClick(f.button1(3), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].prompt, QStringLiteral("Não há registro para excluir."));
    // No bit of the question style is set, so this box just informs and there is no answer to
    // queue for it. The first message is still in the list, so this one is at index 1.
    EXPECT_EQ(dialogs.messages()[1].style & Msg::OKCancel, 0);
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));

    // After the two refusals a new entry can still be made, and being the sole record it is also
    // the first one shown after the save.
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    QTest::keyClicks(f.txtnome, QStringLiteral("Primeiro"));
    QTest::mouseClick(f.button1(2), Qt::LeftButton);
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Primeiro"));
}

TEST_F(FormUteisTest, ARefusedSaveKeepsWhatWasTyped)
{
    auto& f = open();
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    QTest::keyClicks(f.txtnome, QStringLiteral("Oficina"));
    // The book refuses the row (as a full disk or a locked file would).
    {
        // The trigger is added while the new record is being typed, so opening the record works
        // and the insert at Salvar is what fails. Abort undoes the statement, so no partial row
        // remains.
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("create trigger recusa before insert on uteis "
                                              "begin select raise(abort, 'recusado'); end")));
    }
    QTest::mouseClick(f.button1(2), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("O registro não foi salvo.")));
    // The window stays in the typing state with the text in place, so the user could try again;
    // Cancelar is still the way out.
    EXPECT_EQ(buttons(f), QStringLiteral("001011"));
    EXPECT_EQ(f.txtnome->text(), QStringLiteral("Oficina"));
    QTest::mouseClick(f.button1(4), Qt::LeftButton);
    EXPECT_EQ(buttons(f), QStringLiteral("110101"));
}

TEST_F(FormUteisTest, EachDialingResultHasItsText)
{
    // The stored number has a space at each end. The dialer must receive 3333,4444, trimmed but
    // with its comma, as checked after the loop.
    addRows({{QStringLiteral("Pizzaria"), QStringLiteral(" 3333,4444 ")}});
    auto& f = open();
    // A null text marks the result that shows no message. The value -9 is not among those with a
    // text of their own, so it stands for other failures and gets the general one.
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {0, nullptr},
        {-2, "No telephony dialing application is running and none could be started."},
        {-3, "The queue of pending telephony dialing requests is full."},
        {-4, "The phone number is not valid."},
        {-9, "Unknown error."},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        dialer.setResult(c.result);
        QTest::mouseClick(f.cmdDial, Qt::LeftButton);
        if (!c.text) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1) << c.result;
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Error dialing number : ") + QLatin1String(c.text));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("CrPTel"));
        EXPECT_EQ(dialogs.messages()[0].style, Msg::OKOnly);
    }
    // The five clicks reached the dialer, the failing ones too: these messages come from its
    // results and not from a check made beforehand.
    ASSERT_EQ(dialer.calls().size(), 5);
    EXPECT_EQ(dialer.calls()[0].address, QStringLiteral("3333,4444"));
    EXPECT_EQ(dialer.calls()[0].application, QString());
    EXPECT_EQ(dialer.calls()[0].calledParty, QStringLiteral("Corvane"));
    EXPECT_EQ(dialer.calls()[0].comment, QString());
}

TEST_F(FormUteisTest, AStoredNumberWithALetterNeverReachesTheDialer)
{
    addRows({{QStringLiteral("Estranho"), QStringLiteral("12a")}});
    auto& f = open();
    // The row was written straight to the book, past the key filter of the box. The button is
    // enabled for any text that is not blank, so the letter is found at the click: same message as
    // result -4, but without a call.
    ASSERT_TRUE(f.cmdDial->isEnabled());
    QTest::mouseClick(f.cmdDial, Qt::LeftButton);
    EXPECT_TRUE(dialer.calls().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Error dialing number : The phone number is not valid."));
}

TEST_F(FormUteisTest, AThirtyCharacterNameIsWholeInItsBox)
{
    // Names as long as the box takes.
    const QStringList names{QStringLiteral("Assistência Técnica Geladeiras"),
                            QStringLiteral("Pronto-Socorro Municipal Leste"), QString(30, QLatin1Char('W')),
                            QString(30, QLatin1Char('M'))};
    // Guards the test data: a name edited to be shorter would still fit its box and the check
    // would prove less than it claims.
    for (const QString& name : names)
        ASSERT_EQ(name.size(), 30);
    addRows({{names[0], QStringLiteral("32221234")}, {names[1], QStringLiteral("32224321")},
             {names[2], QStringLiteral("1")}, {names[3], QStringLiteral("2")}});
    auto& f = open();
    // Each pair gives a name for the failure text and the step that brings the window to the state
    // to be measured. W and M are wide letters in a proportional font, so thirty of them need far
    // more room than an ordinary name of that length.
    expectNothingCut(&f, {
        {"o primeiro nome", [&] { clickName(f, 0); }},
        {"o segundo nome", [&] { clickName(f, 1); }},
        {"trinta letras largas", [&] { clickName(f, 2); }},
        {"outras trinta", [&] { clickName(f, 3); }},
        {"um nome novo digitado", [&] {
             // Here the name is typed into a new record instead of read from the book. It comes
             // after the list clicks because it leaves the window in the typing state.
             QTest::mouseClick(f.button1(0), Qt::LeftButton);
             QTest::keyClicks(f.txtnome, names[1]);
         }},
    });
}

TEST_F(FormUteisTest, TypingPastThirtyLettersBeeps)
{
    auto& f = open();
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    // Thirty-two letters are typed, thirty are kept and the other two beep once each.
    QTest::keyClicks(f.txtnome, QString(32, QLatin1Char('n')));
    EXPECT_EQ(f.txtnome->text(), QString(30, QLatin1Char('n')));
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(FormUteisTest, ANameStoresWhatItShowsAtItsLimit)
{
    auto& f = open();
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    // Typing and pasting enter the box by different paths, so each text is tried both ways with
    // the same expected result.
    const Road roads[] = {{"typed", TypedText::type}, {"pasted", TypedText::paste}};
    for (const Road& road : roads)
        for (const TypedText::Row& row : TypedText::rowsFor(30)) {
            SCOPED_TRACE(std::string(road.name) + ", " + row.name);
            // Each round adds a record of its own; the save at the end of the round brings back
            // the browsing state that Novo needs.
            QTest::mouseClick(f.button1(0), Qt::LeftButton);
            road.in(f.txtnome, row.in);
            EXPECT_EQ(f.txtnome->text(), row.kept);
            QTest::keyClicks(f.txttel, QStringLiteral("193"));
            QTest::mouseClick(f.button1(2), Qt::LeftButton);
            EXPECT_TRUE(dialogs.messages().isEmpty());
            // After the save the window shows the first record again, so the new one is taken from
            // the book by its highest rowid. It is compared with the same text the box showed,
            // which catches a name cut or changed on the way to storage.
            EXPECT_EQ(Database::openBook(QStringLiteral("cadastro.mdb"))
                          .scalar(QStringLiteral("select nome from uteis order by rowid desc limit 1")).toString(),
                      row.kept);
        }
}

TEST_F(FormUteisTest, APastedNumberKeepsItsDigits)
{
    auto& f = open();
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    f.txtnome->setText(QStringLiteral("Museu"));
    f.txttel->setFocus();
    struct Road { const char* name; std::function<void()> paste; };
    // The shortcut arrives as a key event and would meet a key filter, while the second road calls
    // paste() directly and passes no key, so filtering keys alone would not cover it.
    const Road roads[] = {
        {"keys", [&] { QTest::keySequence(f.txttel, QKeySequence::Paste); }},
        {"menu", [&] { f.txttel->paste(); }},
    };
    for (const Road& road : roads) {
        f.txttel->clear();
        // The brackets, the space and the hyphen are dropped and 11, 3088 and 6090 join into ten
        // digits, without a beep.
        QGuiApplication::clipboard()->setText(QStringLiteral("(11) 3088-6090"));
        road.paste();
        EXPECT_EQ(f.txttel->text(), QStringLiteral("1130886090")) << road.name;
        EXPECT_EQ(dialogs.beeps(), 0) << road.name;
        // A text that is no number changes nothing, and is heard.
        QGuiApplication::clipboard()->setText(QStringLiteral("ramal 21"));
        // The text has digits too, but its letters make the whole paste refused: 21 is not added
        // to the number, and one beep sounds.
        road.paste();
        EXPECT_EQ(f.txttel->text(), QStringLiteral("1130886090")) << road.name;
        EXPECT_EQ(dialogs.beeps(), 1) << road.name;
        // Also sets the beep count back to zero, which the next road expects after its first
        // paste.
        dialogs.clear();
    }
    EXPECT_TRUE(f.cmdDial->isEnabled());
    QTest::mouseClick(f.button1(2), Qt::LeftButton);
    EXPECT_EQ(Database::openBook(QStringLiteral("cadastro.mdb"))
                  .scalar(QStringLiteral("select telefone from uteis where nome = 'Museu'")).toString(),
              QStringLiteral("1130886090"));
}

TEST_F(FormUteisTest, ClosingWhileTypingKeepsTheRecord)
{
    auto& f = open();
    QTest::mouseClick(f.button1(0), Qt::LeftButton);
    QTest::keyClicks(f.txtnome, QStringLiteral("Chaveiro"));
    QTest::keyClicks(f.txttel, QStringLiteral("5555"));
    // Sair, unlike Cancelar, stores the record being typed before the window is unloaded; the
    // query below reads it from the book.
    QTest::mouseClick(f.button1(5), Qt::LeftButton);
    EXPECT_EQ(Forms::loaded<formUteis>(), nullptr);
    EXPECT_EQ(Database::openBook(QStringLiteral("cadastro.mdb"))
                  .scalar(QStringLiteral("select telefone from uteis where nome = 'Chaveiro'")).toString(),
              QStringLiteral("5555"));
}

TEST_F(FormUteisTest, AnUnusableBookIsNamedByRunAndNothingIsWritten)
{
    // An empty list would let the user think the numbers were deleted.
    BookDamage::expectEachUnusableBookNamed<TelefonesPlugin, formUteis>(folder());
}

TEST_F(FormUteisTest, EscapeLeavesAnEditAsCancelarDoesAndOtherwiseKeepsTheWindow)
{
    addRows({{QStringLiteral("Bombeiros"), QStringLiteral("193")}});
    auto& f = open();
    for (int command : {0, 1}) {   // Novo, Editar
        SCOPED_TRACE(command);
        QTest::mouseClick(f.button1(command), Qt::LeftButton);
        EXPECT_EQ(buttons(f), QStringLiteral("001011"));
        f.txtnome->setText(QStringLiteral("Não gravar"));
        // Sent to the name box, where the typing happens. The result is that of Cancelar: browsing
        // buttons, the first record back and no row added, so the next round can start with
        // Editar.
        QTest::keyClick(f.txtnome, Qt::Key_Escape);
        EXPECT_EQ(buttons(f), QStringLiteral("110101"));
        EXPECT_EQ(f.txtnome->text(), QStringLiteral("Bombeiros"));
        EXPECT_EQ(storedRows(), 1);
    }
    // Browsing, Escape closes nothing.
    QTest::keyClick(f.DBList1, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Forms::loaded<formUteis>(), &f);
}

// Typing while the book is only shown changes no stored entry, whatever the
// road; the keys typed at once after Alt+N or Alt+E go to the record it
// opens, and only "Salvar" stores them.
TEST_F(FormUteisTest, BrowsingStoresNothingTypedAndTheKeysAfterNovoOrEditarGoToItsRecord)
{
    const QStringList start{QStringLiteral("Samu=192"), QStringLiteral("Defesa Civil=199")};
    auto stored = [] {
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        auto rs = db.openRecordset(QStringLiteral("select nome, telefone from uteis order by rowid"));
        QStringList all;
        for (; !rs->isEOF(); rs->moveNext())
            all << rs->value(0).toString() + QLatin1Char('=') + rs->value(1).toString();
        return all;
    };
    // The keys go to whatever has the focus at the moment of the call and not to a named box, so
    // these roads also check where the focus is after each command.
    auto typed = [](const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
    auto alt = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); };
    struct Road {
        const char* name;
        std::function<void(formUteis&)> act;
        const char* shownName;     // the name box after the road
        QStringList afterSave;     // empty: the window is still browsing
    };
    const Road roads[] = {
        {"keys at once after opening",
         [&](formUteis& f) {
             // Typed into the name box while browsing. The moves to row 1 and back matter, because
             // leaving a record is when a changed bound box could be written to the book.
             typed(QStringLiteral("Def"));
             clickName(f, 1);
             clickName(f, 0);
         },
         "Samu", {}},
        {"a click into each box, then keys and a list click",
         [&](formUteis& f) {
             QTest::mouseClick(f.txtnome, Qt::LeftButton);
             typed(QStringLiteral("ZZ"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
             QTest::mouseClick(f.txttel, Qt::LeftButton);
             typed(QStringLiteral("9"));
             // Pastes the 123 placed on the clipboard before the loop, so the number box is tried
             // by keys and by paste before the list click leaves the record.
             QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
             clickName(f, 1);
         },
         "Defesa Civil", {}},
        {"Alt+N then keys at once",
         [&](formUteis&) {
             // There is no click or wait between the shortcut and the text: the new record must be
             // open and its name box focused as soon as the shortcut has been handled. Tab then
             // leads to the number.
             alt(Qt::Key_N);
             typed(QStringLiteral("Novo contato"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             typed(QStringLiteral("190"));
         },
         "Novo contato", start + QStringList{QStringLiteral("Novo contato=190")}},
        {"Alt+E then keys at once",
         [&](formUteis&) {
             alt(Qt::Key_E);
             // The typed name replaces the old one instead of being added to it: the expected text
             // is SAMU, not SamuSAMU, and the number stays 192.
             typed(QStringLiteral("SAMU"));
         },
         "SAMU", {QStringLiteral("SAMU=192"), QStringLiteral("Defesa Civil=199")}},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        {
            // Some roads store rows, so the table is emptied and filled again to give each one the
            // same two records.
            Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
            ASSERT_TRUE(db.execute(QStringLiteral("delete from uteis")));
        }
        addRows({{QStringLiteral("Samu"), QStringLiteral("192")}, {QStringLiteral("Defesa Civil"), QStringLiteral("199")}});
        auto& f = open();
        // focusWidget returns null while no window of the program has the focus, so the keys must
        // wait until this one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(QApplication::focusWidget(), f.txtnome);
        road.act(f);
        EXPECT_EQ(f.txtnome->text(), QLatin1String(road.shownName));
        // Checked before Salvar for the editing roads too: what they typed is in the boxes but not
        // yet in the book.
        EXPECT_EQ(stored(), start);
        // An empty list marks the roads that stay in browsing. There the refused keys must be
        // heard as beeps, so the user is not left typing into a box that silently ignores it.
        if (road.afterSave.isEmpty()) {
            EXPECT_FALSE(f.isEditing());
            EXPECT_GT(dialogs.beeps(), 0);
        } else {
            ASSERT_TRUE(f.isEditing());
            QTest::mouseClick(f.button1(2), Qt::LeftButton);
            EXPECT_EQ(stored(), road.afterSave);
        }
        EXPECT_TRUE(dialogs.messages().isEmpty());
        // Unloaded so that the next road opens a window that reads the refilled table and starts
        // with the focus on the name box.
        f.unload();
        dialogs.clear();
    }
}
