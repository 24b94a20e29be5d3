/*
 * Drives the diary window's editor through its toolbar, keys and methods, then checks the text
 * box, the button states and the rows in the database. The first tests use small notes for undo,
 * formatting and focus; the later ones use a note with more paragraphs than the reader shows,
 * whose stored body must outlive every edit tried on the box. Rows are added before the diary
 * opens, and the one with the latest date is shown first. To edit an entry, the tests run command
 * 2 and then click btok in the header dialog; button 1 saves.
 */
#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "diary/frmFind.h"
#include "diary/frmSimbolo.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <vector>

using DiaryEditor = DiaryFixture;

// Undo must stay inside one entry: if a step reached back past a move in the list, the text of one
// entry would appear under the title of another and could be saved there.
TEST_F(DiaryEditor, EachEntryShownStartsItsOwnHistory)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    // The later date makes this the entry shown at start, so "texto antigo" is reached only by
    // moving in the list.
    add(QStringLiteral("Nova"), QDate(2004, 3, 10), rtf(QStringLiteral("texto novo")));
    auto& diary = openDiary();
    // The entry shown at start is not a change: nothing to undo.
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto novo"));
    diary.rtbAstros->moveCursor(QTextCursor::End);
    // Leaves a real change in the newer entry's history just before the move, so that a history
    // carried over would have something to bring back.
    diary.rtbAstros->insertPlainText(QStringLiteral("!"));
    diary.ZazedTBButton2_Click(1);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto antigo"));
    EXPECT_FALSE(diary.history().canUndo());
    EXPECT_FALSE(diary.Tb1Button(6)->isEnabled());
    EXPECT_FALSE(diary.Tb1Button(7)->isEnabled());
    // Both calls meet an empty history and must do nothing: neither the text nor the title may go
    // back to the newer entry.
    diary.Undo();
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto antigo"));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Antiga"));
    // Nor does the toolkit's own undo (its menu) reach back.
    EXPECT_FALSE(diary.rtbAstros->document()->isUndoAvailable());
    diary.rtbAstros->undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto antigo"));
}

// Each insertPlainText counts as one change, even when the letters are the same and follow each
// other. The position ends equal to MaxSnapshots, and the latest steps are still single letters:
// 1001 letters become 1000 after one undo and 999 after two.
TEST_F(DiaryEditor, TypingIsRecordedAndAThousandAndOneChangesStillUndoOneByOne)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setFocus();
    for (int i = 0; i < 1001; ++i)
        diary.rtbAstros->insertPlainText(QStringLiteral("a"));
    EXPECT_EQ(diary.history().position(), EditHistory::MaxSnapshots);
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QString(1000, QLatin1Char('a')));
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QString(999, QLatin1Char('a')));
}

