#include "calculator/CalcOperations.h"

#include <boost/math/constants/constants.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace CalcOps {

namespace {

Outcome fail() { return {Decimal(0), true}; }

// A result past the calculator's range is an overflow, said at the key that made it.
Outcome exact(const Decimal& v)
{
    if (!CalcText::inRange(v))
        return fail();
    return {v, false};
}

// Binary results come back at 15 significant digits.
Outcome binary(double v)
{
    const auto d = CalcText::fromDouble(v);
    if (!d)
        return fail();
    return {*d, false};
}

// The decimal type divides through a reciprocal and comes out a few units
// off in the seventieth digit (987 / 6 gives 164.4999...). Rounded at sixty
// digits a quotient that ends within them is exact, so a half in the
// display's sixteenth digit rounds up as it should.
Decimal quotient(const Decimal& a, const Decimal& b)
{
    return Decimal((a / b).str(60, std::ios_base::scientific));
}

bool isWhole(const Decimal& v) { return trunc(v) == v; }
bool isOddWhole(const Decimal& v) { return isWhole(v) && !isWhole(v / 2); }

// A double holds 15 right digits only from the smallest normal double up.
bool binaryHolds(const Decimal& v)
{
    static const Decimal smallest(std::numeric_limits<double>::min());
    return v == 0 || abs(v) >= smallest;
}

// A power of a positive base. In binary when the operands and the result are
// normal doubles; below that a double keeps only a few right digits (or
// none), so the power is worked in decimals.
Outcome positivePower(const Decimal& a, const Decimal& b)
{
    const double r = std::pow(CalcText::toDouble(a), CalcText::toDouble(b));
    if (binaryHolds(a) && binaryHolds(b) && std::isfinite(r) && r != 0
        && std::fabs(r) >= std::numeric_limits<double>::min())
        return binary(r);
    if (std::isinf(r) && binaryHolds(a) && binaryHolds(b))
        return fail();
    const Decimal d = isWhole(b) ? Decimal(boost::multiprecision::pow(a, b)) : Decimal(exp(b * log(a)));
    if (!CalcText::isFinite(d))
        return fail();
    return exact(CalcText::shownNumber(d));
}

Outcome divide(const Decimal& a, const Decimal& b)
{
    if (b == 0)
        return fail();
    return exact(quotient(a, b));
}
Outcome multiply(const Decimal& a, const Decimal& b) { return exact(a * b); }
Outcome subtract(const Decimal& a, const Decimal& b) { return exact(a - b); }
Outcome add(const Decimal& a, const Decimal& b) { return exact(a + b); }

Outcome squareRoot(const Decimal& a, const Decimal&)
{
    if (a < 0)
        return fail();
    if (!binaryHolds(a))
        return exact(CalcText::shownNumber(sqrt(a)));
    return binary(std::sqrt(CalcText::toDouble(a)));
}

Outcome percent(const Decimal& a, const Decimal& b)
{
    if (b == 0)
        return fail();
    return exact(quotient(a, b) * 100);
}

Outcome reciprocal(const Decimal& a, const Decimal&)
{
    if (a == 0)
        return fail();
    return exact(quotient(1, a));
}

Outcome power(const Decimal& a, const Decimal& b)
{
    // 0 to a negative power divides by 0; a negative base with a fraction
    // as exponent has no real value.
    if ((a == 0 && b < 0) || (a < 0 && !isWhole(b)))
        return fail();
    if (a == 0)
        return {b == 0 ? Decimal(1) : Decimal(0), false};
    if (a < 0) {
        // A whole exponent: the sign follows its parity.
        const Outcome r = positivePower(-a, b);
        if (!r.failed && isOddWhole(b))
            return {-r.value, false};
        return r;
    }
    return positivePower(a, b);
}

Outcome square(const Decimal& a, const Decimal&) { return exact(a * a); }
Outcome cube(const Decimal& a, const Decimal&) { return exact(a * a * a); }

Outcome mod(const Decimal& a, const Decimal& b)
{
    // Each operand is first made the nearest 32-bit whole number.
    const Decimal ra = roundHalfEven(a);
    const Decimal rb = roundHalfEven(b);
    const Decimal low = INT32_MIN, high = INT32_MAX;
    if (ra < low || ra > high || rb < low || rb > high || rb == 0)
        return fail();
    const auto x = ra.convert_to<std::int64_t>();
    const auto y = rb.convert_to<std::int64_t>();
    return {Decimal(x % y), false};  // the sign of the dividend
}

Outcome wholePart(const Decimal& a, const Decimal&) { return exact(floor(a)); }

Outcome nthRoot(const Decimal& a, const Decimal& n)
{
    if (n == 0 || (a == 0 && n < 0))
        return fail();
    if (a == 0)
        return {};
    if (a < 0) {
        // Only an odd whole root of a negative number is real.
        if (!isOddWhole(n))
            return fail();
        const Outcome r = nthRoot(-a, n);
        return r.failed ? r : Outcome{-r.value, false};
    }
    if (!binaryHolds(a) || !binaryHolds(n))
        return positivePower(a, 1 / n);
    return binary(std::pow(CalcText::toDouble(a), 1.0 / CalcText::toDouble(n)));
}

Outcome cubeRoot(const Decimal& a, const Decimal&)
{
    if (!binaryHolds(a)) {
        const Outcome r = positivePower(abs(a), Decimal(1) / 3);
        return a < 0 && !r.failed ? Outcome{-r.value, false} : r;
    }
    return binary(std::cbrt(CalcText::toDouble(a)));
}

const std::array<Operation, 14> kOperations = {{
    {Divide, false, divide},
    {Multiply, false, multiply},
    {Subtract, false, subtract},
    {Add, false, add},
    {SquareRoot, true, squareRoot},
    {Percent, false, percent},
    {Reciprocal, true, reciprocal},
    {Power, false, power},
    {Square, true, square},
    {Cube, true, cube},
    {Mod, false, mod},
    {Int, true, wholePart},
    {NthRoot, false, nthRoot},
    {CubeRoot, true, cubeRoot},
}};

// The angle in [0, 360), reduced exactly so multiples of 90 stay exact,
// however large the value: a power of ten of three or more is 280 past whole turns.
Decimal reduceDegrees(const Decimal& v)
{
    const Decimal magnitude = abs(v);
    const Decimal whole = trunc(magnitude);
    int turns = 0;
    if (whole != 0) {
        const std::string s = whole.str(std::numeric_limits<Decimal>::digits10, std::ios_base::scientific);
        const std::size_t ePos = s.find_first_of("eE");
        const long exponent = std::stol(s.substr(ePos + 1));
        long place = exponent;
        for (std::size_t i = 0; i < ePos && place >= 0; ++i) {
            if (s[i] == '.')
                continue;
            static const int powerOfTen[] = {1, 10, 100};
            const int p = place < 3 ? powerOfTen[place] : 280;
            turns = (turns + (s[i] - '0') * p) % 360;
            --place;
        }
    }
    Decimal r = Decimal(turns) + (magnitude - whole);
    if (v < 0)
        r = 360 - r;
    if (r >= 360)
        r -= 360;
    return r;
}

Outcome degreeFunction(int key, const Decimal& value)
{
    const Decimal r = reduceDegrees(value);
    // Nearest quarter turn q and the rest d in [-45, 45].
    int q = floor(r / 90 + Decimal("0.5")).convert_to<int>();
    const Decimal d = r - Decimal(90) * q;
    q %= 4;
    double s, c;
    if (d == 0) {
        s = 0;
        c = 1;
    } else {
        const double rad = CalcText::toDouble(d) * std::numbers::pi / 180.0;
        s = std::sin(rad);
        c = std::cos(rad);
    }
    static const int sinSign[] = {1, 1, -1, -1};
    static const int cosSign[] = {1, -1, -1, 1};
    const double sine = sinSign[q] * (q % 2 ? c : s);
    const double cosine = cosSign[q] * (q % 2 ? s : c);
    switch (key) {
    case 0: return binary(sine);
    case 1: return binary(cosine);
    default:
        if (cosine == 0)
            return fail();
        return binary(sine / cosine);
    }
}

} // namespace

