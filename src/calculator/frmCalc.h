#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>

class CalcKey;
class DisplayBox;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class ZtCalc;

// The calculator's window: a fixed keypad that forwards every button to the
// calculator ZtCalc1, lends it the display box and enables a few keys by the
// value shown.
class frmCalc : public Form {
    Q_OBJECT
public:
    frmCalc();

    QGroupBox* Frame1;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QGroupBox* Frame5;
    QGroupBox* Frame6;
    DisplayBox* PicDisplay;
    QPushButton* cmdBackSpace;
    ControlArray<QPushButton> cmdClear;
    QPushButton* OptDegree;
    QPushButton* OptRadian;
    ControlArray<CalcKey> cmdSci;
    ControlArray<CalcKey> cmdMem;
    ControlArray<QPushButton> cmdNum;
    QPushButton* cmdValue;
    QPushButton* cmdDecimal;
    ControlArray<QPushButton> cmdOp;
    QPushButton* cmdEquals;
    ZtCalc* ZtCalc1;
    // The display's pop-up menu: mnuPU(0) "&Copiar" (Ctrl+C), mnuPU(1) "C&olar" (Ctrl+V).
    QMenu* mnuPUBase;
    QList<QAction*> mnuPU;

    void cmdBackSpace_Click();
    void cmdClear_Click(int index);
    void cmdSci_Click(int index);
    void cmdMem_Click(int index);
    void cmdNum_Click(int index);
    void cmdValue_Click();
    void cmdDecimal_Click();
    void cmdOp_Click(int index);
    void cmdEquals_Click();
    void ZtCalc1_DisplayChanged();

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void angleUnitChosen(bool radians);
    void showDisplayMenu(const QPoint& globalPos);
};
