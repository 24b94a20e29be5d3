/*
 * Converts field values between three forms: what SQLite stores (integer, double, text, bytes,
 * null), typed values such as Currency or QDate, and the Portuguese text a user reads and types.
 * Reading goes from fromColumn() through fromStorage() to displayText(); writing goes from
 * fromText() to the typed toStorage(), and bindValue() or sqlLiteral() carries the result into a
 * statement. Money is stored as a count of ten-thousandths, dates and times as text. Text that
 * cannot be parsed is refused on the way in, while a stored value that cannot be read as its
 * field's kind is handed back as it is.
 */
#include "platform/db/Types.h"

#include "platform/format/TextRules.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <sqlite3.h>

#include <cmath>

namespace Db {
namespace {

// Both formats have a fixed width and run from the largest unit to the smallest, so stored texts
// sort in time order. Milliseconds are dropped.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// QVariant::toString and toDouble of a Currency read as the user would.
struct RegisterCurrency {
    RegisterCurrency()
    {
        // Runs while the program's statics are set up. Without it a Currency in a QVariant would
        // have no text for notValid() to quote, and the YesNo branch of toStorage() could not read
        // it as a number.
        QMetaType::registerConverter<Currency, QString>(&Currency::toString);
        QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    }
} registerCurrency;

bool hasDigit(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

QString textOfColumn(sqlite3_stmt* stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
}

QVariant storageOfColumn(sqlite3_stmt* stmt, int col)
{
    // This is the class of the value in this row, which in SQLite need not follow the column's
    // declaration; fromStorage() sorts out the mismatches. It is asked before the value is
    // fetched, since a conversion can change it.
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), sqlite3_column_bytes(stmt, col));
    case SQLITE_NULL:
        return QVariant();
    default:
        return textOfColumn(stmt, col);
    }
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const QDateTime iso = QDateTime::fromString(t, kStoredDateTime);
    if (iso.isValid())
        return iso;
    // Other forms are split at the first blank, date before and time after. Without a blank the
    // text is a date alone and gets midnight; if either half cannot be read, the whole is refused.
    const int blank = t.indexOf(QLatin1Char(' '));
    const auto d = Fmt::parseStoredDate(blank < 0 ? t : t.left(blank));
    if (!d)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*d, QTime(0, 0));
    const auto tm = Fmt::parseTime(t.mid(blank + 1));
    if (!tm)
        return std::nullopt;
    return QDateTime(*d, *tm);
}