const Operation* operation(int code)
{
    if (code < 1 || code > int(kOperations.size()))
        return nullptr;
    return &kOperations[std::size_t(code - 1)];
}

Outcome compute(int code, const Decimal& first, const Decimal& second)
{
    const Operation* op = operation(code);
    if (!op)
        return {};
    return op->evaluate(first, second);
}

Decimal pi() { return boost::math::constants::pi<Decimal>(); }

Decimal roundHalfEven(const Decimal& value)
{
    const Decimal f = floor(value);
    const Decimal rest = value - f;
    if (rest > Decimal("0.5"))
        return f + 1;
    if (rest < Decimal("0.5"))
        return f;
    return isWhole(f / 2) ? f : f + 1;
}

Outcome trig(int key, const Decimal& value, bool radians)
{
    const double v = CalcText::toDouble(value);
    if (key >= 0 && key <= 2) {
        if (!radians)
            return degreeFunction(key, value);
        if (!std::isfinite(v))
            return fail();
        return binary(key == 0 ? std::sin(v) : key == 1 ? std::cos(v) : std::tan(v));
    }
    const double unit = radians ? 1.0 : 180.0 / std::numbers::pi;
    const double fullTurn = radians ? 2 * std::numbers::pi : 360.0;
    const double halfTurn = radians ? std::numbers::pi : 180.0;
    switch (key) {
    case 3:  // sen-1: below 0 the answer is taken on the last quarter turn
        if (std::fabs(v) >= 1)
            return fail();
        if (v == 0)
            return {};
        return binary(v > 0 ? std::asin(v) * unit : fullTurn - std::fabs(std::asin(v) * unit));
    case 4:  // cos-1
        if (std::fabs(v) >= 1)
            return fail();
        return binary(std::acos(v) * unit);
    case 5:  // tan-1: below 0 the answer is taken on the second quarter turn
        if (v == 0)
            return {};
        return binary(v > 0 ? std::atan(v) * unit : halfTurn - std::fabs(std::atan(v) * unit));
    default:
        return {};
    }
}

}
