#pragma once
#include "platform/db/Database.h"
#include "platform/db/Types.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QVariantList>

// Exact sums of the finance entries' amounts and the balance between two
// of them. Money stays the currency type's ten-thousandths end to end: the
// database adds the integers itself and an overflowing sum is an error,
// never a wrapped or rounded number. The window only writes what these
// return.
namespace FinanceTotals {

// A sum of amounts, or the reason it could not be read.
struct Sum {
    bool ok = false;
    Db::Currency total;
    QString error;
    // The amounts were read but their sum passes the currency range.
    bool overflow = false;
};

enum class BalanceColour { Green, Red, White };

struct Balance {
    Db::Currency amount;   // never negative: the colour tells the side
    BalanceColour colour;
};

// The first kind's total against the second's, compared exactly.
Balance balanceOf(Db::Currency first, Db::Currency second);

// An entry whose stored amount is not a currency value (only damage or an
// outside tool writes one): left out of the sums and named to the user.
struct Unreadable {
    qint64 row = 0;
    QVariant date;
    QString reference;
    bool firstKind = false; // of the first kind summed, else of the second
};

struct Totals {
    Sum first;
    Sum second;
    QList<Unreadable> unreadable;
    bool ok() const { return first.ok && second.ok; }
    Balance balance() const { return balanceOf(first.total, second.total); }
    QString error() const { return first.ok ? second.error : first.error; }
    bool overflow() const { return first.overflow || second.overflow; }
};

// Each of these adds up an entry without an amount as zero and leaves out,
// listed in unreadable, every entry whose amount is not a currency value.
// A total past the range is an overflow of that kind; the other still reads.

// Every entry of each kind, whatever its date (the kind anywhere in tipo).
Totals financeTotals(const Database& db, const QString& kindA, const QString& kindB);
// Bills to receive and to pay dated before today.
Totals overdueTotals(const Database& db, const QDate& today);
// One month of the two kinds.
Totals monthTotals(const Database& db, int year, int month, const QString& kindA, const QString& kindB);
// The two kinds from one date to another, both included.
Totals periodTotals(const Database& db, const QDate& from, const QDate& to, const QString& kindA, const QString& kindB);

}
