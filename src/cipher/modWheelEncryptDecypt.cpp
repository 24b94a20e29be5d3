#include "cipher/modWheelEncryptDecypt.h"

#include "cipher/modCreateTheWheels.h"

using modCreateTheWheels::WheelSize;
using modSetWheels::ActiveWheel;

namespace modWheelEncryptDecypt {
namespace {

// Brings a value of -95..189 back to 0..94 without branching: the wheels
// turn by amounts the text decides, so branches would mispredict.
inline int wrap(int v)
{
    v += (v >> 31) & WheelSize;
    v -= WheelSize & -int(v >= WheelSize);
    return v;
}

// A wheel's offset moves by +step (toward its start) or -step (toward its end).
inline int direction(const ActiveWheel& w)
{
    return w.rotation == 1 ? -1 : 1;
}

// Flat copies of the active wheels for the per-character loop.
struct Working {
    explicit Working(const std::vector<ActiveWheel>& wheels)
        : count(int(wheels.size())), table(count), offset(count), dir(count), StepAmounts(count, 0)
    {
        for (int k = 0; k < count; ++k) {
            table[k] = &modCreateTheWheels::wheel(wheels[k].wheel);
            offset[k] = wheels[k].offset;
            dir[k] = direction(wheels[k]);
        }
    }

    void StepWheels()
    {
        for (int k = 0; k < count; ++k) {
            const int t = StepAmounts[k];
            if (t == WheelSize)
                break;
            offset[k] = wrap(offset[k] + dir[k] * t);
        }
    }

    const int count;
    std::vector<const modCreateTheWheels::Wheel*> table;
    std::vector<int> offset;
    std::vector<int> dir;
    std::vector<int> StepAmounts;
};

std::optional<QString> crypt(const QString& text, const QString& key, bool decrypt)
{
    const auto ActiveWheels = modSetWheels::SetWheels(key);
    if (!ActiveWheels)
        return std::nullopt;
    Working w(*ActiveWheels);
    const int count = w.count;
    const int S = modCreateTheWheels::FirstWheelStep();
    const modCreateTheWheels::Wheel* const* table = w.table.data();
    int* offset = w.offset.data();
    int* steps = w.StepAmounts.data();

    QString result(text.size(), Qt::Uninitialized);
    const QChar* in = text.constData();
    QChar* out = result.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        char16_t ch = in[i].unicode();
        // Line breaks are not looked up, but still turn the wheels by the
        // amounts of the last looked-up character.
        if (ch != u'\r' && ch != u'\n') {
            if (ch >= modCreateTheWheels::FirstPrintable && ch <= modCreateTheWheels::LastPrintable) {
                // Position p (0-based) on the first wheel of a pair gives the
                // character at p on the second; deciphering goes back.
                // The position is read one wheel length up (1 to 189), so
                // only the step amount needs it brought back to 0..94.
                if (!decrypt) {
                    for (int j = 0; j < count; j += 2) {
                        const int p = table[j]->index[ch] - offset[j];
                        steps[j] = S;
                        steps[j + 1] = wrap(p) + 1;
                        ch = char16_t(table[j + 1]->thrice[p + offset[j + 1]]);
                    }
                } else {
                    for (int j = count - 2; j >= 0; j -= 2) {
                        const int p = table[j + 1]->index[ch] - offset[j + 1];
                        steps[j] = S;
                        steps[j + 1] = wrap(p) + 1;
                        ch = char16_t(table[j]->thrice[p + offset[j]]);
                    }
                }
            } else {
                // On no wheel: passes unchanged, yet turns the first wheels.
                for (int j = 0; j < count; j += 2) {
                    steps[j] = S;
                    steps[j + 1] = 0;
                }
            }
        }
        out[i] = QChar(ch);
        w.StepWheels();
    }
    return result;
}

} // namespace

std::optional<QString> EncryptText(const QString& text, const QString& key)
{
    return crypt(text, key, false);
}

std::optional<QString> DecryptText(const QString& text, const QString& key)
{
    return crypt(text, key, true);
}

void StepWheels(std::vector<ActiveWheel>& ActiveWheels, const std::vector<int>& StepAmounts)
{
    for (size_t k = 0; k < ActiveWheels.size(); ++k) {
        const int t = StepAmounts[k];
        if (t == WheelSize)
            break;
        ActiveWheel& a = ActiveWheels[k];
        a.offset = wrap(a.offset + direction(a) * t);
    }
}

} // namespace modWheelEncryptDecypt
