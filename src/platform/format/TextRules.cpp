/*
 * Turns dates, times, numbers and money into Brazilian text and back, and measures and cuts text
 * by characters. Invalid dates format as empty text, and parsers answer nullopt for what they
 * refuse, while val falls back to 0. number and currency both hand whole units to formatScaled, so
 * rounding, grouping and sign follow one rule. cutBeforeCursor builds on charCount and leftChars,
 * so limits count a surrogate pair once.
 */
#include "platform/format/TextRules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cmath>
#include <limits>

namespace Fmt {

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dateMDY(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString dateYMD(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString dateISO(const QDate& d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

std::optional<QDate> parseDate(const QString& text)
{
    // The \2 demands the same separator twice: "5/3/2024" and "5-3-2024" match, "5/3-2024" does
    // not.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})([/.\-])(\d{1,2})\2(\d{2}|\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    int year = m.captured(4).toInt();
    // Two-digit years pivot at 30: "29" becomes 2029 and "30" becomes 1930.
    if (m.captured(4).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // Only a four-digit year can still be this small, so "01/01/0024" is refused rather than read
    // as 2024.
    if (year < 100)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool isDate(const QString& text)
{
    return parseDate(text).has_value();
}

std::optional<QDate> parseStoredDate(const QString& text)
{
    const QString t = text.trimmed();
    // A dash in fifth place marks year-first text. Only ten characters are read, so "2024-03-05
    // 10:00" gives 5 March 2024. The length test also guards t[4].
    if (t.size() >= 10 && t[4] == QLatin1Char('-')) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            return d;
        return std::nullopt;
    }
    return parseDate(t);
}

std::optional<QTime> parseTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QTime t(h, mi, s);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

namespace {

// Digits of |value| rounded to `decimals` places, half away from zero, as an integer count of units.
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A dot goes in wherever a multiple of three digits remains: "1234567" gets one before
        // positions 1 and 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// value given as an integer number of 1/scale units
QString formatScaled(qint64 units, qint64 scale, const QString& pattern)
{
    // The pattern uses "." for decimals and "," for grouping, while the output swaps them.
    // "#,##0.00" means two decimals, grouped, with a zero before the comma.
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const bool grouped = intPattern.contains(QLatin1Char(','));
    const bool leadingZero = intPattern.endsWith(QLatin1Char('0'));

    qint64 pow10 = 1;
    for (int i = 0; i < decimals; ++i)
        pow10 *= 10;
    const bool negative = units < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, as its positive
    // counterpart does not fit the type.
    const quint64 absUnits = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    // rounded count of 1/pow10 units, half away from zero
    quint64 rounded;
    // Example for currency with two decimals: scale 10000 and pow10 100 give div 100, so 12350
    // becomes (12350 + 50) / 100 = 124, shown as "1,24".
    if (scale >= pow10) {
        const quint64 div = quint64(scale / pow10);
        rounded = (absUnits + div / 2) / div;
    } else {
        // More decimals than the scale holds: nothing to round, only zeros to add. This divides
        // evenly because both numbers are powers of ten.
        rounded = absUnits * quint64(pow10 / scale);
    }
    const quint64 whole = rounded / quint64(pow10);
    const quint64 frac = rounded % quint64(pow10);

    // Without a final 0 in the integer pattern, half a unit shows as ",50".
    QString intText = whole == 0 && !leadingZero ? QString() : QString::number(whole);
    if (grouped)
        intText = groupThousands(intText);
    QString text = intText;
    if (decimals > 0)
        text += QLatin1Char(',') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    // The sign follows the rounded amount, so a tiny negative shows "0,00" and not "-0,00".
    if (negative && rounded != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString number(double value, const QString& pattern)
{
    // Work in millionths to keep the half-away-from-zero rule exact enough for money.
    const double scaled = value * 1e6;
    // Rounding to millionths first absorbs binary error: 1.005 becomes 1005000 units and then
    // "1,01" with two decimals. The value must stay below about 9.2 trillion in size for the units
    // to fit.
    const qint64 units = qint64(scaled >= 0 ? std::floor(scaled + 0.5) : std::ceil(scaled - 0.5));
    return formatScaled(units, 1000000, pattern);
}

QString currency(qint64 tenThousandths, const QString& pattern)
{
    return formatScaled(tenThousandths, 10000, pattern);
}

QString money(qint64 tenThousandths, const QString& pattern)
{
    return QStringLiteral("R$  ") + currency(tenThousandths, pattern);
}

std::optional<qint64> parseMoney(const QString& text)
{
    QString t = text.trimmed();
    // The minus sign belongs after the symbol, as money() writes it: "R$ -5" reads, "-R$ 5" does
    // not.
    if (t.startsWith(QStringLiteral("R$")))
        t = t.mid(2).trimmed();
    // Dots count only as complete thousands marks: "1.234,5" and "1234,5" match, "12.34" is
    // refused rather than taken as a decimal.
    static const QRegularExpression re(QStringLiteral(R"(^(-)?(\d{1,3}(?:\.\d{3})+|\d*)(?:,(\d*))?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(QLatin1Char('.'));
    QString frac = m.captured(3);
    // ten-thousandths: four digits, the fifth rounds half away from zero.
    // An amount too large for the currency type is no amount.
    constexpr qint64 maxWhole = std::numeric_limits<qint64>::max() / 10000 - 1;
    bool ok = true;
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    // The 1 taken off in maxWhole leaves room for the fraction and the rounding step, so the sums
    // below cannot overflow.
    if (!ok || value > maxWhole)
        return std::nullopt;
    value *= 10000;
    // Padding gives ",5" its 5000 units. "1.234,56789" adds 5678 to 12340000, and the fifth digit
    // 9 adds one more: 12345679.
    const QString four = (frac + QStringLiteral("0000")).left(4);
    value += four.toLongLong();
    if (frac.size() > 4 && frac[4] >= QLatin1Char('5'))
        value += 1;
    // Negating last makes the rounding symmetric: "-0,00005" gives -1 as "0,00005" gives 1.
    if (!m.captured(1).isEmpty())
        value = -value;
    return value;
}

double val(const QString& text)
{
    // Blanks are skipped anywhere ("1 2" reads 12), so a number typed with spaces still reads.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    if (s.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive) || s.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d = s[i].isDigit() ? s[i].digitValue()
                          : (base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                              ? s[i].toUpper().unicode() - 'A' + 10 : -1;
            // Reading stops at the first character that is no digit of the base: "&H1F" gives 31,
            // "&O18" gives 1.
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
        }
        return double(v);
    }
    // Takes the longest number at the start and ignores the rest. The decimal mark is a dot, so
    // "12,5" gives 12.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return 0.0;
    QString n = m.captured(0);
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return n.toDouble();
}

qint64 roundHalfEven(double value)
{
    return qint64(std::nearbyint(value)); // default rounding mode is to nearest, ties to even
}

int charCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character; a lone half still counts as one.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString leftChars(const QString& text, int limit)
{
    if (limit <= 0)
        return QString();
    // The size in UTF-16 units is never below the character count, so such a text surely fits.
    if (text.size() <= limit)
        return text;
    // Whole characters as the user sees them, so a cut keeps a letter with
    // its accent and an emoji with its parts.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int counted = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        // Graphemes are kept or dropped whole but counted with charCount: a letter with a separate
        // accent counts two, so the result can be shorter than the limit.
        counted += charCount(QStringView(text).mid(end, next - end));
        if (counted > limit)
            break;
        end = next;
    }
    return text.left(end);
}

bool cutBeforeCursor(QString& text, int& cursor, int limit)
{
    // The excess is taken from just before the cursor, where text was last typed. With limit 6,
    // "abcdXYef" and the cursor after "XY", over is 2, the head keeps "abcd", and the result is
    // "abcdef" with the cursor at 4.
    const int over = charCount(text) - limit;
    if (over <= 0)
        return false;
    cursor = qBound(0, cursor, int(text.size()));
    const QString head = text.left(cursor);
    const int headRoom = charCount(head) - over;
    // More excess than text before the cursor: the end is cut instead and the cursor goes there.
    if (headRoom < 0) {
        text = leftChars(text, limit);
        cursor = int(text.size());
        return true;
    }
    const QString kept = leftChars(head, headRoom);
    // The tail is taken at the old cursor, so the cursor may move only afterwards.
    text = kept + text.mid(cursor);
    cursor = int(kept.size());
    return true;
}

int twips(int twipValue)
{
    return int(roundHalfEven(double(twipValue) / TwipsPerPixel));
}

} // namespace Fmt
