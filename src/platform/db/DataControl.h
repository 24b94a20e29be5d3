#pragma once
#include "platform/db/BoundControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class QWidget;

// The data control of a window: a database, a record source (a table name
// or a SELECT) and the record set that runs it, with the window's controls
// bound to its fields.
//
// A bound control shows the field of the current record. A value written
// into it, by the user or by code, is stored by the record set's update()
// and also when the record set leaves a record whose bound values changed
// (another row picked in the grid, a move, a refresh, the window
// unloading). A control binds through its adapter (BoundControl): the kinds
// of BoundKinds by type (QLineEdit and masked fields, QLabel, QCheckBox as
// yes/no, QTextEdit and QPlainTextEdit by their plain text, QComboBox by its
// text), or any adapter handed in.
//
// The record set opens when the window is first shown, on refresh(), or
// when code first asks for recordset().
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // The file; the installation's password is used (none for the psalms book).
    void setDatabaseName(const QString& path);
    QString databaseName() const;
    // Or a connection the window opened itself.
    void setDatabase(const Database& db);
    Database database() const;

    void setRecordSource(const QString& source, const QVariantList& params = {});
    QString recordSource() const;
    QVariantList recordSourceParams() const { return m_params; }

    // Runs the record source again; the first row becomes current. Changes
    // in bound controls are saved first.
    bool refresh();
    // Always the same object, reopened by refresh(); closed (every call
    // failing with its reason) when the source could not be opened.
    Recordset& recordset();
    // The record set as it stands, without opening it (grids and lists).
    Recordset& currentRecordset() { return m_rs; }
    QString lastError() const;

    // Binds a control of a kind BoundKinds knows; false for any other.
    bool bind(QWidget* control, const QString& field);
    // Binds a control through its own adapter.
    void bind(std::unique_ptr<BoundControl> control, const QString& field);
    void unbind(QWidget* control);
    QString boundField(QWidget* control) const;
    // Whether a bound control holds a value other than the one it was given.
    bool dataChanged() const;
    bool dataChanged(QWidget* control) const;
    // Shows the current record again; typed changes are dropped.
    void updateControls();
    // True while the bound controls are given the record: a change then is
    // not the user's.
    bool isShowingRecord() const { return m_showing > 0; }

    // Makes a row of the set current, as a click in a grid does; false when
    // saving the record being left failed.
    bool moveToRow(int row);

    // Saves bound changes and closes the record set (the window unloads).
    void close();

    // What a refused save failed to store, said before the reason (for
    // example "O compromisso não foi salvo."); empty: the reason alone.
    void setUnsavedText(const QString& text) { m_unsavedText = text; }
    QString unsavedText() const { return m_unsavedText; }

    // A read-only data control never stores what its bound controls hold.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

signals:
    // A record became current.
    void reposition();
    // Before a record is left. Set action to DataAction::Cancel to stay on
    // it; save tells whether changed bound values are stored.
    void validate(DataAction& action, bool& save);
    // A failure no caller can be told of (opening when the window shows,
    // saving on leaving a record). Shown in a message box unless a handler
    // clears showMessage.
    void errorOccurred(const QString& text, bool& showMessage);

    // For grids and lists over the set.
    void rowsLoaded(int first, int last);
    void rowRemoved(int row);
    void rowChanged(int row);
    void rowsReset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        std::unique_ptr<BoundControl> adapter;
        QString field;
        QWidget* widget() const { return adapter->control(); }
    };

    // What the record set tells this control.
    class Listener : public RecordsetListener {
    public:
        explicit Listener(DataControl* dc) : m_dc(dc) {}
        bool recordLeaving(DataAction action) override { return m_dc->leaving(action); }
        bool writingRecord() override { return m_dc->writeBound(); }
        bool hasPendingChanges() const override { return m_dc->dataChanged(); }
        void currentChanged() override { m_dc->showCurrent(); }
        void rowsLoaded(int first, int last) override { emit m_dc->rowsLoaded(first, last); }
        void rowRemoved(int row) override { emit m_dc->rowRemoved(row); }
        void rowChanged(int row) override { emit m_dc->rowChanged(row); }
        void rowsReset() override { emit m_dc->rowsReset(); }
        void readFailed(const QString& text) override { m_dc->readFailed(text); }

    private:
        DataControl* m_dc;
    };

    // `told`, when given, says whether a refused save was shown to the user.
    bool leaving(DataAction action, bool* told = nullptr);
    // The window asks whether it can unload: false when the book refused
    // the save and the user was told.
    bool settleBeforeUnload();
    bool writeBound();
    bool openNow(bool report);
    void attachToWindow();
    void showCurrent();
    // True when the text was shown.
    bool report(const QString& text);
    void readFailed(const QString& text);
    bool changed(const Binding& b) const;
    void load(Binding& b);

    QString m_databaseName;
    Database m_db;
    QString m_source;
    QVariantList m_params;
    Recordset m_rs;
    std::vector<Binding> m_bindings;
    QString m_error;
    QString m_unsavedText;
    bool m_opened = false;
    bool m_saving = false;
    bool m_readOnly = false;
    bool m_attached = false;
    int m_showing = 0;
    Listener m_listener{this};
};
