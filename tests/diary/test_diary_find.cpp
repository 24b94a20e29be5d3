/*
 * Drives the find and replace window, opened from the diary by command 11, over short texts put
 * straight into the editor. A match is shown as the editor's selection, so results are read from
 * there. The caption of cmdFind tells the state of the search, "&Localizar" before a first search
 * and "&Localizar Próxima" during one, and running past the last match sets it back; the order of
 * clicks therefore matters. Tests that replace text work on a new entry in edit.
 */
#include "DiaryFixture.h"

#include "diary/CornerPlacement.h"
#include "diary/frmFind.h"
#include "platform/controls/RichTextBox.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using DiaryFind = DiaryFixture;
using Vezevu::frmFind;

namespace {

// The window takes its search text from the editor's selection as it opens, so text and selection
// must be set before this call.
frmFind& openFind(formDiario& diary)
{
    diary.Tb1_ButtonClick(11);
    return Forms::get<frmFind>();
}

}

TEST_F(DiaryFind, TheSelectionIsTheSearchTextAndTheOptionsAddUp)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("uma casa azul"));
    diary.rtbAstros->setSel(4, 4);
    auto& find = openFind(diary);
    EXPECT_EQ(find.cboFind->currentText(), QStringLiteral("casa"));
    EXPECT_TRUE(find.cmdFind->isEnabled());
    EXPECT_TRUE(find.windowFlags() & Qt::WindowStaysOnTopHint);
    find.chkWholeWord->setChecked(true);
    // Each option has its own value and the values are added: 2 for the whole word, then 4 more
    // for matching case, which gives 6.
    EXPECT_EQ(find.options(), 2);
    find.chkMatchCase->setChecked(true);
    EXPECT_EQ(find.options(), 6);
    // Unloaded so that the second opening reads the selection afresh, now an empty one.
    find.unload();
    diary.rtbAstros->setSel(0, 0);
    auto& again = openFind(diary);
    EXPECT_TRUE(again.cboFind->currentText().isEmpty());
    EXPECT_FALSE(again.cmdFind->isEnabled());
    again.cboFind->setEditText(QStringLiteral("x"));
    EXPECT_TRUE(again.cmdFind->isEnabled());
}

TEST_F(DiaryFind, FindNextPastTheLastReturnsToTheFirstSearch)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("sol e sol"));
    auto& find = openFind(diary);
    find.cboFind->setEditText(QStringLiteral("sol"));
    find.cmdFind_Click();
    EXPECT_EQ(diary.rtbAstros->selStart(), 0);
    EXPECT_EQ(find.cmdFind->text(), QStringLiteral("&Localizar Próxima"));
    EXPECT_TRUE(find.cmdReplace->isEnabled());
    // "sol e sol" has matches at 0 and 6. The third click finds none after 6, says so and ends the
    // search; the fourth begins again at 0.
    find.cmdFind_Click();
    EXPECT_EQ(diary.rtbAstros->selStart(), 6);
    find.cmdFind_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("O documento já foi pesquisado!"));
    EXPECT_EQ(find.cmdFind->text(), QStringLiteral("&Localizar"));
    EXPECT_FALSE(find.cmdReplace->isEnabled());
    find.cmdFind_Click();
    EXPECT_EQ(diary.rtbAstros->selStart(), 0);
    find.cboFind->setEditText(QStringLiteral("lua"));
    // With the first caption back, the click counts as a new search, so a missing word gives "not
    // found" and not "already searched".
    find.cmdFind->setText(QStringLiteral("&Localizar"));
    find.cmdFind_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("Valor não encontrado!"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, 0);
}

