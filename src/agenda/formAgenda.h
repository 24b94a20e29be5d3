#pragma once
#include "agenda/AgendaLayout.h"
#include "cipher/KeyPanel.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

#include <QCursor>
#include <QDate>

class DataControl;
class DataGrid;
class FormResizer;
class MonthCalendar;
class Panel3D;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class SplitBar;
class TextBox;

// The agenda book: appointments of the table agenda in a grid, a month
// calendar that picks the day shown, the subject, details and done flag of
// the current appointment, the sky panel (moon, season, sign, daily cycle)
// and the key panel that enciphers an appointment.
//
// Everything goes through the data control Data1; new and edited records are
// started in the entry dialog formAgendar and saved with "Salvar".
class formAgenda : public Form {
    Q_OBJECT
public:
    formAgenda();
    ~formAgenda() override;

    // Top bar
    ToolBar* ctbBar;
    ControlArray<ToolButton> button1;
    QLabel* Image2;

    // Split container and grid pane
    SplitBar* mcsplitbar1;
    QFrame* PictGrid;
    DataGrid* DBGrid1;
    Panel3D* Panel1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    DataControl* Data1;

    // Calendar pane: calendar, key panel and sky panel
    SplitBar* mcsplitbar2;
    QFrame* Picture1;
    MonthCalendar* DCalCtl1;
    QFrame* Picture2;
    QGroupBox* Frame3;
    QLabel* Label5;
    QLineEdit* TxtChave;
    ToolButton* ZazedTBButton1;
    QPushButton* cmdCrypt;
    QPushButton* cmdDecrypt;
    QLabel* Image5;
    QLabel* Image4;
    QLabel* Image3;
    QLabel* Image1;
    QLabel* lbllua;

    // Entry pane
    QFrame* Picture3;
    QLineEdit* txtStatus;
    QListWidget* FileListHidden;
    ToolButton* ctbCript;
    QFrame* Frame2;
    QRadioButton* Option4;
    QRadioButton* Option3;
    QLabel* Label2;
    TextBox* Text2;
    TextBox* Text1;
    QLabel* imgCript;

    // Bottom bar
    ToolBar* ctbBar2;
    ToolSeparator* ZazedTBSeparator2;
    ToolSeparator* ZazedTBSeparator1;
    ToolButton* ZazedTBButton2;
    ToolButton* cmdFechar;
    ToolButton* ctbimprime;
    ToolButton* ctbajuda;
    ToolButton* ctbpesquisa;
    ToolButton* ctbAlarme;
    ToolButton* ctbmail;
    QLabel* Lblstatus;

    // Members on the window itself, out of sight
    QLineEdit* txthora;
    QLineEdit* txtCript;
    QLineEdit* txtstart;
    QLineEdit* txtrealizado;
    QLineEdit* txtSig;
    QLabel* lbldata;
    QLabel* ImgFull;
    QLabel* ImgMing;
    QLabel* ImgNova;
    QLabel* ImgCresc;
    QLabel* imgCadApb;
    QLabel* imgCadAC;
    QLabel* imgCadFpb;
    QLabel* imgCadFC;
    FormResizer* Resize1;
    QMenu* mnuAllPlugins;

    // Design size of the inner area, in twips.
    static constexpr int DesignWidth = 8700;
    static constexpr int DesignHeight = 6510;

    // Record sources of the views.
    static QString allSource();

    // Event handlers (public so the entry dialog and tests can drive them).
    void Button1_Click(int index);
    void Option1_Click();
    void Option2_Click();
    void DCalCtl1_DateRangeSelect(const QDate& dStart, const QDate& dEnd);
    void Option3_Click();
    void Option4_Click();
    void txtrealizado_Change();
    void ctbmail_Click();
    void ctbpesquisa_Click();
    void ctbimprime_Click();
    void ctbAlarme_Click();
    void ctbajuda_Click();
    void cmdFechar_Click();
    void ZazedTBButton2_MouseEnter();
    void ZazedTBButton2_MouseExit();
    void ZazedTBButton2_Click();
    void Image2_Click();
    void mnuPlugin_Click(int index);

    // Sky panel
    void ShowMoonPhase();
    void Image1_MouseMove();
    void Picture1_MouseMove();
    void Image3_MouseMove();
    void Image4_MouseMove();
    void Image5_MouseMove();
    void Image4_Click();
    void Image5_Click();

    // Key panel
    void ctbCript_Click();
    void ctbCript_MouseEnter();
    void ctbCript_MouseExit();
    void TxtChave_Change();
    void cmdCrypt_Click();
    void cmdDecrypt_Click();
    void ZazedTBButton1_Click();
    void txtCript_Change();
    const KeyPanel& keyPanel() const { return m_keyPanel; }

    // Layout
    void ArrangeAgendaLayout();
    void mcsplitbar1_Resize();
    void mcsplitbar2_Resize();
    // The subject box as tall as its lines, so a long subject shows whole.
    void fitSubjectHeight();
    // The list pane's share of the window: as designed, and in a wider window
    // most of the new room, unless the user has moved the bar.
    void shareListPane();

    // The book's own connection (open from load to unload when it could be opened).
    const Database& connection() const { return m_connection; }
    QString databasePath() const { return m_databasePath; }
    // The reason the appointments could not be read at load; empty when they were.
    QString loadError() const { return m_loadError; }

    // A new or edited appointment, or typing over the shown one, not yet saved.
    bool isRecordPending() const;
    // Before a move off a record being typed: asks whether to save it, drop
    // it or stay. False: the record stays open and the move must not happen.
    bool settlePendingRecord();

    // Browse state (record buttons for browsing, lock enabled) or entry state.
    void setEntryState(bool entry);
    // The five record buttons only, as the entry dialog's Cancel sets them.
    void setRecordButtons(bool entry);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void closeRefused() override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildSkyPanel();
    void buildKeyPanel();
    void buildEntryPane();
    void buildBottomBar();
    void setReadingOrder();
    void refreshData();
    void showDataError(const QString& text);
    void unselectViews();
    // The views as they were before the click the user took back.
    void keepViews();
    void noteTyping();
    // The entry pane takes input only while a record is current, and the
    // subject and details none while it is enciphered.
    void holdEntryToRecord();
    bool isEnciphered() const;
    // A key for the subject or details that they do not take: heard, and
    // told why when the appointment is enciphered.
    void entryEditRefused();

    // Layout helpers: controls read into twips and written back.
    QWidget* layoutControl(const QString& name) const;
    AgendaLayout::Boxes readBoxes() const;
    void applyBoxes(const AgendaLayout::Boxes& before, const AgendaLayout::Boxes& after);

    void showPicture(QLabel* label, const QString& file);
    static void copyPicture(const QLabel* from, QLabel* to);
    // Cifrar and Decifrar as the key panel's logic allows them.
    void showKeyButtons();

    QString m_databasePath;
    Database m_connection;
    QString m_loadError;
    QCursor m_hand;
    KeyPanel m_keyPanel{this};
    bool m_arranging = false;
    bool m_settling = false;
    bool m_keptForThisClick = false;
    QDate m_shownDay; // the calendar's day while the book shows it
    QPair<bool, bool> m_viewsBefore{true, false};
    double m_listShare = 38; // the split the window last set
};
