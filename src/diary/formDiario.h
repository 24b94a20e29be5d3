#pragma once
#include "diary/EditHistory.h"
#include "cipher/KeyPanel.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

#include <QPointer>
#include <QSet>

#include <memory>

class BodyCarrier;
class DataControl;
class DataGrid;
class FormResizer;
class MonthCalendar;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class RichTextBox;
class SplitBar;
class ToolSeparator;

// The diary's main window: the list of entries, the current entry's header
// and its rich text in the editor, the entry commands with their browse and
// edit states, the list filters, the album menu, and the format bar with the
// editor's own undo history. It lives for the whole run of the program.
class formDiario : public Form {
    Q_OBJECT
public:
    formDiario();
    ~formDiario() override;

    static QString windowCaption();

    // Data
    DataControl* Data1;
    DataGrid* DBGrid1;
    QLabel* Label1; // local
    QLabel* Label2; // assunto
    QLabel* Label3; // dayweek
    QLabel* Label4; // hora
    QLabel* Label5; // data
    QLabel* Label7;
    // Shown while the current body is too large to show whole.
    QLabel* lblParcial;
    BodyCarrier* text1;
    QLineEdit* txtCript;
    RichTextBox* rtbAstros;
    QLabel* imgCript;
    QLabel* imgCadApb;
    QLabel* imgCadFC;
    // Bars
    ToolBar* ctbBar;
    ControlArray<ToolButton> button1;
    QLabel* Image2;
    ToolBar* ctbBar2;
    ControlArray<ToolButton> ZazedTBButton2;
    ToolButton* ctbOrder;
    ToolButton* ctbCript;
    ToolButton* ctbRefresh;
    ToolButton* ctbpesquisa;
    ToolButton* ctbfechar;
    ToolButton* ctbAlbum;
    ToolButton* ctbimprime;
    ToolButton* ctbmail;
    ToolButton* ctbajuda;
    ToolButton* cmdFechar;
    QLabel* lblStatus;
    QLabel* lblNick;
    ToolBar* ctbbar3;
    // Panes
    SplitBar* mcSplit1;
    QFrame* Picture3;
    QFrame* Picture1;
    QFrame* Picture2;
    MonthCalendar* Calend1;
    // Cipher panel (its commands come with the entry encryption)
    QGroupBox* Frame2;
    QPushButton* cmdCrypt;
    QPushButton* cmdDecrypt;
    QLineEdit* txtChave;
    QLabel* Label6;
    ToolButton* ctbFecha;
    // Format bar
    ToolBar* Tb1;
    QFrame* Frame1;
    QComboBox* cboFontName;
    QComboBox* cboFontSize;
    // Hidden work controls
    QListWidget* FileListHidden;
    QLabel* Image1;
    FormResizer* Resize1;
    QMenu* mnuOrdenar;
    QAction* mnuDatasc;
    QAction* mnuDatadesc;
    QAction* mnuAssuntoasc;
    QAction* mnuAssuntodesc;
    QMenu* mnuAllPlugins;

    // A format bar button by its index (1 to 30); nullptr for a separator.
    ToolButton* Tb1Button(int index) const;

    // Commands
    void button1_Click(int index);
    void ZazedTBButton2_Click(int index);
    void ctbOrder_Click();
    void sortBy(QAction* entry);
    void ctbRefresh_Click();
    void Calend1_DateRangeSelect(const QDate& dStart, const QDate& dEnd);
    void ctbpesquisa_Click();
    void ctbfechar_Click();
    void ctbAlbum_Click();
    void mnuPlugin_Click(int index);
    void ctbajuda_Click();
    void cmdFechar_Click();
    void ctbCript_Click();
    void ctbFecha_Click();
    // Printing and mail
    void ctbimprime_Click();
    void ctbmail_Click();
    void CheckSpelling();
    // Cipher panel
    void txtChave_Change();
    void cmdCrypt_Click();
    void cmdDecrypt_Click();
    const KeyPanel& keyPanel() const { return m_keyPanel; }

    // Editor and format bar
    void Tb1_ButtonClick(int index);
    void cboFontName_Click();
    void cboFontSize_Click();
    void LoadFontCombos();
    void ShowFormatBar();
    void SyncFormatBar();
    void Undo();
    void Redo();
    const EditHistory& history() const { return m_history; }

