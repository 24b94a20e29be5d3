#pragma once
#include <boost/multiprecision/cpp_dec_float.hpp>

#include <QString>
#include <optional>

// The calculator's numbers: fifty decimal digits, so typed decimals are held
// exactly and 0.1 + 0.2 - 0.3 is 0 rather than a binary remainder. Expression
// templates are off: every operation gives a plain value.
using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<50>,
                                              boost::multiprecision::et_off>;

namespace CalcText {

// The number as the display writes it: at most 15 significant digits, "." as
// the decimal point whatever the locale, "0" before the point below 1, and the
// exponent form ("1E+20", "1.6E-15") outside 1E-4 <= |v| < 1E+15.
QString numberText(const Decimal& value);

struct Reading {
    bool found = false;    // the text starts with a number
    bool inRange = true;   // false: beyond what a Decimal holds
    Decimal value = 0;     // 0 when nothing was found
};
// The number at the start of a text: blanks, a sign, digits, a point and
// digits, an exponent; reading stops at the first character that cannot
// continue the number. A number beyond the calculator's range is not in range.
Reading readNumber(const QString& text);

// The largest magnitude the calculator holds: the largest double, to the 15
// digits the display writes. Past it a result is an overflow, whichever key
// made it, so a number shown can always be taken on by every key.
const Decimal& maxMagnitude();
bool inRange(const Decimal& value);

// Text from another program, where a comma is the decimal mark and points
// before it group thousands ("1.234,5", or the books' "R$  1.234,5"), in the
// calculator's own form.
QString fromCommaText(const QString& text);
// The display text as the books write a number: a comma for the point and
// no point left at the end ("12." gives "12", "3.5" gives "3,5").
QString toCommaText(const QString& display);

// A result computed in binary floating point, taken back at 15 significant
// digits; nullopt for an infinite or undefined result, or one beyond the range.
std::optional<Decimal> fromDouble(double value);

inline double toDouble(const Decimal& value) { return value.convert_to<double>(); }
inline bool isFinite(const Decimal& value) { return boost::multiprecision::isfinite(value); }

}
