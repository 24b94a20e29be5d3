#pragma once
#include "finance/PeriodSearches.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/MaskedField.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

class Button3D;
class FormResizer;
class MonthCalendar;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ToolButton;

// The period dialog of the agenda and the finance book. The caller sets its
// caption, which is its mode ("Pesquisar Agenda", "Imprimir Agenda",
// "Pesquisar Contabilidade", "Imprimir Contabilidade"), brings the date
// frame and the filter frame of the mode forward and shows it modeless; OK
// then searches the period into the caller's list or prints its listing.
class formPesquisas : public Form {
    Q_OBJECT
public:
    formPesquisas();

    QFrame* Frame2;
    QLabel* Label4;
    MaskedField* mskinicio;
    QLabel* Label3;
    MaskedField* mskfinal;
    ToolButton* ctbDataI;
    ToolButton* ctbDataF;
    MonthCalendar* calend1;
    QGroupBox* Framostra;
    QRadioButton* Opttodos;
    QRadioButton* Optirealizados;
    QRadioButton* Optinaorealizados;
    QGroupBox* FraRecDesp;
    QGroupBox* FraConta;
    ControlArray<QRadioButton> optRec;
    // The diary's frame: no caller brings it forward.
    QFrame* Frame3;
    QGroupBox* Frame1;
    ControlArray<QRadioButton> Option1;
    QLineEdit* Text2;
    QLabel* lbldiario;
    ControlArray<Button3D> ctbok;
    FormResizer* Resize1;

    static constexpr int DesignWidth = 4755;
    static constexpr int DesignHeight = 3015;

    void ctbok_Click(int index);
    void ctbDataI_Click();
    void ctbDataF_Click();
    void calend1_DateRangeSelect();
    void Option1_Click(int index);

    // The place of a field in the tab order (0 first).
    void setTabIndex(QWidget* control, int index);
    // Shows the dialog modeless with the cursor in the field of tab index 0
    // and its text selected (the caller's selection, else the whole text),
    // so a date typed at once replaces it.
    void showAtFirstField(Form* owner);

    // The agenda's two buttons, as the main program wires them at start.
    static void openForAgenda(Form* agenda, bool print);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool checkDates();
    void refuse(QLineEdit* field, const QString& message);
    void ShowCalendar();
    void HideCalendar();
    void placeButtons();
    // The open calendar between the date fields and the buttons.
    void placeCalendar();
    std::optional<PeriodSearches::Done> doneFilter() const;
    bool SearchAgenda();
    void CheckAgendaResult();
    bool SearchFinance();
    void PrintAgendaReport();
    void PrintFinanceReport();
    // Rebuilds the stored query and prints it; a failing step is told.
    void runReport(const QString& query, const QString& sql, const QString& reportFile);

    QDate m_from;
    QDate m_to;
    QString m_listingSql;
    Database m_book;
    // The dialog and the controls the open calendar moves, as they were
    // before it opened, so closing it puts them back exactly.
    QSize m_sizeBeforeCalendar;
    QList<QPair<QWidget*, QRect>> m_placesBeforeCalendar;
    bool m_placingCalendar = false;
    QList<QWidget*> m_tabOrder;
};
