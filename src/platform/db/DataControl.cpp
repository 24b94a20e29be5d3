#include "platform/db/DataControl.h"

#include "platform/controls/MaskedField.h"
#include "platform/controls/RichTextBox.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Db;

DataControl::DataControl(QObject* parent)
    : QObject(parent)
{
    m_rs.setListener(&m_listener);
    attachToWindow();
}

DataControl::~DataControl()
{
    m_rs.setListener(nullptr);
}

void DataControl::attachToWindow()
{
    if (m_attached)
        return;
    auto* w = qobject_cast<QWidget*>(parent());
    if (!w)
        return;
    m_attached = true;
    QWidget* window = w->window();
    window->installEventFilter(this);
    if (auto* form = qobject_cast<Form*>(window))
        connect(form, &Form::unloaded, this, &DataControl::close);
}

bool DataControl::eventFilter(QObject* watched, QEvent* event)
{
    // The record set runs when the window first shows, as the window's
    // load has set the database and the record source by then.
    if (event->type() == QEvent::Show && !m_opened && !m_source.isEmpty())
        openNow(true);
    return QObject::eventFilter(watched, event);
}

void DataControl::setDatabaseName(const QString& path)
{
    if (path != m_databaseName || !m_db.isOpen())
        m_db = Database();
    m_databaseName = path;
}

QString DataControl::databaseName() const
{
    return m_databaseName;
}

void DataControl::setDatabase(const Database& db)
{
    m_db = db;
    m_databaseName = db.path();
}

Database DataControl::database() const
{
    return m_db;
}

void DataControl::setRecordSource(const QString& source, const QVariantList& params)
{
    m_source = source;
    m_params = params;
}

QString DataControl::recordSource() const
{
    return m_source;
}

QString DataControl::lastError() const
{
    return m_error;
}

bool DataControl::refresh()
{
    return openNow(false);
}

bool DataControl::openNow(bool reportFailure)
{
    attachToWindow();
    m_opened = true;
    if (m_rs.isOpen() && !leaving(DataAction::Close)) {
        m_error = m_rs.lastError();
        return false;
    }
    auto failWith = [&](const QString& text) {
        m_error = text;
        m_rs.close();
        showCurrent();
        emit rowsReset();
        if (reportFailure)
            report(text);
        return false;
    };
    if (!m_db.isOpen()) {
        if (m_databaseName.isEmpty())
            return failWith(QStringLiteral("O banco de dados do controle de dados não foi definido."));
        m_db = Database::open(m_databaseName, Database::passwordFor(m_databaseName));
        if (!m_db.isOpen())
            return failWith(m_db.lastError());
    }
    if (m_source.isEmpty())
        return failWith(QStringLiteral("A origem dos registros não foi definida."));
    if (!m_rs.open(m_db, m_source, m_params)) {
        const QString text = m_rs.lastError();
        return failWith(text);
    }
    m_error.clear();
    return true;
}

Recordset& DataControl::recordset()
{
    if (!m_opened && !m_source.isEmpty())
        openNow(false);
    return m_rs;
}

void DataControl::bind(QWidget* control, const QString& field)
{
    if (!control)
        return;
    unbind(control);
    m_bindings.append({control, field, QVariant()});
    Binding& b = m_bindings.last();
    const int i = m_rs.isOpen() ? m_rs.fieldIndex(field) : -1;
    const bool has = i >= 0 && m_rs.hasCurrentRecord();
    writeControl(control, has ? m_rs.value(i) : QVariant(), i >= 0 ? m_rs.field(i).type : FieldType::Unknown);
    b.shown = readControl(control);
}

void DataControl::unbind(QWidget* control)
{
    for (int i = int(m_bindings.size()) - 1; i >= 0; --i)
        if (m_bindings[i].widget == control || !m_bindings[i].widget)
            m_bindings.removeAt(i);
}

QString DataControl::boundField(QWidget* control) const
{
    for (const Binding& b : m_bindings)
        if (b.widget == control)
            return b.field;
    return {};
}

