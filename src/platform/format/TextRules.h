#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

// The suite's text rules for dates, numbers and money, as a Brazilian user
// reads and types them.
namespace Fmt {

// dd/mm/yyyy
QString date(const QDate& d);
// mm/dd/yyyy and yyyy/mm/dd, where a text is built month first or year first.
QString dateMDY(const QDate& d);
QString dateYMD(const QDate& d);
// ISO yyyy-mm-dd, how dates are stored.
QString dateISO(const QDate& d);

// A typed date: d/m/yyyy or d/m/yy (also with "-" or "."); two-digit years
// 00-29 are 2000s, 30-99 are 1900s. nullopt when it is not a real day.
std::optional<QDate> parseDate(const QString& text);
bool isDate(const QString& text);
// A stored date: ISO or dd/mm/yyyy.
std::optional<QDate> parseStoredDate(const QString& text);

// A typed time "hh:mm" or "hh:mm:ss" (hours 0-23); nullopt otherwise.
std::optional<QTime> parseTime(const QString& text);

// Number formats "##,###.00" and "##,##0.00" with Brazilian separators
// ("." for thousands, "," for decimals); halves round away from zero.
QString number(double value, const QString& pattern);
// Currency held as ten-thousandths.
QString currency(qint64 tenThousandths, const QString& pattern);
// "R$  " followed by the amount in the given pattern.
QString money(qint64 tenThousandths, const QString& pattern = QStringLiteral("##,###.00"));
// A typed amount ("1.234,56", "1234,5", "12") to ten-thousandths; nullopt if not a number.
std::optional<qint64> parseMoney(const QString& text);

// The number at the start of a text, blanks skipped; 0 when there is none.
double val(const QString& text);

// Whole number nearest to a value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 roundHalfEven(double value);

// A field's length as its limit counts it, the same in the boxes, the
// save's check and the books (whose length() counts characters): a
// character outside the basic plane (an emoji) counts once, not as the two
// halves QString holds it in.
int charCount(QStringView text);
// The longest start of `text` of at most `limit` characters that ends
// between two whole characters: never inside a surrogate pair, nor between
// a letter and the accent or joiner that belongs to it.
QString leftChars(const QString& text, int limit);
// Brings `text` down to `limit` characters by cutting what stands just
// before `cursor` (the end of what was typed or pasted there); the cursor
// follows. When the text after the cursor alone is too long, the text is
// cut at its end. False when the text already fits.
bool cutBeforeCursor(QString& text, int& cursor, int limit);

// Window geometry: 15 twips per pixel.
constexpr int TwipsPerPixel = 15;
int twips(int twipValue);

} // namespace Fmt