// Undo and redo reload the whole entry; the caret stays where the change
// was, so the next letter lands there, and a long entry's view stays on the
// lines the writer was at.
TEST_F(DiaryEditor, UndoAndRedoKeepTheCaretAndTheViewWhereTheChangeWas)
{
    QStringList lines;
    for (int i = 1; i <= 2500; ++i)
        lines << QStringLiteral("linha %1").arg(i);
    add(QStringLiteral("Longa"), QDate(2004, 3, 1), rtf(lines.join(u'\n')));
    auto& diary = openDiary();
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    diary.rtbAstros->setFocus();
    // Blocks count from 0, so block 1199 is the line "linha 1200", deep enough in the 2500 lines
    // for the view to be scrolled away from the top.
    QTextCursor at(diary.rtbAstros->document()->findBlockByNumber(1199));
    at.movePosition(QTextCursor::EndOfBlock);
    // Document position of the caret before any typing; the carets expected below are offsets from
    // it.
    const int end = at.position();
    diary.rtbAstros->setTextCursor(at);
    diary.rtbAstros->ensureCursorVisible();
    const int firstShown = diary.rtbAstros->verticalScrollBar()->value();
    // With the view at the top the test would prove nothing, because a reload that jumped back to
    // the start would leave the same scroll value.
    ASSERT_GT(firstShown, 0);
    auto line = [&] { return diary.rtbAstros->document()->findBlockByNumber(1199).text(); };
    // Checks the line, the caret and the scroll value together, since a reload can restore the
    // right text and still lose the other two.
    auto expectAt = [&](const QString& text, int caret) {
        EXPECT_EQ(line(), text);
        EXPECT_EQ(diary.rtbAstros->textCursor().position(), caret);
        EXPECT_EQ(diary.rtbAstros->verticalScrollBar()->value(), firstShown);
    };

    // Each key is a step of its own: the first Ctrl+Z takes back only the "z" (caret end + 2), the
    // next two take "y" and "x" (caret end), and one Ctrl+Y returns "x" (caret end + 1).
    QTest::keyClicks(diary.rtbAstros, QStringLiteral("xyz"));
    expectAt(QStringLiteral("linha 1200xyz"), end + 3);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    expectAt(QStringLiteral("linha 1200xy"), end + 2);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
    expectAt(QStringLiteral("linha 1200"), end);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Y, Qt::ControlModifier);
    expectAt(QStringLiteral("linha 1200x"), end + 1);
    // The next letter goes on from there.
    QTest::keyClicks(diary.rtbAstros, QStringLiteral("Q"));
    expectAt(QStringLiteral("linha 1200xQ"), end + 2);
    // A deletion undone puts the caret after the text brought back.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Backspace);
    // The two deletions are separate steps as well. They remove "Q" and "x", so the single undo
    // that follows returns only "x", with the caret behind it at end + 1.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Backspace);
    expectAt(QStringLiteral("linha 1200"), end);
    diary.Undo();
    expectAt(QStringLiteral("linha 1200x"), end + 1);

    // A change of format only keeps the selection it was made on.
    QTextCursor word(diary.rtbAstros->document()->findBlockByNumber(1199));
    // Selects from the start of the line to the start of its next word, which is "linha " with its
    // space. The selection has a direction, so anchor and position are compared separately after
    // the undo.
    word.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    diary.rtbAstros->setTextCursor(word);
    const int wordStart = word.anchor(), wordEnd = word.position();
    diary.Tb1_ButtonClick(21);
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->textCursor().anchor(), wordStart);
    EXPECT_EQ(diary.rtbAstros->textCursor().position(), wordEnd);
    // Shows that the undo really took the bold away; without this, an undo that did nothing would
    // also keep the selection.
    EXPECT_EQ(diary.rtbAstros->selBold(), std::optional<bool>(false));
    EXPECT_EQ(diary.rtbAstros->verticalScrollBar()->value(), firstShown);
}

TEST_F(DiaryEditor, BoldOnAPartlyBoldSelectionMakesItAllBold)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setPlainText(QStringLiteral("meio negrito"));
    diary.rtbAstros->setSel(0, 4);
    diary.rtbAstros->setSelBold(true);
    diary.rtbAstros->setSel(0, 12);
    // Only 4 of the 12 characters are bold, so selBold has no single answer and returns an empty
    // optional. The button has to treat that as "not bold": the first press makes all 12 bold, and
    // the second clears them all.
    EXPECT_FALSE(diary.rtbAstros->selBold().has_value());
    diary.Tb1_ButtonClick(21);
    EXPECT_EQ(diary.rtbAstros->selBold(), std::optional<bool>(true));
    EXPECT_TRUE(diary.Tb1Button(21)->isChecked());
    diary.Tb1_ButtonClick(21);
    EXPECT_EQ(diary.rtbAstros->selBold(), std::optional<bool>(false));
    EXPECT_FALSE(diary.Tb1Button(21)->isChecked());
}

