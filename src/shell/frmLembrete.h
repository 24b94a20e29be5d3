#pragma once
#include "platform/forms/Form.h"

#include <memory>

class Button3D;
class DataControl;
class Database;
class QCheckBox;
class QGroupBox;
class QLineEdit;

// Today's reminders (birthdays, bills due today, overdue bills) and the
// reminder settings, two faces in one small topmost window.
class frmLembrete : public Form {
    Q_OBJECT
public:
    frmLembrete();
    ~frmLembrete() override;

    QGroupBox* FraHoje;
    QCheckBox* chkNiver;
    QCheckBox* chkCaP;
    QCheckBox* chkCaR;
    QCheckBox* chkCAt;
    QGroupBox* FraConfig;
    // The first row of checkN, shown and edited by the three setting boxes.
    DataControl* Data1;
    QCheckBox* Check4;
    QCheckBox* Check3;
    QCheckBox* Check2;
    QCheckBox* Check1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    Button3D* ctbok;
    Button3D* ZazedActiveCommand2;

    void ctbok_Click();
    void ZazedActiveCommand2_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void CountPayablesToday();
    void CountBirthdaysToday();
    void CountReceivablesToday();
    void CountOverdueBills();
    void BuildTodayDayMonth();

    std::unique_ptr<Database> m_db;
};