bool DataControl::changed(const Binding& b) const
{
    return b.widget && readControl(b.widget) != b.shown;
}

bool DataControl::dataChanged() const
{
    for (const Binding& b : m_bindings)
        if (changed(b))
            return true;
    return false;
}

bool DataControl::dataChanged(QWidget* control) const
{
    for (const Binding& b : m_bindings)
        if (b.widget == control)
            return changed(b);
    return false;
}

void DataControl::updateControls()
{
    showCurrent();
}

bool DataControl::moveToRow(int row)
{
    Recordset& rs = recordset();
    if (rs.absolutePosition() == row && rs.editMode() == EditMode::None && !dataChanged())
        return true;
    return rs.setAbsolutePosition(row);
}

void DataControl::close()
{
    if (m_rs.isOpen())
        leaving(DataAction::Unload);
    m_rs.close();
}

bool DataControl::leaving(DataAction action)
{
    if (m_saving)
        return true;
    const bool dirty = action != DataAction::Delete && dataChanged();
    DataAction requested = action;
    bool save = dirty;
    emit validate(requested, save);
    if (requested == DataAction::Cancel)
        return false;
    if (save && dirty && !m_readOnly) {
        m_saving = true;
        const bool ok = m_rs.update();
        m_saving = false;
        if (!ok) {
            report(m_rs.lastError());
            return false;
        }
    }
    return true;
}

bool DataControl::writeBound()
{
    if (!dataChanged())
        return true;
    if (m_readOnly)
        return false;
    if (m_rs.editMode() == EditMode::None && !m_rs.edit())
        return false;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!changed(b))
            continue;
        const int i = m_rs.fieldIndex(b.field);
        if (i < 0)
            continue;
        QVariant now = readControl(b.widget);
        // An untouched masked field holds only its separators and prompts.
        if (auto* masked = qobject_cast<MaskedField*>(b.widget); masked && !masked->hasInput())
            now = QString();
        QVariant value;
        if (now.metaType().id() == QMetaType::Bool) {
            value = now;
        } else {
            QString why;
            const auto parsed = fromText(m_rs.field(i).type, now.toString(), &why);
            if (!parsed) {
                // setValue words the error with the field's name.
                return m_rs.setValue(i, now.toString());
            }
            value = *parsed;
        }
        if (!m_rs.setValue(i, value))
            return false;
    }
    return true;
}

void DataControl::showCurrent()
{
    const bool has = m_rs.isOpen() && m_rs.hasCurrentRecord();
    for (Binding& b : m_bindings) {
        if (!b.widget)
            continue;
        const int i = m_rs.isOpen() ? m_rs.fieldIndex(b.field) : -1;
        const QVariant v = has && i >= 0 ? m_rs.value(i) : QVariant();
        writeControl(b.widget, v, i >= 0 ? m_rs.field(i).type : FieldType::Unknown);
        b.shown = readControl(b.widget);
    }
    emit reposition();
}

QVariant DataControl::readControl(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked();
    // A rich-text box is bound by its markup.
    if (auto* r = qobject_cast<RichTextBox*>(w))
        return r->boundValue();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

void DataControl::writeControl(QWidget* w, const QVariant& value, FieldType type)
{
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        bool on = false;
        if (value.isValid() && !value.isNull()) {
            const auto stored = toStorage(FieldType::YesNo, value, nullptr);
            on = stored && stored->toLongLong() != 0;
        }
        c->setChecked(on);
        return;
    }
    const QString text = displayText(type, value);
    // Rewriting the same text would only lay a long text out again.
    if (readControl(w) == QVariant(text))
        return;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* r = qobject_cast<RichTextBox*>(w))
        r->setBoundValue(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

void DataControl::report(const QString& text)
{
    bool show = true;
    emit errorOccurred(text, show);
    if (show && !text.isEmpty())
        Dialogs::msgBox(text, Msg::Critical);
}
