// What the user types into the subject and details boxes: kept in the
// current appointment, never taken where no appointment could hold it.
#include "AgendaFixture.h"

#include "agenda/formAgendar.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/TextBox.h"
#include "support/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The boxes and the done flag are expected to open and close together, so one flag covers all four
// controls. Read-only is checked rather than disabled, since the boxes must stay reachable for
// reading. An enciphered record breaks this pairing and is checked by hand in its own test.
void expectTakesInput(formAgenda& f, bool takes)
{
    EXPECT_EQ(f.Text1->isReadOnly(), !takes);
    EXPECT_EQ(f.Text2->isReadOnly(), !takes);
    EXPECT_EQ(f.Option3->isEnabled(), takes);
    EXPECT_EQ(f.Option4->isEnabled(), takes);
}

// Sets the calendar's date first and then calls the range handler with that day as both ends, so
// that control and list are asked for the same day.
void pickDay(formAgenda& f, const QDate& day)
{
    f.DCalCtl1->setDDate(day);
    f.DCalCtl1_DateRangeSelect(day, day);
}

} // namespace

class AgendaTyping : public AgendaFixture {};

TEST_F(AgendaTyping, WithNoAppointmentShownTheEntryBoxesOnlyShow)
{
    formAgenda& f = openAgenda();
    // The table is empty at this point, so no record stands behind the boxes.
    expectTakesInput(f, false);
    // Still reached for reading, but typing, pasting and the flag do nothing.
    EXPECT_NE(f.Text1->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(f.Text1, QStringLiteral("perdido"));
    // The clipboard is filled first so that Ctrl+V has something to insert; an empty clipboard
    // would let the check pass for nothing.
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    QTest::keyClick(f.Text2, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(f.Option3, Qt::LeftButton);
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_TRUE(f.Text2->text().isEmpty());
    EXPECT_TRUE(f.txtrealizado->text().isEmpty());

    // "Agendar": nothing to hold the typing until the dialog's OK adds the record.
    f.button1(0)->click();
    formAgendar* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    // The dialog is open but has added no record yet, so the boxes must stay closed.
    expectTakesInput(f, false);
    dialog->mskhorario->setText(QStringLiteral("09:30"));
    dialog->btok->click();
    expectTakesInput(f, true);
    QTest::keyClicks(f.Text1, QStringLiteral("Dentista"));
    QTest::keyClicks(f.Text2, QStringLiteral("Levar exames"));
    f.button1(1)->click();
    // Comparing the whole column with a one-element list also proves that nothing typed earlier,
    // such as "perdido", became a row of its own.
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), QStringList{"Dentista"});
    EXPECT_EQ(gridColumn(f, QStringLiteral("detalhes")), QStringList{"Levar exames"});
    expectTakesInput(f, true);

    // Every way to an empty list closes the boxes again; a row opens them.
    const QDate empty(2004, 3, 10);
    // No appointment exists on 10 March, so picking it empties the list, while 17 March holds the
    // one just saved.
    pickDay(f, empty);
    expectTakesInput(f, false);
    pickDay(f, QDate(2004, 3, 17));
    expectTakesInput(f, true);
    pickDay(f, empty);
    f.button1(0)->click();
    // OK with the dialog's fields untouched is enough to open a new record on the empty day.
    // Cancelling it then leaves no row to fall back on, so the boxes close again.
    Forms::loaded<formAgendar>()->btok->click();
    expectTakesInput(f, true);
    f.button1(4)->click(); // the new record dropped
    expectTakesInput(f, false);
    pickDay(f, QDate(2004, 3, 17));
    // The answer is queued before the click because the confirmation is asked, and must be
    // answered, while the click is still being handled.
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click(); // the only row deleted
    EXPECT_EQ(storedCount(), 0);
    expectTakesInput(f, false);
}

