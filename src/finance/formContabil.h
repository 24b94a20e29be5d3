#pragma once
#include "finance/FinanceTotals.h"
#include "finance/FinanceViews.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/forms/Form.h"

#include <QSet>
#include <functional>
#include <QCursor>

class Button3D;
class DataCombo;
class DataControl;
class DataGrid;
class DataList;
class FormResizer;
class LeaderLine;
class MaskedField;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class TabDialog;
class TextBox;

// The finance book: income, expenses and bills to receive and to pay, each
// with its payment means, in a grid over Data1; the two views and their
// time spans; the totals panel; posting a paid bill; the bank and card lists
// (Data2, Data3), whose new names come through the entry dialog formAgendar.
//
// The view is the caption of optReceita, which follows the kind of the
// entry shown: the carriers txtRecDesp and txtEspecie are bound to tipo and
// especie, and every change of them resynchronises the options.
class formContabil : public Form {
    Q_OBJECT
public:
    formContabil();
    ~formContabil() override;

    // Top bar
    ToolBar* ctbBar;
    ControlArray<ToolButton> button1;
    ToolButton* ctbLancar; // "ctbLançar"
    QLabel* Image2;

    // Second bar: view switch, kind strip, time spans
    ToolBar* ctbBar3;
    ToolButton* ctbMudar;
    QFrame* Picture2;
    QGroupBox* Frame2;
    QRadioButton* optReceita;
    QRadioButton* optDespesa;
    QGroupBox* Frame5;
    QLabel* Label14;
    QFrame* Picture1;
    QGroupBox* Frame3;
    QRadioButton* OptHist;
    QRadioButton* optMesAtual;
    QRadioButton* OptMesAnt;

    // List and entry fields
    DataGrid* DBGrid1;
    DataControl* Data1;
    DataControl* Data2;
    DataControl* Data3;
    QLabel* Label1;
    MaskedField* mskData;
    QLineEdit* Text1;
    QLabel* Label8;
    QLineEdit* txtReferencia;
    QLabel* lblAgente;
    QLineEdit* txtagente;
    QLabel* Label9;
    MaskedField* mskValor;
    QLineEdit* Text2;
    QLabel* Label10;
    TextBox* txtdetalhes;
    QLineEdit* txtRecDesp;
    QLineEdit* txtEspecie;

    // Payment means
    QGroupBox* Frame1;
    QRadioButton* optDinheiro;
    QRadioButton* optCheque;
    QRadioButton* optCartao;
    QLabel* Label11;
    DataCombo* CboBanco;
    QLabel* Label12;
    QLineEdit* txtNumero;
    QLabel* Label13;
    DataCombo* CboCartao;
    ToolButton* cmdConfig;

    // Banks and cards page, in the place of Frame1
    QGroupBox* Frame4;
    TabDialog* SSTab1;
    QLineEdit* txtBanco;
    DataList* lstBanco;
    Button3D* cmdAdDb;
    Button3D* cmdExcluirB;
    Button3D* cmdSairB;
    QLineEdit* txtCartao;
    DataList* lstCartao;
    Button3D* cmdAddC;
    Button3D* cmdExcluirC;
    Button3D* cmdSairC;

    // Totals
    QGroupBox* Frame6;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    ControlArray<LeaderLine> Line1;

    // Bottom bar
    ToolBar* ctbBar2;
    ToolButton* ZazedTBButton2;
    ToolSeparator* ZazedTBSeparator1;
    ToolButton* ctbCalc;
    ToolSeparator* ZazedTBSeparator2;
    ToolButton* ctbpesquisa;
    ToolButton* ctbimprime;
    ToolButton* ctbajuda;
    ToolButton* cmdFechar;
    QLabel* Lblstatus;

    QMenu* mnuNovo;
    QAction* mnuReceita;
    QAction* mnuDespesa;
    QAction* mnuReceber;
    QAction* mnuPagar;
    FormResizer* Resize1;

    // Design size of the inner area, in twips.
    static constexpr int DesignWidth = 9600;
    static constexpr int DesignHeight = 7560;

