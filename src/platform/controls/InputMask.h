#pragma once
#include <QChar>
#include <QList>
#include <QString>

// The edit mask of a masked field, apart from the widget so its rules can be
// tested as a table. The field's text always has one character per mask
// position: the literal separators, typed characters, and the prompt
// character where nothing was typed ("05/0_/____").
//
// Placeholders: # and 9 a digit, ? a letter, A and a a letter or digit,
// & and C any character; \ makes the next mask character a literal; every
// other mask character is a literal.
class InputMask {
public:
    explicit InputMask(const QString& mask = {}, QChar prompt = QLatin1Char('_'));

    // No mask: the field is free text.
    bool isEmpty() const { return m_slots.isEmpty(); }
    int length() const { return int(m_slots.size()); }
    QChar prompt() const { return m_prompt; }
    bool isLiteral(int pos) const;
    bool accepts(int pos, QChar c) const;

    // Separators and prompts only.
    QString blank() const;
    // True when the text already has the mask's shape.
    bool fits(const QString& text) const;
    // The text in the mask's shape: a text that fits stays as it is; any
    // other is typed in from the first position (see typeIn).
    QString normalized(const QString& text) const;
    // True when at least one position holds a typed character.
    bool hasInput(const QString& text) const;

    // Types `input` into `text` from `pos`, as the keyboard would, and
    // returns the position after the last character placed. A separator of
    // the input jumps past the next equal separator of the mask; a character
    // a position does not accept is dropped.
    int typeIn(QString& text, int pos, const QString& input) const;
    // Puts the prompt back into the input positions of a range.
    void clear(QString& text, int start, int length) const;
    // The first input position at or after pos (length() when none).
    int nextInput(int pos) const;
    // The last input position before pos (-1 when none).
    int previousInput(int pos) const;
    // The first input position still holding the prompt (-1 when all are typed).
    int firstEmpty(const QString& text) const;

private:
    struct Slot {
        QChar kind;      // placeholder, or 0 for a literal
        QChar literal;
    };
    QList<Slot> m_slots;
    QChar m_prompt;
};