TEST_F(DiaryEditor, ASizeActsWhenChosenFromTheListNotWhenTyped)
{
    auto& diary = openOnNewEntry();
    // The sizes run from 5 to 72 inclusive, which makes 72 - 5 + 1 = 68 items.
    EXPECT_EQ(diary.cboFontSize->count(), 68);
    EXPECT_EQ(diary.cboFontSize->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(diary.cboFontSize->itemText(67), QStringLiteral("72"));
    diary.rtbAstros->setPlainText(QStringLiteral("tamanho"));
    diary.rtbAstros->setSel(0, 7);
    const double before = *diary.rtbAstros->selFontSize();
    // Typing passes through half-finished numbers, so neither the text set here nor the key added
    // after it may touch the selection; its size is compared with the one read before.
    diary.cboFontSize->lineEdit()->setText(QStringLiteral("30"));
    QTest::keyClicks(diary.cboFontSize->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(*diary.rtbAstros->selFontSize(), before);
    const int index = diary.cboFontSize->findText(QStringLiteral("20"));
    diary.cboFontSize->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to stand for a pick from the list.
    emit diary.cboFontSize->activated(index);
    EXPECT_EQ(*diary.rtbAstros->selFontSize(), 20.0);
}

TEST_F(DiaryEditor, SyncStopsAtAMixedFont)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setPlainText(QStringLiteral("duas fontes"));
    diary.rtbAstros->setSel(0, 4);
    diary.rtbAstros->setSelFontName(QStringLiteral("Serif Especial"));
    diary.rtbAstros->setSelBold(true);
    diary.rtbAstros->setSel(0, 4);
    diary.SyncFormatBar();
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Serif Especial"));
    EXPECT_TRUE(diary.Tb1Button(21)->isChecked());
    // A marker that is not in the list of 5 to 72: if the sync went on to the size after finding
    // mixed fonts, it would overwrite this text.
    diary.cboFontSize->setEditText(QStringLiteral("99"));
    // Now the selection covers "duas" in the special font and the rest in the default one, so
    // there is no single font name to show.
    diary.rtbAstros->setSel(0, 11);
    diary.SyncFormatBar();
    // Mixed fonts: the name box, the size box and the buttons keep their states.
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Serif Especial"));
    EXPECT_EQ(diary.cboFontSize->currentText(), QStringLiteral("99"));
    EXPECT_TRUE(diary.Tb1Button(21)->isChecked());
}

TEST_F(DiaryEditor, FormatButtonsActOnTheSelection)
{
    auto& diary = openOnNewEntry();
    RichTextBox* box = diary.rtbAstros;
    box->setPlainText(QStringLiteral("Texto Misto"));
    diary.Tb1_ButtonClick(1);
    // "Texto Misto" has 11 characters, so command 1 has selected everything. The commands that
    // follow never select again, so the case changes, which replace the text, must keep the
    // selection.
    EXPECT_EQ(box->selLength(), 11);
    diary.Tb1_ButtonClick(30);
    EXPECT_EQ(box->Text(), QStringLiteral("TEXTO MISTO"));
    diary.Tb1_ButtonClick(29);
    EXPECT_EQ(box->Text(), QStringLiteral("texto misto"));
    diary.Tb1_ButtonClick(17);
    EXPECT_EQ(box->selAlignment(), std::optional<int>(2));
    // The alignment buttons exclude each other: checking 17 has to leave 16 unchecked.
    EXPECT_TRUE(diary.Tb1Button(17)->isChecked());
    EXPECT_FALSE(diary.Tb1Button(16)->isChecked());
    diary.Tb1_ButtonClick(13);
    diary.Tb1_ButtonClick(13);
    // Two steps give 660, so one step is 330. The loop then takes away three steps, one more than
    // was added, and the indent must stop at 0 instead of reaching -330.
    EXPECT_EQ(box->selIndent(), 660);
    for (int i = 0; i < 3; ++i)
        diary.Tb1_ButtonClick(14);
    EXPECT_EQ(box->selIndent(), 0);
    // These commands set the offset and do not add to it: 27 after 25 gives -55, not 0, and 26
    // returns to the base line from either side.
    diary.Tb1_ButtonClick(25);
    EXPECT_EQ(box->selCharOffset(), std::optional<int>(55));
    diary.Tb1_ButtonClick(27);
    EXPECT_EQ(box->selCharOffset(), std::optional<int>(-55));
    diary.Tb1_ButtonClick(26);
    EXPECT_EQ(box->selCharOffset(), std::optional<int>(0));
    // Cancelling the colour dialog applies the last colour chosen.
    dialogs.answerColor(QColor(Qt::red));
    diary.Tb1_ButtonClick(20);
    dialogs.answerColor(std::nullopt);
    box->setSel(0, 5);
    diary.Tb1_ButtonClick(20);
    EXPECT_EQ(box->selColor(), std::optional<QColor>(QColor(Qt::red)));
    // With nothing selected the case buttons change nothing.
    box->setSel(3, 0);
    diary.Tb1_ButtonClick(30);
    EXPECT_EQ(box->Text(), QStringLiteral("texto misto"));
}

// A Tab typed in the editor belongs to the text. The font name box gives up its Tab focus while
// the editor has the focus and must get it back when the focus goes elsewhere, or the keyboard
// could no longer reach it by Tab.
TEST_F(DiaryEditor, TabStaysInTheEditorWhileItHasTheFocus)
{
    auto& diary = openOnNewEntry();
    diary.activateWindow();
    diary.rtbAstros->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(diary.rtbAstros->hasFocus());
    // The policy is a set of bits, so only the Tab bit is tested; focus by click or wheel does not
    // matter here.
    EXPECT_EQ(diary.cboFontName->focusPolicy() & Qt::TabFocus, 0);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("\t"));
    // Elsewhere in the window (the calendar rests while an entry is typed).
    diary.cboFontSize->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(diary.cboFontSize->hasFocus());
    EXPECT_EQ(diary.cboFontName->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(DiaryEditor, AHugeBodyShowsItsBeginningSaysSoAndIsKeptWhole)
{
    // In RTF \'e7 is the byte for "ç", hence the "começo" expected below. A million \par go far
    // beyond RtfReader::MaxParagraphs, so the box can hold only the beginning.
    const QString body = QStringLiteral("{\\rtf1\\ansi come\\'e7o") + QString(QStringLiteral("\\par ")).repeated(1000000)
                         + QStringLiteral("fim}");
    add(QStringLiteral("Enorme"), QDate(2004, 3, 10), body);
    auto& diary = openDiary();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("o restante não pôde ser mostrado")))
        << dialogs.messages()[0].prompt.toStdString();
    EXPECT_TRUE(diary.rtbAstros->Text().startsWith(QStringLiteral("começo")));
    EXPECT_LE(diary.rtbAstros->document()->blockCount(), RtfReader::MaxParagraphs);
    EXPECT_TRUE(diary.rtbAstros->isReadOnly());

    // Editing and saving the entry: no typing reaches it, and the body stays whole.
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    diary.rtbAstros->setFocus();
    QTest::keyClicks(diary.rtbAstros, QStringLiteral("x"));
    // The spelling's corrected text would stand for the whole note: refused.
    dialogs.clear();
    diary.CheckSpelling();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(diary.rtbAstros->isPartlyShown());
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_FALSE(diary.isEditing());
    // The row must hold the very string that was added, not RTF written anew from the box, which
    // would cut the note after the paragraphs shown.
    EXPECT_EQ(stored(QStringLiteral("Enorme"), QStringLiteral("texto")).toString(), body);
}

