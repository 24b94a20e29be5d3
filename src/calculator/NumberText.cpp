#include "calculator/Decimal.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace CalcText {

QString numberText(const Decimal& value)
{
    if (value == 0 || !isFinite(value))
        return QStringLiteral("0");
    // "-d.dddddddddddddde+XX": 15 significant digits, rounded by the decimal type.
    const std::string s = value.str(14, std::ios_base::scientific);
    const bool negative = s.front() == '-';
    const std::size_t ePos = s.find_first_of("eE");
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.')
            digits += s[i];
    const long exponent = std::stol(s.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char e[32];
        std::snprintf(e, sizeof e, "E%c%02ld", exponent < 0 ? '-' : '+', std::labs(exponent));
        out += e;
    } else if (exponent >= 0) {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(out.c_str());
}

Reading readNumber(const QString& text)
{
    Reading r;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        number += char(text[i++].unicode());
    int mantissaDigits = 0;
    auto takeDigits = [&] {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            number += char(text[i++].unicode());
            ++mantissaDigits;
        }
    };
    takeDigits();
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        takeDigits();
    }
    if (mantissaDigits == 0)
        return r;
    r.found = true;

    // An exponent counts only with at least one digit after it.
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        int j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            expNegative = text[j++] == u'-';
        std::string expDigits;
        while (j < n && text[j] >= u'0' && text[j] <= u'9')
            expDigits += char(text[j++].unicode());
        if (!expDigits.empty()) {
            // Past nine digits the exponent is beyond any Decimal: the number
            // is too large, or so small that it is 0.
            const std::size_t first = expDigits.find_first_not_of('0');
            const std::size_t width = first == std::string::npos ? 0 : expDigits.size() - first;
            if (width > 9) {
                const bool zeroMantissa = number.find_first_of("123456789") == std::string::npos;
                r.inRange = expNegative || zeroMantissa;
                r.value = 0;
                return r;
            }
            number += std::string(expNegative ? "e-" : "e+") + expDigits;
        }
    }
    try {
        r.value = Decimal(number);
    } catch (const std::exception&) {
        r.inRange = false;
        r.value = 0;
        return r;
    }
    if (!inRange(r.value)) {
        r.inRange = false;
        r.value = 0;
    }
    return r;
}

const Decimal& maxMagnitude()
{
    static const Decimal max("1.79769313486231e+308");
    return max;
}

bool inRange(const Decimal& value)
{
    return isFinite(value) && abs(value) <= maxMagnitude();
}

QString fromCommaText(const QString& money)
{
    // The books' money texts ("R$  37,50") carry their currency before the amount.
    QString text = money.trimmed();
    if (text.startsWith(QStringLiteral("R$")))
        text = text.mid(2).trimmed();
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return text;
    QString out = text.left(comma);
    out.remove(u'.');
    return out + u'.' + text.mid(comma + 1);
}

QString toCommaText(const QString& display)
{
    QString out = display;
    if (out.endsWith(u'.'))
        out.chop(1);
    out.replace(u'.', u',');
    return out;
}

std::optional<Decimal> fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const Decimal d(buf);
    if (!inRange(d))
        return std::nullopt;
    return d;
}

}