    // Entry commands
    void Button1_Click(int index);
    void mnuReceita_Click();
    void mnuDespesa_Click();
    void mnuReceber_Click();
    void mnuPagar_Click();
    void optReceita_Click();
    void optDespesa_Click();
    void optDinheiro_Click();
    void optCheque_Click();
    void optCartao_Click();
    void SyncKindCaptions();
    void SyncMeansOptions();
    // The date check of leaving mskData; false after telling the user.
    bool mskData_LostFocus();

    // Small commands
    void ctbCalc_Click();
    void ctbajuda_Click();
    void cmdFechar_Click();
    void ctbpesquisa_Click();
    void ctbimprime_Click();
    void ZazedTBButton2_MouseEnter();
    void ZazedTBButton2_MouseExit();
    void ZazedTBButton2_Click();
    void Image2_Click();
    void ctbLancar_MouseEnter();

    // Views
    void ctbMudar_Click();
    void ctbMudar_MouseEnter();
    void OptHist_Click();
    void optMesAtual_Click();
    void OptMesAnt_Click();

    // Posting, banks and cards
    void ctbLancar_Click();
    void cmdConfig_Click();
    void lstBanco_Click(const QString& name);
    void lstCartao_Click(const QString& name);
    void cmdAddB_Click();
    void cmdAddC_Click();
    void cmdExcluirB_Click();
    void cmdExcluirC_Click();
    void cmdSairB_Click();
    void cmdSairC_Click();
    void FindBank(const QString& name);
    void FindCard(const QString& name);

    void ArrangeFinanceLayout();

    // The totals panel: two totals in their formats and the coloured balance,
    // under the captions of the view whose kinds they add up. Totals that
    // could not be read leave the amounts empty.
    void showTotals(const FinanceTotals::Totals& totals, FinanceViews::View kinds,
                    const QString& firstPattern = QStringLiteral("##,###.00"));
    // What adds the shown totals up again: their writer, so that saving or
    // deleting an entry keeps the dates and kinds the panel sums.
    void keepTotalsRecount(std::function<void()> recount);
    void recountTotals();
    void showBalance(const FinanceTotals::Balance& balance);
    void tellUnreadableAmounts(const QList<FinanceTotals::Unreadable>& rows);
    void fitAmount(QLabel* label);
    // A period of the period dialog: its totals (of the kinds of the view
    // given), its list, and no time span selected (no view handler runs).
    // False when the list could not be read.
    bool showPeriod(const FinanceViews::Source& list, const FinanceTotals::Totals& totals, FinanceViews::View kinds);
    FinanceViews::View currentView() const;

    // Edit mode (a new or edited entry) or browse mode.
    bool isEditing() const { return m_editing; }
    const Database& connection() const { return m_connection; }
    // Why the entries could not be read at load; empty when they were.
    QString loadError() const { return m_loadError; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QSet<qint64> m_toldUnreadable;
    void buildControls();
    void buildTopBars();
    void buildFields();
    void buildMeansFrame();
    void buildBanksPage();
    void buildTotals();
    void buildBottomBar();
    void bindData();
    // The counterpart box takes input only while an entry is current.
    void holdAgentToRecord();
    void agentEdited(const QString& typed);

    // Record source of Data1 and a refresh; a failure is told once.
    bool showList(const FinanceViews::Source& source);
    bool refreshList();
    void reportReadError(const QString& reason);
    // The switch to the bills view of the activation and the toggle.
    void applyViewWords(FinanceViews::View view);
    void setBrowseMode();
    void setEditMode();
    void newEntry(const QString& kind);
    void PrepareNewEntry();
    void writeKind(QRadioButton* option);
    void deleteListRow(DataControl* data);
    // The totals' captions name the kinds of this view.
    void nameTotals(FinanceViews::View kinds);
    void joinLeaderLines();
    // The amount column as wide as the widest amount of the list.
    void fitAmountColumn();
    void openListInput(const QString& caption, const QString& frameCaption);
    void monthView(int step);

    Database m_connection;
    QString m_loadError;
    QCursor m_hand;
    std::function<void()> m_recount;
    FinanceViews::View m_totalsNamed = FinanceViews::View::Income;
    bool m_editing = false;
    bool m_syncing = false;
    bool m_checkingDate = false;
};
