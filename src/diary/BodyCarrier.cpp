/*
 * Passes an entry's stored body between its field and the hidden widget unaltered; a null or
 * invalid value becomes an empty string.
 */
#include "diary/BodyCarrier.h"

BodyCarrier::BodyCarrier(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

void BodyCarrier::setText(const QString& text)
{
    m_text = text;
    emit changed();
}

void BodyCarrierBinding::show(const QVariant& value, const Db::FieldInfo& field)
{
    Q_UNUSED(field)
    m_carrier->setText(value.isValid() && !value.isNull() ? value.toString() : QString());
}

QVariant BodyCarrierBinding::current() const
{
    return m_carrier->text();
}
