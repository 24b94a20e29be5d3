/*
 * Writes the SQL for a period of the agenda or the finance book in two forms: searches with ? for
 * dates and kinds, and listings with the same values as quoted literals. For the finance book,
 * kindsOf turns an option number into kinds, while listOption and sumOption pick one number out of
 * several selected. The functions only return text and values.
 */
#include "finance/PeriodSearches.h"

#include "platform/db/Types.h"
#include "platform/format/TextRules.h"

namespace PeriodSearches {

namespace {

QString doneCondition(Done done)
{
    // A fragment ends in "and " so the date condition can follow it directly; All adds nothing.
    switch (done) {
    case Done::Done: return QStringLiteral("realizado='Sim' and ");
    case Done::NotDone: return QStringLiteral("realizado='Não' and ");
    case Done::All: break;
    }
    return {};
}

QString literal(const QDate& d)
{
    return Db::sqlLiteral(Fmt::dateISO(d));
}

QString kindCondition(const QStringList& kinds, bool bound)
{
    QStringList parts;
    for (const QString& k : kinds)
        parts << QStringLiteral("tipo like ") + (bound ? QStringLiteral("?") : Db::sqlLiteral(k));
    // Two bound kinds give " and (tipo like ? or tipo like ?)". At least one kind is needed, since
    // empty brackets are not valid SQL.
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

}

FinanceViews::Source agendaSearch(Done done, const QDate& from, const QDate& to)
{
    return {QStringLiteral("SELECT * FROM agenda WHERE ") + doneCondition(done)
                + QStringLiteral("data >= ? AND data <= ? order by hora asc"),
            {Fmt::dateISO(from), Fmt::dateISO(to)}};
}

QString agendaListing(Done done, const QDate& from, const QDate& to)
{
    return QStringLiteral("SELECT * FROM agenda WHERE ") + doneCondition(done) + QStringLiteral("data >= ") + literal(from)
        + QStringLiteral(" AND data <= ") + literal(to);
}

QString agendaAll()
{
    return QStringLiteral("select * from agenda order by data desc");
}

std::optional<Kinds> kindsOf(int option)
{
    const QString receita = QStringLiteral("Receita"), despesa = QStringLiteral("Despesa");
    const QString receber = QStringLiteral("A Receber"), pagar = QStringLiteral("A Pagar");
    switch (option) {
    case 3: return Kinds{receita, despesa, true, false, {receita}};
    case 4: return Kinds{receita, despesa, false, true, {despesa}};
    case 5: return Kinds{receita, despesa, true, true, {receita, despesa}};
    case 0: return Kinds{receber, pagar, true, false, {receber}};
    case 1: return Kinds{receber, pagar, false, true, {pagar}};
    case 2: return Kinds{receber, pagar, true, true, {receber, pagar}};
    default: return std::nullopt;
    }
}

std::optional<int> listOption(const QList<int>& selected)
{
    // The order decides when several are selected: with 0 and 3, this returns 0 while sumOption
    // returns 3.
    for (int option : {0, 1, 3, 4, 2, 5})
        if (selected.contains(option))
            return option;
    return std::nullopt;
}

std::optional<int> sumOption(const QList<int>& selected)
{
    for (int option : {3, 4, 5, 0, 1, 2})
        if (selected.contains(option))
            return option;
    return std::nullopt;
}

FinanceViews::Source financeSearch(const QStringList& kinds, const QDate& from, const QDate& to)
{
    // Dates first, then the kinds, as the ? marks stand in the statement.
    QVariantList params{Fmt::dateISO(from), Fmt::dateISO(to)};
    for (const QString& k : kinds)
        params << k;
    return {QStringLiteral("SELECT * FROM contabilidade WHERE data >= ? AND data <= ?") + kindCondition(kinds, true), params};
}

QString financeListing(const QStringList& kinds, const QDate& from, const QDate& to)
{
    return QStringLiteral("SELECT * FROM contabilidade WHERE data >= ") + literal(from) + QStringLiteral(" AND data <= ")
        + literal(to) + kindCondition(kinds, false);
}

}
