/*
 * Turns a key into the list of wheels the cipher works with. keyCode gives each character its
 * number, isUsableKey refuses a key with any character that has none, and SetWheels makes that
 * test before it builds anything.
 */
#include "cipher/modSetWheels.h"

#include "cipher/modCreateTheWheels.h"
#include "cipher/modSetRotation.h"

namespace modSetWheels {

QString ActiveWheel::current() const
{
    const std::string_view w = modCreateTheWheels::WheelTable(wheel);
    QString s(modCreateTheWheels::WheelSize, Qt::Uninitialized);
    // With offset 2, s[0] is w[2] and s[94] wraps round to w[1].
    for (int p = 0; p < modCreateTheWheels::WheelSize; ++p)
        s[p] = QLatin1Char(w[(p + offset) % modCreateTheWheels::WheelSize]);
    return s;
}

int keyCode(QChar ch)
{
    const char16_t u = ch.unicode();
    // Code 127 is accepted in a key and selects wheel 96, although it stands on no wheel itself.
    if (u >= 32 && u <= 127)
        return u;
    switch (u) {
    case 0x20AC: return 128; // euro sign
    case 0x0081: return 129; // unassigned in 1252, kept as its own byte
    case 0x201A: return 130; // single low-9 quotation mark
    case 0x0192: return 131; // f with hook
    default: return -1;
    }
}

bool isUsableKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (QChar ch : key)
        if (keyCode(ch) < 0)
            return false;
    return true;
}

std::optional<std::vector<ActiveWheel>> SetWheels(const QString& key)
{
    if (!isUsableKey(key))
        return std::nullopt;
    const int n = int(key.size());
    const int ActiveWheelCount = n % 2 == 0 ? n : n + 1;
    std::vector<ActiveWheel> ActiveWheels;
    ActiveWheels.reserve(ActiveWheelCount);
    for (QChar ch : key) {
        const int c = keyCode(ch);
        // For the key "abc" n is 3: "a" (97) gives wheel 66 with rotation 0, "b" (98) wheel 67
        // with rotation 1, and wheel 100 is added as the fourth.
        ActiveWheels.push_back({c - 31, 0, modSetRotation::RotationFlag(n, c)});
    }
    if (n % 2 != 0)
        ActiveWheels.push_back({modCreateTheWheels::WheelCount, 0, 0});
    return ActiveWheels;
}

} // namespace modSetWheels
