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

void expectTakesInput(formAgenda& f, bool takes)
{
    EXPECT_EQ(f.Text1->isReadOnly(), !takes);
    EXPECT_EQ(f.Text2->isReadOnly(), !takes);
    EXPECT_EQ(f.Option3->isEnabled(), takes);
    EXPECT_EQ(f.Option4->isEnabled(), takes);
}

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
    expectTakesInput(f, false);
    // Still reached for reading, but typing, pasting and the flag do nothing.
    EXPECT_NE(f.Text1->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(f.Text1, QStringLiteral("perdido"));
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
    expectTakesInput(f, false);
    dialog->mskhorario->setText(QStringLiteral("09:30"));
    dialog->btok->click();
    expectTakesInput(f, true);
    QTest::keyClicks(f.Text1, QStringLiteral("Dentista"));
    QTest::keyClicks(f.Text2, QStringLiteral("Levar exames"));
    f.button1(1)->click();
    EXPECT_EQ(gridColumn(f, QStringLiteral("compromisso")), QStringList{"Dentista"});
    EXPECT_EQ(gridColumn(f, QStringLiteral("detalhes")), QStringList{"Levar exames"});
    expectTakesInput(f, true);

    // Every way to an empty list closes the boxes again; a row opens them.
    const QDate empty(2004, 3, 10);
    pickDay(f, empty);
    expectTakesInput(f, false);
    pickDay(f, QDate(2004, 3, 17));
    expectTakesInput(f, true);
    pickDay(f, empty);
    f.button1(0)->click();
    Forms::loaded<formAgendar>()->btok->click();
    expectTakesInput(f, true);
    f.button1(4)->click(); // the new record dropped
    expectTakesInput(f, false);
    pickDay(f, QDate(2004, 3, 17));
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click(); // the only row deleted
    EXPECT_EQ(storedCount(), 0);
    expectTakesInput(f, false);
}

TEST_F(AgendaTyping, TypingIntoAShownAppointmentIsStoredOnEveryWayOffIt)
{
    struct Road {
        const char* name;
        std::function<void(formAgenda&)> leave;
    };
    const Road roads[] = {
        {"another row", [this](formAgenda& f) { clickRow(f, 1); }},
        {"another day", [](formAgenda& f) { pickDay(f, QDate(2004, 3, 1)); }},
        {"Hoje", [](formAgenda& f) { QTest::mouseClick(f.Option2, Qt::LeftButton); }},
        {"the close box", [](formAgenda& f) { f.close(); }},
        {"Fechar", [](formAgenda& f) { f.cmdFechar->click(); }},
        {"closing all", [](formAgenda&) { Forms::unloadAll(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        db().execute(QStringLiteral("delete from agenda"));
        const qint64 shown = add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("Dentista"));
        add(QDate(2004, 3, 1), QStringLiteral("10:00"), QStringLiteral("outro"));
        formAgenda& f = openAgenda();
        ASSERT_EQ(f.Text1->text(), QStringLiteral("Dentista"));
        expectTakesInput(f, true);
        f.Text1->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.Text1, QStringLiteral(" 10h"));
        QTest::keyClicks(f.Text2, QStringLiteral("Levar exames"));
        road.leave(f);
        EXPECT_EQ(stored(shown, QStringLiteral("compromisso")).toString(), QStringLiteral("Dentista 10h"));
        EXPECT_EQ(stored(shown, QStringLiteral("detalhes")).toString(), QStringLiteral("Levar exames"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AgendaTyping, SubjectAndDetailsStoreWhatTheyShowAtTheirLimits)
{
    formAgenda& f = openAgenda();
    struct Box { const char* name; TextBox* box; const char* field; int limit; };
    const Box boxes[] = {{"subject", f.Text1, "compromisso", 60}, {"details", f.Text2, "detalhes", 255}};
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    const Road roads[] = {{"typed", TypedText::type}, {"pasted", TypedText::paste}};
    for (const Box& b : boxes)
        for (const Road& road : roads)
            for (const TypedText::Row& row : TypedText::rowsFor(b.limit)) {
                SCOPED_TRACE(std::string(b.name) + ", " + road.name + ", " + row.name);
                // "Agendar", its OK, the text, "Salvar": the road of a new appointment.
                f.button1(0)->click();
                formAgendar* dialog = Forms::loaded<formAgendar>();
                ASSERT_NE(dialog, nullptr);
                dialog->btok->click();
                road.in(b.box, row.in);
                EXPECT_EQ(b.box->text(), row.kept);
                f.button1(1)->click();
                EXPECT_TRUE(dialogs.messages().isEmpty());
                const qint64 last = db().scalar(QStringLiteral("select max(codigo) from agenda")).toLongLong();
                EXPECT_EQ(stored(last, QString::fromUtf8(b.field)).toString(), row.kept);
                EXPECT_TRUE(f.button1(0)->isEnabled());   // back to browsing: nothing left unsaved
                dialogs.clear();
            }
}

TEST_F(AgendaTyping, AnEncipheredAppointmentTakesNoEditAndSaysWhy)
{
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
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &enter);
             QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &drop);
         }},
    };
    for (TextBox* box : {f.Text1, f.Text2})
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(box->objectName().toUtf8().constData()) + ", " + road.name);
            f.Lblstatus->clear();
            dialogs.clear();
            box->setFocus();
            box->moveCursor(QTextCursor::End);
            road.edit(box);
            EXPECT_EQ(f.Text1->text(), cipherSubject);
            EXPECT_EQ(f.Text2->text(), cipherDetails);
            if (QString::fromUtf8(road.name) != QLatin1String("dropped")) {
                EXPECT_GE(dialogs.beeps(), 1);
                EXPECT_EQ(f.Lblstatus->text(),
                          QStringLiteral("Compromisso cifrado: o texto mostrado é a cifra e não pode ser alterado."));
            }
        }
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
    ASSERT_FALSE(f.Text1->isReadOnly());
    f.ctbCript->click();
    QTest::keyClicks(f.TxtChave, QStringLiteral("chave"));
    f.cmdCrypt->click();
    ASSERT_EQ(f.txtCript->text(), QStringLiteral("sim"));
    EXPECT_TRUE(f.Text1->isReadOnly());
    EXPECT_TRUE(f.Text2->isReadOnly());
}
