#pragma once
#include "platform/db/BoundControl.h"

#include <QWidget>

// The hidden carrier of an entry's stored body: the field's text exactly as
// it is kept (markup, or cipher text), never parsed or laid out, so showing
// an entry never rewrites it and a large body costs one copy.
class BodyCarrier : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
public:
    explicit BodyCarrier(QWidget* parent = nullptr);
    QString text() const { return m_text; }
    // Raises changed() on every write, as a text box's change event does.
    void setText(const QString& text);

signals:
    void changed();

private:
    QString m_text;
};

// Binds the carrier to its field.
class BodyCarrierBinding : public BoundControl {
public:
    explicit BodyCarrierBinding(BodyCarrier* carrier) : BoundControl(carrier), m_carrier(carrier) {}

protected:
    void show(const QVariant& value, const Db::FieldInfo& field) override;
    QVariant current() const override;

private:
    BodyCarrier* m_carrier;
};
