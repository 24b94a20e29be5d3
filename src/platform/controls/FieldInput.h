#pragma once
#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

// What a text field takes, judged on the text it would hold: a typed key, a
// paste (from the keyboard or the context menu) and a drop all meet the same
// rule. A refused change leaves the text as it was, and the field beeps.
// Text put in by code (a stored record) is taken as it is, and the edits
// that follow are judged from it.
namespace FieldInput {

// An amount as it is typed here: digits and at most one comma, with at most
// `places` digits after it. A text that already has more places (an older
// stored amount) may still be edited, as long as it gains none.
class AmountValidator : public QValidator {
public:
    AmountValidator(QLineEdit* field, int places);
    State validate(QString& input, int& pos) const override;
    // The rule itself: may `before` become `input`?
    static bool takes(const QString& input, const QString& before, int places);

private:
    QPointer<QLineEdit> m_field;
    int m_places;
    QString m_before; // the field's text before the change being judged
};

// A telephone number: digits and commas, at most `length` of them. The
// blanks, brackets, hyphens, dots, slashes and plus sign people write
// between the digits are left out, so "(11) 3088-6090" comes in as
// "1130886090"; a letter refuses the whole change.
class PhoneValidator : public QValidator {
public:
    PhoneValidator(QLineEdit* field, int length);
    State validate(QString& input, int& pos) const override;
    // The rule itself: false when refused, else `input` cleaned and `pos`
    // kept after the same digit.
    static bool clean(QString& input, int& pos, int length);

private:
    QPointer<QLineEdit> m_field;
    int m_length;
};

// A field's longest length in characters, counted as the books count them
// (an emoji is one character, not the two halves the box holds): typed
// keys past it are refused, a paste or a drop is cut at it, and a cut never
// splits a character. Text set by code is cut the same way, so what the
// field shows is what a save stores.
class LengthValidator : public QValidator {
public:
    LengthValidator(QLineEdit* field, int limit);
    State validate(QString& input, int& pos) const override;
    int limit() const { return m_limit; }

private:
    QPointer<QLineEdit> m_field;
    int m_limit;
    QString m_before; // the field's text before the change being judged
};

// Limits a free text field to `characters` characters (a LengthValidator).
// A change cut or refused at the limit is told by inputRejected(), as the
// box's own limit tells it (beepOnRefusal makes it heard).
void limitLength(QLineEdit* field, int characters);
// The field's limit in characters: the one set by limitLength, else the
// box's own.
int lengthLimit(const QLineEdit* field);

// Installs the amount rule on the field and beeps on a refusal.
void amount(QLineEdit* field, int places);
// Installs the number rule; the field's own length limit is lifted so a
// pasted number is cleaned before it is counted.
void phoneNumber(QLineEdit* field, int length);
// A change the field refuses beeps (install once per field): one its validator refuses, or characters
// past its longest length (typed, or the end of a paste).
void beepOnRefusal(QLineEdit* field);

}
