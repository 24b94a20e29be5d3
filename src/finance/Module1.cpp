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
    const Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    const FinanceViews::Words& words = FinanceViews::wordsOf(book->currentView());
    book->showTotals(FinanceTotals::financeTotals(db, words.kindA, words.kindB));
}

void ComputeOverdueTotals()
{
    formContabil* book = Forms::loaded<formContabil>();
    if (!book)
        return;
    const Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    book->showTotals(FinanceTotals::overdueTotals(db, Clock::today()));
}

}