// Typing over the shown appointment opens its entry at the first key; a
// close stores it, a move asks first and stores it on "Salvar".
TEST_F(AgendaTyping, TypingIntoAShownAppointmentIsStoredByACloseOrByAMoveTheUserLetSave)
{
    // One way of leaving the shown appointment. The asks member says whether a question is
    // expected: it decides if an answer is queued and how many messages are counted afterwards.
    struct Road {
        const char* name;
        std::function<void(formAgenda&)> leave;
        bool asks;
    };
    const Road roads[] = {
        {"another row", [this](formAgenda& f) { clickRow(f, 1); }, true},
        {"another day", [](formAgenda& f) { pickDay(f, QDate(2004, 3, 1)); }, true},
        {"Hoje", [](formAgenda& f) { QTest::mouseClick(f.Option2, Qt::LeftButton); }, true},
        {"the close box", [](formAgenda& f) { f.close(); }, false},
        {"Fechar", [](formAgenda& f) { f.cmdFechar->click(); }, false},
        {"closing all", [](formAgenda&) { Forms::unloadAll(); }, false},
    };
    // Each road starts from an empty table, a cleared message log and a newly opened window, so
    // that no edit carries over from the one before.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        dialogs.clear();
        db().execute(QStringLiteral("delete from agenda"));
        // The later date is listed first, so this record is row 0 and shown on opening, while
        // "outro" is row 1, the target of the "another row" road.
        const qint64 shown = add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("Dentista"));
        add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("outro"));
        formAgenda& f = openAgenda();
        ASSERT_EQ(f.Text1->text(), QStringLiteral("Dentista"));
        expectTakesInput(f, true);
        EXPECT_FALSE(f.button1(1)->isEnabled());
        // The cursor goes to the end so that the keys append: "Dentista", then a space, then "10h"
        // gives "Dentista 10h". Typed at the start, they would produce a different subject.
        f.Text1->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.Text1, QStringLiteral(" "));
        EXPECT_TRUE(f.button1(1)->isEnabled() && f.button1(4)->isEnabled()) << "the first key opens the entry";
        QTest::keyClicks(f.Text1, QStringLiteral("10h"));
        QTest::keyClicks(f.Text2, QStringLiteral("Levar exames"));
        // Queued just for the roads that ask. The closing roads must store without a question,
        // which the message count of 0 confirms.
        if (road.asks)
            dialogs.answerMsgBox(Msg::Save);
        road.leave(f);
        // Read from the table by key, since the closing roads leave no open window whose boxes
        // could be compared.
        EXPECT_EQ(stored(shown, QStringLiteral("compromisso")).toString(), QStringLiteral("Dentista 10h"));
        EXPECT_EQ(stored(shown, QStringLiteral("detalhes")).toString(), QStringLiteral("Levar exames"));
        EXPECT_EQ(dialogs.messages().size(), road.asks ? 1 : 0);
        // The buttons are looked at only after a move, where the window is still open.
        if (road.asks) {
            EXPECT_FALSE(f.button1(1)->isEnabled()) << "stored: nothing left to save or cancel";
        }
        Forms::unloadAll();
        // Qt holds back objects released with deleteLater until the event loop runs. Sending those
        // events here destroys the old window now, before the next pass opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A new appointment being typed when the user moves elsewhere: "Salvar"
