#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"

class DataControl;
class DataList;
class FormResizer;
class QLineEdit;
class QPushButton;

// The book of useful telephone numbers: a name and a number per row of the
// table uteis, a list of the names, the record buttons and a dial button.
class formUteis : public Form {
    Q_OBJECT
public:
    formUteis();
    ~formUteis() override;

    QLineEdit* txtnome;
    QLineEdit* txttel;
    QPushButton* cmdDial;
    DataList* DBList1;
    ControlArray<QPushButton> button1;
    DataControl* Data1;
    FormResizer* Resize1;

    // Kept for the host; never read.
    Ipc::HostRef objHost;

    static constexpr int DesignWidth = 2490;
    static constexpr int DesignHeight = 5220;

    // Makes the first record whose name is exactly this one current.
    bool FindByName(const QString& name);
    // Makes the list's row the current record: its own row, not the first of its name.
    void UpdateDialButton();
    void Button1_Click(int index);
    void cmdDial_Click();
    void DBList1_Click(int row);

    bool isEditing() const { return m_editing; }
    // Why the book could not be had at load; empty when it could.
    QString loadError() const { return m_loadError; }
    // The message for a dialing result other than 0.
    static QString dialErrorText(int result);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    // Browsing (Novo, Editar, Excluir) or editing (Salvar, Cancelar); Sair always.
    void setEditing(bool editing);
    // Novo and Editar: the name box takes the keys that follow.
    void startTyping();
    void reread();
    void showCurrentInList();
    void refused(const QString& what, const QString& reason);

    Database m_connection;
    QString m_loadError;
    bool m_editing = false;
    bool m_centred = false;
};
