#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"

class Button3D;
class Line3D;
class QLabel;
class QLineEdit;

// "Procurar": jumps the reader to the first verse of a psalm.
class FrmFind : public Form {
    Q_OBJECT
public:
    FrmFind();

    QLabel* Label1;
    QLineEdit* Text1;
    ControlArray<Button3D> ctbCom;
    Line3D* line;

    void ctbCom_Click(int index);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
