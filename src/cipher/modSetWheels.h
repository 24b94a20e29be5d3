#pragma once
#include <QString>
#include <optional>
#include <vector>

// The wheels a key selects, in key order, each a working copy that turns.
namespace modSetWheels {

struct ActiveWheel {
    int wheel = 0;    // number in the table, 1 to 100
    // How far the working copy has turned toward its start: its position p
    // holds the table wheel's character at position (p - 1 + offset) mod 95 + 1.
    // Turning is then a change of offset, not a copy of 95 characters.
    int offset = 0;
    int rotation = 0; // 1 turns toward its end, 0 toward its start

    // The working copy as its 95 characters.
    QString current() const;
};

// The code of a key character in code page 1252, the page keys are
// coded in; -1 when it has none from 32 to 131. Only
// those codes select wheels (131 - 31 = 100). Written out so the wheels never
// depend on the machine's locale.
int keyCode(QChar ch);

// A key selects wheels when it has at least one character and each has a code.
bool isUsableKey(const QString& key);

// Wheels of the key: one per key character (code - 31), and wheel 100 with
// rotation 0 after an odd-length key so the wheels go in pairs. nullopt for a
// key that is not usable.
std::optional<std::vector<ActiveWheel>> SetWheels(const QString& key);

} // namespace modSetWheels
