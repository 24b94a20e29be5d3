#pragma once
#include "platform/forms/Form.h"

#include <QTimer>

class FormResizer;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TrayIcon;

// The one-shot alarm: an hour and a minute, and what to do then: ring and
// blink a reminder, run a program, or shut the computer down. "&Iniciar"
// hides the window behind a tray icon; a check each second compares the
// clock with the chosen time. Held in memory only, as long as the window
// stays loaded.
class formAlarme : public Form {
    Q_OBJECT
public:
    formAlarme();
    ~formAlarme() override;

    static constexpr int DesignWidth = 4425;
    static constexpr int DesignHeight = 3810;

    // Setup page
    QFrame* Picture1;
    QGroupBox* fraTime;
    QLineEdit* T1;
    QLabel* Label2;
    QLineEdit* T2;
    QScrollBar* HScroll1;
    QScrollBar* HScroll2;
    QPushButton* cmdStart;
    QPushButton* cmdsair;
    QGroupBox* fraAction;
    QRadioButton* optAlarm;
    QRadioButton* optApp;
    QRadioButton* optShut;
    QCheckBox* chkBeep;
    QLineEdit* txtApp;
    QPushButton* cmdApp;
    QGroupBox* Frame1;
    QPlainTextEdit* txTexto;

    // Armed page
    QFrame* Picture2;
    QFrame* Picture3;
    QLabel* txtmain;
    QLabel* lblHora;
    QPushButton* cmdDisable;

    QTimer* Timer;
    QTimer* tmrHilight;
    TrayIcon* IconTray1;
    FormResizer* Resize1;

    bool soundOn() const { return m_sound; }
    // The tray's tip for the chosen action and time.
    QString trayTip() const;

    void HScroll1_Change();
    void HScroll2_Change();
    void optAlarm_Click();
    void optApp_Click();
    void optShut_Click();
    void chkBeep_Click();
    void cmdApp_Click();
    void cmdStart_Click();
    // One tick of the check; public so tests call it with a pinned clock.
    void Timer_Timer();
    void tmrHilight_Timer();
    void cmdDisable_Click();
    void IconTray1_LeftClick();
    void cmdsair_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window back in sight after the alarm fired or was clicked.
    void showAgain();
    void shutdownFailed(const QString& reason);
    void failed(const QString& what, const QString& reason);

    bool m_sound = true;
    QString m_lastFile;
};
