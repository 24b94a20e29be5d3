/*
 * Turns each of the finance book's two views into its wording and into the SQL that fills its
 * list. A caption picks the view through viewOfCaption, wordsOf gives that view's two kinds, and
 * historySource or monthSource puts them into a statement as parameters. Nothing is run or
 * remembered here. The values in a Source must stand in the same order as the ? marks in its text.
 */
#include "finance/FinanceViews.h"

namespace FinanceViews {

namespace {

const QString kSelect = QStringLiteral("SELECT * FROM contabilidade WHERE ");

QString contains(const QString& word)
{
    return QLatin1Char('%') + word + QLatin1Char('%');
}

QString order(bool newestFirst)
{
    return newestFirst ? QStringLiteral(" ORDER BY data DESC") : QStringLiteral(" ORDER BY data ASC");
}

} // namespace

const Words& wordsOf(View view)
{
    // Static, so the reference handed out stays valid after the call.
    static const Words income{QStringLiteral("Receita"),
                              QStringLiteral("Despesa"),
                              QStringLiteral("Receitas e Despesas"),
                              QStringLiteral("Mês Anterior"),
                              -1,
                              QStringLiteral("Receita"),
                              QStringLiteral("Despesa"),
                              QStringLiteral("Ver Contas A Pagar / A Receber")};
    static const Words bills{QStringLiteral("A Receber"),
                             QStringLiteral("A Pagar"),
                             QStringLiteral("Contas a Pagar e a Receber"),
                             QStringLiteral("Próximo Mês"),
                             1,
                             QStringLiteral("A Receber"),
                             QStringLiteral("A Pagar"),
                             QStringLiteral("Ver Receitas e Despesas")};
    return view == View::Bills ? bills : income;
}

View viewOfCaption(const QString& optReceitaCaption)
{
    return optReceitaCaption == QStringLiteral("A Receber") ? View::Bills : View::Income;
}

View otherView(View view)
{
    return view == View::Bills ? View::Income : View::Bills;
}

Source historySource(View view, bool newestFirst)
{
    const Words& w = wordsOf(view);
    return {kSelect + QStringLiteral("tipo LIKE ? OR tipo LIKE ?") + order(newestFirst),
            {contains(w.kindA), contains(w.kindB)}};
}

Source unorderedBillsSource()
{
    return {kSelect + QStringLiteral("tipo LIKE ? OR tipo LIKE ?"),
            {contains(QStringLiteral("A Receber")), contains(QStringLiteral("A Pagar"))}};
}

QPair<QDate, QDate> monthRange(int year, int month)
{
    const QDate first(year, month, 1);
    // The second date is the first day left out: 2024 and 12 give 2024-12-01 and 2025-01-01.
    return {first, first.addMonths(1)};
}

Source monthSource(View view, int year, int month, bool newestFirst)
{
    // The brackets round the two kinds are needed because AND binds tighter than OR: without them
    // the second kind would come from every month.
    const Words& w = wordsOf(view);
    const auto range = monthRange(year, month);
    // A range on data rather than year() and month() of it: the same rows,
    // and the index on data is used.
    return {kSelect + QStringLiteral("data >= ? AND data < ? AND (tipo LIKE ? OR tipo LIKE ?)") + order(newestFirst),
            {range.first, range.second, w.kindA, w.kindB}};
}

QPair<int, int> stepMonth(int year, int month, int step)
{
    // One step crosses at most one year's end: month 12 with step 1 becomes 13, then January of
    // the next year. Larger steps are not folded back.
    month += step;
    if (month == 0) {
        month = 12;
        --year;
    } else if (month == 13) {
        month = 1;
        ++year;
    }
    return {year, month};
}

std::optional<Source> reminderSource(bool payables, bool receivables, bool overdue, const QDate& today)
{
    const QString both = QStringLiteral("(tipo LIKE 'A Receber' OR tipo LIKE 'A Pagar')");
    // Tested first, so it wins over the other two flags; its range ends with today and takes both
    // kinds.
    if (overdue)
        return Source{kSelect + QStringLiteral("data <= ? AND ") + both + order(false), {today}};
    if (payables && receivables)
        return Source{kSelect + QStringLiteral("data = ? AND ") + both + order(false), {today}};
    if (payables)
        return Source{kSelect + QStringLiteral("data = ? AND (tipo LIKE 'A Pagar')") + order(false), {today}};
    if (receivables)
        return Source{kSelect + QStringLiteral("data = ? AND (tipo LIKE 'A Receber')") + order(false), {today}};
    return std::nullopt;
}

}