std::optional<bool> parseYesNo(const QString& text)
{
    // Only whole words from the two lists count. The text "2" has no answer here, although the
    // number 2 in a YesNo column reads as true in fromStorage().
    const QString t = text.trimmed().toLower();
    static const QStringList yes = {QStringLiteral("sim"), QStringLiteral("verdadeiro"), QStringLiteral("true"),
                                    QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("yes")};
    static const QStringList no = {QStringLiteral("não"), QStringLiteral("nao"), QStringLiteral("falso"),
                                   QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

std::optional<double> parseDecimal(const QString& text)
{
    QString t = text.trimmed();
    // Dots are thousands separators and the comma is the decimal mark: "1.234,5" becomes 1234.5. A
    // dot is never a decimal point here, so "1.5" reads as 15.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<qint64> parseCurrencyText(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    // Parentheses mean a negative amount. They come off before the currency sign, so "(R$ 1,50)"
    // is reduced to "1,50", read as 15000 ten-thousandths and returned as -15000.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(QStringLiteral("R$")))
        t = t.mid(2).trimmed();
    else if (t.startsWith(QLatin1Char('$')))
        t = t.mid(1).trimmed();
    // Money typed as text has whole cents only: a third decimal would be
    // stored while every total and listing shows the amount rounded.
    const int comma = t.lastIndexOf(QLatin1Char(','));
    // For "12,345" the comma is at 2 and the length is 6, which leaves 3 decimals, so the text is
    // refused; "12,34" leaves 2 and passes.
    if (comma >= 0 && t.size() - comma - 1 > 2)
        return std::nullopt;
    auto v = Fmt::parseMoney(t);
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

QString notValid(const QString& text)
{
    return QStringLiteral("O valor \"%1\" não é válido para este campo.").arg(text);
}

} // namespace

FieldType fieldTypeFromDeclared(const QString& declared, int* size)
{
    // Cleared first, so that the caller gets 0 for a kind without a length and for text declared
    // without one.
    if (size)
        *size = 0;
    QString t = declared.trimmed().toUpper();
    // Splits off a single number in parentheses: "varchar(50)" gives VARCHAR and 50. A declaration
    // of another shape is compared whole against the names below.
    static const QRegularExpression sized(QStringLiteral(R"(^(\w+)\s*\(\s*(\d+)\s*\)$)"));
    const auto m = sized.match(t);
    int n = 0;
    if (m.hasMatch()) {
        t = m.captured(1);
        n = m.captured(2).toInt();
    }
    if (t.isEmpty())
        return FieldType::Unknown;
    // TEXT falls on either side: with a length, as in TEXT(50), it is a short Text field, and
    // without one n is 0 and it becomes a Memo below.
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("CHAR") || t == QLatin1String("NVARCHAR")
        || ((t == QLatin1String("TEXT")) && n > 0)) {
        if (size)
            *size = n;
        return FieldType::Text;
    }
    if (t == QLatin1String("TEXT") || t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT")
        || t == QLatin1String("CLOB"))
        return FieldType::Memo;
    if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY"))
        return FieldType::Currency;
    if (t == QLatin1String("DATE"))
        return FieldType::Date;
    if (t == QLatin1String("TIME"))
        return FieldType::Time;
    if (t == QLatin1String("DATETIME") || t == QLatin1String("TIMESTAMP"))
        return FieldType::DateTime;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT"))
        return FieldType::YesNo;
    if (t == QLatin1String("BLOB") || t == QLatin1String("LONGBINARY") || t == QLatin1String("OLEOBJECT"))
        return FieldType::Blob;
    // The substring test covers INTEGER, SMALLINT, BIGINT and the like, so it has to come after
    // the exact names. COUNTER gives plain Integer; AutoNumber is never returned from here.
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("BYTE")
        || t == QLatin1String("COUNTER"))
        return FieldType::Integer;
    if (t == QLatin1String("REAL") || t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT")
        || t == QLatin1String("SINGLE") || t == QLatin1String("NUMERIC") || t == QLatin1String("DECIMAL"))
        return FieldType::Double;
    return FieldType::Unknown;
}

Currency Currency::fromDouble(double v)
{
    // 1.5 becomes raw 15000. Digits past the fourth decimal are rounded away.
    return Currency{Fmt::roundHalfEven(v * 10000.0)};
}

