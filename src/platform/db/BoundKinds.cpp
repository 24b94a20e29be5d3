// The kinds of control the suite's windows bind, as adapters.
#include "platform/db/BoundControl.h"

#include "platform/controls/MaskedField.h"
#include "platform/controls/RichTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <vector>

using namespace Db;

namespace {

// A control that shows the field as text. Rewriting the same text would
// only lay a long text out again, so an unchanged one is left alone.
template <class Widget>
class TextKind : public BoundControl {
public:
    explicit TextKind(Widget* w) : BoundControl(w), m_w(w) {}

protected:
    void show(const QVariant& value, const FieldInfo& field) override
    {
        const QString text = displayText(field.type, value);
        if (read() != text)
            write(text);
    }
    QVariant current() const override { return read(); }

    QString read() const;
    void write(const QString& text);
    Widget* m_w;
};

template <> QString TextKind<QLineEdit>::read() const { return m_w->text(); }
template <> void TextKind<QLineEdit>::write(const QString& t) { m_w->setText(t); }
template <> QString TextKind<QLabel>::read() const { return m_w->text(); }
template <> void TextKind<QLabel>::write(const QString& t) { m_w->setText(t); }
template <> QString TextKind<QTextEdit>::read() const { return m_w->toPlainText(); }
template <> void TextKind<QTextEdit>::write(const QString& t) { m_w->setPlainText(t); }
template <> QString TextKind<QPlainTextEdit>::read() const { return m_w->toPlainText(); }
template <> void TextKind<QPlainTextEdit>::write(const QString& t) { m_w->setPlainText(t); }

template <> QString TextKind<QComboBox>::read() const { return m_w->currentText(); }
template <> void TextKind<QComboBox>::write(const QString& t)
{
    if (m_w->isEditable())
        m_w->setEditText(t);
    else
        m_w->setCurrentIndex(m_w->findText(t));
}

// An untouched masked field holds only its separators and prompts: that is
// no value.
class MaskedKind : public TextKind<QLineEdit> {
public:
    explicit MaskedKind(MaskedField* w) : TextKind<QLineEdit>(w), m_masked(w) {}
    QVariant fieldValue() const override { return m_masked->hasInput() ? current() : QVariant(QString()); }

private:
    MaskedField* m_masked;
};

// A rich-text box keeps its markup: shown as formatted text, and handed
// back unchanged until the user or code edits it, so showing a record never
// rewrites it.
template <> QString TextKind<RichTextBox>::read() const { return m_w->boundValue(); }
template <> void TextKind<RichTextBox>::write(const QString& t) { m_w->setBoundValue(t); }

// Yes/no: the field's value read as a yes/no, stored back as one.
class CheckKind : public BoundControl {
public:
    explicit CheckKind(QCheckBox* w) : BoundControl(w), m_w(w) {}

protected:
    void show(const QVariant& value, const FieldInfo&) override
    {
        bool on = false;
        if (value.isValid() && !value.isNull()) {
            const auto stored = toStorage(FieldType::YesNo, value, nullptr);
            on = stored && stored->toLongLong() != 0;
        }
        m_w->setChecked(on);
    }
    QVariant current() const override { return m_w->isChecked(); }

private:
    QCheckBox* m_w;
};

std::vector<BoundKinds::Factory>& added()
{
    static std::vector<BoundKinds::Factory> kinds;
    return kinds;
}

template <class Widget, class Adapter>
std::unique_ptr<BoundControl> make(QWidget* w)
{
    if (auto* control = qobject_cast<Widget*>(w))
        return std::make_unique<Adapter>(control);
    return nullptr;
}

// The suite's own kinds, most derived first.
const BoundKinds::Factory kBuiltIn[] = {
    make<MaskedField, MaskedKind>,
    make<QLineEdit, TextKind<QLineEdit>>,
    make<QLabel, TextKind<QLabel>>,
    make<QCheckBox, CheckKind>,
    make<RichTextBox, TextKind<RichTextBox>>,
    make<QTextEdit, TextKind<QTextEdit>>,
    make<QPlainTextEdit, TextKind<QPlainTextEdit>>,
    make<QComboBox, TextKind<QComboBox>>,
};

} // namespace

CheckWords::CheckWords(QCheckBox* box, const QString& yes, const QString& no)
    : BoundControl(box), m_box(box), m_yes(yes), m_no(no)
{
}

void CheckWords::show(const QVariant& value, const FieldInfo&)
{
    m_box->setChecked(value.toString().trimmed().compare(m_yes, Qt::CaseInsensitive) == 0);
}

QVariant CheckWords::current() const
{
    return m_box->isChecked();
}

QVariant CheckWords::fieldValue() const
{
    return m_box->isChecked() ? m_yes : m_no;
}

namespace BoundKinds {

void add(Factory factory)
{
    added().push_back(std::move(factory));
}

std::unique_ptr<BoundControl> adapterFor(QWidget* control)
{
    if (!control)
        return nullptr;
    const auto& kinds = added();
    for (auto it = kinds.rbegin(); it != kinds.rend(); ++it)
        if (auto adapter = (*it)(control))
            return adapter;
    for (const Factory& kind : kBuiltIn)
        if (auto adapter = kind(control))
            return adapter;
    return nullptr;
}

} // namespace BoundKinds
