/*
 * Joins one record set to the widgets of a window, passing values both ways. Opening starts from
 * the window's first show, refresh() or recordset(), and ends in openNow(). From then on the
 * record set drives this object through m_listener: currentChanged reloads the bindings through
 * showCurrent(), and recordLeaving runs leaving(). A save there calls the record set's update(),
 * and the listener's writingRecord brings the typed values in through writeBound(). m_saving and
 * m_showing mark those two phases, so that calls made back into this object in the middle of them
 * can be told apart.
 */
#include "platform/db/DataControl.h"

#include <QWidget>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

#include <QEvent>

using namespace Db;

DataControl::DataControl(QObject* parent)
    : QObject(parent)
{
    m_rs.setListener(&m_listener);
    attachToWindow();
}

DataControl::~DataControl()
{
    // m_listener is declared last and so destroyed first, while m_rs still exists. Unhooking it
    // here keeps the record set from calling a listener that is gone.
    m_rs.setListener(nullptr);
}

// Runs from the constructor and again from each openNow(), so a control whose parent was no widget
// at first can still be attached later. m_attached keeps the filter and the close check from being
// installed twice.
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
    if (auto* form = qobject_cast<Form*>(window)) {
        form->addCloseCheck(this, [this] { return settleBeforeUnload(); });
        connect(form, &Form::unloaded, this, &DataControl::close);
    }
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
    // The same path with an open database keeps its connection; otherwise an empty Database makes
    // the next openNow() open the file. A record set already running is not touched here.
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
    // Set before anything can fail, so a failed opening is not retried by recordset() or by a
    // later show, only by refresh().
    m_opened = true;
    // A refused save or a cancel returns before anything is closed, so the old rows and the typed
    // values stay.
    if (m_rs.isOpen() && !leaving(DataAction::Close)) {
        m_error = m_rs.lastError();
        return false;
    }
    // Closing first makes showCurrent() load empty values into the controls, so none keeps showing
    // a row of the former set.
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
        m_db = Database::openInstalled(m_databaseName);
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

bool DataControl::bind(QWidget* control, const QString& field)
{
    auto adapter = BoundKinds::adapterFor(control);
    if (!adapter) {
        if (control)
            qWarning("DataControl: no bound kind for control %s", qPrintable(control->objectName()));
        return false;
    }
    bind(std::move(adapter), field);
    return true;
}

void DataControl::bind(std::unique_ptr<BoundControl> control, const QString& field)
{
    if (!control || !control->control())
        return;
    // A control has one binding at most: binding it again replaces its field.
    unbind(control->control());
    m_bindings.push_back({std::move(control), field});
    load(m_bindings.back());
}

// An unknown field gives index -1, an empty value and a blank FieldInfo; a known field without a
// current row gives an empty value with its real FieldInfo.
void DataControl::load(Binding& b)
{
    // A counter and not a flag, so a load nested in another does not end the showing state early.
    ++m_showing;
    const int i = m_rs.isOpen() ? m_rs.fieldIndex(b.field) : -1;
    const bool has = i >= 0 && m_rs.hasCurrentRecord();
    static const FieldInfo none;
    b.adapter->load(has ? m_rs.value(i) : QVariant(), i >= 0 ? m_rs.field(i) : none);
    --m_showing;
}

void DataControl::unbind(QWidget* control)
{
    // Goes backwards because erasing shifts the later elements. Bindings whose control is already
    // null are swept out too.
    for (int i = int(m_bindings.size()) - 1; i >= 0; --i)
        if (m_bindings[size_t(i)].widget() == control || !m_bindings[size_t(i)].widget())
            m_bindings.erase(m_bindings.begin() + i);
}

QString DataControl::boundField(QWidget* control) const
{
    for (const Binding& b : m_bindings)
        if (b.widget() == control)
            return b.field;
    return {};
}

bool DataControl::changed(const Binding& b) const
{
    return b.widget() && b.adapter->changed();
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
        if (b.widget() == control)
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
    // The answer is ignored: the set closes even after a cancel or a refused save.
    // settleBeforeUnload() is the step that can still hold the window.
    if (m_rs.isOpen())
        leaving(DataAction::Unload);
    m_rs.close();
}

bool DataControl::settleBeforeUnload()
{
    // Stored while the window can still stay: every road that unloads it
    // comes here, and a save the book refuses (busy, a full disk, a
    // read-only file) keeps the window with what was typed, once the user
    // has been told what was not saved and why. Saved later, or dropped by
    // the window's own "Cancelar".
    if (!m_rs.isOpen())
        return true;
    bool told = false;
    // False needs both a refused save and a message shown. A cancel by a validate handler leaves
    // told false, giving false || true, so the window may unload.
    return leaving(DataAction::Unload, &told) || !told;
}

bool DataControl::leaving(DataAction action, bool* told)
{
    if (told)
        *told = false;
    // update() below may ask to leave the record again; answering true at once prevents a second
    // validate and a nested save.
    if (m_saving)
        return true;
    // A value typed while no row is current (an empty book) has no row to go
    // to: it is let go, so the next row or new record can still come.
    const bool dirty = action != DataAction::Delete && dataChanged()
                       && (m_rs.editMode() != EditMode::None || m_rs.hasCurrentRecord());
    DataAction requested = action;
    bool save = dirty;
    emit validate(requested, save);
    if (requested == DataAction::Cancel)
        return false;
    // A handler can turn save off, but turning it on with nothing changed stores nothing. Of the
    // action it sets, only Cancel has an effect.
    if (save && dirty && !m_readOnly) {
        m_saving = true;
        const bool ok = m_rs.update();
        m_saving = false;
        if (!ok) {
            const QString why = m_rs.lastError();
            const bool shown = report(m_unsavedText.isEmpty() ? why : m_unsavedText + QStringLiteral("\r\n") + why);
            if (told)
                *told = shown;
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
        // fieldValue() can differ from what the control shows: a ticked CheckWords box gives its
        // yes word, not true. Text is then parsed to the field's type, while other values, such as
        // the bool of a plain check box, go in as they are.
        const QVariant now = b.adapter->fieldValue();
        QVariant value = now;
        if (now.metaType().id() == QMetaType::QString) {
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
    for (Binding& b : m_bindings)
        if (b.widget())
            load(b);
    // Emitted after the whole loop, so handlers find every bound control already showing the new
    // record.
    emit reposition();
}

void DataControl::readFailed(const QString& text)
{
    // Rows are read while a grid paints: the message waits for the event loop.
    m_error = text;
    // With this object as the context, the queued message is dropped if the control is destroyed
    // before it runs.
    QMetaObject::invokeMethod(this, [this, text] { report(text); }, Qt::QueuedConnection);
}

bool DataControl::report(const QString& text)
{
    bool show = true;
    emit errorOccurred(text, show);
    // Handlers hear of a failure even when its text is empty, but no box appears then, and false
    // tells leaving() that the user was not told.
    if (!show || text.isEmpty())
        return false;
    Dialogs::msgBox(qobject_cast<QWidget*>(parent()), text, Msg::Critical); // the form it belongs to
    return true;
}
