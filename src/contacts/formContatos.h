#pragma once
#include "contacts/ContactSources.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/TabDialog.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

#include <QCursor>
#include <QVariant>

class DataControl;
class DataGrid;
class FormResizer;
class HyperlinkLabel;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTimer;

// The contacts book: the contacts of the table contatos in a list, the
// current contact's photo, address, work and internet data, age and sign,
// and the book's actions on two toolbars and three popup menus.
//
// Everything goes through the data control Data1. The window itself writes
// only two things: it deletes the current contact and stores its photo.
class formContatos : public Form {
    Q_OBJECT
public:
    formContatos();
    ~formContatos() override;

    // Top bar
    ToolBar* ctbBar;
    ControlArray<ToolButton> button1;
    QLabel* Image2;

    // Contact list
    DataGrid* DBGrid1;
    DataControl* Data1;

    // Record view
    QLabel* OLE1;
    QLabel* lblnick;
    QLabel* lblprofissao;
    // Telephone frame, fax frame at the same place, and their switch.
    QFrame* Frame1;
    QRadioButton* Option3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* lbltel;
    QPushButton* cmdDial;
    QFrame* Frame3;
    QRadioButton* optFax1;
    QRadioButton* optFax2;
    QLabel* lblfax;
    QFrame* Frame2;
    QToolButton* Option4;
    QToolButton* Option5;
    TabDialog* SSTab1;
    QLabel* lblnome;
    QLabel* lblendereco;
    QLabel* lblbairro;
    QLabel* lblcidade;
    QLabel* lblcep;
    QLabel* lbluf;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    HyperlinkLabel* hyLabel1;
    HyperlinkLabel* HyLabel2;
    QLabel* Label2;
    QLabel* Label3;
    QPlainTextEdit* Text2;
    QLabel* Label5;
    QPlainTextEdit* txtComments;

    // Bound members out of sight: other windows and the procedures read them.
    QLineEdit* Text1;
    QLineEdit* txtsigno;
    QLabel* Lblnasc;
    QLabel* Label1;
    QLabel* lblHP;
    QLineEdit* txtdddres;
    QLineEdit* txttelres;
    QLineEdit* txtdddcel;
    QLineEdit* txttelcel;
    QLineEdit* txtdddtrab;
    QLineEdit* txttelTrab;
    QLineEdit* txtramal;
    QLineEdit* txtDFax1;
    QLineEdit* txtFax1;
    QLineEdit* txtDFax2;
    QLineEdit* txtFax2;
    QListWidget* File1;
    QListWidget* FileListHidden;

    // Bottom bar
    ToolBar* ctbBar2;
    ToolButton* ZazedTBButton2;
    ToolSeparator* ZazedTBSeparator1;
    ToolButton* ctbOrdenar;
    ToolSeparator* ZazedTBSeparator2;
    ToolButton* ctbpesquisa;
    ToolButton* ctbfechar;
    ToolButton* ctbimprime;
    ToolButton* ctbAjuda;
    ToolSeparator* Separator3;
    ToolButton* ctbBio;
    QLabel* Lblstatus;
    QLabel* Picture4;
    QLabel* Lblidade;
    QLabel* pictAstros;
    ToolButton* cmdFechar;

    // Popup menus
    QMenu* mnuOrdenar;
    QAction* mnuNome;
    QAction* mnuNick;
    QAction* mnuData;
    QAction* mnuSepara;
    QAction* mnuAsc;
    QAction* mnuDesc;
    QMenu* mnuAllPlugins;
    QMenu* mnuABio;

    FormResizer* Resize1;

    // Design size of the inner area, in twips.
    static constexpr int DesignWidth = 8700;
    static constexpr int DesignHeight = 6315;

    // Event handlers (public so other windows and tests can drive them).
    void Button1_Click(int index);
    void ctbOrdenar_Click();
    void ctbpesquisa_Click();
    void ctbfechar_Click();
    void ctbimprime_Click();
    void ctbAjuda_Click();
    void ctbBio_Click();
    void cmdFechar_Click();
    void ZazedTBButton2_MouseEnter();
    void ZazedTBButton2_MouseExit();
    void ZazedTBButton2_Click();
    void Image2_Click();
    void mnuNome_Click();
    void mnuNick_Click();
    void mnuData_Click();
    void mnuAsc_Click();
    void mnuDesc_Click();
    void mnuPlugin_Click(int index);
    void mnuBio_Click(int index);

    // Record view
    void ShowContactSignIcon();
    void Lblnasc_Change();
    void Label1_Change();
    void lblHP_Change();
    void Lblidade_MouseMove();
    void pictAstros_MouseMove();
    void pictAstros_Click();
    void hyLabel1_Click();
    void HyLabel2_Click();
    // Shows the current contact's photo fitted into OLE1.
    void showPhoto();

    // Telephone and fax pickers and dialing.
    void ChooseShownPhone();
    void ChooseShownFax();
    void Option3_Click();
    void Option1_Click();
    void Option2_Click();
    void Option2_MouseMove();
    void optFax1_Click();
    void optFax2_Click();
    void Option4_Click();
    void Option5_Click();
    void cmdDial_Click();
    // Writes lbltel and runs its change (the dial button's state).
    void setShownPhone(const QString& text);

    void ArrangeContactsLayout();

    // The book's own connection (open from load to unload when it could be opened).
    const Database& connection() const { return m_connection; }
    // Why the contacts could not be read at load; empty when they were.
    QString loadError() const { return m_loadError; }
    ContactSources::SortMarks sortMarks() const { return m_sort; }
    // Lists the contacts of a search; on failure says why, keeps the list
    // as it was and gives false.
    bool showContacts(const ContactSources::Source& source);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildRecordView();
    void buildBottomBar();
    void buildMenus();
    void buildPhoneFrames();
    QLabel* tabLabel(QWidget* page, const char* name, int left, int top, int width, const QString& field);

    // Replaces the list's record source; on failure says why, and the list
    // and the current contact stay as they were.
    bool replaceSource(const QString& sql, const QVariantList& params, const QString& failure);
    void sortBy(ContactSources::SortEntry entry);
    void showSortMarks();
    void deleteCurrent();
    void insertPhoto();
    void showBioButton();
    // The change events of the bound labels: run when a caption changed.
    void boundLabelsMoved();
    void showPicture(QLabel* label, const QString& file) const;

    QString m_loadError;
    QVariantList m_params; // of the record source in use
    Database m_connection;
    QCursor m_hand;
    ContactSources::SortMarks m_sort;
    QString m_shownBirth;
    QString m_shownMail;
    QString m_shownHome;
    bool m_phonesChanged = false;
    bool m_faxesChanged = false;
    QTimer* m_photoTimer = nullptr;
};
