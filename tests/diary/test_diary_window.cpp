/*
 * Drives the diary window as a user would, by clicks, keys and direct calls to its handlers, then
 * compares what it shows with what the table holds. An edit runs in a fixed order: a command
 * button opens the header dialog, its OK confirms place and title, the editor takes the text, and
 * save or cancel ends it. The fixture supplies the database, the recorded message boxes, menus and
 * end requests, and helpers that add and read entries. Answers to message boxes have to be queued
 * before the action that asks. The later tests measure the layout and check that nothing moves to
 * another entry during an edit.
 */
#include "DiaryFixture.h"

#include "diary/BodyCarrier.h"
#include "diary/formAgendar.h"
#include "diary/formPesquisas.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/ipc/Endpoint.h"
#include "platform/services/Settings.h"
#include "support/CalendarKeys.h"
#include "support/ShownBoxes.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <QTextCursor>

using DiaryWindow = DiaryFixture;

TEST_F(DiaryWindow, AnEmptyTableOffersOnlyNewEntry)
{
    auto& diary = openDiary();
    EXPECT_EQ(diary.caption(), QStringLiteral("Idéias, Diário, Notas..."));
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    // The command buttons are, by index, 0 new, 1 save, 2 edit, 3 delete and 4 cancel; the other
    // tests use the same numbers. With no entry and no edit, the last four have nothing to act on.
    for (int i : {1, 2, 3, 4})
        EXPECT_FALSE(diary.button1(i)->isEnabled()) << i;
    EXPECT_TRUE(titles(diary).isEmpty());
    EXPECT_TRUE(diary.Label2->text().isEmpty());
    EXPECT_TRUE(diary.rtbAstros->Text().isEmpty());
    // Undo right after start has nothing to undo.
    QTest::mouseClick(diary.Tb1Button(6), Qt::LeftButton);
    EXPECT_EQ(diary.history().position(), 0);
}

TEST_F(DiaryWindow, NavigationBeepsAtBothEnds)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    add(QStringLiteral("Nova"), QDate(2004, 3, 10));
    auto& diary = openDiary();
    // The list opens with the newest entry first, so button 0 steps towards newer entries and
    // button 1 towards older ones.
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Nova"), QStringLiteral("Antiga")}));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Nova"));
    diary.ZazedTBButton2_Click(0);
    // The beep count is cumulative: one for the step before the first row, none for the real move,
    // and a second for the step past the last row. A refused step must also leave the shown entry
    // alone.
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Nova"));
    diary.ZazedTBButton2_Click(1);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Antiga"));
    EXPECT_EQ(dialogs.beeps(), 1);
    diary.ZazedTBButton2_Click(1);
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Antiga"));
    // 1 March 2004 was a Monday, so the weekday in this label cannot be worked out from the date
    // beside it; it is a text of its own.
    EXPECT_EQ(diary.Label7->text(), QStringLiteral("Quarta-Feira,  01/03/2004"));
}

TEST_F(DiaryWindow, DeletingTheLastShowsThePreviousAndTheOnlyLeavesAnEmptyList)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    add(QStringLiteral("Nova"), QDate(2004, 3, 10));
    auto& diary = openDiary();
    diary.ZazedTBButton2_Click(1);
    // The answer is queued first because the box is asked and answered inside the click handler.
    // Cancel must leave both rows stored.
    dialogs.answerMsgBox(Msg::Cancel);
    diary.button1_Click(3);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).title, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, 33);
    dialogs.answerMsgBox(Msg::OK);
    diary.button1_Click(3);
    EXPECT_EQ(storedCount(), 1);
    // "Antiga" was the last row, so no entry follows it and the window falls back to the one
    // before.
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Nova"));
    dialogs.answerMsgBox(Msg::OK);
    diary.button1_Click(3);
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(titles(diary).isEmpty());
    // Nothing left to edit or delete.
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    EXPECT_FALSE(diary.button1(2)->isEnabled());
    EXPECT_FALSE(diary.button1(3)->isEnabled());
}

// A delete the book refuses (another program holds it) says so and why, as
// a refused save does; the entry stays, and goes once the book is free.
TEST_F(DiaryWindow, ADeleteTheBookRefusesSaysWhyAndKeepsTheEntry)
{
    add(QStringLiteral("Guardada"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    QProcess holder;
    // A second process takes the lock on the same database file and keeps it until its input
    // channel is closed. It prints "held" once it has the lock, and the test waits for that word
    // so that the delete cannot get in first.
    holder.start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("hold"), QStringLiteral("diario.mdb")});
    ASSERT_TRUE(holder.waitForReadyRead(20000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
    // The wait for the lock is the book's own; the test has no use for it.
    db().scalar(QStringLiteral("PRAGMA busy_timeout = 50"));
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    QTest::mouseClick(diary.button1(3), Qt::LeftButton);
    // The click above has already run to its end with the lock held; closing the channel now lets
    // the helper finish and frees the book for the second attempt.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    // The first message is the question whether to delete and the second is the refusal, which is
    // why the text is read from index 1.
    ASSERT_EQ(dialogs.messages().size(), 2);
    const QString said = dialogs.messages()[1].prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("A nota não foi excluída.\r\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ocupado"))) << said.toStdString();
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Guardada"));
    EXPECT_TRUE(diary.button1(3)->isEnabled());

    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    QTest::mouseClick(diary.button1(3), Qt::LeftButton);
    // With the book free only the question appears, and the entry that survived the refusal is
    // deleted by the same button without reopening the window.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(storedCount(), 0);
}

