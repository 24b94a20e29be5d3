#include "platform/controls/FieldInput.h"

#include "platform/format/TextRules.h"
#include "platform/forms/Dialogs.h"

#include <QLineEdit>

namespace FieldInput {

namespace {

// Digits after the comma; -1 when the text is no amount as typed here.
int placesOf(const QString& text)
{
    qsizetype comma = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(',')) {
            if (comma >= 0)
                return -1;
            comma = i;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
    }
    return comma < 0 ? 0 : int(text.size() - comma - 1);
}

// Text put in by code clears the field's undo history; an edit by the
// user has made one by the time it is judged.
bool setByCode(const QLineEdit* field)
{
    return field && !field->isUndoAvailable();
}

bool isNumberSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" ()-./+\t\u00a0");
    return separators.contains(c);
}

} // namespace

AmountValidator::AmountValidator(QLineEdit* field, int places)
    : QValidator(field), m_field(field), m_places(places), m_before(field->text())
{
    // The field tells its text after each accepted change, before the next
    // one is judged.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    // A refused text set by code would leave the field unguarded: the box
    // lets any next edit through after a text it was told is invalid.
    if (setByCode(m_field))
        return Acceptable;
    return takes(input, m_before, m_places) ? Acceptable : Invalid;
}

bool AmountValidator::takes(const QString& input, const QString& before, int places)
{
    const int has = placesOf(input);
    return has >= 0 && (has <= places || has <= placesOf(before));
}

PhoneValidator::PhoneValidator(QLineEdit* field, int length)
    : QValidator(field), m_field(field), m_length(length)
{
}

QValidator::State PhoneValidator::validate(QString& input, int& pos) const
{
    if (setByCode(m_field))
        return Acceptable;
    return clean(input, pos, m_length) ? Acceptable : Invalid;
}

bool PhoneValidator::clean(QString& input, int& pos, int length)
{
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (isNumberSeparator(c))
            continue;
        if (!c.isDigit() && c != QLatin1Char(','))
            return false;
        kept += c;
        if (i < pos)
            ++keptBeforeCursor;
    }
    if (kept.size() > length)
        return false;
    input = kept;
    pos = keptBeforeCursor;
    return true;
}

LengthValidator::LengthValidator(QLineEdit* field, int limit)
    : QValidator(field), m_field(field), m_limit(limit), m_before(field->text())
{
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

QValidator::State LengthValidator::validate(QString& input, int& pos) const
{
    QString cut = input;
    int cursor = pos;
    if (!Fmt::cutBeforeCursor(cut, cursor, m_limit))
        return Acceptable;
    if (setByCode(m_field)) {
        input = cut;
        pos = cursor;
        return Acceptable;
    }
    // Nothing of the edit fits: refused whole, which keeps the undo history.
    if (cut == m_before)
        return Invalid;
    input = cut;
    pos = cursor;
    // Part of a paste or a drop went: heard as the box's own limit is.
    if (m_field)
        emit m_field->inputRejected();
    return Acceptable;
}

void limitLength(QLineEdit* field, int characters)
{
    // The box's own count is in halves of characters: twice the limit lets
    // every character through to the count here, and any text the box cuts
    // at that length still holds more than the limit, so the cut here
    // takes away a split half too (limits up to half the box's 32767).
    field->setMaxLength(qBound(1, 2 * characters, 32767));
    const QValidator* old = field->validator();
    field->setValidator(new LengthValidator(field, characters));
    if (dynamic_cast<const LengthValidator*>(old))
        delete old;
}

int lengthLimit(const QLineEdit* field)
{
    if (const auto* limit = dynamic_cast<const LengthValidator*>(field->validator()))
        return limit->limit();
    return field->maxLength();
}

void amount(QLineEdit* field, int places)
{
    // An amount is digits and a comma, one unit each: a length set before
    // is kept by the box's own count.
    if (const auto* limit = dynamic_cast<const LengthValidator*>(field->validator())) {
        field->setMaxLength(limit->limit());
        delete limit;
    }
    field->setValidator(new AmountValidator(field, places));
    beepOnRefusal(field);
}

void phoneNumber(QLineEdit* field, int length)
{
    field->setMaxLength(32767);
    field->setValidator(new PhoneValidator(field, length));
    beepOnRefusal(field);
}

void beepOnRefusal(QLineEdit* field)
{
    QObject::connect(field, &QLineEdit::inputRejected, field, [] { Dialogs::beep(); });
}

}
