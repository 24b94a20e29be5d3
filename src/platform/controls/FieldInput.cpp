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
    const int places = placesOf(input);
    if (places < 0)
        return Invalid;
    if (places > m_places && places > placesOf(m_before))
        return Invalid;
    return Acceptable;
}

PhoneValidator::PhoneValidator(QObject* parent, int length)
    : QValidator(parent), m_length(length)
{
}

QValidator::State PhoneValidator::validate(QString& input, int& pos) const
{
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (isNumberSeparator(c))
            continue;
        if (!c.isDigit() && c != QLatin1Char(','))
            return Invalid;
        kept += c;
        if (i < pos)
            ++keptBeforeCursor;
    }
    if (kept.size() > m_length)
        return Invalid;
    input = kept;
    pos = keptBeforeCursor;
    return Acceptable;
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