// As a new user met it: the list emptied by deleting the only entry, or by
// a day without entries; then the entry commands.
class DiaryEmptyList : public DiaryFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DiaryEmptyList, EditIsOffAndAFreshEntryIsStoredShownAndListed)
{
    // True empties the list by choosing a day without entries, which leaves "Única" stored; false
    // deletes it. That one remaining row is why each count below is one higher in the first case.
    const bool byDay = GetParam();
    add(QStringLiteral("Única"), QDate(2004, 3, 1), rtf(QStringLiteral("velha")));
    auto& diary = openDiary();
    if (byDay) {
        diary.Calend1_DateRangeSelect(QDate(2004, 5, 5), QDate(2004, 5, 5));
    } else {
        dialogs.answerMsgBox(Msg::OK);
        diary.button1_Click(3);
    }
    ASSERT_TRUE(titles(diary).isEmpty());
    EXPECT_FALSE(diary.button1(2)->isEnabled());
    EXPECT_FALSE(diary.button1(3)->isEnabled());
    // The deleting branch has already raised a question, so later checks compare with this count
    // instead of expecting no messages.
    const int said = int(dialogs.messages().size());
    // Even reached some other way, they do nothing on an empty list.
    diary.button1_Click(2);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
    diary.button1_Click(3);
    EXPECT_EQ(int(dialogs.messages().size()), said);

    newEntry(diary, QStringLiteral("Primeira"), QStringLiteral("Casa"));
    diary.rtbAstros->setPlainText(QStringLiteral("o que escrevi"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_EQ(int(dialogs.messages().size()), said);
    EXPECT_EQ(storedCount(), byDay ? 2 : 1);
    EXPECT_TRUE(stored(QStringLiteral("Primeira"), QStringLiteral("texto")).toString().contains(QStringLiteral("o que escrevi")));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Primeira"));
    EXPECT_TRUE(diary.button1(2)->isEnabled());
    EXPECT_TRUE(diary.button1(3)->isEnabled());

    QTest::mouseClick(diary.ctbRefresh, Qt::LeftButton);
    EXPECT_EQ(int(dialogs.messages().size()), said);
    // Reloading lifts the day filter, so "Única" shows again beside the new entry in the filtered
    // case: two titles against one.
    EXPECT_EQ(titles(diary).size(), byDay ? 2 : 1);
    EXPECT_TRUE(titles(diary).contains(QStringLiteral("Primeira")));

    // And once more: the list keeps working.
    newEntry(diary, QStringLiteral("Segunda"), QStringLiteral("Casa"));
    diary.rtbAstros->setPlainText(QStringLiteral("mais"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    QTest::mouseClick(diary.ctbRefresh, Qt::LeftButton);
    EXPECT_EQ(titles(diary).size(), byDay ? 3 : 2);
    EXPECT_EQ(int(dialogs.messages().size()), said);
}

// Runs the test once for each way of emptying the list, first by deletion and then by the empty
// day.
INSTANTIATE_TEST_SUITE_P(DeletedOrEmptyDay, DiaryEmptyList, ::testing::Values(false, true));

TEST_F(DiaryWindow, AnEntryIsMadeAndStoredFromTheKeyboardAlone)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    add(QStringLiteral("Outra"), QDate(2004, 3, 2), rtf(QStringLiteral("texto outro")));
    auto& diary = openDiary();
    diary.activateWindow();
    // Shortcuts and focus changes need an active window, so no key is sent before the window
    // system has confirmed it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&diary));
    const QString shown = diary.Label2->text();

    // Tab leaves the list at once instead of walking its cells.
    diary.DBGrid1->view()->setFocus();
    // A table view by default uses Tab to go from cell to cell, which would also change the
    // current entry; both the focus and the shown title are checked for that reason.
    QTest::keyClick(diary.DBGrid1->view(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), diary.DBGrid1->view());
    EXPECT_EQ(diary.Label2->text(), shown);

    // Back up the window's reading order to "Nova", and Space.
    for (int i = 0; i < 60 && QApplication::focusWidget() != diary.button1(0); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), diary.button1(0));
    QTest::keyClick(diary.button1(0), Qt::Key_Space);
    auto& header = Forms::get<Vezevu::formAgendar>();
    ASSERT_TRUE(header.isVisible());
    // The header dialog counts as active with the diary it belongs to: wait
    // until the keys reach the dialog itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == header.windowHandle(); }));
    ASSERT_EQ(QApplication::focusWidget(), header.text1);

    // Place, Tab, title, Enter: the header's Ok.
    QTest::keyClick(header.text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(header.text1, QStringLiteral("Praia"));
    QTest::keyClick(header.text1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), header.Text2);
    QTest::keyClicks(header.Text2, QStringLiteral("Viagem"));
    QTest::keyClick(header.Text2, Qt::Key_Return);
    EXPECT_EQ(Forms::loaded<Vezevu::formAgendar>(), nullptr);
    diary.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&diary));
    // The focus reaches the editor through the event loop after the header has closed, so this
    // check is repeated until it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(diary.rtbAstros));

