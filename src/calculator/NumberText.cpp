#include "calculator/Decimal.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace CalcText {

QString numberText(const Decimal& value)
{
    if (value == 0 || !isFinite(value))
        return QStringLiteral("0");
    // "-d.ddd...e+XX" with every digit held, rounded here to 15 significant
    // digits, halves away from zero as a calculator rounds (the decimal
    // type's own rounding takes halves to the even digit).
    const std::string s = value.str(std::numeric_limits<Decimal>::max_digits10, std::ios_base::scientific);
    const bool negative = s.front() == '-';
    const std::size_t ePos = s.find_first_of("eE");
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.')
            digits += s[i];
    long exponent = std::stol(s.substr(ePos + 1));
    if (digits.size() > 15) {
        const bool up = digits[15] >= '5';
        digits.resize(15);
        for (std::size_t i = 15; up && i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
        }
    }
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

int digitCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

std::optional<QString> pastedNumber(const QString& text)
{
    // Other programs put no-break spaces between "R$" and the amount.
    QString t = text;
    t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    t = t.trimmed();
    // A sign before or after the currency; a comma with points grouping the
    // whole part; points grouping by three alone; a plain point; an exponent.
    // Nobody groups thousands after a lone zero: "0.001" is a decimal.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?<sign>[-+]?)(?:R\$ *(?<sign2>[-+]?))?)"
        R"((?:(?<cw>[1-9]\d{0,2}(?:\.\d{3})+|\d*),(?<cf>\d*)|(?<gw>[1-9]\d{0,2}(?:\.\d{3})+)|(?<pw>\d*)(?<pp>\.)?(?<pf>\d*)))"
        R"((?:[eE](?<exp>[-+]?\d+)\.?)?$)"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString sign = m.captured(u"sign");
    const QString sign2 = m.captured(u"sign2");
    if (!sign.isEmpty() && !sign2.isEmpty())
        return std::nullopt;
    QString number;
    if (m.hasCaptured(u"cf"))
        number = m.captured(u"cw").remove(u'.') + u'.' + m.captured(u"cf");
    else if (m.hasCaptured(u"gw") && m.hasCaptured(u"exp"))
        // A mantissa groups no thousands: "4.201E-235" is how the display writes 4.201E-235.
        number = m.captured(u"gw").count(u'.') == 1 ? m.captured(u"gw") : QString();
    else if (m.hasCaptured(u"gw"))
        number = m.captured(u"gw").remove(u'.');
    else
        number = m.captured(u"pw") + m.captured(u"pp") + m.captured(u"pf");
    if (digitCount(number) == 0)
        return std::nullopt;
    // As the display writes it: no leading zeros, and ",5" is 0.5.
    while (number.size() > 1 && number[0] == u'0' && number[1] != u'.')
        number.remove(0, 1);
    if (number.startsWith(u'.'))
        number.prepend(u'0');
    if (sign == u"-" || sign2 == u"-")
        number.prepend(u'-');
    if (m.hasCaptured(u"exp"))
        number += u'E' + m.captured(u"exp");
    return number;
}

Decimal shownNumber(const Decimal& value)
{
    return readNumber(numberText(value)).value;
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
