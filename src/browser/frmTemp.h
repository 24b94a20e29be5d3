#pragma once
#include "platform/forms/Form.h"

class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QvPrintPicture;
class QvSelectColor;

// "Imprimir Imagem": printer, paper, alignment, frame and copies for the
// shown picture, with a preview of the page. Every choice is a property of
// the printing control; the dialog only shows it and asks for a new preview.
class frmTemp : public Form {
    Q_OBJECT
public:
    frmTemp();

    QLabel* Label1;
    PictureBox* picPreview;
    QvPrintPicture* QvPrintPicture1;
    QCheckBox* chkPreview;
    QLabel* lblPaperWidth;
    QLineEdit* txtWidth;
    QCheckBox* chkStretch;
    QLabel* lblPaperHeight;
    QLineEdit* txtHeight;
    QLabel* Label2;
    QvSelectColor* QvSelectColor2;
    QCheckBox* chkShowBorder;
    QLabel* lblAlign;
    QComboBox* cmbAlign;
    QLabel* lblPaperSize;
    QComboBox* cmbPaperSize;
    QLabel* lblPrinter;
    QComboBox* cmbPrinter;
    QLabel* lblCopies;
    QLineEdit* txtCopies;
    QScrollBar* VScroll1;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
    // Off to the right of the window, as designed.
    QFrame* fraMargins;
    QLineEdit* txtLeft;
    QLineEdit* txtTop;
    QLineEdit* txtRight;
    QLineEdit* txtBottom;
    QFrame* fraColors;
    QvSelectColor* QvSelectColor1;
    QLineEdit* txtFileName;

    // The browser's print button: the path (which loads the picture) and the name.
    void showFor(Form* opener, const QString& path, const QString& name);

    void DrawPreview();
    void txtFileName_Change();
    void cmbPrinter_Click();
    void cmbPaperSize_Click();
    void cmbAlign_Click();
    void chkStretch_Click();
    void chkShowBorder_Click();
    void chkPreview_Click();
    void txtCopies_Change();
    void VScroll1_Change();
    void cmdPrint_Click();

    // How many previews were composed (tests, benchmarks).
    int previews() const { return m_previews; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void showError(const QString& text);

    int m_previews = 0;
    QString m_shownError;
    bool m_pictureOk = false;
};