// Sets up a huge note and a short, older one. The huge one is current when the diary opens; the
// short one is there to move to and to show that no save landed on the wrong row.
class DiaryPartlyShown : public DiaryFixture {
protected:
    void SetUp() override
    {
        DiaryFixture::SetUp();
        add(QStringLiteral("Anterior"), QDate(2004, 3, 1), rtf(QStringLiteral("texto anterior")));
        add(QStringLiteral("Enorme"), QDate(2004, 3, 10), body);
    }
    // The huge note current, in edit with a new title, the messages so far cleared.
    formDiario& openInEdit()
    {
        auto& diary = openDiary();
        EXPECT_EQ(diary.Label2->text(), QStringLiteral("Enorme"));
        return editHeader(diary);
    }
    // Kept apart from openInEdit for tests that first move between entries; the huge note must be
    // current when it is called. The new title matters: expectKept looks the row up by it, so a
    // save that never happened cannot pass for a body left alone.
    formDiario& editHeader(formDiario& diary)
    {
        diary.button1_Click(2);
        auto& header = Forms::get<Vezevu::formAgendar>();
        header.Text2->setText(QStringLiteral("Enorme editada"));
        QTest::mouseClick(header.btok, Qt::LeftButton);
        dialogs.clear();
        return diary;
    }
    // Ends the edit itself by clicking save, so it needs a diary still in edit, with the title
    // given by editHeader, and can be called once per edit.
    void expectKept(formDiario& diary)
    {
        EXPECT_TRUE(diary.rtbAstros->isPartlyShown());
        EXPECT_TRUE(diary.rtbAstros->Text().startsWith(QStringLiteral("começo\nlinha 0\n")));
        QTest::mouseClick(diary.button1(1), Qt::LeftButton);
        // Lets work queued by the save run first, so that a message shown late is also among those
        // checked below.
        QCoreApplication::processEvents();
        EXPECT_FALSE(diary.isEditing());
        // The header is saved; the body byte for byte, with no further word.
        EXPECT_EQ(stored(QStringLiteral("Enorme editada"), QStringLiteral("texto")).toString(), body);
        EXPECT_EQ(stored(QStringLiteral("Anterior"), QStringLiteral("texto")).toString(), rtf(QStringLiteral("texto anterior")));
        for (const auto& m : dialogs.messages())
            EXPECT_FALSE(m.prompt.contains(QStringLiteral("o restante não pôde"))) << m.prompt.toStdString();
    }
    // Initialised when the test object is built, which GoogleTest does before SetUp, so the rows
    // can already use it there.
    const QString body = hugeNote();
};

