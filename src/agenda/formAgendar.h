#pragma once
#include "platform/forms/Form.h"

class FormResizer;
class Line3D;
class MaskedField;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry dialog of the main program. Its caption, set by the caller
// before showing it, is its mode: "Agendar" and "Editar" take the date and
// hour of an appointment into the agenda's pending record; "Lista de Bancos"
// and "Lista de Cartões" take the name of a new bank or card for the finance
// book. It stores nothing itself.
class formAgendar : public Form {
    Q_OBJECT
public:
    formAgendar();

    QGroupBox* Frame1;
    QLabel* Label1;
    MaskedField* mskData;
    QLabel* Label2;
    MaskedField* mskhorario;
    QGroupBox* Frame2;
    QLineEdit* Text1;
    QPushButton* btok;
    QPushButton* btCancel;
    Line3D* Line1;
    FormResizer* Resize1;

    // The place of a control in the tab order; the others move up or down
    // as a window's tab indexes do.
    void setTabIndex(QWidget* control, int index);
    const QList<QWidget*>& tabOrder() const { return m_tabOrder; }

    void btok_Click();
    void btCancel_Click();
    // The checks of leaving a field; false after telling the user.
    bool mskData_LostFocus();
    bool mskhorario_LostFocus();

    // The hour as it is stored: an untouched hour field is no hour.
    QString hourText() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void giveAgendaItsButtonsBack();
    void refuse(MaskedField* field, const QString& message);
    void addToFinanceList(const QString& dataName, const QString& boxName, const QString& table,
                          const QString& field);

    QList<QWidget*> m_tabOrder;
    bool m_checking = false;
};