QString Currency::toString() const
{
    const bool negative = raw < 0;
    // Negating the smallest qint64 would overflow, so one is added before the sign change and
    // again afterwards as unsigned. For -5 this is -(-4) + 1 = 5.
    const quint64 a = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
    QString text = QString::number(a / 10000);
    // The padding keeps leading zeros of the fraction: raw 500 gives "0500", then "05" once the
    // trailing zeros are gone, and the result is "0,05". Raw 20000 loses its whole fraction and
    // shows as "2".
    QString frac = QString::number(a % 10000).rightJustified(4, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        text += QLatin1Char(',') + frac;
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Reduces a value to one of the few types SQLite can hold, going by the value alone. bindValue()
// and sqlLiteral() rely on this and handle only qlonglong, double, QByteArray and text. A Currency
// becomes its raw count.
QVariant toStorage(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return qlonglong(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v;
    case QMetaType::QByteArray:
        return v;
    case QMetaType::QDate:
        return Fmt::dateISO(v.toDate());
    case QMetaType::QTime:
        return v.toTime().toString(kTimeFormat);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kStoredDateTime);
    default:
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>().raw;
        return v.toString();
    }
}

// Stores a value under the rules of its field. An optional holding a null QVariant means success
// with NULL; only nullopt is a refusal, and then error, when given, has the message.
std::optional<QVariant> toStorage(FieldType type, const QVariant& v, QString* error)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    const bool isText = id == QMetaType::QString;
    const bool isCurrency = v.metaType() == QMetaType::fromType<Currency>();
    auto fail = [&]() -> std::optional<QVariant> {
        if (error)
            *error = notValid(v.toString());
        return std::nullopt;
    };
    // Parses the text for this field and calls toStorage() again with the typed result. This goes
    // only one level deep, because for the kinds that use it fromText() returns a typed value or
    // null, never text.
    auto viaText = [&]() -> std::optional<QVariant> {
        const auto parsed = fromText(type, v.toString(), error);
        if (!parsed)
            return std::nullopt;
        return toStorage(type, *parsed, error);
    };

    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (isText)
            return v;
        // These types are stored in a text field as the user would read them: 1.5 becomes "1,5"
        // and true becomes "Verdadeiro", not the raw forms toStorage(v) would give.
        if (id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime || isCurrency
            || id == QMetaType::Bool || id == QMetaType::Double)
            return displayText(id == QMetaType::QDate       ? FieldType::Date
                               : id == QMetaType::QTime     ? FieldType::Time
                               : id == QMetaType::QDateTime ? FieldType::DateTime
                               : isCurrency                 ? FieldType::Currency
                               : id == QMetaType::Bool      ? FieldType::YesNo
                                                            : FieldType::Double,
                               v);
        return v.toString();
    case FieldType::Integer:
    case FieldType::AutoNumber:
        if (isText)
            return viaText();
        // A fractional number is rounded to a whole one, whereas typed text such as "1,5" is
        // refused by fromText().
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(Fmt::roundHalfEven(v.toDouble()));
        if (isCurrency)
            return qlonglong(Fmt::roundHalfEven(v.value<Currency>().toDouble()));
        {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            return ok ? std::optional<QVariant>(n) : fail();
        }
    case FieldType::Double:
        if (isText)
            return viaText();
        if (isCurrency)
            return v.value<Currency>().toDouble();
        {
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok ? std::optional<QVariant>(d) : fail();
        }
    case FieldType::Currency:
        if (isCurrency)
            return v.value<Currency>().raw;
        if (isText)
            return viaText();
        if (id == QMetaType::Double || id == QMetaType::Float)
            return Currency::fromDouble(v.toDouble()).raw;
        {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // An integer given here counts whole units, so 12 is stored as 120000. Stored integers
            // are already ten-thousandths; passing one back in without fromStorage() would scale
            // it a second time.
            return ok ? std::optional<QVariant>(n * 10000) : fail();
        }
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return v.toDate().isValid() ? std::optional<QVariant>(Fmt::dateISO(v.toDate())) : fail();
        // A date field keeps the day and drops the time. Plain numbers are refused, as they are
        // for Time and DateTime.
        if (id == QMetaType::QDateTime)
            return Fmt::dateISO(v.toDateTime().date());
        if (isText)
            return viaText();
        return fail();
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return v.toTime().isValid() ? std::optional<QVariant>(v.toTime().toString(kTimeFormat)) : fail();
        if (id == QMetaType::QDateTime)
            return v.toDateTime().time().toString(kTimeFormat);
        if (isText)
            return viaText();
        return fail();
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return v.toDateTime().toString(kStoredDateTime);
        // A date alone is stored with midnight, which displayText() later leaves out.
        if (id == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0)).toString(kStoredDateTime);
        if (isText)
            return viaText();
        return fail();
    case FieldType::YesNo:
        if (isText)
            return viaText();
        if (id == QMetaType::Bool)
            return qlonglong(v.toBool() ? 1 : 0);
        {
            bool ok = false;
            // Read as a double so that a fraction counts too: 0.25 is not zero and is stored as 1.
            // A Currency gets here through its registered converter.
            const double d = v.toDouble(&ok);
            return ok ? std::optional<QVariant>(qlonglong(d != 0 ? 1 : 0)) : fail();
        }
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return v;
        // Text given for a blob is stored as its UTF-8 bytes, without going through fromText(),
        // which refuses blobs.
        if (isText)
            return v.toString().toUtf8();
        return fail();
    case FieldType::Unknown:
        return toStorage(v);
    }
    return fail();
}

