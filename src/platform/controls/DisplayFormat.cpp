/*
 * Turns a field's text into its display form by a pattern. A "#" or "0" anywhere in the pattern
 * selects the number path; otherwise the pattern is translated to Qt's letters and filled from a
 * parsed date or, failing that, a time. Text that cannot be parsed comes back unchanged, and so
 * does blank text.
 */
#include "platform/controls/DisplayFormat.h"

#include "platform/format/TextRules.h"

#include <QDateTime>
#include <QStringList>

namespace {

bool isNumberPattern(const QString& format)
{
    return format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0'));
}

QString applyNumber(const QString& text, const QString& format)
{
    const auto value = Fmt::parseMoney(text.trimmed());
    if (!value)
        return text;
    // Zero without a third section uses the first, and so does a negative amount without a second,
    // which then gets a minus sign in front. A negative section brings its own marks, so no sign
    // is added.
    const QStringList sections = format.split(QLatin1Char(';'));
    QString section = sections[0];
    qint64 amount = *value;
    bool sign = false;
    if (amount < 0) {
        amount = -amount;
        if (sections.size() > 1)
            section = sections[1];
        else
            sign = true;
    } else if (amount == 0 && sections.size() > 2) {
        section = sections[2];
    }
    // Literals around the number part are split off and put back later: in "($#,##0.00)" first
    // stops at 2 and last at 9, so "($" and ")" enclose the formatted amount.
    static const QString numberChars = QStringLiteral("#0,.");
    int first = 0;
    while (first < section.size() && !numberChars.contains(section[first]))
        ++first;
    int last = int(section.size()) - 1;
    while (last >= first && !numberChars.contains(section[last]))
        --last;
    if (first > last)
        return section;   // a section of literals only
    const QString body = Fmt::currency(amount, section.mid(first, last - first + 1));
    return (sign ? QStringLiteral("-") : QString()) + section.left(first) + body + section.mid(last + 1);
}

// Our pattern letters to Qt's; everything else is quoted as a literal.
QString qtPattern(const QString& format, bool* needsDate, bool* needsTime)
{
    QString out;
    // Tells minutes from months: "hh:mm" becomes hh':'mm, while "dd/mm/yyyy" becomes
    // dd'/'MM'/'yyyy. Any pattern letter other than "h" ends the hour context.
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        switch (c.unicode()) {
        case 'd':
            out += QString(run, QLatin1Char('d'));
            *needsDate = true;
            break;
        case 'y':
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            *needsDate = true;
            break;
        case 'm':
            if (afterHour) {
                out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
                *needsTime = true;
            } else {
                out += QString(run, QLatin1Char('M'));
                *needsDate = true;
            }
            break;
        case 'n':
            out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            *needsTime = true;
            break;
        case 'h':
            out += run == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            *needsTime = true;
            break;
        case 's':
            out += run == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            *needsTime = true;
            break;
        default:
            out += QLatin1Char('\'') + QString(format.mid(i, run)).replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
            i += run;
            continue;   // separators keep the hour context ("hh:mm")
        }
        afterHour = c == 'h';
        i += run;
    }
    return out;
}

QString applyDateTime(const QString& text, const QString& format)
{
    bool needsDate = false;
    bool needsTime = false;
    const QString pattern = qtPattern(format, &needsDate, &needsTime);
    // Nothing to fill in, so the pattern itself is the display text.
    if (!needsDate && !needsTime)
        return format;
    // A date is tried first even for a time-only pattern, where it shows as midnight.
    if (const auto d = Fmt::parseDate(text.trimmed()))
        return QDateTime(*d, QTime(0, 0)).toString(pattern);
    // A time alone cannot fill the date parts.
    if (needsDate)
        return text;
    // The date here only carries the time; the pattern has no date letters at this point.
    if (const auto t = Fmt::parseTime(text.trimmed()))
        return QDateTime(QDate(1899, 12, 30), *t).toString(pattern);
    return text;
}

} // namespace

namespace DisplayFormat {

QString apply(const QString& text, const QString& format)
{
    if (format.isEmpty() || text.trimmed().isEmpty())
        return text;
    return isNumberPattern(format) ? applyNumber(text, format) : applyDateTime(text, format);
}

} // namespace DisplayFormat
