#pragma once
#include <cstdint>
#include <string_view>

// The constant table of 100 wheels, each an ordering of the 95 printable
// characters (codes 32 to 126). The agenda and the diary share it: a text
// enciphered with it deciphers only with it, so it never changes.
namespace modCreateTheWheels {

constexpr int WheelCount = 100;
constexpr int WheelSize = 95;
constexpr char16_t FirstPrintable = 32;
constexpr char16_t LastPrintable = 126;

// How far the first wheel of every pair turns after a looked-up character.
int FirstWheelStep();

// One wheel of the table with the index the cipher searches it by.
// The cipher reads a turned wheel without wrapping around its end: the
// characters are laid out three times over and the index is raised by one
// length, so index[c] - offset + next offset always falls inside.
struct Wheel {
    char thrice[3 * WheelSize];               // position 1 is thrice[0]
    std::uint8_t index[LastPrintable + 1];    // 0-based position of a printable code, plus 95
};

// Builds the table's search indexes; the agenda's and the diary's loads call
// it so the work is done before the first text. Calling it again is harmless.
void CreateTheWheels();

// Wheel n (1 to 100) as its 95 characters.
std::string_view WheelTable(int n);
const Wheel& wheel(int n);

} // namespace modCreateTheWheels