TEST_F(DiaryPartlyShown, NoEditChangesTheBoxOrWhatSaveStores)
{
    // Each pair is one way a user might change the box, with a name for the trace. An edit must
    // leave the diary in edit, because expectKept saves afterwards.
    const std::vector<std::pair<const char*, std::function<void(formDiario&)>>> edits = {
        {"Desfazer", [](formDiario& d) { QTest::mouseClick(d.Tb1Button(6), Qt::LeftButton); }},
        {"Desfazer duas vezes", [](formDiario& d) { d.Undo(); d.Undo(); }},
        {"Negrito", [](formDiario& d) {
             d.rtbAstros->setSel(0, 6);
             QTest::mouseClick(d.Tb1Button(21), Qt::LeftButton);
             // A mouse click flips a checkable button by itself, so refusing the command is not
             // enough: the button must also be set back, or it would show bold over text that is
             // not.
             EXPECT_FALSE(d.Tb1Button(21)->isChecked());
         }},
        {"Centralizar", [](formDiario& d) {
             QTest::mouseClick(d.Tb1Button(17), Qt::LeftButton);
             EXPECT_FALSE(d.Tb1Button(17)->isChecked());
             // Button 16 must stay checked too, since the alignment of the text has not changed.
             EXPECT_TRUE(d.Tb1Button(16)->isChecked());
         }},
        {"digitar", [](formDiario& d) {
             d.rtbAstros->setFocus();
             QTest::keyClicks(d.rtbAstros, QStringLiteral("xyz"));
             QTest::keyClick(d.rtbAstros, Qt::Key_Z, Qt::ControlModifier);
         }},
        {"Colar", [](formDiario& d) {
             QApplication::clipboard()->setText(QStringLiteral("colado"));
             d.Tb1_ButtonClick(4);
         }},
        {"Inserir Simbolo", [](formDiario& d) {
             d.Tb1_ButtonClick(9);
             auto& map = Forms::get<Vezevu::frmSimbolo>();
             map.Grid1->setCurrentCell(7, 8);
             const QFont before = d.rtbAstros->document()->defaultFont();
             map.ctbsimbol_Click(0);
             // expectKept compares the text but no fonts, so a change of the document's font has
             // to be caught here.
             EXPECT_EQ(d.rtbAstros->document()->defaultFont(), before);
             map.unload();
         }},
        {"Corretor", [](formDiario& d) { d.Tb1_ButtonClick(10); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        auto& diary = openInEdit();
        edit(diary);
        EXPECT_FALSE(diary.lblParcial->isHidden());
        expectKept(diary);
        // The diary goes first, so that no open window holds the row about to be deleted. That row
        // is now called "Enorme editada", which is why the delete spares "Anterior" and does not
        // look for "Enorme".
        Forms::get<formDiario>().unload();
        QCoreApplication::processEvents();
        // The next road starts from the note as it was, whatever this one did.
        ASSERT_TRUE(db().execute(QStringLiteral("delete from diario where assunto <> 'Anterior'")));
        add(QStringLiteral("Enorme"), QDate(2004, 3, 10), body);
    }
}

// Moving to the older entry and back, with an undo between, must not leave a redo step (command 7)
// that could replace the beginning of the huge note with foreign text.
TEST_F(DiaryPartlyShown, RedoOfAnotherEntrysTextChangesNothing)
{
    auto& diary = openDiary();
    diary.ZazedTBButton2_Click(1);
    ASSERT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto anterior"));
    // Undo brings the huge note's beginning back; back on that note, Redo
    // would put the other entry's text in its place.
    diary.Undo();
    diary.ZazedTBButton2_Click(0);
    ASSERT_EQ(diary.Label2->text(), QStringLiteral("Enorme"));
    editHeader(diary);
    diary.Tb1_ButtonClick(7);
    expectKept(diary);
}

TEST_F(DiaryPartlyShown, ReplaceIsRefusedAtOnceWithTheNotesMessage)
{
    auto& diary = openInEdit();
    diary.Tb1_ButtonClick(11);
    auto& find = Forms::get<Vezevu::frmFind>();
    find.cboFind->setEditText(QStringLiteral("linha"));
    find.cboReplace->setEditText(QStringLiteral("outra"));
    for (QPushButton* button : {find.cmdReplaceAll, find.cmdReplace}) {
        dialogs.clear();
        // The caret is put at 0 because a search would move it: the text starts "começo" and a
        // line break, so the first "linha" would be selected at 7 with length 5.
        diary.rtbAstros->setSel(0, 0);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("não pode ser alterada aqui")))
            << dialogs.messages()[0].prompt.toStdString();
        // Not searched at all.
        EXPECT_EQ(diary.rtbAstros->selStart(), 0);
        EXPECT_EQ(diary.rtbAstros->selLength(), 0);
    }
    find.unload();
    dialogs.clear();
    expectKept(diary);
}

