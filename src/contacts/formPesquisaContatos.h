#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

class FormResizer;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class SimpleCombo;
class formContatos;

// The contacts book's search and print dialog. The book sets its caption,
// which is its mode: "Pesquisar Contatos" narrows the book's list to one
// kind of search, "Imprimir..." prints one of the four contact listings.
// Cancel in either mode gives the book back its whole table.
class formPesquisaContatos : public Form {
    Q_OBJECT
public:
    formPesquisaContatos();

    // The search frame and the print frame lie at one place.
    QFrame* Frame1;
    QLabel* Label1;
    SimpleCombo* Combo1;
    QLineEdit* Text1;
    QLabel* Label2;
    QGroupBox* Frameniver;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QComboBox* Combo2;
    QGroupBox* Fraidade;
    QLabel* Label3;
    QLineEdit* txtmin;
    QScrollBar* VScroll2;
    QLabel* Label4;
    QLineEdit* txtmax;
    QScrollBar* VScroll1;
    QGroupBox* fraSigno;
    QComboBox* ComboSigno;

    QGroupBox* Frame2;
    ControlArray<QRadioButton> Optprint;
    QComboBox* Combo3;

    ControlArray<QPushButton> ctbok;
    QLineEdit* Text2;
    QLineEdit* Text3;
    FormResizer* Resize1;

    static constexpr int DesignWidth = 5220;
    static constexpr int DesignHeight = 3750;

    void ctbok_Click(int index);
    void Combo1_Click();
    void Option1_Click();
    void Option2_Click();
    void Optprint_Click(int index);
    void VScroll1_Change();
    void VScroll2_Change();
    void CheckAgeRange();

    // The last whole numbers read from the age fields.
    int minimumAge() const { return m_min; }
    int maximumAge() const { return m_max; }
    // The last search term: the typed text, the sign or the month pattern.
    QString searchTerm() const { return m_term; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildTodayDayMonth();
    void SearchBirthdaysOfMonth();
    void SearchBySign();
    void CheckContactResult();
    void SelectCurrentMonth();
    void DropDownMonth();
    void DropDownSign();
    void DropDownPrintMonth();
    void PrintContactListing();
    void search();
    // Shows the statement's contacts in the book; false when it could not
    // (the book has said why).
    bool showInBook(const QString& sql, const QVariantList& params);
    // A whole number from an age field; an emptied field takes back the last one.
    void checkAgesOnceReleased(QScrollBar* bar);
    int readAge(QLineEdit* field, int& kept);
    static void clearOptions(std::initializer_list<QRadioButton*> options);

    int m_min = 20;
    int m_max = 20;
    bool m_maxScrolledLast = false;
    bool m_checkingAges = false;
    bool m_checkOnRelease = false;
    QString m_term;
    // The kind last chosen in Combo1 (click, arrows, or its name typed and Tab or Enter).
    QString m_kind;
    Database m_printBook;
};
