/*
 * Checks the character map that the diary's toolbar opens: the code behind each grid cell, the
 * preview of a picked character, and its insertion in the diary's editor. The map works on the
 * diary's own controls, setting its font box while open and writing at its caret or over its
 * selection, so the tests watch both forms at once. Closing the map gives the font box its earlier
 * name back.
 */
#include "DiaryFixture.h"

#include "diary/frmSimbolo.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/RichTextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QTextCursor>

using DiaryCharMap = DiaryFixture;
using Vezevu::frmSimbolo;

TEST(DiaryCharMapCodes, CellsHoldTheirCodesAndUnassignedCodesGiveControls)
{
    // Rows hold 20 codes each, starting from 21, so a cell is row * 20 + col + 21: (7, 8) gives
    // 169 and (10, 19) gives 240. By that rule the last row would run from 241 to 260, past one
    // byte. It is shifted to end at 255 instead, starts at 236, and so repeats the codes 236 to
    // 240 of the row above.
    const struct {
        int row, col, code;
    } cells[] = {{0, 0, 21}, {10, 19, 240}, {11, 0, 236}, {11, 19, 255}, {7, 8, 169}};
    for (const auto& c : cells)
        EXPECT_EQ(frmSimbolo::codeAt(c.row, c.col), c.code) << c.row << "," << c.col;
    EXPECT_EQ(frmSimbolo::characterOf(169), QChar(0xA9));
    // Codes from 128 to 159 follow Windows-1252, not Latin-1, so 128 is the euro sign. 0x81 has no
    // character there and stays a control.
    EXPECT_EQ(frmSimbolo::characterOf(128), QChar(0x20AC));
    EXPECT_EQ(frmSimbolo::characterOf(0x81), QChar(0x81));
    EXPECT_EQ(frmSimbolo::characterOf(21), QChar(21));
}

TEST_F(DiaryCharMap, InsertsTheChosenCharacterAndRestoresTheFontBox)
{
    auto& diary = openOnNewEntry();
    // This name is typed, not picked from the list, so its return at the end shows that the map
    // remembered the text itself.
    diary.cboFontName->setEditText(QStringLiteral("Fonte do Diário"));
    diary.Tb1_ButtonClick(9);
    auto& map = Forms::get<frmSimbolo>();
    EXPECT_EQ(map.lblfont->text(), QStringLiteral("Fonte do Diário"));
    EXPECT_EQ(map.Grid1->textMatrix(7, 8), QStringLiteral("©"));
    EXPECT_EQ(map.Grid1->textMatrix(0, 0), QString(QChar(21)));
    EXPECT_GT(map.cboFontName->count(), 0);

    map.cboFontName->setCurrentIndex(0);
    // Setting the index in code doesn't emit activated, which Qt keeps for a user's choice, so the
    // test emits it.
    emit map.cboFontName->activated(0);
    const QString chosen = map.cboFontName->itemText(0);
    EXPECT_EQ(diary.cboFontName->currentText(), chosen);

    map.Grid1->setCurrentCell(7, 8);
    EXPECT_EQ(map.lblChar->text(), QStringLiteral("Alt + 169"));
    EXPECT_EQ(map.lblZoom->text(), QStringLiteral("©"));
    // Holding the mouse down moves the preview to the Zoom panel and blanks the small label;
    // letting go puts it back.
    map.Grid1_MouseDown(QPoint(10, 10));
    EXPECT_TRUE(map.Zoom->isVisible());
    EXPECT_TRUE(map.lblZoom->text().isEmpty());
    map.Grid1_MouseUp();
    EXPECT_FALSE(map.Zoom->isVisible());
    EXPECT_EQ(map.lblZoom->text(), QStringLiteral("©"));

    diary.rtbAstros->setPlainText(QStringLiteral("ab"));
    // Start 1 and length 0 put the caret between "a" and "b", so the insertion must give "a©b".
    diary.rtbAstros->setSel(1, 0);
    map.Grid1_DblClick();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("a©b"));
    // Selects just the inserted character, to read the font it was given.
    diary.rtbAstros->setSel(1, 1);
    EXPECT_EQ(diary.rtbAstros->selFontName(), std::optional<QString>(chosen));
    diary.rtbAstros->setSel(3, 0);
    map.ctbsimbol_Click(0);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("a©b©"));
    // Two in a row keep both; the caret stands after the last, nothing selected.
    map.Grid1->setCurrentCell(8, 10);
    QTest::mouseClick(map.ctbsimbol(0), Qt::LeftButton);
    QTest::mouseClick(map.ctbsimbol(0), Qt::LeftButton);
    // Cell (8, 10) is code 8 * 20 + 10 + 21 = 191. With two of them after "a©b©" the text is six
    // characters long, hence the caret at 6.
    const QString two = QString(frmSimbolo::characterOf(frmSimbolo::codeAt(8, 10))).repeated(2);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("a©b©") + two);
    EXPECT_EQ(diary.rtbAstros->selLength(), 0);
    EXPECT_EQ(diary.rtbAstros->selStart(), 6);
    // A selection is replaced, and the caret follows the new character.
    diary.rtbAstros->setSel(0, 1);
    map.Grid1_DblClick();
    EXPECT_EQ(diary.rtbAstros->Text(), QString(frmSimbolo::characterOf(frmSimbolo::codeAt(8, 10))) + QStringLiteral("©b©") + two);
    EXPECT_EQ(diary.rtbAstros->selLength(), 0);
    EXPECT_EQ(diary.rtbAstros->selStart(), 1);

    // Button 1 closes the map, where button 0 inserts.
    map.ctbsimbol_Click(1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmSimbolo")));
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Fonte do Diário"));
}

TEST_F(DiaryCharMap, AllTwentyColumnsAndTwelveRowsShowWithoutScrolling)
{
    auto& diary = openDiary();
    diary.Tb1_ButtonClick(9);
    auto& map = Forms::get<frmSimbolo>();
    // Lets the pending layout settle; the positions below mean nothing before that.
    QCoreApplication::processEvents();
    const QRect view = map.Grid1->viewport()->rect();
    // Counting starts at 0, so column 19 and row 11 are the last ones, and their far edges must
    // lie within the viewport.
    EXPECT_LE(map.Grid1->columnViewportPosition(19) + map.Grid1->columnWidth(19), view.width());
    EXPECT_LE(map.Grid1->rowViewportPosition(11) + map.Grid1->rowHeight(11), view.height());
    EXPECT_FALSE(map.Grid1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(map.Grid1->verticalScrollBar()->isVisible());
    EXPECT_EQ(clippedCaptions(&map), QStringList());
}