QVariant fromColumn(sqlite3_stmt* stmt, int col, FieldType type)
{
    return fromStorage(type, storageOfColumn(stmt, col));
}

// Inverse of the typed toStorage(). When the stored value cannot be read as the field's kind it is
// returned as it is, so callers must check the type they get and not assume a QDate or a Currency.
QVariant fromStorage(FieldType type, const QVariant& s)
{
    if (!s.isValid() || s.isNull())
        return QVariant();
    const int id = s.metaType().id();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (id == QMetaType::QByteArray)
            return QString::fromUtf8(s.toByteArray());
        // A number sitting in a text column is shown with a decimal comma, as displayText() writes
        // it elsewhere.
        if (id == QMetaType::Double)
            return displayText(FieldType::Double, s);
        return s.toString();
    case FieldType::Integer:
    case FieldType::AutoNumber:
    case FieldType::Double:
    case FieldType::Unknown:
    case FieldType::Blob:
        return s;
    case FieldType::Currency:
        if (id == QMetaType::LongLong)
            return QVariant::fromValue(Currency::fromRaw(s.toLongLong()));
        if (id == QMetaType::Double) {
            // Only a whole count of ten-thousandths is an amount: a fraction
            // of one (damage, an outside tool) is not rounded into a
            // believable value, and stays unreadable like a word.
            const double d = s.toDouble();
            // 15000.0 is accepted and reads as 1,5; 15000.5 stays a double and displayText()
            // reports it as unreadable. The bound keeps the cast inside the range of qint64, which
            // ends near 9.22e18.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
                return QVariant::fromValue(Currency::fromRaw(qint64(d)));
        }
        return s;
    case FieldType::Date:
        if (const auto d = Fmt::parseStoredDate(s.toString()))
            return *d;
        return s;
    case FieldType::Time:
        if (const auto tm = Fmt::parseTime(s.toString()))
            return *tm;
        return s;
    case FieldType::DateTime:
        if (const auto dt = parseDateTime(s.toString()))
            return *dt;
        return s;
    case FieldType::YesNo:
        // A number other than zero is true, so -1 and 1 read alike. Text has to be one of the
        // words parseYesNo() knows.
        if (id == QMetaType::LongLong || id == QMetaType::Double)
            return s.toDouble() != 0;
        if (const auto b = parseYesNo(s.toString()))
            return *b;
        return s;
    }
    return s;
}

