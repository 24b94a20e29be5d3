#pragma once
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"
#include "platform/ipc/StartProgram.h"

#include <QPoint>

class Analogo;
class FormResizer;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTimer;

// The launcher bar: the start-up road of the main program, the buttons that
// open the books and start the other programs, the credits panel and the
// plug-in menu.
class FormSol : public Form {
    Q_OBJECT
public:
    FormSol();

    // Credits text position, in twips from the top of the viewport.
    static constexpr int CreditsStartTop = 1800;
    static constexpr int CreditsStep = 32;
    static constexpr int CreditsLogoBack = -4600;
    static constexpr int CreditsEnd = -5500;
    static constexpr int CreditsOutOfSight = -5000;

    QFrame* Frame1;
    QWidget* Picture3;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label3;
    QWidget* Picture1;
    QWidget* Picture2;
    QTextEdit* Text1;
    QLabel* Label1;
    Analogo* Analogo1;
    QScrollArea* ScrollBox1;
    ControlArray<ToolButton> ctbButton;
    ToolBar* ZazedTBBar1;
    ToolButton* ctbLembretes;
    ToolButton* ctbAjuda;
    ToolButton* ctbSair;
    QLabel* Lblstatus;
    QTimer* Timer1;
    QLineEdit* txtStatus;
    QLabel* lblNick;
    QListWidget* FileListHidden;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* cmdHelp;
    QLabel* Image2;
    QMenu* mnuAllPlugins;
    FormResizer* Resize1;

    int text1Top() const { return m_text1Top; }
    void setText1Top(int twips);
    QString databasePath() const { return m_databasePath; }

    void ctbButton_Click(int index);
    void ctbButton_MouseEnter(int index);
    void ctbButton_MouseExit(int index);
    void ctbLembretes_Click();
    void Image1_Click();
    void cmdHelp_Click();
    void ctbajuda_Click();
    void ctbSair_Click();
    void ctbSair_MouseEnter();
    void Timer1_Timer();
    void mnuPlugin_Click(int index);
    // Unloads every loaded form, last loaded first and a waiting alarm after
    // all of them, once every form has said it can go; stops at a refusal.
    void FecharForms();

    // Another start of the program shows the bar, loaded again when it was
    // closed: minimised when that start was asked for a minimised window
    // (the diary's and the browser's starts), where a bar in sight stays
    // as it is; otherwise in front.
    static void showForAnotherStart(Ipc::WindowMode mode);
    // This process answers the program's later starts so (main() calls it).
    static void answerLaterStarts();

public slots:
    // The books' credits picture: scroll the credits and bring the bar forward.
    void startCreditsFromBook();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Activate() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void BuildTodayDayMonth();
    void CloseSiblingPrograms();
    void CountReminders();
    // The reminders found at start, shown once the bar is up.
    void showRemindersAtStart();
    void LoadPluginMenu();
    void openReminderSettings();
    void startCredits();
    void buildControls();

    QString m_databasePath;
    Database m_db;
    int m_text1Top = CreditsStartTop;
    // Reminders found at start and not yet shown.
    bool m_remindersWaiting = false;
    static constexpr int RemindersFallbackMs = 1500;
    bool m_dragging = false;
    QPoint m_dragOrigin;
};
