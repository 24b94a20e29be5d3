/*
 * Turns each recorded snapshot into a step, the replaced middle between a common start and end,
 * and walks these steps in both directions from the single full text it keeps. m_current must be
 * the text at m_pos, because a step fits only the text it was computed against.
 */
#include "diary/EditHistory.h"

#include <algorithm>

QString EditHistory::apply(const QString& text, int prefix, int suffix, const QString& middle)
{
    QString out;
    out.reserve(prefix + middle.size() + suffix);
    out += QStringView(text).left(prefix);
    out += middle;
    out += QStringView(text).right(suffix);
    return out;
}

void EditHistory::reset(const QString& base)
{
    m_steps.clear();
    m_current = base;
    m_pos = 0;
}

void EditHistory::record(const QString& snapshot)
{
    // Undone steps start from a text this change replaces, so they go before the new step is
    // appended.
    while (int(m_steps.size()) > m_pos)
        m_steps.pop_back();
    const QStringView a(m_current);
    const QStringView b(snapshot);
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype prefix = 0;
    while (prefix < limit && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // Stopping at limit - prefix keeps the two ends from overlapping: "aa" to "aaa" gives prefix
    // 2, suffix 0 and "a" as the inserted middle.
    while (suffix < limit - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    Step s;
    s.prefix = int(prefix);
    s.suffix = int(suffix);
    s.before = a.mid(prefix, a.size() - prefix - suffix).toString();
    s.after = b.mid(prefix, b.size() - prefix - suffix).toString();
    m_steps.push_back(std::move(s));
    m_current = snapshot;
    ++m_pos;
    if (int(m_steps.size()) > MaxSnapshots)
        dropOldest();
}

void EditHistory::dropOldest()
{
    // Undo walks back from the current snapshot, so the oldest step can go
    // without rebuilding anything.
    m_steps.pop_front();
    // Every remaining step moved down one index, so the position moves with it.
    --m_pos;
}

std::optional<QString> EditHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    const Step& s = m_steps[size_t(m_pos - 1)];
    m_current = apply(m_current, s.prefix, s.suffix, s.before);
    --m_pos;
    return m_current;
}

std::optional<QString> EditHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    const Step& s = m_steps[size_t(m_pos)];
    m_current = apply(m_current, s.prefix, s.suffix, s.after);
    ++m_pos;
    return m_current;
}

qsizetype EditHistory::storedChars() const
{
    qsizetype n = m_current.size();
    for (const Step& s : m_steps)
        n += s.before.size() + s.after.size();
    return n;
}

std::optional<qsizetype> EditHistory::changeEnd(QStringView from, QStringView to)
{
    if (from == to)
        return std::nullopt;
    const qsizetype limit = std::min(from.size(), to.size());
    qsizetype prefix = 0;
    while (prefix < limit && from[prefix] == to[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    // For "abc" to "abXc" the suffix is 1, so the caret lands at 3, just after the X.
    return to.size() - suffix;
}
