/*
 * Turns the wheel literals into tables that can be searched by character as well as by position.
 * The literals are checked while compiling, and the tables are built once, on the first call that
 * reaches wheels(). The other functions number wheels from 1, while the array starts at 0.
 */
#include "cipher/modCreateTheWheels.h"

#include <array>

namespace modCreateTheWheels {
namespace {

#include "cipher/WheelTable.inc"

constexpr bool isPermutation(const char* w)
{
    bool seen[LastPrintable + 1] = {};
    int n = 0;
    for (; w[n] != '\0'; ++n) {
        const auto c = static_cast<unsigned char>(w[n]);
        // The range test must come before seen[c], which has no element above 126. With no repeats
        // and no strangers, a length of 95 proves that every printable character is present.
        if (c < FirstPrintable || c > LastPrintable || seen[c])
            return false;
        seen[c] = true;
    }
    return n == WheelSize;
}

constexpr bool tableIsSound()
{
    for (int i = 0; i < WheelCount; ++i) {
        if (!isPermutation(kWheelLiterals[i]))
            return false;
        for (int j = 0; j < i; ++j)
            if (std::string_view(kWheelLiterals[i]) == std::string_view(kWheelLiterals[j]))
                return false;
    }
    return true;
}
static_assert(tableIsSound(), "every wheel must hold each printable character once, no two wheels alike");
// A step of 95 would be taken by StepWheels as the signal to stop turning, and 0 would never move
// the wheel.
static_assert(kFirstWheelStep >= 1 && kFirstWheelStep <= WheelSize - 1);

const std::array<Wheel, WheelCount>& wheels()
{
    static const std::array<Wheel, WheelCount> table = [] {
        std::array<Wheel, WheelCount> t{};
        for (int i = 0; i < WheelCount; ++i) {
            Wheel& w = t[i];
            for (int p = 0; p < WheelSize; ++p) {
                const char c = kWheelLiterals[i][p];
                w.thrice[p] = w.thrice[p + WheelSize] = w.thrice[p + 2 * WheelSize] = c;
                // The largest value is 94 + 95 = 189, which fits in a uint8_t.
                w.index[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(p + WheelSize);
            }
        }
        return t;
    }();
    return table;
}

} // namespace

int FirstWheelStep()
{
    return kFirstWheelStep;
}

void CreateTheWheels()
{
    (void)wheels();
}

std::string_view WheelTable(int n)
{
    // The length is given because thrice has no terminating zero; the view points into the static
    // table and stays valid.
    return std::string_view(wheels()[n - 1].thrice, WheelSize);
}

const Wheel& wheel(int n)
{
    return wheels()[n - 1];
}

} // namespace modCreateTheWheels
