#include "finance/FinanceTotals.h"

#include "finance/FinanceViews.h"

#include <limits>

namespace FinanceTotals {

Sum sumOfAmounts(Database db, const QString& condition, const QVariantList& params)
{
    Sum sum;
    // SUM over the integer column: SQLite adds 64-bit integers exactly and
    // fails on overflow instead of going over to floating point.
    const QVariant v = db.scalar(
        QStringLiteral("SELECT coalesce(SUM(valor), 0) FROM contabilidade WHERE ") + condition, params);
    if (!v.isValid()) {
        sum.error = db.lastError().isEmpty() ? QStringLiteral("A soma dos valores não pôde ser lida.") : db.lastError();
        return sum;
    }
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) {
        // A stored amount that is not a currency value: no exact sum exists.
        sum.error = QStringLiteral("Há valores guardados que não são quantias exatas.");
        return sum;
    }
    sum.ok = true;
    sum.total = Db::Currency::fromRaw(v.toLongLong());
    return sum;
}

Balance balanceOf(Db::Currency first, Db::Currency second)
{
    // Both totals are non-negative sums in practice, but a difference of two
    // extreme values must not wrap either.
    auto difference = [](qint64 big, qint64 small) {
        qint64 d = 0;
        return __builtin_sub_overflow(big, small, &d) ? std::numeric_limits<qint64>::max() : d;
    };
    if (second.raw < first.raw)
        return {Db::Currency::fromRaw(difference(first.raw, second.raw)), BalanceColour::Green};
    if (second.raw > first.raw)
        return {Db::Currency::fromRaw(difference(second.raw, first.raw)), BalanceColour::Red};
    return {Db::Currency::fromRaw(0), BalanceColour::White};
}

Totals financeTotals(const Database& db, const QString& kindA, const QString& kindB)
{
    auto anywhere = [](const QString& kind) { return QLatin1Char('%') + kind + QLatin1Char('%'); };
    return {sumOfAmounts(db, QStringLiteral("tipo LIKE ?"), {anywhere(kindA)}),
            sumOfAmounts(db, QStringLiteral("tipo LIKE ?"), {anywhere(kindB)})};
}

Totals overdueTotals(const Database& db, const QDate& today)
{
    const QString condition = QStringLiteral("data < ? AND (tipo LIKE ?)");
    return {sumOfAmounts(db, condition, {today, QStringLiteral("%A Receber%")}),
            sumOfAmounts(db, condition, {today, QStringLiteral("%A Pagar%")})};
}

Totals monthTotals(const Database& db, int year, int month, const QString& kindA, const QString& kindB)
{
    const auto range = FinanceViews::monthRange(year, month);
    const QString condition = QStringLiteral("data >= ? AND data < ? AND (tipo LIKE ?)");
    return {sumOfAmounts(db, condition, {range.first, range.second, kindA}),
            sumOfAmounts(db, condition, {range.first, range.second, kindB})};
}

}
