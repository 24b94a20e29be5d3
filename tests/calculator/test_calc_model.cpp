/*
 * Runs ZtCalc and Model in lockstep: each step picks a random key, applies it to both, and
 * compares display text, message count and refusal count before the next. Model computes with
 * exact fractions; fifteenDigits does the rounding for both the shown text and the kept operand,
 * so the two cannot drift apart, and valueOf turns text back into a fraction. Random pastes come
 * as a pair, the clipboard text and what the keypad would have typed for it. State carries over
 * between keys, so the first mismatch ends the test and prints the seed with the keys so far.
 */
#include "calculator/ZtCalc.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

// Seeded random key sequences, pastes among them, run on the calculator and
// on a model of it written apart: exact fractions, rounded to the 15
// significant digits the display writes at every result it shows, and the
// typed text kept by the keypad's own rules. After each key the display, the
// messages and the refusals must agree, and what the display shows must
// paste back, copied or as it reads, as the same number.

namespace {

using Rational = boost::multiprecision::cpp_rational;
using Integer = boost::multiprecision::cpp_int;

// The exponent must not be negative, since it is cast to unsigned; tenToPower handles negative
// powers as an exact fraction.
Integer tenTo(int n)
{
    return boost::multiprecision::pow(Integer(10), unsigned(n));
}
Rational tenToPower(int n) { return n >= 0 ? Rational(tenTo(n)) : Rational(Integer(1), tenTo(-n)); }

// A number in general form: its significant digits (no trailing zeros) and
// the power of ten of the first one.
struct Digits {
    bool negative = false;
    std::string digits;  // empty for 0
    // 1250 is kept as "125" with exponent 3, and 0.05 as "5" with exponent -2.
    int exponent = 0;
};

// Estimates the power of ten from the bit lengths, corrects it by exact comparison, then scales
// the number so that its first fifteen digits form an integer.
Digits fifteenDigits(const Rational& v)
{
    Digits d;
    // Zero has no leading digit, and msb below has no answer for it.
    if (v == 0)
        return d;
    d.negative = v < 0;
    const Rational m = abs(v);
    int e = int(boost::multiprecision::msb(Integer(numerator(m)))) - int(boost::multiprecision::msb(Integer(denominator(m))));
    // 0.30103 is log10(2), turning a count of bits into a count of decimal digits. The estimate
    // may be off; the two loops then settle it so that 10^e <= m < 10^(e + 1). For 1000, 9 bits
    // give 2, and the second loop raises it to 3.
    e = int(e * 0.30103);
    while (tenToPower(e) > m)
        --e;
    while (tenToPower(e + 1) <= m)
        ++e;
    // Half away from zero, as the display rounds.
    const Rational scaled = m * tenToPower(14 - e);
    Integer q = numerator(scaled) / denominator(scaled);
    const Integer r = numerator(scaled) % denominator(scaled);
    // The remainder is compared as an integer, so an exact half is recognised. m has no sign here,
    // which makes rounding up a step away from zero.
    if (2 * r >= denominator(scaled))
        ++q;
    // Rounding can carry into a sixteenth digit: 999999999999999.5 becomes 10^15, which is stored
    // as 10^14 with the exponent one higher.
    if (q == tenTo(15)) {
        q = tenTo(14);
        ++e;
    }
    d.digits = q.str();
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    d.exponent = e;
    return d;
}

Rational round15(const Rational& v)
{
    const Digits d = fifteenDigits(v);
    if (d.digits.empty())
        return 0;
    // The digits are read as a whole number, so the exponent is moved from the first digit to the
    // last: "125" with exponent 3 is 125 x 10^(3 - 3 + 1) = 1250.
    const Rational m = Rational(Integer(d.digits)) * tenToPower(d.exponent - int(d.digits.size()) + 1);
    return d.negative ? Rational(-m) : m;
}

// The general form: plain from 1E-4 up to below 1E+15, exponent form outside.
QString format(const Rational& v)
{
    const Digits d = fifteenDigits(v);
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string out = d.negative ? "-" : "";
    const std::string& s = d.digits;
    if (d.exponent < -4 || d.exponent >= 15) {
        out += s.substr(0, 1) + (s.size() > 1 ? "." + s.substr(1) : "");
        char e[16];
        // The exponent has at least two digits and a sign either way, as in 1E-05 and 1E+15.
        std::snprintf(e, sizeof e, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        out += e;
    } else if (d.exponent >= 0) {
        const std::size_t whole = std::size_t(d.exponent) + 1;
        // "125" with exponent 3 needs four whole digits and is padded to 1250; with exponent 1 it
        // is split after two, giving 12.5.
        out += s.size() <= whole ? s + std::string(whole - s.size(), '0') : s.substr(0, whole) + "." + s.substr(whole);
    } else {
        // Exponent -2 puts one zero between the point and the digits, so "5" becomes 0.05.
        out += "0." + std::string(std::size_t(-d.exponent - 1), '0') + s;
    }
    return QString::fromStdString(out);
}

// The value of a typed or written number: sign, digits, point, digits, exponent.
Rational valueOf(const QString& text)
{
    // The pattern has no end anchor, so a trailing point such as the one in "1E+20." is ignored.
    static const QRegularExpression re(QStringLiteral(R"(^(-?)(\d*)\.?(\d*)(?:E([-+]\d+))?)"));
    const QRegularExpressionMatch m = re.match(text);
    const QString whole = m.captured(2), fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return 0;
    // Without leading zeros, which would make the digits octal.
    std::string digits = (whole + fraction).toStdString();
    // For text of zeros alone the search finds nothing, and the minimum then keeps one digit:
    // "000" becomes "0" instead of an empty string.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // The point is dropped and made good by the power of ten: "12.50" is 1250 x 10^-2.
    Rational v = Rational(Integer(digits)) * tenToPower(-int(fraction.size()));
    if (!m.captured(4).isEmpty())
        v *= tenToPower(m.captured(4).toInt());
    return m.captured(1).isEmpty() ? v : Rational(-v);
}

const Rational& largest()
{
    // The largest double cut to fifteen digits. Rounded it would end in 232 and lie above that
    // double.
    static const Rational max = valueOf(QStringLiteral("1.79769313486231E+308"));
    return max;
}

// The calculator as its keys are described: two operands, the pending
// operation, the memory, the typed text and the point flag.
struct Model {
    // a is the first operand and takes every result; b is the second operand.
    Rational a = 0, b = 0, memory = 0;
    int op = 0;
    // True from an operation key until the result: typed numbers then go to b, otherwise to a.
    bool pending = false;
    bool decimal = false;
    // Empty means that the number on screen is finished, so the next digit starts a new one.
    QString typed;
    // The display keeps its text until it is redrawn: an operation key
    // empties the typed text and leaves the last number shown.
    QString screen = QStringLiteral("0.");
    int messages = 0;
    int refused = 0;

    Rational& current() { return pending ? b : a; }

    QString display() const { return screen; }
    Rational shown() const { return valueOf(screen); }

    // The screen always carries a point and a leading digit: "12" shows as "12.", ".5" as "0.5",
    // and empty text as "0.".
    void redraw()
    {
        screen = typed;
        if (!screen.contains(u'.'))
            screen += u'.';
        if (screen.startsWith(u'.'))
            screen.prepend(u'0');
    }

    // Leaves the shown text in typed, where further digits extend it. Callers for which the number
    // is finished must clear typed afterwards.
    void show(const Rational& v)
    {
        if (v == 0) {
            typed.clear();
        } else {
            typed = format(v);
            if (decimal && !typed.contains(u'.') && !typed.contains(u'E'))
                typed += u'.';
        }
        redraw();
    }

    // Counts one message, drops the operation and shows the first operand. pending is left as it
    // is, so a caller that wants the next digits to go to a must reset it first.
    void cancel()
    {
        ++messages;
        b = 0;
        op = 0;
        a = round15(a);
        show(a);
        typed.clear();
    }

    // nullopt: no answer.
    std::optional<Rational> compute() const
    {
        auto checked = [](const Rational& r) -> std::optional<Rational> {
            if (abs(r) > largest())
                return std::nullopt;
            return r;
        };
        // Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Integer
        // division cuts toward zero, so a negative fraction is first stepped down to its floor.
        auto nearestWhole = [](const Rational& v) {
            Integer f = numerator(v) / denominator(v);
            if (v < 0 && Rational(f) != v)
                --f;
            const Rational rest = v - Rational(f);
            if (rest > Rational(1, 2) || (rest == Rational(1, 2) && f % 2 != 0))
                ++f;
            return f;
        };
        switch (op) {
        case 1: if (b == 0) return std::nullopt; return checked(a / b);
        case 2: return checked(a * b);
        case 3: return checked(a - b);
        case 4: return checked(a + b);
        case 6: if (b == 0) return std::nullopt; return checked(a / b * 100);
        case 7: if (a == 0) return std::nullopt; return checked(1 / a);
        case 9: return checked(a * a);
        case 11: {
            // Both operands are rounded before the range and zero checks, so a divisor of 0.4
            // counts as 0 and has no answer. The remainder takes the sign of the dividend: -7 mod
            // 3 is -1.
            const Integer x = nearestWhole(a), y = nearestWhole(b);
            const Integer low = INT32_MIN, high = INT32_MAX;
            if (x < low || x > high || y < low || y > high || y == 0)
                return std::nullopt;
            return Rational(Integer(x % y));
        }
        case 12: {
            // The floor, not the cut value: -2.5 gives -3.
            Integer f = numerator(a) / denominator(a);
            if (a < 0 && Rational(f) != a)
                --f;
            return Rational(f);
        }
        default: return Rational(0);
        }
    }

    void digit(int d)
    {
        if (typed.contains(u'E'))
            typed.clear();
        // Text that starts with a point is shown with a zero before it, and that zero counts
        // toward the limit of twenty digits.
        int digits = typed.startsWith(u'.') ? 1 : 0;
        for (QChar c : typed)
            digits += c.isDigit();
        if (digits >= 20) {
            ++refused;
            return;
        }
        // A lone zero is replaced by the new digit while the sign stays: "-0" followed by 5
        // becomes "-5".
        if (typed == u"0" || typed == u"-0")
            typed.chop(1);
        typed += QString::number(d);
        redraw();
        current() = valueOf(typed);
    }
    void point()
    {
        // A point after a finished number begins a new one at 0.
        if (typed.isEmpty() || typed.contains(u'E')) {
            typed.clear();
            current() = 0;
        }
        if (!typed.contains(u'.')) {
            typed += u'.';
            redraw();
        }
        // Set even when the text already has a point and nothing else changes.
        decimal = true;
    }
    void backspace()
    {
        if (typed.isEmpty() || typed.contains(u'E'))
            return;
        // The flag follows the text: "12." becomes "12" and clears it, while "12.5" becomes "12."
        // and sets it.
        const bool pointGone = typed.endsWith(u'.');
        typed.chop(1);
        if (pointGone)
            decimal = false;
        else if (typed.endsWith(u'.'))
            decimal = true;
        if (typed == u"-")
            typed.clear();
        current() = valueOf(typed);
        redraw();
    }
    void changeSign()
    {
        const bool finished = typed.isEmpty();
        // Read from the screen, because typed is empty after a result although a number is still
        // shown.
        const Rational v = -shown();
        current() = v;
        // A number being typed is edited as text, so "1.50" becomes "-1.50" with its zero kept;
        // going through show() would reformat it to "-1.5".
        if (!finished) {
            if (typed.startsWith(u'-'))
                typed.remove(0, 1);
            else
                typed.prepend(typed.startsWith(u'.') ? QStringLiteral("-0") : QStringLiteral("-"));
            redraw();
            return;
        }
        show(v);
        if (finished)
            typed.clear();
    }
    // Chains operations: in 2 + 3 x the sum is worked out when x is pressed, and 5 becomes the
    // first operand of the product.
    void operation(int k)
    {
        if (pending) {
            if (op != 0) {
                const std::optional<Rational> r = compute();
                if (!r) {
                    // Reset before cancel(), so that the next number typed goes to the first
                    // operand.
                    pending = false;
                    cancel();
                    return;
                }
                a = round15(*r);
            } else {
                // An operation can be pending without a code: clear() and an overflowing M+ both
                // set op to 0 and leave pending alone. The number shown then becomes the first
                // operand.
                a = round15(shown());
            }
            show(a);
        }
        op = k;
        pending = true;
        // With no second number typed the operand is 0, so 5 + = gives 5 and 5 / = has no answer.
        b = 0;
        typed.clear();
        // These three use only the first operand and give their result at once.
        if (k == 7 || k == 9 || k == 12)
            result();
    }
    // Keeps op and b, so a second = repeats the operation: 2 + 3 = = gives 5 and then 8.
    void result()
    {
        if (op == 0)
            return;
        pending = false;
        const std::optional<Rational> r = compute();
        if (!r) {
            cancel();
            return;
        }
        a = round15(*r);
        if (format(a).contains(u'.'))
            decimal = true;
        show(a);
        typed.clear();
    }
    void clear()
    {
        // The memory and pending are not touched, so after C in the middle of an operation the
        // next digits still go to b.
        a = b = 0;
        op = 0;
        show(0);
        decimal = false;
    }
    void memoryKey(int i)
    {
        if (i == 1) {
            // Only here is the memory rounded; M+ adds to it exactly. The recalled number stays in
            // typed, so digits pressed next extend it.
            current() = round15(memory);
            show(current());
        } else if (i == 2) {
            memory = shown();
        } else if (i == 3) {
            // On overflow the memory keeps its old value, and the operation in progress is
            // cancelled.
            if (abs(memory + shown()) > largest())
                cancel();
            else
                memory += shown();
        }
    }
    // A paste whose text, typed as the keypad would, is `asTyped` (empty: no number).
    void paste(const QString& asTyped)
    {
        if (asTyped.isEmpty()) {
            ++refused;
            return;
        }
        int digits = 0;
        for (QChar c : asTyped)
            digits += c.isDigit();
        // Text with an exponent or more than twenty digits is rewritten in display form, so
        // "1.2E+3" becomes "1200". Shorter text stays as written, trailing zeros included.
        typed = asTyped.contains(u'E') || digits > 20 ? format(valueOf(asTyped)) : asTyped;
        decimal = typed.contains(u'.');
        redraw();
        current() = valueOf(typed);
    }
};

// Between least and most random digits: "0" to "999...".
QString randomDigits(std::mt19937& rng, int least, int most)
{
    const int n = std::uniform_int_distribution<int>(least, most)(rng);
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
    return s;
}

QString withoutLeadingZeros(QString whole)
{
    // Stops at the last digit, so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    return whole;
}

// A text to paste and the number the keypad would have typed for it.
std::pair<QString, QString> randomPaste(std::mt19937& rng)
{
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const QString sign = pick(4) == 0 ? QStringLiteral("-") : QString();
    switch (pick(7)) {
    case 0: {  // a plain point; after 1 to 3 digits that do not start with 0, three digits are thousands
        const QString whole = pick(3) == 0 ? QStringLiteral("0") : randomDigits(rng, 0, 3);
        const QString fraction = randomDigits(rng, 1, 4);
        static const QRegularExpression grouped(QStringLiteral("^[1-9]\\d{0,2}$"));
        // "1.234" is read as 1234, but "012.345" and "0.123" keep their point as a decimal one.
        if (grouped.match(whole).hasMatch() && fraction.size() == 3)
            return {sign + whole + u'.' + fraction, sign + whole + fraction};
        const QString w = whole.isEmpty() ? QStringLiteral("0") : withoutLeadingZeros(whole);
        return {sign + whole + u'.' + fraction, sign + w + u'.' + fraction};
    }
    case 1: {  // a decimal comma
        const QString whole = randomDigits(rng, 1, 4);
        const QString fraction = randomDigits(rng, 0, 4);
        return {sign + whole + u',' + fraction, sign + withoutLeadingZeros(whole) + u'.' + fraction};
    }
    case 2: {  // money as the books write it
        QString whole = QString::number(std::uniform_int_distribution<int>(1000, 9999999)(rng));
        const QString plain = whole;
        // Points go in from the right, so the positions still to come do not shift: 1234567
        // becomes 1234.567 and then 1.234.567.
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
        const QString cents = randomDigits(rng, 2, 2);
        return {sign + QStringLiteral("R$ ") + whole + u',' + cents, sign + plain + u'.' + cents};
    }
    case 3: {  // a whole number, maybe with leading zeros
        const QString whole = randomDigits(rng, 1, 5);
        return {sign + whole, sign + withoutLeadingZeros(whole)};
    }
    case 4: {  // an exponent, small or large
        // A first digit of 0 is turned into 7, so the mantissa is never zero and always has one
        // digit before the comma.
        const QString mantissa = randomDigits(rng, 1, 1).replace(u'0', u'7') + u',' + randomDigits(rng, 1, 6);
        // At most 9.999999E+300, which stays below largest(). The low end goes under the smallest
        // double, which the exact fractions of the model can still hold.
        const int exponent = std::uniform_int_distribution<int>(-330, 300)(rng);
        const QString e = (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(exponent));
        return {sign + mantissa + e, sign + QString(mantissa).replace(u',', u'.') + e};
    }
    case 5:  // no number
        return {sign + randomDigits(rng, 1, 3) + QStringLiteral("abc"), QString()};
    default: {  // a lone zero before the point
        const QString fraction = randomDigits(rng, 1, 4);
        return {sign + QStringLiteral("0.") + fraction, sign + QStringLiteral("0.") + fraction};
    }
    }
}

// The display text as the books write it, taken back by a paste.
QString commaText(const QString& display)
{
    QString t = display;
    // The point that redraw() adds to a whole number is not copied: "12." becomes "12" and "2.5"
    // becomes "2,5".
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

} // namespace

TEST(CalculatorModel, RandomKeysAndPastesGiveTheRoundedResultsTheDisplayShows)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    static const QRegularExpression thousands(QStringLiteral(R"(^-?[1-9]\d{0,2}(\.\d{3})+$)"));
    int pastes = 0;
    // 300 seeds of 40 keys make up to 12,000 steps, each seed with a fresh calculator and model. A
    // reported seed replays its whole sequence, as long as the random draws keep their number and
    // order.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        ZtCalc calc;
        Model model;
        int messages = 0, refused = 0;
        QObject::connect(&calc, &ZtCalc::OperationFailed, [&messages] { ++messages; });
        QObject::connect(&calc, &ZtCalc::InputRefused, [&refused] { ++refused; });
        QStringList keys;
        for (int step = 0; step < 40; ++step) {
            const int kind = pick(20);
            QString key;
            if (kind < 6) {
                const int d = pick(10);
                key = QString::number(d);
                calc.NumberInput(d);
                model.digit(d);
            } else if (kind == 6) {
                key = QStringLiteral(".");
                calc.DoDecimalPoint();
                model.point();
            } else if (kind < 11) {
                // The two tables run in parallel. The basic operations are listed twice to come up
                // more often, except +, which has one entry.
                static const int codes[] = {1, 2, 3, 4, 6, 1, 2, 3, 7, 9, 11, 12};
                static const char* names[] = {"/", "x", "-", "+", "%", "/", "x", "-", "1/x", "x2", "mod", "int"};
                const int i = pick(12);
                key = QString::fromLatin1(names[i]);
                calc.OperationType(codes[i]);
                model.operation(codes[i]);
            } else if (kind < 13) {
                key = QStringLiteral("=");
                calc.DoResult();
                model.result();
            } else if (kind == 13) {
                key = QStringLiteral("+/-");
                calc.ChangeSign();
                model.changeSign();
            } else if (kind == 14) {
                key = QStringLiteral("bs");
                calc.DoBackSpace();
                model.backspace();
            } else if (kind == 15) {
                // Starts at 1, so MC is never pressed; the model has no branch for it.
                const int i = 1 + pick(3);
                key = QStringList{"MC", "MR", "MS", "M+"}[i];
                calc.MemFunction(i);
                model.memoryKey(i);
            } else if (kind == 16 && pick(3) == 0) {
                key = QStringLiteral("C");
                calc.Clear();
                model.clear();
            } else if (kind < 19) {
                const auto [text, asTyped] = randomPaste(rng);
                key = QStringLiteral("paste:") + text;
                clipboard->setText(text);
                calc.ClipboardAction(1);
                model.paste(asTyped);
                ++pastes;
            } else {
                // Copied and pasted back: the same number, typed as it was written.
                key = QStringLiteral("copy-paste");
                // Taken before the copy, which is then checked against it. The paste has to bring
                // back this text without its trailing point.
                const QString display = model.display();
                calc.ClipboardAction(0);
                ASSERT_EQ(clipboard->text(), commaText(display)) << "seed " << seed;
                calc.ClipboardAction(1);
                QString asTyped = commaText(display).replace(u',', u'.');
                model.paste(asTyped);
            }
            keys << key;
            const QString trail = QStringLiteral("seed %1: %2").arg(seed).arg(keys.join(u' '));
            ASSERT_EQ(calc.displayText(), model.display()) << trail.toStdString();
            ASSERT_EQ(messages, model.messages) << trail.toStdString();
            ASSERT_EQ(refused, model.refused) << trail.toStdString();
            // What is shown pastes back as the number shown: copied, or as it
            // reads unless its points read as thousands ("2.000").
            const QString shown = calc.displayText();
            const std::optional<QString> copied = CalcText::pastedNumber(commaText(shown));
            ASSERT_TRUE(copied.has_value()) << trail.toStdString();
            ASSERT_EQ(valueOf(*copied), model.shown()) << trail.toStdString();
            // A display such as "2.000" would be read as two thousand, so it is only checked in
            // its comma form above.
            if (!thousands.match(shown.endsWith(u'.') ? shown.chopped(1) : shown).hasMatch()) {
                const std::optional<QString> asRead = CalcText::pastedNumber(shown);
                ASSERT_TRUE(asRead.has_value()) << trail.toStdString();
                ASSERT_EQ(valueOf(*asRead), model.shown()) << trail.toStdString();
            }
        }
    }
    // Pastes come up in about 2.67 of 20 steps, or some 1,600 in a full run, so this catches a
    // change that makes them rare. Copy-paste steps are not counted.
    EXPECT_GT(pastes, 1000);
}