// The form follows the type of the value itself; the field type matters only for Currency and
// Blob. A date field holding unreadable text therefore shows that text.
QString displayText(FieldType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A stored amount that is no amount never shows as a number.
    if (type == FieldType::Currency && v.metaType() != QMetaType::fromType<Currency>())
        return unreadableAmount();
    const int id = v.metaType().id();
    if (id == QMetaType::QDate)
        return Fmt::date(v.toDate());
    if (id == QMetaType::QTime)
        return v.toTime().toString(kTimeFormat);
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // Midnight counts as no time given, so a date-time stored from a plain date shows as the
        // date alone.
        if (dt.time() == QTime(0, 0))
            return Fmt::date(dt.date());
        return Fmt::date(dt.date()) + QLatin1Char(' ') + dt.time().toString(kTimeFormat);
    }
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    if (id == QMetaType::Double || id == QMetaType::Float) {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0,3. Very large or very
        // small numbers come out with an exponent.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    if (id == QMetaType::QByteArray)
        return type == FieldType::Blob ? QString() : QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString unreadableAmount()
{
    return QStringLiteral("ilegível");
}

// Has three outcomes: a typed value, a null QVariant when nothing was entered, or nullopt with
// error set when the text cannot be read.
std::optional<QVariant> fromText(FieldType type, const QString& text, QString* error)
{
    auto fail = [&]() -> std::optional<QVariant> {
        if (error)
            *error = notValid(text);
        return std::nullopt;
    };
    // Text is kept untrimmed, so a lone blank is a value here, while for the other kinds it counts
    // as nothing entered. An empty text becomes null.
    if (type == FieldType::Text || type == FieldType::Memo || type == FieldType::Unknown)
        return text.isEmpty() ? QVariant() : QVariant(text);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoNumber: {
        bool ok = false;
        // Accepts plain digits with an optional sign; "1.000" and "1,0" are refused.
        const qlonglong n = t.toLongLong(&ok);
        return ok ? std::optional<QVariant>(n) : fail();
    }
    case FieldType::Double: {
        const auto d = parseDecimal(t);
        return d ? std::optional<QVariant>(*d) : fail();
    }
    case FieldType::Currency: {
        const auto c = parseCurrencyText(t);
        return c ? std::optional<QVariant>(QVariant::fromValue(Currency::fromRaw(*c))) : fail();
    }
    case FieldType::Date: {
        if (!hasDigit(t)) // an untouched masked field: "__/__/____"
            return QVariant();
        const auto d = Fmt::parseStoredDate(t);
        return d ? std::optional<QVariant>(*d) : fail();
    }
    case FieldType::Time: {
        // As with dates, a mask without digits means null. One digit is enough to have the text
        // parsed, so a half-filled mask is an error and not silently null.
        if (!hasDigit(t))
            return QVariant();
        const auto tm = Fmt::parseTime(t);
        return tm ? std::optional<QVariant>(*tm) : fail();
    }
    case FieldType::DateTime: {
        if (!hasDigit(t))
            return QVariant();
        const auto dt = parseDateTime(t);
        return dt ? std::optional<QVariant>(*dt) : fail();
    }
    case FieldType::YesNo: {
        const auto b = parseYesNo(t);
        return b ? std::optional<QVariant>(*b) : fail();
    }
    case FieldType::Blob:
        return fail();
    default:
        return QVariant(text);
    }
}

// The index starts at 1, as SQLite counts parameters. The SQLite result code is returned
// unchecked, so the caller has to compare it with SQLITE_OK.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    const QVariant s = toStorage(v);
    if (!s.isValid() || s.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (s.metaType().id()) {
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, s.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, s.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = s.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is gone
        // before the statement runs.
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = s.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

// Writes the value as SQL text for statements built without parameters. Its cases mirror those of
// bindValue(), and a new storage type would have to be added to both.
QString sqlLiteral(const QVariant& v)
{
    const QVariant s = toStorage(v);
    if (!s.isValid() || s.isNull())
        return QStringLiteral("NULL");
    switch (s.metaType().id()) {
    case QMetaType::LongLong:
        return QString::number(s.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits are enough to read back exactly the same double, unlike the
        // fifteen used for display.
        return QString::number(s.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QStringLiteral("X'") + QString::fromLatin1(s.toByteArray().toHex()) + QLatin1Char('\'');
    default: {
        QString t = s.toString();
        // A quote inside the text is doubled so that it does not end the literal: d'água becomes
        // 'd''água'.
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
}

// Quoting lets a name contain blanks or be a reserved word. An inner quote is doubled, so a"b
// becomes "a""b". For names only; values go through sqlLiteral().
QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace Db