    QTest::keyClicks(diary.rtbAstros, QStringLiteral("Dia de sol"));
    // Alt+S is "&Salvar".
    QTest::keyClick(diary.rtbAstros, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(diary.button1(0)->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Viagem"), QStringLiteral("local")).toString(), QStringLiteral("Praia"));
    EXPECT_TRUE(stored(QStringLiteral("Viagem"), QStringLiteral("texto")).toString().contains(QStringLiteral("Dia de sol")));
    // Two entries were added at the start and the keyboard made the third.
    EXPECT_EQ(storedCount(), 3);

    // In the editor Tab is a tab; Ctrl+Tab leaves it for the bottom bar.
    diary.rtbAstros->setFocus();
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), diary.ZazedTBButton2(0));

    // The other captions' letters: Alt+E is "&Editar".
    QTest::keyClick(diary.rtbAstros, Qt::Key_E, Qt::AltModifier);
    // The header opens with the title just saved, which shows that the shortcut acts on the new
    // entry and not on the row current before it.
    QTRY_VERIFY(Forms::loaded<Vezevu::formAgendar>() != nullptr);
    EXPECT_EQ(Forms::loaded<Vezevu::formAgendar>()->Text2->text(), QStringLiteral("Viagem"));
    EXPECT_EQ(diary.button1(0)->text(), QStringLiteral("&Nova"));
    EXPECT_EQ(diary.button1(3)->text(), QStringLiteral("E&xcluir"));
}

TEST_F(DiaryWindow, AfterSavingANewEntryItIsTheCurrentOne)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    add(QStringLiteral("Outra"), QDate(2004, 3, 2), rtf(QStringLiteral("texto outro")));
    auto& diary = openDiary();
    // Moves off the first row before the new entry is made, so that neither the old position nor a
    // jump to the top row of the old list could pass for the right result.
    diary.ZazedTBButton2_Click(1);
    ASSERT_EQ(diary.Label2->text(), QStringLiteral("Antiga"));
    newEntry(diary, QStringLiteral("Recente"), QStringLiteral("Casa"));
    diary.rtbAstros->setPlainText(QStringLiteral("texto novo"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Recente"));
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto novo"));
    // The labels could be right while the recordset stands on another row, and edit and delete act
    // on the recordset, so its position is checked separately.
    EXPECT_EQ(diary.Data1->recordset().value(QStringLiteral("assunto")).toString(), QStringLiteral("Recente"));
    // "Editar" right after acts on it.
    diary.button1_Click(2);
    EXPECT_EQ(Forms::get<Vezevu::formAgendar>().Text2->text(), QStringLiteral("Recente"));
}

// Complements the deletion of the last row: when an entry follows the deleted one, the window
// moves forward to it. Removing "Nova" from Nova, Meio, Antiga has to show "Meio".
TEST_F(DiaryWindow, DeletingTheFirstOfSeveralShowsTheOneAfterIt)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    add(QStringLiteral("Meio"), QDate(2004, 3, 5));
    add(QStringLiteral("Nova"), QDate(2004, 3, 10));
    auto& diary = openDiary();
    ASSERT_EQ(diary.Label2->text(), QStringLiteral("Nova"));
    dialogs.answerMsgBox(Msg::OK);
    diary.button1_Click(3);
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Meio"), QStringLiteral("Antiga")}));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Meio"));
}

TEST_F(DiaryWindow, ACalendarDayFiltersAndReloadBringsAllBackNewestFirst)
{
    add(QStringLiteral("Março"), QDate(2004, 3, 1));
    add(QStringLiteral("Abril"), QDate(2004, 4, 2));
    auto& diary = openDiary();
    // The first selection calls the handler directly, while the second emits the calendar's signal
    // and so also proves the connection. The range from 2 to 5 March just misses the entry of the
    // 1st, so a start bound that is too wide would show up.
    diary.Calend1_DateRangeSelect(QDate(2004, 3, 1), QDate(2004, 3, 1));
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Março")}));
    emit diary.Calend1->dateRangeSelect(QDate(2004, 3, 2), QDate(2004, 3, 5));
    EXPECT_TRUE(titles(diary).isEmpty());
    QTest::mouseClick(diary.ctbRefresh, Qt::LeftButton);
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Abril"), QStringLiteral("Março")}));
}

