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
//
// A waiting alarm is never out of the user's reach: it hides only while
// another window of the program is in sight (else it waits minimised), and
// closing the program's last window in sight, or ending the program from
// the bar, asks first; after a yes the alarm ends with the program.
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
    // Set and not yet done: the check runs.
    bool isWaiting() const;
    // "17:00": the chosen time as the question names it.
    QString alarmTime() const;

    // Before the program ends with its windows: when an alarm waits, asks
    // over `asking` whether to end all the same. False: the user kept it.
    static bool mayEndProgram(QWidget* asking);
    // While one lives, the windows closed for the end the user agreed to do
    // not ask again.
    class EndingAgreed {
    public:
        EndingAgreed();
        ~EndingAgreed();
        EndingAgreed(const EndingAgreed&) = delete;
        EndingAgreed& operator=(const EndingAgreed&) = delete;
    private:
        bool m_was;
    };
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
    // Out of the way while the alarm waits: hidden while another window of
    // the program is in sight, else minimised, so the program never runs on
    // without a window.
    void stepAside();
    // The program's last window in sight is closing while this alarm waits.
    bool mayClose(Form& closing);
    bool askToEnd(QWidget* asking);
    void shutdownFailed(const QString& reason);
    void failed(const QString& what, const QString& reason);

    bool m_sound = true;
    QString m_lastFile;
    static bool s_endingAgreed;
};
