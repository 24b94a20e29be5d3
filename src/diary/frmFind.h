#pragma once
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class RichTextBox;

namespace Vezevu {

// "Substituir": find and replace in the diary's editor, on top of every
// window at the screen's bottom-right corner.
class frmFind : public Form {
    Q_OBJECT
public:
    frmFind();

    QLabel* lblFind;
    QComboBox* cboFind;
    QLabel* lblReplace;
    QComboBox* cboReplace;
    QGroupBox* Frame1;
    QCheckBox* chkMatchCase;
    QCheckBox* chkWholeWord;
    QPushButton* cmdFind;
    QPushButton* cmdCancel;
    QPushButton* cmdReplace;
    QPushButton* cmdReplaceAll;

    // Whole word 2, match case 4.
    int options() const;

    void cmdFind_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();

protected:
    void Form_Load() override;

private:
    RichTextBox* editor() const;
    bool refused() const;
    void firstSearchState();
};

}
