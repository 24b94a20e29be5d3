#pragma once
#include "platform/forms/Form.h"

#include <QList>

class Button3D;
class Line3D;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

// The rotate and shake dialog of the effects window. Its caption ("Rotate"
// or "Shake") decides what Ok runs; both draw into the effects window's
// working picture from the picture as handed over.
class frmFlip : public Form {
    Q_OBJECT
public:
    frmFlip();

    void showPanel(QWidget* panel);
    bool rotating() const { return m_rotationRunning != 0; }
    // A running rotation ends at its next yield.
    void stopRotation() { m_rotationRunning = 0; }

    QWidget* PictRotate;
    QWidget* PictControl;
    Line3D* ZazedLine3D1;
    Button3D* ctbOk;
    Button3D* ctbCancelar;
    QGroupBox* framedirection;
    QList<QRadioButton*> optdir;
    QGroupBox* Frame1;
    QRadioButton* Opt90;
    QRadioButton* Opt180;
    QRadioButton* Opt270;
    QRadioButton* OptCustom;
    QLineEdit* txtCusa;
    QScrollBar* VScroll1;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label3;
    QLineEdit* Text3;
    QLabel* Label2;
    QLineEdit* Text2;
    QLabel* Label4;
    QLineEdit* Text4;

public slots:
    void ctbOk_Click();
    void VScroll1_Change();

protected:
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RunRotation();
    void RunShake();
    void optionChosen(const QString& text, bool custom);

    unsigned char m_rotationRunning = 0;
};
