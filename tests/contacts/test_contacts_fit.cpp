// At the window's default size every caption, number, tab and column the
// user needs shows whole, in the face the book draws with.
#include "ContactsFixture.h"

#include "support/Clipping.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

TEST_F(ContactsFixture, NothingIsCutAtTheDefaultSize)
{
    // The toolbars as the user sees them, with their pictures.
    ASSERT_GT(copyPicturesFromBin(), 0);
    add(QStringLiteral("Ana Lima"), QStringLiteral("Aninha"), QStringLiteral("05/03/1970"));
    addContact({{"nome", "Bruno Souza"}, {"nick", "Bruno"}, {"celddd", "21"}, {"telcel", "912345678"},
                {"faxdddResid", "21"}, {"faxResid", "987654321"}, {"faxdddTrab", "11"}, {"faxTrab", "912345678"}});
    formContatos& book = openBook();
    expectNothingCut(&book, {
        {"first contact, address tab", [&] { clickRow(book, 0); }},
        {"mobile with nine digits", [&] {
             clickRow(book, 1);
             book.Option1->click();
         }},
        {"residential fax", [&] {
             book.Option5->click();
             book.optFax1->click();
         }},
        {"work fax", [&] { book.optFax2->click(); }},
        {"work tab", [&] { book.SSTab1->setCurrentIndex(1); }},
        {"internet tab", [&] { book.SSTab1->setCurrentIndex(2); }},
        {"interests tab", [&] { book.SSTab1->setCurrentIndex(3); }},
        {"comments tab", [&] { book.SSTab1->setCurrentIndex(4); }},
    });
    // The list gives the name what the nickname leaves, with no sideways scrolling.
    const QHeaderView* header = book.DBGrid1->view()->horizontalHeader();
    EXPECT_LE(header->length(), book.DBGrid1->view()->viewport()->width());
}
