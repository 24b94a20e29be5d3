// At the window's default size every caption, column and weekday the user
// needs shows whole, in the face the book draws with.
#include "AgendaFixture.h"

#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/ToolBar.h"
#include "support/Clipping.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTableView>

TEST_F(AgendaFixture, NothingIsCutAtTheDefaultSize)
{
    // The toolbars as the user sees them, with their pictures.
    ASSERT_GT(copyPicturesFromBin(), 0);
    add(QDate(2004, 3, 17), QStringLiteral("14:30"), QStringLiteral("Dentista com a Dra. Helena"));
    add(QDate(2004, 3, 16), QStringLiteral("09:00"), QStringLiteral("Reunião"), QStringLiteral("Sim"));
    formAgenda& book = openAgenda();
    expectNothingCut(&book, {
        {"history", [] {}},
        {"today", [&] { book.Option2->click(); }},
        {"history again, second row", [&] {
             book.Option1->click();
             clickRow(book, 1);
         }},
    });

    // The hour whole, and the subject begun with room for a few letters, beside code and date.
    const QTableView* view = book.DBGrid1->view();
    const QHeaderView* header = view->horizontalHeader();
    const int hour = header->logicalIndex(2);
    const int subject = header->logicalIndex(3);
    EXPECT_LE(header->sectionViewportPosition(hour) + header->sectionSize(hour), view->viewport()->width());
    EXPECT_GE(view->viewport()->width() - header->sectionViewportPosition(subject), 5 * view->fontMetrics().averageCharWidth());
}

TEST_F(AgendaFixture, ALongSubjectShowsWholeShownTypedAndNarrowed)
{
    const QString subject = QStringLiteral("Consulta com o Dr. Wenceslau Moreira no Hospital Walfredo");
    ASSERT_LE(subject.size(), 60);
    add(QDate(2004, 3, 17), QStringLiteral("14:30"), subject);
    formAgenda& book = openAgenda();
    const auto expectWhole = [&](const char* when) {
        QCoreApplication::processEvents();
        // Every line in sight from the first, and the details below them.
        EXPECT_EQ(book.Text1->toPlainText(), subject) << when;
        EXPECT_EQ(book.Text1->verticalScrollBar()->maximum(), 0) << when;
        EXPECT_EQ(book.Text1->verticalScrollBar()->value(), 0) << when;
        EXPECT_GE(book.Text2->y(), book.Text1->geometry().bottom()) << when;
        // The lock button and padlock beside the subject stay uncovered.
        EXPECT_GE(book.Text2->y(), book.ctbCript->geometry().bottom()) << when;
        EXPECT_GE(book.Text2->y(), book.imgCript->geometry().bottom()) << when;
    };
    expectWhole("shown");
    book.Text1->setFocus();
    book.Text1->clear();
    QTest::keyClicks(book.Text1, subject);
    expectWhole("typed");
    book.resize(book.width() * 3 / 4, book.height());
    expectWhole("narrowed");
    book.resize(1366, 740);
    expectWhole("wide");
}

TEST_F(AgendaFixture, AWideWindowGivesTheListRoomForWholeSubjects)
{
    const QString subject = QStringLiteral("Reunião de condomínio sobre a reforma da fachada do prédio");
    add(QDate(2004, 3, 17), QStringLiteral("19:30"), subject);
    formAgenda& book = openAgenda();
    book.resize(1366, 740);
    QCoreApplication::processEvents();
    const QTableView* view = book.DBGrid1->view();
    const int column = view->horizontalHeader()->logicalIndex(3);
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    EXPECT_LE(view->fontMetrics().horizontalAdvance(subject), view->horizontalHeader()->sectionSize(column) - margin);
    EXPECT_LE(view->horizontalHeader()->sectionViewportPosition(column) + view->horizontalHeader()->sectionSize(column),
              view->viewport()->width());
    // The calendar and entry panes keep every control inside them (but the
    // two placed out of sight on purpose).
    const QStringList outOfSight{QStringLiteral("txtStatus"), QStringLiteral("FileListHidden")};
    for (QWidget* pane : {static_cast<QWidget*>(book.Picture1), static_cast<QWidget*>(book.Picture3)})
        for (QWidget* control : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisibleTo(pane) && !outOfSight.contains(control->objectName())) {
                EXPECT_TRUE(pane->rect().contains(control->geometry()))
                    << control->objectName().toStdString() << " outside " << pane->objectName().toStdString();
            }
    expectNothingCut(&book, {{"wide", [] {}}});
}
