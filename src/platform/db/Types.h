#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3_stmt;

namespace Db {

// Column kinds of the books, read from the declared type in the schema:
// VARCHAR(n) text, TEXT memo, INTEGER, DOUBLE, CURRENCY, DATE, TIME,
// DATETIME, YESNO, BLOB; an INTEGER PRIMARY KEY is an autonumber.
enum class FieldType { Unknown, Text, Memo, Integer, AutoNumber, Double, Currency, Date, Time, DateTime, YesNo, Blob };

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;          // longest text in characters; 0 when unlimited
    bool updatable = true; // false for computed columns and read-only sets
};

FieldType fieldTypeFromDeclared(const QString& declared, int* size = nullptr);

// Money as the database keeps it: a whole number of ten-thousandths.
struct Currency {
    qint64 raw = 0;

    static Currency fromRaw(qint64 v) { return Currency{v}; }
    static Currency fromDouble(double v);
    double toDouble() const { return double(raw) / 10000.0; }
    // As a Brazilian user types it back: "1234,5", no thousands marks.
    QString toString() const;
    bool operator==(const Currency& o) const { return raw == o.raw; }
};

// Error texts shown to the user come from here, in Portuguese.
enum class ErrorCode {
    None,
    NoCurrentRecord,     // no current record
    UpdateWithoutEdit,   // Update or CancelUpdate with nothing pending
    ReadOnly,            // the set or the field cannot be written
    RecordDeleted,       // the row is gone
    FieldNotFound,
    Conversion,          // a value that does not fit the field's kind
    FieldTooLong,
    InvalidBookmark,
    Database,            // what SQLite reported
    NotOpen,
};

// Value conversions between the program, the database and the bound controls.
// Storage form: NULL, qlonglong, double, QString or QByteArray.
QVariant toStorage(const QVariant& v);
// For a column of a known kind; nullopt with *error set when the value does not fit.
std::optional<QVariant> toStorage(FieldType type, const QVariant& v, QString* error);
// From a statement column, or a stored value, to the program's value for
// the column kind: QDate, QTime, QDateTime, Currency, bool, qlonglong...
QVariant fromColumn(sqlite3_stmt* stmt, int col, FieldType type);
QVariant fromStorage(FieldType type, const QVariant& storage);
// What a bound text box, label or grid cell shows: dates dd/mm/yyyy, times HH:MM:SS;
// for a currency column whose stored value is no amount, unreadableAmount().
QString displayText(FieldType type, const QVariant& v);
// The mark of a stored amount that cannot be read: a word, never a number.
QString unreadableAmount();
// What a text typed into a bound control means for the column; empty text is NULL.
std::optional<QVariant> fromText(FieldType type, const QString& text, QString* error);

// Binds a program value (QDate as ISO text, bool as 0/1, Currency as its integer).
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v);

// A literal for SQL the program builds itself (stored queries): quotes doubled.
QString sqlLiteral(const QVariant& v);
// A table, column or query name quoted for SQL.
QString quoteIdentifier(const QString& name);

}

Q_DECLARE_METATYPE(Db::Currency)
