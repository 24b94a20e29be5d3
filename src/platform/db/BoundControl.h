#pragma once
#include "platform/db/Types.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

// A control bound to a field of a data control's record set, seen through
// what binding needs of it: read the field into the control, read the
// control back, and say whether it changed since it was shown. A new kind
// of control (a rich-text box, a picture kept in the table) binds by adding
// its adapter to BoundKinds; the data control never learns its type.
class BoundControl {
public:
    explicit BoundControl(QWidget* control) : m_control(control) {}
    virtual ~BoundControl() = default;
    BoundControl(const BoundControl&) = delete;
    BoundControl& operator=(const BoundControl&) = delete;

    QWidget* control() const { return m_control; }

    // Shows the field's value (invalid when there is no current record) and
    // takes what the control then holds as its unchanged state.
    void load(const QVariant& value, const Db::FieldInfo& field)
    {
        show(value, field);
        m_shown = current();
    }
    // Whether the control holds something other than what it was given.
    virtual bool changed() const { return current() != m_shown; }
    // The value for the field. Text is read by the field's type (dates,
    // money, numbers); anything else (a yes/no, a picture's bytes) is
    // stored as it is; an empty text stores nothing (NULL).
    virtual QVariant fieldValue() const { return current(); }

protected:
    virtual void show(const QVariant& value, const Db::FieldInfo& field) = 0;
    // What the control holds now, comparable with what it held after show().
    virtual QVariant current() const = 0;

private:
    QPointer<QWidget> m_control;
    QVariant m_shown;
};

class QCheckBox;

// A check box kept in a text field as its two words ("Sim"/"Não",
// "sim"/"nao"): DataControl::bind(std::make_unique<CheckWords>(box,
// "Sim", "Não"), field). A field holding neither word shows unchecked and is
// rewritten only when the box is clicked.
class CheckWords : public BoundControl {
public:
    CheckWords(QCheckBox* box, const QString& yes, const QString& no);
    QVariant fieldValue() const override;

protected:
    void show(const QVariant& value, const Db::FieldInfo& field) override;
    QVariant current() const override;

private:
    QCheckBox* m_box;
    QString m_yes;
    QString m_no;
};

// The kinds of control a data control can bind by their type alone.
namespace BoundKinds {

using Factory = std::function<std::unique_ptr<BoundControl>(QWidget*)>;

// Adds a kind. Kinds added later are asked first, so a kind for a subclass
// wins over the kind of its base class; the suite's own kinds (line edits,
// masked fields, labels, check boxes, text boxes, combos) are asked last.
void add(Factory factory);

template <class Widget, class Adapter>
void add()
{
    add([](QWidget* w) -> std::unique_ptr<BoundControl> {
        if (auto* control = qobject_cast<Widget*>(w))
            return std::make_unique<Adapter>(control);
        return nullptr;
    });
}

// The adapter for a control; nullptr when no kind takes it.
std::unique_ptr<BoundControl> adapterFor(QWidget* control);

}