TEST_F(DiaryWindow, ADateTypedIntoTheCalendarListsThatDay)
{
    add(QStringLiteral("Maio"), QDate(2026, 5, 12));
    add(QStringLiteral("Setembro"), QDate(2026, 9, 5));
    auto& diary = openDiary();
    // The day comes before the month, with or without leading zeros. 12/05 must give 12 May and
    // 5/9 must give 5 September; both would also be valid dates if read month first, so a swap
    // would not be caught by the parser.
    typeIntoCalendar(diary.Calend1, QStringLiteral("12/05/2026"));
    EXPECT_EQ(diary.Calend1->dDate(), QDate(2026, 5, 12));
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Maio")}));
    typeIntoCalendar(diary.Calend1, QStringLiteral("5/9/2026"));
    EXPECT_EQ(titles(diary), QStringList({QStringLiteral("Setembro")}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DiaryWindow, SortMenuAndCloseSearchOrders)
{
    // The entries are added in an order that differs from all four sorted orders, so an action
    // that does nothing cannot pass by luck.
    add(QStringLiteral("B"), QDate(2004, 3, 1));
    add(QStringLiteral("C"), QDate(2004, 1, 1));
    add(QStringLiteral("A"), QDate(2004, 2, 1));
    auto& diary = openDiary();
    QTest::mouseClick(diary.ctbOrder, Qt::LeftButton);
    // The click only pops the menu, which the fixture records in popups; the actions are then
    // triggered one by one without a menu on screen.
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.first(), diary.mnuOrdenar);
    const QList<std::pair<QAction*, QStringList>> cases{
        {diary.mnuDatasc, {"C", "A", "B"}},
        {diary.mnuDatadesc, {"B", "A", "C"}},
        {diary.mnuAssuntoasc, {"A", "B", "C"}},
        {diary.mnuAssuntodesc, {"C", "B", "A"}},
    };
    for (const auto& [action, expected] : cases) {
        action->trigger();
        EXPECT_EQ(titles(diary), expected) << action->objectName().toStdString();
    }
    // Closing a search lists every entry again, in the table's own order.
    diary.ctbpesquisa_Click();
    diary.ctbfechar_Click();
    // The query has no order clause and the database promises none, so the titles are sorted
    // before they are compared.
    QStringList all = titles(diary);
    all.sort();
    EXPECT_EQ(all, QStringList({"A", "B", "C"}));
    EXPECT_EQ(diary.Data1->recordSource(), QStringLiteral("select * from diario"));
    // Only the title and the date show, whichever list is in the grid.
    EXPECT_EQ(diary.DBGrid1->model()->columnCount(), 8);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(diary.DBGrid1->view()->isColumnHidden(c), c >= 2) << c;
}

TEST_F(DiaryWindow, NewEntryIsWrittenFormattedAndFoundAfterARestart)
{
    auto& diary = openDiary();
    newEntry(diary, QStringLiteral("Viagem"), QStringLiteral("Praia"));
    EXPECT_TRUE(diary.Tb1->isVisible());
    EXPECT_TRUE(diary.button1(1)->isEnabled());
    // The cipher panel cannot be opened while an entry is in edit.
    EXPECT_FALSE(diary.ctbCript->isEnabled());
    diary.rtbAstros->setPlainText(QStringLiteral("Dia de sol"));
    // Selects "Dia", the first three characters, and makes them bold with a toolbar button. The
    // checks after the reopening look for exactly this range.
    diary.rtbAstros->setSel(0, 3);
    QTest::mouseClick(diary.Tb1Button(21), Qt::LeftButton);
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_FALSE(diary.Tb1->isVisible());
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("Viagem"), QStringLiteral("local")).toString(), QStringLiteral("Praia"));
    EXPECT_EQ(stored(QStringLiteral("Viagem"), QStringLiteral("dayweek")).toString(), QStringLiteral("Quarta-Feira,"));
    // An exact weekday and time can only be expected because the entry is stamped from a fixed
    // clock and not from the real one.
    EXPECT_EQ(stored(QStringLiteral("Viagem"), QStringLiteral("hora")).toString(), QStringLiteral("14:30:00"));
    EXPECT_EQ(stored(QStringLiteral("Viagem"), QStringLiteral("cript")).toString(), QStringLiteral("nao"));
    EXPECT_TRUE(stored(QStringLiteral("Viagem"), QStringLiteral("texto")).toString().startsWith(QLatin1String("{\\rtf")));

    // Unloading discards the window with its editor, so the text and format below can only come
    // from the stored markup.
    diary.unload();
    auto& again = openDiary();
    EXPECT_EQ(again.Label2->text(), QStringLiteral("Viagem"));
    EXPECT_EQ(again.rtbAstros->Text(), QStringLiteral("Dia de sol"));
    again.rtbAstros->setSel(0, 3);
    // The second selection covers "de", which was never formatted. Checking both shows that bold
    // returned on its own range and did not spread over the whole body.
    EXPECT_EQ(again.rtbAstros->selBold(), std::optional<bool>(true));
    again.rtbAstros->setSel(4, 2);
    EXPECT_EQ(again.rtbAstros->selBold(), std::optional<bool>(false));
}

TEST_F(DiaryWindow, NewOffersThePlaceOfTheCurrentEntry)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), {}, QStringLiteral("Escritório"));
    auto& diary = openDiary();
    diary.button1_Click(0);
    auto& header = Forms::get<Vezevu::formAgendar>();
    EXPECT_EQ(header.caption(), QStringLiteral("De onde você digita?"));
    // The place is carried over from the current entry as a suggestion, but the title starts
    // empty, and the date and time fields are locked for a new entry.
    EXPECT_EQ(header.text1->text(), QStringLiteral("Escritório"));
    EXPECT_TRUE(header.Text2->text().isEmpty());
    EXPECT_FALSE(header.mskdata->isEnabled());
    EXPECT_FALSE(header.mskhorario->isEnabled());
}

