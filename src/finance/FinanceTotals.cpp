#include "finance/FinanceTotals.h"

#include "finance/FinanceViews.h"
#include "platform/db/Recordset.h"

#include <limits>

namespace FinanceTotals {

namespace {

// An integer sum, or why it is none.
Sum readSum(const QVariant& v, const QString& failure)
{
    Sum sum;
    if (!v.isValid()) {
        // The database refuses a sum past the 64-bit range rather than round it.
        sum.overflow = failure.contains(QLatin1String("integer overflow"), Qt::CaseInsensitive);
        if (sum.overflow)
            sum.error = QStringLiteral("O total passa do maior valor que o programa guarda.");
        else
            sum.error = failure.isEmpty() ? QStringLiteral("A soma dos valores não pôde ser lida.") : failure;
    } else if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) {
        // A stored amount that is not a currency value: no exact sum exists.
        sum.error = QStringLiteral("Há valores guardados que não são quantias exatas.");
    } else {
        sum.ok = true;
        sum.total = Db::Currency::fromRaw(v.toLongLong());
    }
    return sum;
}

// The sum of valor over the rows where the condition holds. SUM over the
// integer column: SQLite adds 64-bit integers exactly and fails on overflow
// instead of going over to floating point.
Sum sumOfAmounts(Database db, const QString& condition, const QVariantList& params)
{
    const QVariant v = db.scalar(
        QStringLiteral("SELECT coalesce(SUM(valor), 0) FROM contabilidade WHERE ") + condition, params);
    return readSum(v, db.lastError());
}

} // namespace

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

namespace {

// Only whole currency values add up; an empty amount counts as zero.
const QString kReadable = QStringLiteral("typeof(valor) = 'integer'");

// Both kinds' sums in one pass over the rows where the condition holds.
// A sum past the range fails the whole pass: each kind is then read on its
// own, so the one that fits still shows.
Totals twoSums(const Database& db, const QString& condition, const QVariantList& params, const QString& kindA,
               const QString& kindB)
{
    const auto rs = db.openRecordset(
        QStringLiteral("SELECT coalesce(SUM(CASE WHEN tipo LIKE ? AND %1 THEN valor END), 0), "
                       "coalesce(SUM(CASE WHEN tipo LIKE ? AND %1 THEN valor END), 0) FROM contabilidade WHERE (")
                .arg(kReadable)
            + condition + QLatin1Char(')'),
        QVariantList{kindA, kindB} + params);
    const bool read = rs->isOpen() && rs->hasCurrentRecord();
    const QString failure = rs->lastError();
    Totals totals{readSum(read ? rs->value(0) : QVariant(), failure), readSum(read ? rs->value(1) : QVariant(), failure),
                  {}};
    if (totals.overflow()) {
        Database book = db;
        const QString each = QStringLiteral("(") + condition + QStringLiteral(") AND tipo LIKE ? AND ") + kReadable;
        totals.first = sumOfAmounts(book, each, params + QVariantList{kindA});
        totals.second = sumOfAmounts(book, each, params + QVariantList{kindB});
    }
    // Only a book that cannot be read at all has no rows to name; a total
    // past the range still leaves its unreadable rows to be told.
    if (!read && !totals.overflow())
        return totals;
    const auto odd = db.openRecordset(
        QStringLiteral("SELECT rowid, data, referencia, tipo LIKE ? FROM contabilidade WHERE (") + condition
            + QStringLiteral(") AND (tipo LIKE ? OR tipo LIKE ?) AND valor IS NOT NULL AND NOT ") + kReadable
            + QStringLiteral(" ORDER BY data, rowid"),
        QVariantList{kindA} + params + QVariantList{kindA, kindB});
    for (bool more = odd->isOpen() && odd->hasCurrentRecord(); more; more = odd->moveNext() && !odd->isEOF())
        totals.unreadable.append(
            {odd->value(0).toLongLong(), odd->value(1), odd->value(2).toString(), odd->value(3).toBool()});
    return totals;
}

QString anywhere(const QString& kind)
{
    return QLatin1Char('%') + kind + QLatin1Char('%');
}

} // namespace

Totals financeTotals(const Database& db, const QString& kindA, const QString& kindB)
{
    // Every row that can count, so the one pass reads no other.
    return twoSums(db, QStringLiteral("tipo LIKE ? OR tipo LIKE ?"), {anywhere(kindA), anywhere(kindB)},
                   anywhere(kindA), anywhere(kindB));
}

Totals overdueTotals(const Database& db, const QDate& today)
{
    return twoSums(db, QStringLiteral("data < ?"), {today}, anywhere(QStringLiteral("A Receber")),
                   anywhere(QStringLiteral("A Pagar")));
}

Totals monthTotals(const Database& db, int year, int month, const QString& kindA, const QString& kindB)
{
    const auto range = FinanceViews::monthRange(year, month);
    return twoSums(db, QStringLiteral("data >= ? AND data < ?"), {range.first, range.second}, kindA, kindB);
}

Totals periodTotals(const Database& db, const QDate& from, const QDate& to, const QString& kindA, const QString& kindB)
{
    return twoSums(db, QStringLiteral("data >= ? AND data <= ?"), {from, to}, kindA, kindB);
}

}
