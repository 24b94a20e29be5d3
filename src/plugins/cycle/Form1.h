#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"

#include <QCursor>
#include <optional>

class Button3D;
class FormResizer;
class Line3D;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;
class ToolBar;
class ToolButton;
class ToolSeparator;

// The daily cycle's window: the period in force now (mode "Agora") or at
// the appointment selected in the host agenda (mode "Agenda"), its text,
// the week's table of periods and an information page.
//
// It reads its host form by name through objHost and shows no message box:
// a lookup that fails leaves the display as it was.
class Form1 : public Form {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // Top bar
    QFrame* Picture1;
    QLabel* lblcompromisso;
    QLabel* lbldata;
    QLabel* lblhora;
    QLabel* Image1;
    QFrame* Picture2;
    QLabel* Label2;
    QLabel* lblPeriodo;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label5;
    QLabel* Label1;

    // Left column
    ToolButton* ctbInfo;
    ToolButton* ctbTabela;
    ToolButton* ctbVoltar;
    Line3D* Line3D1;
    ToolButton* ctbHelp;
    ToolButton* ctbMail;
    ToolButton* ctbEntidade;
    Line3D* Line3D2;
    QPushButton* Option1;
    QPushButton* Option2;

    // Pages
    QFrame* PictRC;
    RichTextBox* txtRc2;
    QFrame* picTabela;
    QLabel* Label7;
    ControlArray<QLabel> lblDia;
    ControlArray<QLabel> lblHorario;
    // Index = slot * 7 + weekday - 1.
    ControlArray<QLabel> lbciclo;

    // Bottom bar
    ToolBar* ctbBar;
    ToolButton* ZazedTBButton1;
    ToolSeparator* ZazedTBSeparator1;
    QLabel* lblStatus;
    ToolButton* cmdFechar;

    // Out of sight
    QLineEdit* txtStatus;
    QLineEdit* txtHora;
    QLineEdit* txtDayweek;
    FormResizer* Resize1;

    Ipc::HostRef objHost;

    static constexpr int DesignWidth = 7425;
    static constexpr int DesignHeight = 5415;

    void ShowCurrentPeriod();
    void ApplyHostMode();
    // Run has stored a host. Its show has usually made the window active
    // already (while the host was being read): that activation counts.
    void hostStored();

    void Option1_Click();
    void Option2_Click();
    void ctbInfo_Click();
    void ctbTabela_Click();
    void lbciclo_Click(int index);
    void ctbVoltar_Click();
    void ctbHelp_Click();
    void ctbMail_Click();
    void ctbEntidade_MouseEnter();
    void ctbEntidade_MouseExit();
    void ctbEntidade_Click();
    void ZazedTBButton1_Click();
    void cmdFechar_Click();

    // The connection of the last lookup (open when it could be opened).
    const Database& connection() const { return m_connection; }
    // Why the book could not be had at load; empty when it could.
    QString loadError() const { return m_loadError; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildTopBar();
    void buildLeftColumn();
    void buildPages();
    void buildBottomBar();

    // A member of the host form; nullopt when there is no host or it cannot be read.
    std::optional<QString> readHost(const QString& member);
    // The "Agora" fields: today's date, the time now, today's weekday.
    void fillNow();
    void selectOption(QPushButton* option);
    void showText(const QString& letter);
    void showPeriodLabels(bool timesToo);

    Database m_connection;
    QString m_loadError;
    QCursor m_hand;
};