// stores it and moves, "Descartar" drops it and moves, "Cancelar" keeps it
// open where it was. The buttons say which.
TEST_F(AgendaTyping, AMoveWhileANewAppointmentIsTypedAsksWhatBecomesOfIt)
{
    const QDate today(2004, 3, 17);
    setNow(QDateTime(today, QTime(8, 0)));
    // A move is described by how it is made and by a test of whether it took place. The second
    // part must hold for "Cancelar" as well, where the book has to look as if nothing was clicked.
    struct Move {
        const char* name;
        std::function<void(formAgenda&)> go;
        std::function<bool(formAgenda&)> moved;
    };
    const Move moves[] = {
        {"a day in the calendar", [](formAgenda& f) { pickDay(f, QDate(2004, 3, 1)); },
         [](formAgenda& f) {
             // Calendar and start date box must agree whichever way the question was answered:
             // both on 1 March after a move, neither of them there after "Cancelar".
             const bool there = f.DCalCtl1->dDate() == QDate(2004, 3, 1);
             EXPECT_EQ(there, f.txtstart->text() == QStringLiteral("01/03/2004"));
             return there;
         }},
        {"Hoje", [](formAgenda& f) { QTest::mouseClick(f.Option2, Qt::LeftButton); },
         [](formAgenda& f) {
             // Exactly one of the two options may be checked, so a refused move has to put the
             // earlier choice back, not just clear "Hoje".
             EXPECT_NE(f.Option1->isChecked(), f.Option2->isChecked());
             return f.Option2->isChecked();
         }},
        {"a row of the list", [this](formAgenda& f) { clickRow(f, 1); },
         [](formAgenda& f) { return f.Text1->text() == QStringLiteral("antigo"); }},
    };
    const int answers[] = {Msg::Save, Msg::Discard, Msg::Cancel};
    // Counts rows by the typed subject in the table itself, so a record that is open but not yet
    // stored counts as 0.
    const auto typedRows = [this] {
        return db().scalar(QStringLiteral("select count(*) from agenda where compromisso = 'Dentista'")).toInt();
    };
    // Three moves with three answers each make nine passes, each with its own table contents and
    // window.
    for (const Move& move : moves)
        for (int answer : answers) {
            SCOPED_TRACE(std::string(move.name) + ", answer " + std::to_string(answer));
            dialogs.clear();
            db().execute(QStringLiteral("delete from agenda"));
            // One appointment for today and one for 1 March, so that each move has somewhere to
            // go; "antigo" is the row whose subject shows that the list move worked.
            add(today, QStringLiteral("10:00"), QStringLiteral("hoje"));
            add(QDate(2004, 3, 1), QStringLiteral("09:00"), QStringLiteral("antigo"));
            formAgenda& f = openAgenda();
            f.button1(0)->click();
            formAgendar* dialog = Forms::loaded<formAgendar>();
            ASSERT_NE(dialog, nullptr);
            dialog->mskhorario->setText(QStringLiteral("11:00"));
            dialog->btok->click();
            QTest::keyClicks(f.Text1, QStringLiteral("Dentista"));

            dialogs.answerMsgBox(answer);
            move.go(f);
            // Exactly one question: a move that fires more than one handler must not ask twice.
            ASSERT_EQ(dialogs.messages().size(), 1);
            const auto* asked = dialogs.lastMessage();
            EXPECT_EQ(asked->style, Msg::SaveDiscardCancel | Msg::Question);
            EXPECT_EQ(asked->owner, &f);
            // "Descartar" and "Cancelar" both leave 0 rows, for different reasons: the first has
            // dropped the record, the second still has it open and unsaved.
            EXPECT_EQ(typedRows(), answer == Msg::Save ? 1 : 0);
            EXPECT_EQ(move.moved(f), answer != Msg::Cancel);
            // The buttons tell the truth: a record open only after "Cancelar".
            EXPECT_EQ(f.button1(1)->isEnabled(), answer == Msg::Cancel);
            EXPECT_EQ(f.button1(4)->isEnabled(), answer == Msg::Cancel);
            EXPECT_EQ(f.button1(0)->isEnabled(), answer != Msg::Cancel);
            // Keeping the record open has to mean it is still usable: the text is intact, "Salvar"
            // stores it, and the message count stays at 1 because saving asks nothing more.
            if (answer == Msg::Cancel) {
                EXPECT_EQ(f.Text1->text(), QStringLiteral("Dentista"));
                f.button1(1)->click();
                EXPECT_EQ(typedRows(), 1);
                EXPECT_EQ(dialogs.messages().size(), 1);
            }
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

TEST_F(AgendaTyping, SubjectAndDetailsStoreWhatTheyShowAtTheirLimits)
{
    formAgenda& f = openAgenda();
    struct Box { const char* name; TextBox* box; const char* field; int limit; };
    // Each box is paired with the column it is bound to and the greatest length it may hold. The
    // limit also selects the sample rows, so the texts are built around 60 for the subject and 255
    // for the details.
    const Box boxes[] = {{"subject", f.Text1, "compromisso", 60}, {"details", f.Text2, "detalhes", 255}};
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    // Typing arrives key by key and pasting in one piece, so a limit enforced on one path alone
    // would show up on the other.
    const Road roads[] = {{"typed", TypedText::type}, {"pasted", TypedText::paste}};
    for (const Box& b : boxes)
        for (const Road& road : roads)
            for (const TypedText::Row& row : TypedText::rowsFor(b.limit)) {
                SCOPED_TRACE(std::string(b.name) + ", " + road.name + ", " + row.name);
                // "Agendar", its OK, the text, "Salvar": the road of a new appointment.
                f.button1(0)->click();
                formAgendar* dialog = Forms::loaded<formAgendar>();
                ASSERT_NE(dialog, nullptr);
                // The dialog's OK is what opens the record; before it the boxes are read-only and
                // the text would be lost.
                dialog->btok->click();
                road.in(b.box, row.in);
                // Checked before saving: the box must already show the shortened or adjusted text,
                // so that the user sees what will be stored. The table is compared with the same
                // value afterwards.
                EXPECT_EQ(b.box->text(), row.kept);
                f.button1(1)->click();
                EXPECT_TRUE(dialogs.messages().isEmpty());
                // The table is not emptied between passes, so the highest key is used to find the
                // record just saved.
                const qint64 last = db().scalar(QStringLiteral("select max(codigo) from agenda")).toLongLong();
                EXPECT_EQ(stored(last, QString::fromUtf8(b.field)).toString(), row.kept);
                EXPECT_TRUE(f.button1(0)->isEnabled());   // back to browsing: nothing left unsaved
                dialogs.clear();
            }
}

TEST_F(AgendaTyping, AnEncipheredAppointmentTakesNoEditAndSaysWhy)
{
    // These need not be real cipher output. The value "sim" in the record's cipher flag is what
    // locks the boxes, as the plain second record shows.
    const QString cipherSubject = QStringLiteral("k#9Qz!");
    const QString cipherDetails = QStringLiteral("Wv@2 pL");
    const qint64 locked = add(QDate(2004, 3, 2), QStringLiteral("10:00"), cipherSubject, QStringLiteral("Não"),
                              cipherDetails, QStringLiteral("sim"));
    add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("aberto"));
    formAgenda& f = openAgenda();
    ASSERT_EQ(f.Text1->text(), cipherSubject);
    EXPECT_TRUE(f.Text1->isReadOnly());
    EXPECT_TRUE(f.Text2->isReadOnly());
    // The done flag is no part of the cipher: it still takes a click.
    EXPECT_TRUE(f.Option3->isEnabled());

    struct Road { const char* name; std::function<void(TextBox*)> edit; };
    const Road roads[] = {
        {"typed", [](TextBox* box) { QTest::keyClicks(box, QStringLiteral("XYZ")); }},
        {"pasted", [](TextBox* box) { TypedText::paste(box, QStringLiteral("XYZ")); }},
        {"deleted", [](TextBox* box) { QTest::keyClick(box, Qt::Key_Backspace); }},
        {"dropped", [](TextBox* box) {
             QMimeData data;
             data.setText(QStringLiteral("XYZ"));
             const QPoint at(4, 4);
             // A drop is played as two events, because a target first accepts the drag on entry.
             // They go to the viewport, the child of a Qt scroll area that receives drag events.
             // The mime data can live on the stack since sendEvent returns only after handling.
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &enter);
             QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &drop);
         }},
    };
    for (TextBox* box : {f.Text1, f.Text2})
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(box->objectName().toUtf8().constData()) + ", " + road.name);
            // Status line and beep count are reset so that each attempt has to earn its own
            // refusal message.
            f.Lblstatus->clear();
            dialogs.clear();
            box->setFocus();
            // With the cursor at the end, Backspace has a character it could delete; at the start
            // it would change nothing even in an unlocked box.
            box->moveCursor(QTextCursor::End);
            road.edit(box);
            EXPECT_EQ(f.Text1->text(), cipherSubject);
            EXPECT_EQ(f.Text2->text(), cipherDetails);
            // For a drop, only the unchanged text is required. The other three attempts must also
            // beep and explain themselves in the status line. At least one beep is asked for,
            // since "XYZ" is three separate key presses.
            if (QString::fromUtf8(road.name) != QLatin1String("dropped")) {
                EXPECT_GE(dialogs.beeps(), 1);
                EXPECT_EQ(f.Lblstatus->text(),
                          QStringLiteral("Compromisso cifrado: o texto mostrado é a cifra e não pode ser alterado."));
            }
        }
    // Leaving the row would store any pending edit, so the table is compared after the move and
    // not before it.
    clickRow(f, 1);
    EXPECT_EQ(stored(locked, QStringLiteral("compromisso")).toString(), cipherSubject);
    EXPECT_EQ(stored(locked, QStringLiteral("detalhes")).toString(), cipherDetails);

    // A plain appointment takes typing again; the lock follows the row both ways.
    EXPECT_FALSE(f.Text1->isReadOnly());
    clickRow(f, 0);
    EXPECT_TRUE(f.Text1->isReadOnly());

    // "Editar" on it does not open it either.
    f.button1(2)->click();
    formAgendar* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    // Accepting the dialog opens the record for editing, yet the text boxes stay locked, and the
    // "Salvar" that follows must write the cipher text back unchanged.
    dialog->btok->click();
    EXPECT_TRUE(f.Text1->isReadOnly());
    QTest::keyClicks(f.Text1, QStringLiteral("XYZ"));
    f.button1(1)->click();
    EXPECT_EQ(stored(locked, QStringLiteral("compromisso")).toString(), cipherSubject);
}

