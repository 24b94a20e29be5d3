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

// The most digits a typed number holds, leading zeros included: the longest
// text the keypad makes ("-", twenty digits and a point) is as long as the
// longest result ("-1.23456789012345E-300"), and the display shows either whole.
constexpr int MaxTypedDigits = 20;
int digitCount(const QString& text);

// The number as the display shows it: the value of its number text, so what
// the user sees is what the next key computes with.
Decimal shownNumber(const Decimal& value);

// A pasted text read as the one number a user means by it, in the form the
// keypad would have typed it: "1.000.000" gives "1000000", "R$ 1.234,56"
// "1234.56", "-R$ 5,00" "-5.00", "0,000012" "0.000012", "007" "7". A comma
// is the decimal mark; points that group digits by three after a whole part
// that starts with 1 to 9 are thousands, any other single point is the
// decimal mark ("0.001" stays 0.001); a sign, the currency "R$" and an
// exponent may come with it, and the point the display writes after a
// whole number ("1E+20."). nullopt for a text that is not one number
// ("12abc", "12 34", "1.23,4", "0.001,5").
std::optional<QString> pastedNumber(const QString& text);
// The display text as the books write a number: a comma for the point and
// no point left at the end ("12." gives "12", "3.5" gives "3,5").
QString toCommaText(const QString& display);

// A result computed in binary floating point, taken back at 15 significant
// digits; nullopt for an infinite or undefined result, or one beyond the range.
std::optional<Decimal> fromDouble(double value);

inline double toDouble(const Decimal& value) { return value.convert_to<double>(); }
inline bool isFinite(const Decimal& value) { return boost::multiprecision::isfinite(value); }

}
