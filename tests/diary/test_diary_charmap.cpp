#include "DiaryFixture.h"

#include "diary/frmSimbolo.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/RichTextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

using DiaryCharMap = DiaryFixture;
using Vezevu::frmSimbolo;

TEST(DiaryCharMapCodes, CellsHoldTheirCodesAndUnassignedCodesGiveControls)
{
    const struct {
        int row, col, code;
    } cells[] = {{0, 0, 21}, {10, 19, 240}, {11, 0, 236}, {11, 19, 255}, {7, 8, 169}};
    for (const auto& c : cells)
        EXPECT_EQ(frmSimbolo::codeAt(c.row, c.col), c.code) << c.row << "," << c.col;
    EXPECT_EQ(frmSimbolo::characterOf(169), QChar(0xA9));
    EXPECT_EQ(frmSimbolo::characterOf(128), QChar(0x20AC));
    EXPECT_EQ(frmSimbolo::characterOf(0x81), QChar(0x81));
    EXPECT_EQ(frmSimbolo::characterOf(21), QChar(21));
}

TEST_F(DiaryCharMap, InsertsTheChosenCharacterAndRestoresTheFontBox)
{
    auto& diary = openDiary();
    diary.cboFontName->setEditText(QStringLiteral("Fonte do Diário"));
    diary.Tb1_ButtonClick(9);
    auto& map = Forms::get<frmSimbolo>();
    EXPECT_EQ(map.lblfont->text(), QStringLiteral("Fonte do Diário"));
    EXPECT_EQ(map.Grid1->textMatrix(7, 8), QStringLiteral("©"));
    EXPECT_EQ(map.Grid1->textMatrix(0, 0), QString(QChar(21)));
    EXPECT_GT(map.cboFontName->count(), 0);

    map.cboFontName->setCurrentIndex(0);
    emit map.cboFontName->activated(0);
    const QString chosen = map.cboFontName->itemText(0);
    EXPECT_EQ(diary.cboFontName->currentText(), chosen);

    map.Grid1->setCurrentCell(7, 8);
    EXPECT_EQ(map.lblChar->text(), QStringLiteral("Alt + 169"));
    EXPECT_EQ(map.lblZoom->text(), QStringLiteral("©"));
    map.Grid1_MouseDown(QPoint(10, 10));
    EXPECT_TRUE(map.Zoom->isVisible());
    EXPECT_TRUE(map.lblZoom->text().isEmpty());
    map.Grid1_MouseUp();
    EXPECT_FALSE(map.Zoom->isVisible());
    EXPECT_EQ(map.lblZoom->text(), QStringLiteral("©"));

    diary.rtbAstros->setPlainText(QStringLiteral("ab"));
    diary.rtbAstros->setSel(1, 0);
    map.Grid1_DblClick();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("a©b"));
    diary.rtbAstros->setSel(1, 1);
    EXPECT_EQ(diary.rtbAstros->selFontName(), std::optional<QString>(chosen));
    diary.rtbAstros->setSel(3, 0);
    map.ctbsimbol_Click(0);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("a©b©"));

    map.ctbsimbol_Click(1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmSimbolo")));
    EXPECT_EQ(diary.cboFontName->currentText(), QStringLiteral("Fonte do Diário"));
}
