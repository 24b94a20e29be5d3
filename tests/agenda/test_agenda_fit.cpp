// At the window's default size every caption, column and weekday the user
// needs shows whole, in the face the book draws with.
#include "AgendaFixture.h"

#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "support/Clipping.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QRadioButton>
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
