#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"

class FormResizer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Vezevu {

// "Pesquisar": filters the diary window's list by a text in the entries'
// text or title, as a substring or as an exact word.
class formPesquisas : public Form {
    Q_OBJECT
public:
    formPesquisas();

    QGroupBox* Frame3;
    QGroupBox* Frame2;
    QRadioButton* Option3; // "Seqüência de caracteres"
    QRadioButton* Option2; // "Palavra exata"
    QGroupBox* Frame1;
    ControlArray<QRadioButton> Option1;
    QLabel* lbldiario;
    QLineEdit* Text2;
    ControlArray<QPushButton> ctbok;
    FormResizer* Resize1;

    void ctbok_Click(int index);
    void Option1_Click(int index);

protected:
    void Form_Load() override;

private:
    void BuildSearchQuery();
    void CheckSearchResult();
};

}