TEST_F(DiaryPartlyShown, TheMessageComesOncePerNoteAndALineStaysWhileCurrent)
{
    std::vector<QString> headerAtMessage;
    // Reads title and date at the moment the box is shown, which proves that the header already
    // belongs to the announced note. 10 March 2004 was a Wednesday, hence "Quarta-Feira".
    dialogs.onMsgBox = [&](const FakeDialogs::Shown&) {
        headerAtMessage.push_back(Forms::get<formDiario>().Label2->text() + QLatin1Char('|')
                                  + Forms::get<formDiario>().Label7->text());
    };
    auto& diary = openDiary();
    ASSERT_EQ(headerAtMessage.size(), 1u);
    EXPECT_TRUE(headerAtMessage[0].startsWith(QStringLiteral("Enorme|Quarta-Feira,")));
    EXPECT_FALSE(diary.lblParcial->isHidden());
    // The line has a strip of its own above the editor, so the box must start no higher than the
    // line's bottom edge.
    EXPECT_GE(diary.rtbAstros->y(), diary.lblParcial->geometry().bottom());
    // Edits the note, leaves it by command 4, edits it again and saves it by command 1. Command 2
    // opens the header dialog each time, so it is answered before going on; none of the four may
    // announce the note again.
    for (int command : {2, 4, 2, 1}) {
        diary.button1_Click(command);
        if (command == 2)
            QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(headerAtMessage.size(), 1u);
    // Passing it again in the list: the line says it, the box does not come back.
    for (int pass = 0; pass < 2; ++pass) {
        diary.ZazedTBButton2_Click(1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(diary.lblParcial->isHidden());
        diary.ZazedTBButton2_Click(0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(diary.lblParcial->isHidden());
    }
    EXPECT_EQ(headerAtMessage.size(), 1u);
}

TEST_F(DiaryPartlyShown, APastedNoteIsAnnouncedAfterItsRowIsWritten)
{
    auto& diary = openDiary();
    dialogs.clear();
    // A value no count can have, so a message that never came is told apart from one that came too
    // early.
    int rowsAtMessage = -1;
    dialogs.onMsgBox = [&](const FakeDialogs::Shown&) { rowsAtMessage = storedCount(); };
    newEntry(diary, QStringLiteral("Colada"), QStringLiteral("Casa"));
    QString lines;
    // Ten lines more than the reader shows. The last one is MaxParagraphs + 9, the "linha 20009"
    // looked for in the stored text, so the limit is 20000 and the row must include lines the box
    // does not show.
    for (int i = 0; i < RtfReader::MaxParagraphs + 10; ++i)
        lines += QStringLiteral("linha %1\n").arg(i);
    diary.rtbAstros->setPlainText(lines);
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Two rows from SetUp plus the new one; a count of 2 would mean that the message came before
    // the insert.
    EXPECT_EQ(rowsAtMessage, 3);
    EXPECT_TRUE(diary.rtbAstros->isPartlyShown());
    EXPECT_TRUE(stored(QStringLiteral("Colada"), QStringLiteral("texto")).toString().contains(QStringLiteral("linha 20009")));
}
