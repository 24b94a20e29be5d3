/*
 * Turns a mask into a list of slots, one per text position, and answers every question about a
 * text by walking those slots. Typing is the core: shaping a foreign text means typing it into a
 * blank one. The object keeps no text; callers pass in their own, which must have one character
 * per slot before it is typed into or cleared.
 */
#include "platform/controls/InputMask.h"

InputMask::InputMask(const QString& mask, QChar prompt)
    : m_prompt(prompt)
{
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '#': case '9': case '?': case 'A': case 'a': case '&': case 'C':
            m_slots.append({c, QChar()});
            break;
        case '\\':
            // "\9" gives one slot, the literal 9. A backslash ending the mask adds no slot.
            if (i + 1 < mask.size())
                m_slots.append({QChar(), mask[++i]});
            break;
        default:
            m_slots.append({QChar(), c});
        }
    }
}

bool InputMask::isLiteral(int pos) const
{
    return pos >= 0 && pos < length() && m_slots[pos].kind.isNull();
}

bool InputMask::accepts(int pos, QChar c) const
{
    if (pos < 0 || pos >= length())
        return false;
    const bool ascii = c.unicode() < 128;
    switch (m_slots[pos].kind.unicode()) {
    case '#': case '9':
        return ascii && c.isDigit();
    case '?':
        return c.isLetter();
    case 'A': case 'a':
        return c.isLetter() || (ascii && c.isDigit());
    case '&': case 'C':
        return c.isPrint() && c != m_prompt;
    // A literal's kind is the null character, so it lands here: no typed character is accepted on
    // a separator.
    default:
        return false;
    }
}

QString InputMask::blank() const
{
    QString text;
    text.reserve(length());
    for (const Slot& s : m_slots)
        text += s.kind.isNull() ? s.literal : m_prompt;
    return text;
}

bool InputMask::fits(const QString& text) const
{
    if (text.size() != length())
        return false;
    for (int i = 0; i < length(); ++i) {
        if (isLiteral(i) ? text[i] != m_slots[i].literal : (text[i] != m_prompt && !accepts(i, text[i])))
            return false;
    }
    return true;
}

QString InputMask::normalized(const QString& text) const
{
    // A text that fits is returned untouched, which keeps its gaps where they are.
    if (isEmpty() || fits(text))
        return text;
    QString out = blank();
    typeIn(out, 0, text);
    return out;
}

bool InputMask::hasInput(const QString& text) const
{
    for (int i = 0; i < length() && i < text.size(); ++i)
        if (!isLiteral(i) && text[i] != m_prompt)
            return true;
    return false;
}

int InputMask::nextInput(int pos) const
{
    pos = qMax(pos, 0);
    while (pos < length() && isLiteral(pos))
        ++pos;
    return pos;
}

int InputMask::previousInput(int pos) const
{
    // In "99/99", position 3 steps over the separator at 2 and gives 1, so Backspace there clears
    // the digit before it.
    pos = qMin(pos, length()) - 1;
    while (pos >= 0 && isLiteral(pos))
        --pos;
    return pos;
}

int InputMask::firstEmpty(const QString& text) const
{
    for (int i = 0; i < length() && i < text.size(); ++i)
        if (!isLiteral(i) && text[i] == m_prompt)
            return i;
    return -1;
}

int InputMask::typeIn(QString& text, int pos, const QString& input) const
{
    for (const QChar c : input) {
        if (pos >= length())
            break;
        // A separator typed where the mask has it (or further on) moves past it.
        if (!accepts(nextInput(pos), c) || c == m_prompt) {
            // With "99/99/9999", typing "5/3/2024" puts 5 at 0; the slash finds the separator at 2
            // and moves to 3, the next one moves to 6, giving "5_/3_/2024".
            int sep = pos;
            while (sep < length() && !(isLiteral(sep) && m_slots[sep].literal == c))
                ++sep;
            if (sep < length()) {
                pos = sep + 1;
                continue;
            }
            if (c == m_prompt)
                pos = nextInput(pos) + 1;   // an untyped position stays untyped
            continue;
        }
        // Skips separators that were not typed. The position is inside the text, because accepts()
        // has already refused length().
        pos = nextInput(pos);
        text[pos] = c;
        ++pos;
    }
    return pos;
}

void InputMask::clear(QString& text, int start, int length) const
{
    // Cutting the range at the mask's end makes a start of length(), as nextInput() may return,
    // clear nothing.
    const int end = qMin(start + length, this->length());
    for (int i = qMax(start, 0); i < end; ++i)
        if (!isLiteral(i))
            text[i] = m_prompt;
}
