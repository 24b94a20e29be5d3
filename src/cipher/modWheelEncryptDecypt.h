#pragma once
#include "cipher/modSetWheels.h"

#include <QString>
#include <optional>
#include <vector>

// The wheel cipher of the agenda's appointments and the diary's entries.
// Each character goes through the key's wheels in pairs (position on the
// first wheel -> character at that position on the second), then the wheels
// turn by amounts that depend on that character. The text keeps its length,
// its line breaks and every character outside the 95 printable ones; a
// character is one UTF-16 unit, so a character beyond the basic plane steps
// the wheels twice.
namespace modWheelEncryptDecypt {

// nullopt when the key selects no wheels (modSetWheels::isUsableKey): the
// caller must not take the text as enciphered or deciphered.
std::optional<QString> EncryptText(const QString& text, const QString& key);
std::optional<QString> DecryptText(const QString& text, const QString& key);

// Turns every wheel by its step amount, in its rotation's direction; a step
// of 95 (a full turn) ends the turning for this character, leaving that wheel
// and all after it as they are.
void StepWheels(std::vector<modSetWheels::ActiveWheel>& ActiveWheels, const std::vector<int>& StepAmounts);

} // namespace modWheelEncryptDecypt
