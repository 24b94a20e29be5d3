#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

using DiaryEditor = DiaryFixture;

TEST_F(DiaryEditor, UndoAfterTheFirstLoadEmptiesAndUndoAfterAMoveBringsThePreviousText)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("texto antigo")));
    add(QStringLiteral("Nova"), QDate(2004, 3, 10), rtf(QStringLiteral("texto novo")));
    auto& diary = openDiary();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto novo"));
    diary.ZazedTBButton2_Click(1);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto antigo"));
    QTest::mouseClick(diary.Tb1Button(6), Qt::LeftButton);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto novo"));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Antiga"));
    EXPECT_TRUE(diary.Tb1Button(7)->isEnabled());
    diary.Undo();
    EXPECT_TRUE(diary.rtbAstros->Text().isEmpty());
    // Nothing stored changed.
    EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString(), rtf(QStringLiteral("texto antigo")));
    diary.Redo();
    diary.Redo();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto antigo"));
    EXPECT_FALSE(diary.Tb1Button(7)->isEnabled());
}

TEST_F(DiaryEditor, TypingIsRecordedAndAThousandAndOneChangesStillUndoOneByOne)
{
    auto& diary = openDiary();
    diary.rtbAstros->setFocus();
    for (int i = 0; i < 1001; ++i)
        diary.rtbAstros->insertPlainText(QStringLiteral("a"));
    EXPECT_EQ(diary.history().position(), EditHistory::MaxSnapshots);
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QString(1000, QLatin1Char('a')));
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->Text(), QString(999, QLatin1Char('a')));
}

TEST_F(DiaryEditor, BoldOnAPartlyBoldSelectionMakesItAllBold)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("meio negrito"));
    diary.rtbAstros->setSel(0, 4);
    diary.rtbAstros->setSelBold(true);
    diary.rtbAstros->setSel(0, 12);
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
    auto& diary = openDiary();
    EXPECT_EQ(diary.cboFontSize->count(), 68);
    EXPECT_EQ(diary.cboFontSize->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(diary.cboFontSize->itemText(67), QStringLiteral("72"));
    diary.rtbAstros->setPlainText(QStringLiteral("tamanho"));
    diary.rtbAstros->setSel(0, 7);
    const double before = *diary.rtbAstros->selFontSize();
    diary.cboFontSize->lineEdit()->setText(QStringLiteral("30"));
    QTest::keyClicks(diary.cboFontSize->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(*diary.rtbAstros->selFontSize(), before);
    const int index = diary.cboFontSize->findText(QStringLiteral("20"));
    diary.cboFontSize->setCurrentIndex(index);
    emit diary.cboFontSize->activated(index);
    EXPECT_EQ(*diary.rtbAstros->selFontSize(), 20.0);
}

TEST_F(DiaryEditor, SyncStopsAtAMixedFont)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("duas fontes"));
    diary.rtbAstros->setSel(0, 4);
    diary.rtbAstros->setSelFontName(QStringLiteral("Serif Especial"));
    diary.rtbAstros->setSelBold(true);
    diary.rtbAstros->setSel(0, 4);
    diary.SyncFormatBar();
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Serif Especial"));
    EXPECT_TRUE(diary.Tb1Button(21)->isChecked());
    diary.cboFontSize->setEditText(QStringLiteral("99"));
    diary.rtbAstros->setSel(0, 11);
    diary.SyncFormatBar();
    // Mixed fonts: the name box, the size box and the buttons keep their states.
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Serif Especial"));
    EXPECT_EQ(diary.cboFontSize->currentText(), QStringLiteral("99"));
    EXPECT_TRUE(diary.Tb1Button(21)->isChecked());
}

TEST_F(DiaryEditor, FormatButtonsActOnTheSelection)
{
    auto& diary = openDiary();
    RichTextBox* box = diary.rtbAstros;
    box->setPlainText(QStringLiteral("Texto Misto"));
    diary.Tb1_ButtonClick(1);
    EXPECT_EQ(box->selLength(), 11);
    diary.Tb1_ButtonClick(30);
    EXPECT_EQ(box->Text(), QStringLiteral("TEXTO MISTO"));
    diary.Tb1_ButtonClick(29);
    EXPECT_EQ(box->Text(), QStringLiteral("texto misto"));
    diary.Tb1_ButtonClick(17);
    EXPECT_EQ(box->selAlignment(), std::optional<int>(2));
    EXPECT_TRUE(diary.Tb1Button(17)->isChecked());
    EXPECT_FALSE(diary.Tb1Button(16)->isChecked());
    diary.Tb1_ButtonClick(13);
    diary.Tb1_ButtonClick(13);
    EXPECT_EQ(box->selIndent(), 660);
    for (int i = 0; i < 3; ++i)
        diary.Tb1_ButtonClick(14);
    EXPECT_EQ(box->selIndent(), 0);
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

TEST_F(DiaryEditor, TabStaysInTheEditorWhileItHasTheFocus)
{
    auto& diary = openDiary();
    diary.activateWindow();
    diary.rtbAstros->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(diary.rtbAstros->hasFocus());
    EXPECT_EQ(diary.cboFontName->focusPolicy() & Qt::TabFocus, 0);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("\t"));
    diary.Calend1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(diary.cboFontName->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(DiaryEditor, AHugeBodyShowsItsBeginningSaysSoAndIsKeptWhole)
{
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
    EXPECT_EQ(stored(QStringLiteral("Enorme"), QStringLiteral("texto")).toString(), body);
}
