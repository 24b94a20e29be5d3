/*
 * Links the loaded finance window to the sums: each function finds the window, leaves itself there
 * as the recount to repeat, opens the database and hands the result to showTotals.
 */
#include "finance/Module1.h"

#include "finance/FinanceTotals.h"
#include "finance/FinanceViews.h"
#include "finance/formContabil.h"
#include "platform/forms/Clock.h"

namespace Module1 {

void ComputeFinanceTotals()
{
    formContabil* book = Forms::loaded<formContabil>();
    if (!book)
        return;
    // A save or a delete adds up the whole history again, of the view then shown.
    book->keepTotalsRecount(&ComputeFinanceTotals);
    const Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    const FinanceViews::View view = book->currentView();
    const FinanceViews::Words& words = FinanceViews::wordsOf(view);
    book->showTotals(FinanceTotals::financeTotals(db, words.kindA, words.kindB), view);
}

void ComputeOverdueTotals()
{
    formContabil* book = Forms::loaded<formContabil>();
    if (!book)
        return;
    // Stored before the sums are read, so a failed read still leaves the right recount.
    book->keepTotalsRecount(&ComputeOverdueTotals);
    const Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    book->showTotals(FinanceTotals::overdueTotals(db, Clock::today()), FinanceViews::View::Bills);
}

}
