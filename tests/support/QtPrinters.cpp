/*
 * Prints Qt values for test failures through PrintTo overloads, which GoogleTest finds by argument
 * type; the variant one builds on the text one.
 */
#include "support/QtPrinters.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <ostream>

// In quotes, as UTF-8; quotes, backslashes and control characters escaped
// so a stray blank or line break shows.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"';
    for (const char c : s.toUtf8()) {
        // Unsigned, so the bytes of an accented letter, 0x80 and up, are not below 0x20 and pass
        // through unescaped.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (c == '\n')
            *os << "\\n";
        else if (c == '\t')
            *os << "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            *os << hex;
        } else
            *os << c;
    }
    *os << '"';
}

void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isValid() ? v.typeName() : "invalid") << '(';
    // A type with no text form prints empty quotes after its name.
    PrintTo(v.toString(), os);
    *os << ')';
}

void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}
