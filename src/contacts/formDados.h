#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

#include <QPushButton>

class DataControl;
class FormResizer;
class MaskedField;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TabDialog;

// The data-entry form of the contacts book: one contact of the table
// contatos, new or edited, on five pages bound to the form's own data
// control. It opens with a pending row that the contacts book has started;
// "&Salvar" or "&Cancelar" ends it, "&Novo" starts another.
//
// While no row is pending the fields take no typing, so nothing reaches the
// row the form shows then.
class formDados : public Form {
    Q_OBJECT
public:
    formDados();
    ~formDados() override;

    DataControl* Data1;
    TabDialog* SSTab1;

    // Pessoais
    QLineEdit* txtnome;
    MaskedField* msknascimento;
    QLineEdit* Text7;
    QLineEdit* txtprofissao; // object name "txtprofissão"
    QLineEdit* txtendereco;
    QLineEdit* txtbairro;
    QLineEdit* txtcidade;
    QLineEdit* txtuf;
    MaskedField* mskcep;
    QLineEdit* Text6;
    QCheckBox* Check1;
    // Telefones
    QLineEdit* txtdddres;
    QLineEdit* mskTelres;
    QLineEdit* txtdddcel;
    QLineEdit* txttelcel;
    QLineEdit* txtdddtrab;
    QLineEdit* mskTeltrab;
    QLineEdit* txtramal;
    QLineEdit* txtdddfax1;
    QLineEdit* txtFaxResid;
    QLineEdit* txtdddFax2;
    QLineEdit* txtFaxtrab;
    // Trabalho
    QLineEdit* txtFirma;
    QLineEdit* txtEndFirma;
    QLineEdit* txtbairFirma;
    QLineEdit* txtCidFirma;
    QLineEdit* txtUfFirma;
    MaskedField* mskCepFirma;
    QLineEdit* txtpaiFirma;
    // Internet
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    // Comentários
    QPlainTextEdit* Text5;
    QPlainTextEdit* Text8;

    // Outside the pages
    QLineEdit* txtsigno;
    QCheckBox* Check2;
    QLineEdit* txtDia;
    QLineEdit* txtMes;
    ControlArray<QPushButton> button1;
    FormResizer* Resize1;

    static constexpr int DesignWidth = 7020;
    static constexpr int DesignHeight = 5460;

    void Button1_Click(int index);
    void ComputeContactSign();
    void Text7_GotFocus();
    // The sign and the age of the date shown; leaving the date and every
    // save come here.
    void deriveFromBirthDate();

    // A row is pending ("&Salvar" and "&Cancelar" enabled).
    bool isEditing() const { return m_editing; }
    // Starts a new row (the contacts book's "Novo").
    bool startNew();
    // Opens one contact for editing; false, opening nothing, without a key.
    bool startEdit(const QString& codigo);
    // Asks about a pending row before it would be lost: true when the form
    // may go on (saved or dropped), false when the user keeps it.
    bool settlePending();
    // The book deleted this contact: a form open on it closes, its pending
    // edit with it (there is no row left to store it in).
    void contactDeleted(qlonglong codigo);
    // Escape, and the book's close while the form is open: with nothing
    // typed the pending row goes and the form closes; with something typed
    // the user is asked, and Enter on that question keeps the form open.
    bool cancelDialog() override;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void setEditing(bool editing);
    bool save();
    void cancel();
    // The cursor goes to the first field of the page shown.
    void focusFirstField();

    Database m_connection;
    QList<QWidget*> m_tabOrder;
    bool m_editing = true;
    // The contact opened by startEdit; 0 for a new one.
    qlonglong m_codigo = 0;
};