TEST_F(DiaryWindow, AFailingSaveSaysWhyAndStaysEditing)
{
    auto& diary = openDiary();
    newEntry(diary, QStringLiteral("Nota"), QStringLiteral("Casa"));
    // A weekday longer than the column allows makes the update fail.
    diary.Label3->setText(QString(30, QLatin1Char('x')));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.startsWith(QStringLiteral("A nota não foi salva.")));
    // The failed save must keep the edit open, because the next click has to store the same entry
    // once the label is corrected, without going through the header again.
    EXPECT_TRUE(diary.button1(1)->isEnabled());
    EXPECT_TRUE(diary.isEditing());
    EXPECT_EQ(storedCount(), 0);
    diary.Label3->setText(QStringLiteral("Quarta-Feira,"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_FALSE(diary.isEditing());
}

TEST_F(DiaryWindow, SavingBeforeTheHeaderIsConfirmedSaysSoAndKeepsTheText)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    diary.button1_Click(0);
    // Hiding leaves the header loaded but not confirmed, unlike its cancel button, which would end
    // the edit.
    Forms::get<Vezevu::formAgendar>().hide();
    diary.rtbAstros->setPlainText(QStringLiteral("não perca isto"));
    diary.button1_Click(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.startsWith(QStringLiteral("A nota não foi salva")));
    // The header comes back in sight to be confirmed.
    EXPECT_TRUE(Forms::get<Vezevu::formAgendar>().isVisible());
    EXPECT_TRUE(diary.button1(1)->isEnabled());
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("não perca isto"));
    // Only "Antiga" is stored; the refused save has added no row, while the typed text stays in
    // the editor.
    EXPECT_EQ(storedCount(), 1);
    // "Cancelar" is the way back, and takes the header along.
    diary.button1_Click(4);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    EXPECT_FALSE(diary.button1(1)->isEnabled());
}

TEST_F(DiaryWindow, SavingAnEncipheredEntryKeepsItsBodyByteForByte)
{
    const QString cipher = QStringLiteral("Q#w8 z!kP0 ~ab");
    add(QStringLiteral("Segredo"), QDate(2004, 3, 1), cipher, QStringLiteral("Casa"), QStringLiteral("sim"));
    auto& diary = openDiary();
    // An enciphered body is shown exactly as stored, without being read as markup.
    EXPECT_EQ(diary.rtbAstros->Text(), cipher);
    diary.button1_Click(2);
    auto& header = Forms::get<Vezevu::formAgendar>();
    header.Text2->setText(QStringLiteral("Segredo novo"));
    header.btok_Click();
    // Setting the text from code works even on a read-only editor, so the editor now differs from
    // the stored body. The save must keep the stored one, as formatting or replacing a ciphertext
    // would make it impossible to decipher, yet the new title still has to be written.
    diary.rtbAstros->setPlainText(QStringLiteral("outra coisa"));
    diary.button1_Click(1);
    EXPECT_EQ(stored(QStringLiteral("Segredo novo"), QStringLiteral("texto")).toString(), cipher);
    EXPECT_EQ(stored(QStringLiteral("Segredo novo"), QStringLiteral("cript")).toString(), QStringLiteral("sim"));
}

TEST_F(DiaryWindow, CancelDropsThePendingEntry)
{
    auto& diary = openDiary();
    newEntry(diary, QStringLiteral("Rascunho"), QStringLiteral("Casa"));
    diary.button1_Click(4);
    // The entry was never written to the table, so cancelling leaves no row behind, and the
    // buttons return to the state without an edit.
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    EXPECT_FALSE(diary.button1(4)->isEnabled());
    EXPECT_FALSE(diary.Tb1->isVisible());
}