TEST_F(DiaryFind, ReplaceAndReplaceAll)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setPlainText(QStringLiteral("gato e gato e gato"));
    auto& find = openFind(diary);
    find.cboFind->setEditText(QStringLiteral("gato"));
    find.cmdFind_Click();
    // An empty replacement deletes the match.
    find.cmdReplace_Click();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral(" e gato e gato"));
    // The next match is selected straight away: " e " takes positions 0 to 2, so "gato" starts at
    // 3.
    EXPECT_EQ(diary.rtbAstros->selStart(), 3);
    // A replacement holding the search text replaces each occurrence once and ends.
    find.cboReplace->setEditText(QStringLiteral("gatos gato"));
    // The search must go on behind each inserted text. "gatos gato" holds "gato" twice, so
    // searching the replacement again would never end.
    find.cmdReplaceAll_Click();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral(" e gatos gato e gatos gato"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("O documento já foi pesquisado!"));
    EXPECT_EQ(find.cmdFind->text(), QStringLiteral("&Localizar"));
    EXPECT_FALSE(find.cmdReplaceAll->isEnabled());
}

TEST_F(DiaryFind, ReplaceAllWithNoSearchTextOrNoOccurrenceSaysNothing)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setPlainText(QStringLiteral("texto"));
    auto& find = openFind(diary);
    find.cboReplace->setEditText(QStringLiteral("x"));
    find.cmdReplaceAll_Click();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto"));
    find.cboFind->setEditText(QStringLiteral("nada"));
    find.cmdReplaceAll_Click();
    // Unlike cmdFind, replacing all stays silent when there is nothing to find, both with an empty
    // search text and with a word that does not occur.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(find.cmdFind->text(), QStringLiteral("&Localizar"));
}

TEST(DiaryFindPlace, TheCornerStays350TwipsFromTheScreensCorner)
{
    for (const QRect& screen : {QRect(0, 0, 800, 600), QRect(0, 0, 1920, 1080)}) {
        // A pixel is 15 twips at 96 dots per inch, so 350 twips are 23 whole pixels. On the 800 by
        // 600 screen the corner is x = 800 - 370 - 23 = 407 and y = 600 - 140 - 23 = 437.
        const QPoint p = bottomRightCorner(screen, QSize(370, 140));
        EXPECT_EQ(screen.width() - (p.x() + 370), 23);
        EXPECT_EQ(screen.height() - (p.y() + 140), 23);
    }
}

TEST_F(DiaryFind, EveryCaptionIsWholeAlsoTheLongerOnes)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("casa casa"));
    diary.rtbAstros->setSel(0, 4);
    auto& find = openFind(diary);
    // A successful search brings up the longer caption, the one most likely to be cut off.
    QTest::mouseClick(find.cmdFind, Qt::LeftButton);
    ASSERT_EQ(find.cmdFind->text(), QStringLiteral("&Localizar Próxima"));
    EXPECT_EQ(clippedCaptions(&find), QStringList());
}

// Tab from "Localizar:" goes to "Substituir:", then the options and the buttons.
TEST_F(DiaryFind, TabGoesFromTheSearchTextToTheReplacement)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("sol e sol"));
    auto& find = openFind(diary);
    find.activateWindow();
    // Activation comes from the window system later on; until then there may be no focus widget to
    // send the keys to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == find.windowHandle(); }));
    find.cboFind->setFocus();
    find.cboFind->setEditText(QStringLiteral("sol"));
    // cmdReplace and cmdReplaceAll are left out: no search has run and no replacement is typed
    // yet, and Tab passes over disabled buttons.
    const QList<QWidget*> order = {find.cboReplace, find.chkMatchCase, find.chkWholeWord, find.cmdFind, find.cmdCancel};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // In an editable combo box the focus may be on the line edit inside it, so a child of the
        // expected widget counts too.
        EXPECT_TRUE(next == QApplication::focusWidget() || next->isAncestorOf(QApplication::focusWidget()))
            << next->objectName().toStdString();
    }
    // Typed after the one Tab, the text is the replacement's.
    find.cboFind->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lua"));
    EXPECT_EQ(find.cboReplace->currentText(), QStringLiteral("lua"));
    EXPECT_TRUE(find.cmdReplaceAll->isEnabled());
}
