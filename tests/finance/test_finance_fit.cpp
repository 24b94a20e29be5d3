// At the window's default size every caption, amount and button the user
// needs shows whole, in the face the book draws with.
#include "FinanceFixture.h"

#include "platform/controls/TabDialog.h"
#include "platform/controls/ToolBar.h"
#include "support/Clipping.h"

#include <QCoreApplication>

TEST_F(FinanceFixture, NothingIsCutAtTheDefaultSize)
{
    // The toolbars as the user sees them, with their pictures.
    ASSERT_GT(copyPicturesFromBin(), 0);
    add(QDate(2004, 3, 10), QStringLiteral("Despesa"), 1234500, QStringLiteral("Mercado"));
    add(QDate(2004, 3, 12), QStringLiteral("Receita"), 98765400, QStringLiteral("Salário"));
    add(QDate(2004, 3, 20), QStringLiteral("A Pagar"), 890000, QStringLiteral("Luz"));
    add(QDate(2004, 3, 25), QStringLiteral("A Receber"), 1500000, QStringLiteral("Aluguel"));
    formContabil& book = openBook();
    expectNothingCut(&book, {
        {"income view", [] {}},
        {"bills view, with the post button", [&] { book.ctbMudar->click(); }},
        {"editing a bill", [&] { book.button1(2)->click(); }},
        {"cancelled", [&] { book.button1(4)->click(); }},
        {"banks page", [&] { book.cmdConfig->click(); }},
        {"cards page", [&] { book.SSTab1->setCurrentIndex(1); }},
    });
    EXPECT_TRUE(book.ctbLancar->isVisible());
}