TEST_F(DiaryWindow, FecharWithNothingInEditEndsAtOnce)
{
    auto& diary = openDiary();
    // An edit is begun and cancelled first, to show that no trace of it makes closing ask a
    // question. The end request with code 0 is only recorded, so the window is unloaded by hand
    // afterwards to see that this stores nothing either.
    newEntry(diary, QStringLiteral("Rascunho"), QStringLiteral("Casa"));
    diary.button1_Click(4);
    diary.cmdFechar_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(endRequests, QList<int>({0}));
    diary.unload();
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(DiaryWindow, AlbumButtonPutsTheTitleInTheNickAndPopsTheMenu)
{
    add(QStringLiteral("Férias"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    QTest::mouseClick(diary.ctbAlbum, Qt::LeftButton);
    // The title is handed over through this label, so it must be filled by the time the menu
    // opens.
    EXPECT_EQ(diary.lblNick->text(), QStringLiteral("Férias"));
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.first(), diary.mnuAllPlugins);
    EXPECT_EQ(diary.mnuAllPlugins->objectName(), QStringLiteral("mnuPlugin"));
}

TEST_F(DiaryWindow, HoverTextsGoToTheStatusLabel)
{
    auto& diary = openDiary();
    const QList<std::pair<ToolButton*, QString>> cases{
        {diary.ctbOrder, QStringLiteral("Ordenar")},       {diary.ctbCript, QStringLiteral("Criptografia")},
        {diary.ZazedTBButton2(0), QStringLiteral("Registro Anterior")},
        {diary.ZazedTBButton2(1), QStringLiteral("Próximo Registro")},
        {diary.ctbRefresh, QStringLiteral("Recarregar")},  {diary.ctbpesquisa, QStringLiteral("Pesquisar")},
        {diary.ctbfechar, QStringLiteral("Fechar Pesquisa")}, {diary.ctbAlbum, QStringLiteral("Album de Imagens")},
        {diary.ctbimprime, QStringLiteral("Imprimir")},   {diary.ctbmail, QStringLiteral("Enviar")},
        {diary.ctbajuda, QStringLiteral("Ajuda")},         {diary.cmdFechar, QStringLiteral("Fechar")},
    };
    // Each button carries its own hint text; this compares those texts and moves no mouse.
    for (const auto& [button, text] : cases)
        EXPECT_EQ(button->hint(), text) << button->objectName().toStdString();
}

TEST_F(DiaryWindow, AnUnreadableBookSaysWhichFileAndEnds)
{
    // The file is damaged before the window is first asked for, because the book is opened while
    // the window loads.
    QFile damaged(file(QStringLiteral("diario.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();
    auto& diary = Forms::get<formDiario>();
    EXPECT_TRUE(diary.loadFailed());
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(file(QStringLiteral("diario.mdb"))));
    // The message names the file for the user but must not reveal the password used to open it.
    EXPECT_FALSE(dialogs.lastMessage()->prompt.contains(InstallationSettings::instance().password()));
    EXPECT_EQ(endRequests, QList<int>({1}));
    QFile check(file(QStringLiteral("diario.mdb")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The bytes are compared afterwards because a failed opening must not repair, empty or
    // recreate the user's file.
    EXPECT_EQ(check.readAll(), QByteArray(4096, '\x5a'));
}

TEST_F(DiaryWindow, TheWindowClosesByTheProgramTitle)
{
    openDiary();
    // The request is posted by title and handled later in the event loop, hence the wait for the
    // window to go.
    EXPECT_TRUE(Ipc::postCloseLocal(QStringLiteral("Vezevu")));
    QTRY_VERIFY(!Forms::isLoaded(QStringLiteral("formDiario")));
}

TEST_F(DiaryWindow, AnAlbumThatCannotStartLeavesTheMenuAndSaysWhyOnce)
{
    // A script with the album's name that exits at once with an error stands in for the program.
    // It has to be there and executable before the window loads, since the album is listed during
    // loading.
    QFile fake(file(QStringLiteral("CrPAlb")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\nexit 1\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto& diary = openDiary();
    // One message in all: the failure is reported once, and the diary opens regardless.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.startsWith(QStringLiteral("O álbum de imagens não pôde ser listado")));
    // Only the empty design element.
    EXPECT_EQ(diary.mnuAllPlugins->actions().size(), 1);
    EXPECT_TRUE(diary.isVisible());
}

TEST_F(DiaryWindow, AtStartTheSearchButtonIsInFrontAndOneClickOpensTheSearch)
{
    auto& diary = openDiary();
    // Two buttons share the same spot on the bar, and childAt returns the visible one in front,
    // which is the one a real click would hit. After the search opens, the close button must be
    // found at that same point.
    QWidget* shown = diary.ctbbar3->childAt(diary.ctbpesquisa->geometry().center());
    EXPECT_EQ(shown, diary.ctbpesquisa);
    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("formPesquisas")));
    EXPECT_EQ(diary.ctbbar3->childAt(diary.ctbpesquisa->geometry().center()), diary.ctbfechar);
}

namespace {

// Whether a control lies wholly within an ancestor's rectangle.
bool inside(const QWidget* w, const QWidget* ancestor)
{
    // The position is mapped up through all parents in between, so the ancestor need not be the
    // direct parent. A control that touches the edge still counts as inside.
    const QRect r(w->mapTo(ancestor, QPoint(0, 0)), w->size());
    return ancestor->rect().contains(r);
}

}

TEST_F(DiaryWindow, TheCipherPanelAndTheCalendarFitTheirPaneAtEverySize)
{
    auto& diary = openDiary();
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1200, 820)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        diary.resize(size);
        // Lets the resize and layout events run, so that the geometry read below belongs to the
        // new size.
        QCoreApplication::processEvents();
        EXPECT_TRUE(inside(diary.Calend1, diary.Picture3));
        EXPECT_GE(diary.Calend1->width(), diary.Calend1->minimumSizeHint().width());
        EXPECT_GE(diary.Calend1->height(), diary.Calend1->minimumSizeHint().height());
        EXPECT_TRUE(inside(diary.mcSplit1, &diary));
        EXPECT_LE(diary.mcSplit1->geometry().bottom(), diary.ctbBar2->geometry().top());

        QTest::mouseClick(diary.ctbCript, Qt::LeftButton);
        // The cipher panel takes the calendar's place in the same pane, so it has to fit the same
        // rectangle, and its controls have to fit the panel in turn.
        ASSERT_TRUE(diary.Frame2->isVisible());
        EXPECT_TRUE(inside(diary.Frame2, diary.Picture3));
        for (QWidget* w : std::initializer_list<QWidget*>{diary.Label6, diary.txtChave, diary.cmdCrypt, diary.cmdDecrypt, diary.ctbFecha})
            EXPECT_TRUE(inside(w, diary.Frame2)) << w->objectName().toStdString();
        // Whole captions.
        EXPECT_GE(diary.cmdDecrypt->width(), diary.cmdDecrypt->sizeHint().width());
        EXPECT_GE(diary.cmdCrypt->width(), diary.cmdCrypt->sizeHint().width());
        // Its close button brings the calendar back.
        QTest::mouseClick(diary.ctbFecha, Qt::LeftButton);
        EXPECT_FALSE(diary.Frame2->isVisible());
        EXPECT_TRUE(diary.Calend1->isVisible());
    }
}

TEST_F(DiaryWindow, TheSplitterNeverCutsEitherPane)
{
    add(QStringLiteral("Nota"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    // The middle is an ordinary position; 5 pixels from either edge would squeeze one pane to
    // almost nothing, so there the splitter has to stop earlier by itself.
    for (int x : {diary.mcSplit1->width() / 2, 5, diary.mcSplit1->width() - 5}) {
        SCOPED_TRACE(x);
        diary.mcSplit1->dragTo(QPoint(x, 10));
        EXPECT_TRUE(inside(diary.Calend1, diary.Picture3));
        EXPECT_TRUE(inside(diary.DBGrid1, diary.Picture3));
        EXPECT_GE(diary.Calend1->width(), diary.Calend1->minimumSizeHint().width());
        // The editor must follow its pane's width exactly: wider would be cut off, narrower would
        // leave a gap.
        EXPECT_EQ(diary.rtbAstros->width(), diary.Picture1->width());
        EXPECT_TRUE(inside(diary.rtbAstros, diary.Picture1));
        EXPECT_LE(diary.Picture3->geometry().right(), diary.mcSplit1->barRect().left());
        EXPECT_GE(diary.Picture1->x(), diary.mcSplit1->barRect().right());
        // The entry side keeps its header's date and time whole.
        for (QLabel* w : {diary.Label7, diary.Label4}) {
            EXPECT_TRUE(inside(w, diary.Picture2)) << w->objectName().toStdString();
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        }
        // The list's title column takes the room the pane has.
        const QTableView* list = diary.DBGrid1->view();
        // The two visible columns together fill the list; one pixel of rounding is allowed.
        EXPECT_GE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width() - 1);
    }
}

TEST_F(DiaryWindow, TheHeaderLinesStayInSightAtTheDefaultSize)
{
    add(QStringLiteral("Um título de nota bem comprido"), QDate(2004, 3, 1), {}, QStringLiteral("Escritório central"));
    auto& diary = openDiary();
    // The date and the time whole; the place as far as the line has room.
    for (QLabel* w : {diary.Label1, diary.Label7, diary.Label4})
        EXPECT_TRUE(inside(w, diary.Picture2)) << w->objectName().toStdString();
    for (QLabel* w : {diary.Label7, diary.Label4})
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    // The three labels share one line from left to right, so the place has to give way before it
    // runs under the date.
    EXPECT_LE(diary.Label1->geometry().right(), diary.Label7->x());
    EXPECT_LE(diary.Label7->geometry().right(), diary.Label4->x());
    // With room, the place is whole too.
    diary.resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_GE(diary.Label1->width(), diary.Label1->sizeHint().width());
}

TEST_F(DiaryWindow, WhileInEditNothingMovesToAnotherEntryAndSaveStoresTheTyping)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    add(QStringLiteral("Outra"), QDate(2004, 3, 2), rtf(QStringLiteral("texto outro")));
    auto& diary = openDiary();
    // These are the controls that could move the recordset to another row, change the list or
    // rerun its query. During an edit any of them could attach the typing to the wrong entry, so
    // all are disabled.
    const QList<QWidget*> movers = {diary.DBGrid1, diary.Calend1, diary.ctbOrder, diary.ctbRefresh, diary.ctbpesquisa,
                                    diary.ctbfechar, diary.ZazedTBButton2(0), diary.ZazedTBButton2(1)};
    QTableView* list = diary.DBGrid1->view();
    auto clickAround = [&] {
        for (QWidget* w : movers)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Clicks the second row, which is not the one in edit at the start. The clicks are sent
        // although the controls are disabled, to prove that they have no effect as well as looking
        // disabled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QTest::mouseClick(diary.Calend1, Qt::LeftButton, {}, diary.Calend1->rect().center());
        QTest::mouseClick(diary.ctbRefresh, Qt::LeftButton);
    };
    // Command 0 makes a new entry and command 2 edits. A save leaves its entry current, so the
    // second round edits the one the first round stored and renames it to "Outra editada".
    for (int command : {0, 2}) {
        SCOPED_TRACE(command);
        dialogs.clear();
        const int rows = storedCount();
        diary.button1_Click(command);
        auto& header = Forms::get<Vezevu::formAgendar>();
        header.text1->setText(QStringLiteral("Casa"));
        header.Text2->setText(command == 0 ? QStringLiteral("Nova nota") : QStringLiteral("Outra editada"));
        // Also before the header's OK.
        clickAround();
        QTest::mouseClick(header.btok, Qt::LeftButton);
        diary.rtbAstros->setFocus();
        diary.rtbAstros->moveCursor(QTextCursor::End);
        QTest::keyClicks(diary.rtbAstros, QStringLiteral(" digitado"));
        clickAround();
        // Before the save neither the clicks nor the typing may have written a row.
        EXPECT_EQ(storedCount(), rows);
        EXPECT_TRUE(diary.rtbAstros->Text().endsWith(QStringLiteral(" digitado")));
        QTest::mouseClick(diary.button1(1), Qt::LeftButton);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_FALSE(diary.isEditing());
        // A new entry adds one row; an edit changes its row in place and adds none.
        EXPECT_EQ(storedCount(), rows + (command == 0 ? 1 : 0));
        const QString title = command == 0 ? QStringLiteral("Nova nota") : QStringLiteral("Outra editada");
        EXPECT_TRUE(stored(title, QStringLiteral("texto")).toString().contains(QStringLiteral(" digitado")));
        // "Antiga" must keep its exact stored markup, which shows that the typing did not end up
        // in a row that was clicked on.
        EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString(), rtf(QStringLiteral("texto antigo")));
        for (QWidget* w : movers)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    // "Cancelar" and the header dialog's own cancel give the list back too.
    diary.button1_Click(0);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btCancel, Qt::LeftButton);
    EXPECT_TRUE(diary.DBGrid1->isEnabled());
    diary.button1_Click(2);
    diary.button1_Click(4);
    EXPECT_TRUE(diary.Calend1->isEnabled());
    // A search dialog already open rests too.
    diary.ctbpesquisa_Click();
    diary.button1_Click(2);
    EXPECT_FALSE(Forms::get<Vezevu::formPesquisas>().ctbok(0)->isEnabled());
    diary.button1_Click(4);
    EXPECT_TRUE(Forms::get<Vezevu::formPesquisas>().ctbok(0)->isEnabled());
}

TEST_F(DiaryWindow, ASaveThatFindsNoEditNamesTheTrueCause)
{
    auto& diary = openDiary();
    newEntry(diary, QStringLiteral("Nota"), QStringLiteral("Casa"));
    // Left edit by another road after the header's OK.
    diary.Data1->recordset().cancelUpdate();
    diary.button1_Click(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(dialogs.lastMessage()->prompt.contains(QStringLiteral("confirmados")))
        << dialogs.lastMessage()->prompt.toStdString();
}

TEST_F(DiaryWindow, TextTypedBeforeTheHeadersOkIsKept)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    auto& diary = openDiary();
    diary.button1_Click(0);
    diary.rtbAstros->setFocus();
    // Selects whatever the editor holds after the new command, so that the typed words replace it
    // and the later comparison can ask for them alone.
    diary.rtbAstros->setSel(0, int(diary.rtbAstros->Text().size()));
    QTest::keyClicks(diary.rtbAstros, QStringLiteral("escrito antes"));
    auto& header = Forms::get<Vezevu::formAgendar>();
    header.text1->setText(QStringLiteral("Casa"));
    header.Text2->setText(QStringLiteral("Nova"));
    QTest::mouseClick(header.btok, Qt::LeftButton);
    // The header's OK prepares the new record and must not clear or reload the editor over text
    // that is already there.
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("escrito antes"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_TRUE(stored(QStringLiteral("Nova"), QStringLiteral("texto")).toString().contains(QStringLiteral("escrito antes")));
    // With nothing typed the new entry starts empty.
    newEntry(diary, QStringLiteral("Vazia"), QStringLiteral("Casa"));
    EXPECT_TRUE(diary.rtbAstros->Text().isEmpty());
}

TEST_F(DiaryWindow, AnEncipheredEntryIsReadOnlyWhileInEdit)
{
    const QString cipher = QStringLiteral("Q#w8 z!kP0 ~ab");
    add(QStringLiteral("Segredo"), QDate(2004, 3, 1), cipher, QStringLiteral("Casa"), QStringLiteral("sim"));
    auto& diary = openDiary();
    // Only shown: no entry takes typing then.
    EXPECT_TRUE(diary.rtbAstros->isReadOnly());
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    EXPECT_TRUE(diary.rtbAstros->isReadOnly());
    diary.rtbAstros->setFocus();
    // Real key events respect the read-only state, so the ciphertext stays as it was; one added
    // character would spoil it for deciphering.
    QTest::keyClicks(diary.rtbAstros, QStringLiteral("x"));
    EXPECT_EQ(diary.rtbAstros->Text(), cipher);
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_TRUE(diary.rtbAstros->isReadOnly());
    // A new entry from it is written in.
    newEntry(diary, QStringLiteral("Clara"), QStringLiteral("Casa"));
    EXPECT_FALSE(diary.rtbAstros->isReadOnly());
}

TEST_F(DiaryWindow, AnEntryOpensAtItsBeginning)
{
    QStringList lines;
    // With 200 lines the text is much taller than the editor, so the scroll bar has somewhere to
    // go. A short text would leave it at 0 even if loading had put the cursor at the end.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("linha %1").arg(i);
    add(QStringLiteral("Longa"), QDate(2004, 3, 1), rtf(lines.join(QLatin1Char('\n'))));
    auto& diary = openDiary();
    EXPECT_EQ(diary.rtbAstros->textCursor().position(), 0);
    EXPECT_EQ(diary.rtbAstros->verticalScrollBar()->value(), 0);
}
