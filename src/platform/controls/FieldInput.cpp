#include "platform/controls/FieldInput.h"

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

void amount(QLineEdit* field, int places)
{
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
