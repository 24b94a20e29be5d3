// A list or grid with the keyboard and no current row shows a focus frame.
#include "platform/forms/FocusCue.h"
#include "platform/forms/Form.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// The grid starts with two columns and no rows, so it can take the focus but has no current row to
// show it.
class FocusCueTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        form = new Form;
        form->resize(300, 240);
        field = new QLineEdit(form);
        field->setGeometry(10, 10, 100, 24);
        grid = new QTableView(form);
        grid->setGeometry(10, 50, 200, 150);
        // Otherwise the grid would use Tab to move between its own cells and the focus would not
        // leave it.
        grid->setTabKeyNavigation(false);
        model = new QStandardItemModel(0, 2, grid);
        grid->setModel(model);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        field->setFocus();
    }
    void TearDown() override
    {
        delete form;
        CorvaneFixture::TearDown();
    }
    // The key goes to whichever control has the focus, so repeated calls walk along the chain.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    QImage rows() { return grid->viewport()->grab().toImage(); }

    Form* form = nullptr;
    QLineEdit* field = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel* model = nullptr;
};

} // namespace

TEST_F(FocusCueTest, AnEmptyGridReachedByTabShowsItsFocusUntilTabLeavesIt)
{
    // Taken while the field has the focus, this is the picture the grid must return to once Tab
    // leaves it.
    const QImage before = rows();
    tab();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(FocusCue::isShown(grid));
    // Something is drawn, not only a frame that the style leaves blank.
    EXPECT_NE(rows(), before);

    tab();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(FocusCue::isShown(grid));
    EXPECT_EQ(rows(), before);
}

TEST_F(FocusCueTest, AScrolledPictureReachedByTabShowsItsFocus)
{
    auto* area = new QScrollArea(form);
    area->setGeometry(220, 50, 70, 150);
    auto* picture = new QLabel(QStringLiteral("imagem"));
    // Larger than the 70 by 150 area around it, so there really is something to scroll.
    picture->resize(300, 300);
    area->setWidget(picture);
    area->show();
    // Fixes the chain as field, grid, area, which is why two Tabs from the field reach the area
    // and a third leaves it.
    QWidget::setTabOrder(grid, area);
    const QImage before = area->viewport()->grab().toImage();
    tab();
    tab();
    ASSERT_EQ(QApplication::focusWidget(), area);
    EXPECT_TRUE(FocusCue::isShown(area));
    EXPECT_NE(area->viewport()->grab().toImage(), before);
    tab();
    EXPECT_FALSE(FocusCue::isShown(area));
}

TEST_F(FocusCueTest, TheFrameGivesWayToACurrentRowAndComesBackWhenTheRowsGo)
{
    tab();
    ASSERT_TRUE(FocusCue::isShown(grid));
    model->appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    // Rows without a current one: still nothing of the view's own.
    EXPECT_TRUE(FocusCue::isShown(grid));
    // With no current index yet, Down picks one; from then on the view marks its own row and the
    // frame would be a second mark.
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_FALSE(FocusCue::isShown(grid));

    // Removing the one row leaves no current index, with the focus still on the grid, so the frame
    // has to return without a new focus event.
    model->removeRows(0, 1);
    EXPECT_FALSE(grid->currentIndex().isValid());
    EXPECT_TRUE(FocusCue::isShown(grid));

    // A new model brings a new selection model, followed as well.
    auto* other = new QStandardItemModel(1, 1, grid);
    // Setting a model replaces the view's selection model, so a cue that still listened to the old
    // one would miss the changes below.
    grid->setModel(other);
    grid->setCurrentIndex(other->index(0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !FocusCue::isShown(grid); }));
    other->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusCue::isShown(grid); }));
}

TEST_F(FocusCueTest, AReadOnlyTextBoxReachedByTabKeepsACaretThatTheKeysMove)
{
    auto* notes = new QPlainTextEdit(form);
    notes->setGeometry(220, 50, 70, 150);
    notes->setPlainText(QStringLiteral("uma linha\noutra linha"));
    notes->setReadOnly(true);
    notes->show();
    QWidget::setTabOrder(grid, notes);
    tab();
    tab();
    ASSERT_EQ(QApplication::focusWidget(), notes);
    // Qt's own setReadOnly leaves the text selectable by mouse alone, and without the keyboard
    // flag the keys would move no caret.
    EXPECT_TRUE(notes->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    // Blocks count from 0, so 1 is the second line, where Ctrl+End must have taken the caret.
    EXPECT_EQ(notes->textCursor().blockNumber(), 1);
    // Still read-only: typing changes nothing.
    QTest::keyClicks(notes, QStringLiteral("x"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("uma linha\noutra linha"));

    // Editable again, it edits.
    notes->setReadOnly(false);
    QTest::keyClicks(notes, QStringLiteral("x"));
    EXPECT_NE(notes->toPlainText(), QStringLiteral("uma linha\noutra linha"));
}

// The rows scroll under the outline; the outline stays on the view.
TEST_F(FocusCueTest, TheOutlineStaysOnTheListWhenItScrolls)
{
    tab();
    ASSERT_TRUE(FocusCue::isShown(grid));
    // A hundred rows give the scroll bar a range; none of them becomes current, so the outline
    // stays up.
    for (int i = 0; i < 100; ++i)
        model->appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("b"))});
    ASSERT_TRUE(FocusCue::isShown(grid));
    // The outline is looked up by object name among the viewport's children, so renaming it breaks
    // this test.
    auto* outline = grid->viewport()->findChild<QWidget*>(QStringLiteral("focusCue"));
    ASSERT_NE(outline, nullptr);
    // Scrolling a viewport can carry its child widgets along, so the outline must end up back in
    // place. The values go down, to the end, and back up to 0, which tries both directions.
    for (int value : {40, grid->verticalScrollBar()->maximum(), 3, 0}) {
        grid->verticalScrollBar()->setValue(value);
        // Lets pending events run before the geometry is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(outline->geometry(), grid->viewport()->rect()) << value;
    }
}