    void ArrangeDiaryLayout();
    // Popups open at the pointer; tests read what would have opened.
    void setPopupHook(std::function<void(QMenu*)> hook) { m_popupHook = std::move(hook); }
    // The pending header dialog's OK has put the record into add or edit.
    bool isEditing() const;
    // Browse (false) or edit (true) states of "Nova" … "Cancelar".
    void setButtonStates(bool editing);
    // The list has a current entry.
    bool hasCurrentEntry() const;
    // After "Nova" or "Editar" with no row in edit (the header's Ok not yet
    // given, or the edit lost): why nothing can be stored; empty otherwise.
    QString whyNoRowInEdit();
    // The header dialog's OK has put the record into add or edit.
    void headerConfirmed() { m_headerConfirmed = true; }
    // Adds a row (or puts the current one into edit) for the header's OK;
    // the editor keeps what was typed for it.
    bool beginRecord(bool isNew);
    // The way out of an edit that "Cancelar" takes: nothing stored, the
    // entry's stored text shown again, browse states.
    void cancelEdit();
    // A text that takes no edit (partly shown, or enciphered in edit):
    // says why and answers true.
    bool refuseEdit();
    // Why the editor takes no typing now; empty when it takes it.
    QString whyNoEdit() const;
    // The diary file could not be opened; the program is ending.
    bool loadFailed() const { return m_loadFailed; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildBars();
    void buildPanes();
    void buildFormatBar();
    void buildHidden();
    void updateRecordButtons();
    void arrangePanes();
    void arrangeCipherPanel();
    int listPaneMinimumWidth() const;
    int entryPaneMinimumWidth() const;
    void lockEditor();
    void showPartlyLine();
    void announcePartlyShown();
    void syncPressedButtons();
    void setRecordSource(const QString& source, const QVariantList& params = {});
    void popup(QMenu* menu, const ToolButton* from);
    void Text1_Change();
    void txtCript_Change();
    void rtbAstros_Change();
    void updateDateLabel();
    void setTabStops(bool on);
    // Tab goes through the window as it reads: the entry commands, the
    // format bar, the list's bar, the list, the calendar, the editor, the
    // bottom bar.
    void setReadingOrder();
    void loadIntoEditor(const QString& snapshot);
    // Shows a body as a new one: its own history starts from it.
    void loadBody(const QString& markup);
    void startHistory();
    // With an entry in edit, asks whether to store it; false to stay open.
    bool mayClose();
    // Ctrl+Z and Ctrl+Y in the editor: the format bar's undo and redo.
    bool historyKey(QEvent* e);
    // A key that would change a text that takes no edit: the first of a run
    // says why, the rest beep; true when it was taken.
    bool refusedKey(QEvent* e);
    // A new run of keys: the next refused key tells again.
    void endTypingRun();
    void hover(ToolButton* button, const QString& text);
    void showKeyButtons();
    void closeKeyPanel();

    Database m_db;
    std::unique_ptr<Recordset> m_records;
    EditHistory m_history;
    KeyPanel m_keyPanel{this};
    bool m_replaying = false;
    bool m_loadFailed = false;
    bool m_headerConfirmed = false;
    bool m_announcePending = false;
    // Between "Nova" and the end of that edit.
    bool m_newEntry = false;
    // While set, a body written into text1 does not reach the editor.
    bool m_holdEditor = false;
    // The editor's markup as the entry was shown: an unchanged body is
    // stored as it came.
    QString m_loadedRtf;
    // Rows whose partly shown body was announced.
    QSet<qlonglong> m_announced;
    QColor m_lastColour = Qt::black;
    QList<ToolButton*> m_tb1;
    // The controls that lost their Tab stop to the editor, with their focus rule.
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> m_tabStops;
    bool m_tabStopsTaken = false;
    // Typing into a text that takes none was told: the rest of that run of
    // keys beeps, until the user clicks or goes elsewhere or the text changes.
    bool m_typingTold = false;
    // What the status line says of that run.
    QString m_typingNotice;
    std::function<void(QMenu*)> m_popupHook;
};
