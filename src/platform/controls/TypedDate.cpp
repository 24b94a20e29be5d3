#include "platform/controls/TypedDate.h"

#include "platform/format/TextRules.h"

bool TypedDate::type(QChar c)
{
    if (c.isDigit() && c.unicode() < 128) {
        // A digit after a full day or month opens the next section.
        if (m_parts[m_section].size() == widthOf(m_section)) {
            if (m_section == Year)
                return false;
            ++m_section;
        }
        m_parts[m_section] += c;
        if (m_section != Year && m_parts[m_section].size() == widthOf(m_section))
            ++m_section;
        return true;
    }
    if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
        // Typed after a section that already ended by its two digits, the
        // separator is the one already shown.
        if (m_section == Year || m_parts[m_section].isEmpty())
            return m_section != Day && m_parts[m_section].isEmpty();
        ++m_section;
        return true;
    }
    return false;
}

bool TypedDate::backspace()
{
    if (m_parts[m_section].isEmpty()) {
        if (m_section == Day)
            return false;
        --m_section; // the separator goes
    } else {
        m_parts[m_section].chop(1);
    }
    return !isEmpty();
}

QString TypedDate::text() const
{
    QString shown = m_parts[Day];
    if (m_section > Day)
        shown += QLatin1Char('/') + m_parts[Month];
    if (m_section > Month)
        shown += QLatin1Char('/') + m_parts[Year];
    return shown;
}

std::optional<QDate> TypedDate::date() const
{
    if (m_parts[Day].isEmpty() || m_parts[Month].isEmpty() || m_parts[Year].isEmpty())
        return std::nullopt;
    return Fmt::parseDate(m_parts[Day] + QLatin1Char('/') + m_parts[Month] + QLatin1Char('/') + m_parts[Year]);
}
