#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"

#include <QColor>

class Button3D;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Opções": previews the verse text's font, style, size and colours on the
// reader and saves them, with the start psalm, into its preferences row.
class frmOpt : public Form {
    Q_OBJECT
public:
    frmOpt();

    QGroupBox* Frame2;
    QComboBox* cboFontName;
    QComboBox* Combo1;
    QComboBox* cboFontSize;
    QLabel* lblCorFonte;
    QLabel* lblCorFundo;
    ControlArray<Button3D> ctbCor;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label1;
    QLineEdit* Text1;
    ControlArray<Button3D> ctbCom;

    QColor textSwatch() const { return m_text; }
    QColor backgroundSwatch() const { return m_background; }

    void ctbCor_Click(int index);
    void ctbCom_Click(int index);
    void Option1_Click();
    void Option2_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setSwatch(QLabel* swatch, QColor& kept, const QColor& colour);
    void apply();
    void save();
    void checkStartPsalm();

    QColor m_text = Qt::black;
    QColor m_background = Qt::white;
    // What the colour dialog opens with: black until a colour was chosen in this showing.
    QColor m_dialogColour = Qt::black;
    bool m_checking = false;
};