TEST_F(AgendaTyping, CifrarLocksTheBoxesAtOnce)
{
    add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("Dentista"), QStringLiteral("Não"),
        QStringLiteral("Levar exames"));
    formAgenda& f = openAgenda();
    // Establishes that the boxes were open beforehand, so the lock found at the end comes from the
    // enciphering.
    ASSERT_FALSE(f.Text1->isReadOnly());
    f.ctbCript->click();
    QTest::keyClicks(f.TxtChave, QStringLiteral("chave"));
    f.cmdCrypt->click();
    ASSERT_EQ(f.txtCript->text(), QStringLiteral("sim"));
    EXPECT_FALSE(f.button1(1)->isEnabled()) << "stored: nothing left to save";
    // No row change or reopening happens in between: the boxes must follow the cipher flag as soon
    // as it is stored.
    EXPECT_TRUE(f.Text1->isReadOnly());
    EXPECT_TRUE(f.Text2->isReadOnly());
}

// The book's "Cancelar" pressed while the "Agendar" dialog still waits drops
// nothing; the dialog's OK then opens a record, and the buttons say so.
TEST_F(AgendaTyping, TheDialogsOkOpensTheEntryWhateverTheBooksButtonsDidMeanwhile)
{
    formAgenda& f = openAgenda();
    f.button1(0)->click();
    formAgendar* dialog = Forms::loaded<formAgendar>();
    ASSERT_NE(dialog, nullptr);
    // Here "Cancelar" has no record to drop, since the dialog has not added one. It returns the
    // buttons to browsing while the dialog stays open.
    f.button1(4)->click();
    EXPECT_FALSE(f.button1(1)->isEnabled());
    dialog->mskhorario->setText(QStringLiteral("09:30"));
    dialog->btok->click();
    // The dialog's OK must set the buttons afresh instead of relying on the state "Agendar" left,
    // or the new record would be open with no way to save or cancel it.
    EXPECT_TRUE(f.button1(1)->isEnabled() && f.button1(4)->isEnabled());
    EXPECT_FALSE(f.button1(0)->isEnabled());
    QTest::keyClicks(f.Text1, QStringLiteral("Dentista"));
    // This time there is a record to drop: the typed subject goes with it, the table stays empty
    // and "Agendar" is available again.
    f.button1(4)->click();
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(f.button1(0)->isEnabled());
}
