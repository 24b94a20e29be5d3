/*
 * Builds and runs the bookkeeping window: a grid of entries, their fields, the payment means, the
 * bank and card lists and a totals panel. The constructor makes and binds the controls, and
 * Form_Load then gives the three data controls their sources. Data1 feeds both the grid and the
 * fields, and two hidden boxes pass a record's kind and means on to the options. Totals make a
 * round trip: Module1 finds this window, computes the sums, calls showTotals and leaves behind the
 * recount that recountTotals repeats.
 */
#include "finance/formContabil.h"

#include "finance/formPesquisas.h"
#include "platform/forms/FocusChain.h"
#include "platform/forms/Links.h"
#include "platform/controls/TextBox.h"
#include "finance/LeaderLine.h"
#include "finance/Module1.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FieldInput.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FitFont.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/TabDialog.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FieldSelection.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/StartProgram.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"
#include "shared/modShared.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using FinanceViews::View;

namespace {

const QString kReceita = QStringLiteral("Receita");
const QString kDespesa = QStringLiteral("Despesa");
const QString kDinheiro = QStringLiteral("Dinheiro");
const QString kCartao = QStringLiteral("Cartão");
const QString kCheque = QStringLiteral("Cheque");
// Pattern of the second total and of the balance; the first total's pattern is handed to
// showTotals by its caller.
const QString kMoney = QStringLiteral("##,###.00");

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkGreen(0, 128, 0);
const QColor kLightYellow(255, 255, 128);
const QColor kWhite(255, 255, 255);

// Radio buttons of one frame keep one selected; here both may be cleared.
void uncheck(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* o : options) {
        // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so the
        // rule is lifted for the change and put back afterwards. The click handlers do not run,
        // because setChecked does not emit clicked.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// An amount label: coloured text on the button-text colour, as designed.
void amountLabel(QLabel* label, const QColor& colour)
{
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::ButtonText));
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QLabel* labelControl(QWidget* parent, const char* name, const QRect& r, const QString& text)
{
    auto* l = makeControl<QLabel>(parent, name, r);
    l->setText(text);
    return l;
}

} // namespace

formContabil::formContabil()
{
    setObjectName(QStringLiteral("formContabil"));
    setMainWindow(true);
    setCaption(QStringLiteral("Contabilidade Pessoal"));
    setHelpContextId(5);
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    buildControls();
}

formContabil::~formContabil() = default;

void formContabil::buildControls()
{
    // Data1 holds the entries, Data2 the banks and Data3 the cards. They get their file and record
    // sources later, in Form_Load.
    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2 = new DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data3 = new DataControl(this);
    Data3->setObjectName(QStringLiteral("Data3"));
    Data1->setUnsavedText(QStringLiteral("O lançamento não foi salvo."));
    Data2->setUnsavedText(QStringLiteral("O banco não foi salvo."));
    Data3->setUnsavedText(QStringLiteral("O cartão não foi salvo."));

    // The order matters. buildBanksPage stacks its frame with Frame1 from buildMeansFrame,
    // buildBottomBar gives its status label to cmdConfig from that same frame, and bindData needs
    // the fields of the earlier steps, so it comes last.
    buildTopBars();
    buildFields();
    buildMeansFrame();
    buildBanksPage();
    buildTotals();
    buildBottomBar();
    bindData();

    mnuNovo = new QMenu(QStringLiteral("novo"), this);
    mnuNovo->setObjectName(QStringLiteral("mnuNovo"));
    mnuReceita = mnuNovo->addAction(kReceita);
    mnuReceita->setObjectName(QStringLiteral("mnuReceita"));
    mnuDespesa = mnuNovo->addAction(kDespesa);
    mnuDespesa->setObjectName(QStringLiteral("mnuDespesa"));
    mnuReceber = mnuNovo->addAction(QStringLiteral("Conta a Receber"));
    mnuReceber->setObjectName(QStringLiteral("mnuReceber"));
    mnuPagar = mnuNovo->addAction(QStringLiteral("Conta a Pagar"));
    mnuPagar->setObjectName(QStringLiteral("mnuPagar"));
    connect(mnuReceita, &QAction::triggered, this, [this] { mnuReceita_Click(); });
    connect(mnuDespesa, &QAction::triggered, this, [this] { mnuDespesa_Click(); });
    connect(mnuReceber, &QAction::triggered, this, [this] { mnuReceber_Click(); });
    connect(mnuPagar, &QAction::triggered, this, [this] { mnuPagar_Click(); });

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    // Tab order: grid, date, reference, counterpart, amount, notes.
    FocusChain::setOrder({DBGrid1, mskData, txtReferencia, txtagente, mskValor, txtdetalhes});

    setBrowseMode();

    // A pixmap is null when its file is missing or unreadable, and the system's pointing hand then
    // stands in. The picture's hot spot is at x 10, y 1.
    const QPixmap hand(Paths::inProgramFolder(QStringLiteral("mao.ico")));
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 10, 1);
}

void formContabil::buildTopBars()
{
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, 540));
    static const char* const captions[] = {"Nova", "Salvar", "Editar", "Excluir", "Cancelar"};
    // The place in captions is the button's index and the number Button1_Click receives: 0 Nova, 1
    // Salvar, 2 Editar, 3 Excluir, 4 Cancelar. agentEdited relies on 2. The last button starts at
    // 30 + 1035 * 4 = 4170 and ends at 5205, just before ctbLançar at 5325.
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(30 + 1035 * i, 15, 1035, 489));
        b->setCaption(QString::fromUtf8(captions[i]));
        button1.add(i, b);
    }
    button1.on(&ToolButton::clicked, [this](int i) { Button1_Click(i); });
    ctbLancar = makeControl<ToolButton>(ctbBar, "ctbLançar", twipsRect(5325, 15, 1035, 489));
    ctbLancar->setObjectName(QStringLiteral("ctbLançar"));
    ctbLancar->setCaption(QStringLiteral("Lançar"));
    ctbLancar->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("lancar.ico"))));
    ctbLancar->hide();
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(DesignWidth - 540, 25, 489, 489));
    Image2->setScaledContents(true);
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("emblema.ico"))));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release and calls
    // Image2_Click.
    Image2->installEventFilter(this);

    ctbBar3 = makeControl<ToolBar>(this, "ctbBar3", twipsRect(0, 540, DesignWidth, 540));
    ctbMudar = makeControl<ToolButton>(ctbBar3, "ctbMudar", twipsRect(30, 15, 1035, 489));
    ctbMudar->setCaption(QStringLiteral("Mudar"));
    ctbMudar->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("mudar.ico"))));

    Picture2 = makeControl<QFrame>(ctbBar3, "Picture2", twipsRect(1065, 0, 4266, 540));
    Frame2 = makeControl<QGroupBox>(Picture2, "Frame2", twipsRect(0, 0, 4266, 510));
    optReceita = makeControl<QRadioButton>(Frame2, "optReceita", twipsRect(240, 150, 1800, 285));
    optReceita->setText(kReceita);
    optDespesa = makeControl<QRadioButton>(Frame2, "optDespesa", twipsRect(2160, 150, 1800, 285));
    optDespesa->setText(kDespesa);
    Frame5 = makeControl<QGroupBox>(Picture2, "Frame5", twipsRect(0, 0, 4266, 510));
    Label14 = makeControl<QLabel>(Frame5, "Label14", twipsRect(0, 150, 4266, 285));
    Label14->setAlignment(Qt::AlignCenter);
    QFont bold = Label14->font();
    bold.setBold(true);
    Label14->setFont(bold);
    // Frame2 and Frame5 share one rectangle, so the one in front must paint its background to hide
    // the other.
    Frame2->setAutoFillBackground(true);
    Frame5->setAutoFillBackground(true);

    Picture1 = makeControl<QFrame>(ctbBar3, "Picture1", twipsRect(5412, 0, 4107, 540));
    Frame3 = makeControl<QGroupBox>(Picture1, "Frame3", twipsRect(0, 0, 4107, 510));
    OptHist = makeControl<QRadioButton>(Frame3, "OptHist", twipsRect(90, 150, 1200, 285));
    OptHist->setText(QStringLiteral("Histórico"));
    // Agrees with the whole history that Form_Load puts in the list.
    OptHist->setChecked(true);
    optMesAtual = makeControl<QRadioButton>(Frame3, "optMesAtual", twipsRect(1320, 150, 1200, 285));
    optMesAtual->setText(QStringLiteral("Mês Atual"));
    OptMesAnt = makeControl<QRadioButton>(Frame3, "OptMesAnt", twipsRect(2550, 150, 1540, 285));
    OptMesAnt->setText(QStringLiteral("Mês Anterior"));

    connect(ctbMudar, &ToolButton::clicked, this, [this] { ctbMudar_Click(); });
    connect(ctbMudar, &ToolButton::mouseEnter, this, [this] { ctbMudar_MouseEnter(); });
    // Lblstatus does not exist yet; the lambda reads the member when the mouse leaves, long after
    // buildBottomBar has made it.
    connect(ctbMudar, &ToolButton::mouseExit, this, [this] { Lblstatus->clear(); });
    connect(ctbLancar, &ToolButton::clicked, this, [this] { ctbLancar_Click(); });
    connect(ctbLancar, &ToolButton::mouseEnter, this, [this] { ctbLancar_MouseEnter(); });
    connect(ctbLancar, &ToolButton::mouseExit, this, [this] { Lblstatus->clear(); });
    // Connected to clicked, which Qt emits for a user's click but not for setChecked, so options
    // set from code do not run these handlers.
    connect(optReceita, &QRadioButton::clicked, this, [this] { optReceita_Click(); });
    connect(optDespesa, &QRadioButton::clicked, this, [this] { optDespesa_Click(); });
    connect(OptHist, &QRadioButton::clicked, this, [this] { OptHist_Click(); });
    connect(optMesAtual, &QRadioButton::clicked, this, [this] { optMesAtual_Click(); });
    connect(OptMesAnt, &QRadioButton::clicked, this, [this] { OptMesAnt_Click(); });
}

void formContabil::buildFields()
{
    DBGrid1 = makeControl<DataGrid>(this, "DBGrid1", twipsRect(60, 1140, 9480, 2640));
    DBGrid1->setCaption(QStringLiteral("Receitas e Despesas"));

    Label1 = labelControl(this, "Label1", twipsRect(60, 3915, 1260, 255), QStringLiteral("Data:"));
    mskData = makeControl<MaskedField>(this, "mskData", twipsRect(1380, 3870, 1410, 315));
    mskData->setEditMask(QStringLiteral("##/##/####"));
    mskData->setPromptChar(QLatin1Char('_'));
    // The whole mask: eight digits and two slashes.
    mskData->setMaxLength(10);
    // The date and the amount as the list shows them, over their fields while browsing.
    Text1 = makeControl<QLineEdit>(this, "Text1", twipsRect(1380, 3870, 1410, 315));
    FieldKeys::computed(Text1);

    Label8 = labelControl(this, "Label8", twipsRect(60, 4290, 1260, 255), QStringLiteral("Referente a:"));
    txtReferencia = makeControl<QLineEdit>(this, "txtReferencia", twipsRect(1380, 4245, 3420, 315));
    FieldInput::limitLength(txtReferencia, 50);
    lblAgente = labelControl(this, "lblAgente", twipsRect(60, 4665, 1260, 255), QStringLiteral("Recebido de:"));
    txtagente = makeControl<QLineEdit>(this, "txtagente", twipsRect(1380, 4620, 3420, 315));

    Label9 = labelControl(this, "Label9", twipsRect(60, 5040, 1260, 255), QStringLiteral("Valor:"));
    mskValor = makeControl<MaskedField>(this, "mskValor", twipsRect(1380, 4995, 1800, 315));
    mskValor->setMaxLength(64);
    mskValor->setDisplayFormat(QStringLiteral("$#,##0.00;($#,##0.00)"));
    Text2 = makeControl<QLineEdit>(this, "Text2", twipsRect(1380, 4995, 1800, 315));
    FieldKeys::computed(Text2);

    Label10 = labelControl(this, "Label10", twipsRect(60, 5415, 1260, 255), QStringLiteral("Observações:"));
    txtdetalhes = makeControl<TextBox>(this, "txtdetalhes", twipsRect(1380, 5370, 3420, 1560));
    txtdetalhes->setMaxLength(255);
    txtdetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The carriers lie in the grid's area, out of sight.
    txtRecDesp = makeHidden<QLineEdit>(this, "txtRecDesp");
    txtRecDesp->setGeometry(twipsRect(120, 3300, 1200, 285));
    txtEspecie = makeHidden<QLineEdit>(this, "txtEspecie");
    txtEspecie->setGeometry(twipsRect(1440, 3300, 1200, 285));
    // Set before textChanged is connected further down, so SyncMeansOptions is not called while
    // the option buttons of buildMeansFrame are still missing.
    txtEspecie->setText(kDinheiro);

    for (QWidget* field : {static_cast<QWidget*>(mskData), static_cast<QWidget*>(mskValor),
                           static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                           static_cast<QWidget*>(txtagente), static_cast<QWidget*>(txtReferencia)})
        FieldKeys::enterMovesNext(field);
    FieldKeys::digitsOnly(mskValor, QStringLiteral(","));
    FieldInput::amount(mskValor, 2);
    mskData->installEventFilter(this);
    mskValor->installEventFilter(this);

    // Text2 has no binding of its own and follows the bound mskValor through this signal. The
    // display format starts with $, so the R put in front makes R$. An empty amount stays empty.
    connect(mskValor, &QLineEdit::textChanged, this, [this] {
        // Only an amount gets the currency sign; anything else (the mark of
        // an unreadable stored amount) shows as it is.
        const QString shown = mskValor->formattedText();
        const bool amount = Fmt::parseMoney(mskValor->text()).has_value();
        Text2->setText(shown.isEmpty() || !amount ? shown : QStringLiteral("R") + shown);
    });
    // These hidden boxes carry the record's kind and means. textChanged also fires for text set by
    // code, so a bound record reaches the options this way, but it stays silent when the new text
    // equals the old.
    connect(txtRecDesp, &QLineEdit::textChanged, this, [this] { SyncKindCaptions(); });
    connect(txtEspecie, &QLineEdit::textChanged, this, [this] { SyncMeansOptions(); });
}

void formContabil::buildMeansFrame()
{
    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(4920, 3840, 4620, 1680));
    // Frame4 lies in the same rectangle, so Frame1 needs a filled background to cover it.
    Frame1->setAutoFillBackground(true);
    optDinheiro = makeControl<QRadioButton>(Frame1, "optDinheiro", twipsRect(120, 240, 1200, 285));
    optDinheiro->setText(kDinheiro);
    optCheque = makeControl<QRadioButton>(Frame1, "optCheque", twipsRect(1380, 240, 1100, 285));
    optCheque->setText(kCheque);
    optCartao = makeControl<QRadioButton>(Frame1, "optCartao", twipsRect(2580, 240, 1100, 285));
    optCartao->setText(kCartao);
    cmdConfig = makeControl<ToolButton>(Frame1, "cmdConfig", twipsRect(3960, 150, 480, 420));
    cmdConfig->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("financeiras.ico"))));
    cmdConfig->setHint(QStringLiteral("Financeiras"));

    Label11 = labelControl(Frame1, "Label11", twipsRect(120, 675, 640, 255), QStringLiteral("Banco"));
    CboBanco = makeControl<DataCombo>(Frame1, "CboBanco", twipsRect(780, 630, 2100, 315));
    Label12 = labelControl(Frame1, "Label12", twipsRect(2960, 675, 260, 255), QStringLiteral("nº"));
    txtNumero = makeControl<QLineEdit>(Frame1, "txtNumero", twipsRect(3240, 630, 1260, 315));
    FieldInput::limitLength(txtNumero, 15);
    Label13 = labelControl(Frame1, "Label13", twipsRect(120, 1095, 640, 255), kCartao);
    CboCartao = makeControl<DataCombo>(Frame1, "CboCartao", twipsRect(780, 1050, 2100, 315));

    connect(optDinheiro, &QRadioButton::clicked, this, [this] { optDinheiro_Click(); });
    connect(optCheque, &QRadioButton::clicked, this, [this] { optCheque_Click(); });
    connect(optCartao, &QRadioButton::clicked, this, [this] { optCartao_Click(); });
    connect(cmdConfig, &ToolButton::clicked, this, [this] { cmdConfig_Click(); });
}

void formContabil::buildBanksPage()
{
    Frame4 = makeControl<QGroupBox>(this, "Frame4", twipsRect(4920, 3840, 4620, 1680));
    Frame4->setAutoFillBackground(true);
    SSTab1 = makeControl<TabDialog>(Frame4, "SSTab1", twipsRect(60, 60, 4500, 1560));

    struct Tab {
        QLineEdit** box; const char* boxName;
        DataList** list; const char* listName;
        Button3D** add; const char* addName;
        Button3D** remove; const char* removeName;
        Button3D** leave; const char* leaveName;
    };
    // Each row pairs the addresses of five members with the names of the controls to be stored in
    // them, so one loop builds both pages. Row i belongs to titles[i]: banks first, then cards.
    const Tab tabs[] = {
        {&txtBanco, "txtBanco", &lstBanco, "lstBanco", &cmdAdDb, "cmdAdDb", &cmdExcluirB, "cmdExcluirB", &cmdSairB, "cmdSairB"},
        {&txtCartao, "txtCartao", &lstCartao, "lstCartao", &cmdAddC, "cmdAddC", &cmdExcluirC, "cmdExcluirC", &cmdSairC, "cmdSairC"},
    };
    const QString titles[] = {QStringLiteral("Bancos"), QStringLiteral("Cartões")};
    for (int i = 0; i < 2; ++i) {
        QWidget* page = SSTab1->addPage(titles[i]);
        const Tab& t = tabs[i];
        *t.box = makeControl<QLineEdit>(page, t.boxName, twipsRect(90, 60, 2700, 315));
        FieldInput::limitLength(*t.box, 25);
        *t.list = makeControl<DataList>(page, t.listName, twipsRect(90, 420, 2700, 720));
        *t.add = makeControl<Button3D>(page, t.addName, twipsRect(2940, 60, 1380, 330));
        (*t.add)->setCaption(QStringLiteral("Adicionar"));
        *t.remove = makeControl<Button3D>(page, t.removeName, twipsRect(2940, 435, 1380, 330));
        (*t.remove)->setCaption(QStringLiteral("Excluir"));
        *t.leave = makeControl<Button3D>(page, t.leaveName, twipsRect(2940, 810, 1380, 330));
        (*t.leave)->setCaption(QStringLiteral("Sair"));
    }
    // Frame1 (payment means) lies in front of the page as designed.
    ZOrder::asDesigned({Frame1, Frame4});

    connect(lstBanco, &DataList::itemClicked, this, [this](int, const QString& name) { lstBanco_Click(name); });
    connect(lstCartao, &DataList::itemClicked, this, [this](int, const QString& name) { lstCartao_Click(name); });
    connect(cmdAdDb, &QPushButton::clicked, this, [this] { cmdAddB_Click(); });
    connect(cmdAddC, &QPushButton::clicked, this, [this] { cmdAddC_Click(); });
    connect(cmdExcluirB, &QPushButton::clicked, this, [this] { cmdExcluirB_Click(); });
    connect(cmdExcluirC, &QPushButton::clicked, this, [this] { cmdExcluirC_Click(); });
    connect(cmdSairB, &QPushButton::clicked, this, [this] { cmdSairB_Click(); });
    connect(cmdSairC, &QPushButton::clicked, this, [this] { cmdSairC_Click(); });
}

void formContabil::buildTotals()
{
    Frame6 = makeControl<QGroupBox>(this, "Frame6", twipsRect(4920, 5580, 4620, 1350));
    Frame6->setTitle(QStringLiteral("Totais:"));
    // The lines first: they run under the captions and values.
    for (int i = 0; i < 3; ++i) {
        auto* line = makeControl<LeaderLine>(Frame6, "Line1", twipsRect(0, 0, 15, 15));
        Line1.add(i, line);
    }
    Line1(0)->setBorderColor(kDarkGreen);
    Line1(1)->setBorderColor(kRed);
    Line1(2)->setBorderColor(Qt::black);

    Label2 = labelControl(Frame6, "Label2", twipsRect(120, 300, 1200, 255), QStringLiteral("Receitas"));
    Label3 = makeControl<QLabel>(Frame6, "Label3", twipsRect(2640, 270, 1860, 285));
    Label4 = labelControl(Frame6, "Label4", twipsRect(120, 660, 1200, 255), QStringLiteral("Despesas"));
    Label5 = makeControl<QLabel>(Frame6, "Label5", twipsRect(2640, 630, 1860, 285));
    Label6 = labelControl(Frame6, "Label6", twipsRect(120, 1020, 1200, 255), QStringLiteral("Saldo"));
    Label7 = makeControl<QLabel>(Frame6, "Label7", twipsRect(2640, 990, 1860, 285));
    // A filled background hides the stretch of line that runs under the caption.
    for (QLabel* c : {Label2, Label4, Label6})
        c->setAutoFillBackground(true);
    amountLabel(Label3, kGreen);
    amountLabel(Label5, kRed);
    amountLabel(Label7, kLightYellow);
    // A resized amount label has to be fitted again, which eventFilter does.
    for (QLabel* amount : {Label3, Label5, Label7})
        amount->installEventFilter(this);
}

void formContabil::buildBottomBar()
{
    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - 540, DesignWidth, 540));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 30, 1050, 480));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1110, 30, 90, 480));
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1680, 30, 90, 480));

    struct Tool { ToolButton** member; const char* name; const char* picture; const char* hint; };
    const Tool tools[] = {
        {&ctbCalc, "ctbCalc", "calculadora.ico", "Calculadora"},
        {&ctbpesquisa, "ctbpesquisa", "pesquisa.ico", "Consultas"},
        {&ctbimprime, "ctbimprime", "imprimir.ico", "Imprime Listagem"},
        {&ctbajuda, "ctbajuda", "ajuda.ico", "Ajuda"},
        {&cmdFechar, "cmdFechar", "sair.ico", "Sair"},
    };
    for (const Tool& t : tools) {
        *t.member = makeControl<ToolButton>(ctbBar2, t.name, twipsRect(0, 30, 480, 480));
        (*t.member)->setPicture(QIcon(Paths::inProgramFolder(QLatin1String(t.picture))));
        (*t.member)->setHint(QString::fromUtf8(t.hint));
    }
    // The tools above are all made at x 0. The close button goes to the right end: its width of
    // 480 and a gap of 90 twips are taken from the design width.
    cmdFechar->move(Fmt::twips(DesignWidth - 480 - 90), Fmt::twips(30));
    Lblstatus = makeControl<QLabel>(ctbBar2, "Lblstatus", twipsRect(3600, 135, 4200, 270));
    // cmdConfig was made before this label existed, so it receives it here.
    ctbBar2->setStatusLabel(Lblstatus);
    cmdConfig->setStatusLabel(Lblstatus);

    connect(ctbCalc, &ToolButton::clicked, this, [this] { ctbCalc_Click(); });
    connect(ctbpesquisa, &ToolButton::clicked, this, [this] { ctbpesquisa_Click(); });
    connect(ctbimprime, &ToolButton::clicked, this, [this] { ctbimprime_Click(); });
    connect(ctbajuda, &ToolButton::clicked, this, [this] { ctbajuda_Click(); });
    connect(cmdFechar, &ToolButton::clicked, this, [this] { cmdFechar_Click(); });
    connect(ZazedTBButton2, &ToolButton::clicked, this, [this] { ZazedTBButton2_Click(); });
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] { ZazedTBButton2_MouseEnter(); });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { ZazedTBButton2_MouseExit(); });
}

void formContabil::holdAgentToRecord()
{
    // The counterpart is edited in place while browsing; with no entry
    // shown (an empty view) what is typed would have nowhere to go, so the
    // box only shows until an entry is there.
    txtagente->setReadOnly(!Data1->currentRecordset().hasCurrentRecord());
}

void formContabil::agentEdited(const QString& typed)
{
    // Typed while browsing, the counterpart opens its entry as "Editar"
    // does: "Salvar" and "Cancelar" say an entry is being typed, and no move
    // stores it unasked.
    if (m_editing || !Data1->currentRecordset().hasCurrentRecord())
        return;
    // Kept before the entry is opened, because the fields may be written again from the record and
    // lose the caret.
    const int caret = txtagente->cursorPosition();
    // 2 is "Editar". Whether it worked is read from m_editing afterwards, as the call gives no
    // result here.
    Button1_Click(2);
    if (!m_editing) {
        Data1->updateControls();   // the entry could not be opened: what it holds stays
        return;
    }
    // Puts back the keystroke that led here if opening the entry overwrote it. setText emits
    // textChanged but not textEdited, so this function is not entered again.
    if (txtagente->text() != typed) {
        txtagente->setText(typed);
        txtagente->setCursorPosition(caret);
    }
}

void formContabil::bindData()
{
    // The kind and means carriers first: their change handlers run before
    // the other fields of the record are shown.
    Data1->bind(txtRecDesp, QStringLiteral("tipo"));
    Data1->bind(txtEspecie, QStringLiteral("especie"));
    Data1->bind(mskData, QStringLiteral("data"));
    // The date is bound twice, to the field for typing and to the box shown over it. The amount is
    // bound once, since Text2 is filled from mskValor's textChanged.
    Data1->bind(Text1, QStringLiteral("data"));
    Data1->bind(txtReferencia, QStringLiteral("referencia"));
    Data1->bind(txtagente, QStringLiteral("agente"));
    Data1->bind(mskValor, QStringLiteral("valor"));
    Data1->bind(txtdetalhes, QStringLiteral("detalhes"));
    Data1->bind(txtNumero, QStringLiteral("numero"));
    Data1->bind(CboBanco, QStringLiteral("banco"));
    Data1->bind(CboCartao, QStringLiteral("cartao"));
    // Moving in the grid, refreshing, adding or cancelling shows another
    // record; the options follow it even when the carrier's text stays.
    connect(Data1, &DataControl::reposition, this, [this] {
        SyncKindCaptions();
        SyncMeansOptions();
        holdAgentToRecord();
    });
    // Sets the starting state by hand, before the first reposition arrives.
    holdAgentToRecord();
    // textEdited comes from the user's typing and not from setText. With textChanged, showing a
    // record would itself open that record for editing.
    connect(txtagente, &QLineEdit::textEdited, this, &formContabil::agentEdited);

    Data2->bind(txtBanco, QStringLiteral("banco"));
    Data3->bind(txtCartao, QStringLiteral("cartao"));
    // The combo, the list and the text box of the banks all hang on Data2, and those of the cards
    // on Data3.
    CboBanco->setRowSource(Data2, QStringLiteral("banco"));
    CboCartao->setRowSource(Data3, QStringLiteral("cartao"));
    lstBanco->setRowSource(Data2, QStringLiteral("banco"));
    lstCartao->setRowSource(Data3, QStringLiteral("cartao"));

    // A readable amount is handed on as its whole number of ten-thousandths: 12.50 is 125000. A
    // value of another type, an empty one included, goes to displayText instead of being forced
    // into a number.
    auto money = [](const QVariant& v) {
        if (v.metaType() == QMetaType::fromType<Db::Currency>())
            return Fmt::money(v.value<Db::Currency>().raw);
        return Db::displayText(Db::FieldType::Currency, v);
    };
    DBGrid1->setDataSource(Data1);
    // Positions count here: fitAmountColumn sizes column 2, the amount, by its number, and the
    // loop below hides columns 8 to 10. Moving or inserting a column means changing those numbers
    // too.
    DBGrid1->setColumns({
        {QStringLiteral("Data"), QStringLiteral("data"), {}},
        {QStringLiteral("Referência"), QStringLiteral("referencia"), {}, {}, true},
        {QStringLiteral("Valor"), QStringLiteral("valor"), money},
        {QStringLiteral("Movimentação"), QStringLiteral("tipo"), {}},
        {QStringLiteral("Agente"), QStringLiteral("agente"), {}, {}, true},
        {QStringLiteral("Espécie"), QStringLiteral("especie"), {}},
        {QStringLiteral("numero"), QStringLiteral("numero"), {}},
        {QStringLiteral("detalhes"), QStringLiteral("detalhes"), {}},
        {QStringLiteral("agente"), QStringLiteral("agente"), {}},
        {QStringLiteral("Movimentação"), QStringLiteral("tipo"), {}},
        {QString(), QString(), {}},
    });
    // The repeated columns at the end stay out of sight.
    for (int c = 8; c < 11; ++c)
        DBGrid1->view()->setColumnHidden(c, true);
}

// ---- load, activation, unload ------------------------------------------------------

void formContabil::Form_Load()
{
    BusyPointer busy;
    const QString path = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    // Holds the first failure only. When the book does not open, the refreshes below are likely to
    // fail for the same reason, and a single message with the first cause is shown at the end.
    QString failure = m_connection.isOpen() ? QString() : m_connection.lastError();

    Data1->setDatabaseName(path);
    Data2->setDatabaseName(path);
    Data3->setDatabaseName(path);
    Data2->setRecordSource(QStringLiteral("bancos"));
    Data3->setRecordSource(QStringLiteral("cartoes"));
    // newestFirst is left at false, so the history starts with the oldest day.
    const auto income = FinanceViews::historySource(View::Income);
    Data1->setRecordSource(income.sql, income.params);

    // Read now rather than at the first show, so a book that cannot be read
    // says so once, before the window appears.
    for (DataControl* data : {Data1, Data2, Data3})
        if (!data->refresh() && failure.isEmpty())
            failure = data->lastError();
    // Needs both the open m_connection and the record source set above, as it runs its own query
    // over that source.
    fitAmountColumn();
    // Finds this window again through Forms::loaded and answers by calling showTotals. It also
    // stores itself as the recount, so a later recountTotals has something to repeat.
    Module1::ComputeFinanceTotals();

    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    ArrangeFinanceLayout();
    SyncMeansOptions();
    SyncKindCaptions();

    // Told last, when the window is filled and arranged. The text also stays in m_loadError.
    if (!failure.isEmpty()) {
        m_loadError = failure;
        reportReadError(failure);
    }
}

void formContabil::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
    // Copied before the flags are cleared, because the decisions below still need them.
    const bool payables = modShared::HasPayablesToday;
    const bool receivables = modShared::HasReceivablesToday;
    const bool overdue = modShared::HasOverdueBills;
    // Cleared first: a message box below activates the window again.
    modShared::HasPayablesToday = modShared::HasReceivablesToday = modShared::HasOverdueBills = false;

    // With no flag set there is no source, and an ordinary activation leaves the list and the
    // totals as they are.
    const auto source = FinanceViews::reminderSource(payables, receivables, overdue, Clock::today());
    if (!source || !showList(*source))
        return;
    if (!overdue) {
        Module1::ComputeFinanceTotals();
        DBGrid1->setCaption(FinanceViews::wordsOf(View::Bills).gridCaption);
        return;
    }
    // The bills view first, so the totals are the bills' even when the list
    // is empty, and their captions name them.
    applyViewWords(View::Bills);
    // With the overdue flag alone, the sums take bills dated before today. If a flag for today's
    // bills is set as well, they take the bills of every date. Each call also replaces the stored
    // recount, so later saves repeat the same choice.
    if (payables || receivables)
        Module1::ComputeFinanceTotals();
    else
        Module1::ComputeOverdueTotals();
    if (payables || receivables)
        uncheck({OptHist});
}

void formContabil::Form_Unload(bool& cancel)
{
    // The window does not refuse to close here; cancel keeps the value it came with.
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    if (m_connection.isOpen())
        m_connection.close();
    m_connection = Database();
}

void formContabil::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // A minimised window has no useful size to arrange for, so the last layout stays.
    if (!isMinimized())
        ArrangeFinanceLayout();
}

bool formContabil::showList(const FinanceViews::Source& source)
{
    Data1->setRecordSource(source.sql, source.params);
    const bool ok = refreshList();
    // Comes after setRecordSource because it reads the new source from Data1. It also runs after a
    // failed refresh; the returned flag is what tells Form_Activate to leave the totals alone.
    fitAmountColumn();
    return ok;
}

void formContabil::fitAmountColumn()
{
    // The widest amount of the list by its digits: the largest and the
    // smallest (a negative one has a sign), and the mark of an unreadable one.
    const QString source = Data1->recordSource();
    // A record source is either a SELECT or a bare table name. The first becomes a subquery in
    // brackets, the second a quoted name. The source's own parameters go along, since its ? marks
    // are now inside this statement.
    const bool query = source.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    // Amounts are stored as integers. In SQLite a text value sorts above every number, so one
    // damaged amount would win a plain max. The CASE turns such values into null, which max and
    // min skip, and the third column counts them. Nulls are left out of that count, because an
    // entry without an amount is not damaged.
    const auto rs = m_connection.openRecordset(
        QStringLiteral("SELECT max(CASE WHEN typeof(valor) = 'integer' THEN valor END), "
                       "min(CASE WHEN typeof(valor) = 'integer' THEN valor END), "
                       "count(CASE WHEN typeof(valor) NOT IN ('integer', 'null') THEN 1 END) FROM ")
            + (query ? QLatin1Char('(') + source + QLatin1Char(')') : Db::quoteIdentifier(source)),
        Data1->recordSourceParams());
    // Zero is there from the start, so an empty list or a failed query still gives the column a
    // width.
    QStringList texts{Fmt::money(0)};
    if (rs->isOpen() && rs->hasCurrentRecord()) {
        // Column 0 is the largest amount and column 1 the smallest; with no integer in the list
        // both are null and are passed over. Both are needed: for 50000 and -12345000, which are
        // 5.00 and -1234.50, the smaller number is the wider text.
        for (int i = 0; i < 2; ++i)
            if (rs->value(i).typeId() == QMetaType::LongLong)
                texts << Fmt::money(rs->value(i).toLongLong());
        if (rs->value(2).toLongLong() > 0)
            texts << Db::unreadableAmount();
    }
    const QFontMetrics face = DBGrid1->view()->fontMetrics();
    // Compared by drawn width in the grid's own font, since the number of characters does not
    // settle it, above all against the mark for unreadable amounts.
    QString widest;
    for (const QString& t : texts)
        if (face.horizontalAdvance(t) > face.horizontalAdvance(widest))
            widest = t;
    // 2 is the place of the amount in setColumns.
    DBGrid1->setColumnSample(2, widest);
}

bool formContabil::refreshList()
{
    // The options are brought into line even when the refresh fails, and before the message opens,
    // so the window behind the box agrees with the record it holds. The error is shown here, and
    // callers need only the result.
    const bool ok = Data1->refresh();
    SyncKindCaptions();
    SyncMeansOptions();
    if (!ok)
        reportReadError(Data1->lastError());
    return ok;
}

void formContabil::reportReadError(const QString& reason)
{
    Dialogs::msgBox(this, QStringLiteral("Não foi possível ler os lançamentos da contabilidade.\r\n") + reason,
                    Msg::Critical);
}

// ---- totals panel ----------------------------------------------------------------

FinanceViews::View formContabil::currentView() const
{
    return FinanceViews::viewOfCaption(optReceita->text());
}

void formContabil::keepTotalsRecount(std::function<void()> recount)
{
    // Replaces the recount before it. After ComputeOverdueTotals, for example, a save adds up the
    // overdue bills again and not the whole history.
    m_recount = std::move(recount);
}

void formContabil::recountTotals()
{
    // A copy: the recount keeps itself again.
    const std::function<void()> recount = m_recount;
    // An empty std::function throws when called, so the whole history is added up if no recount
    // was stored.
    if (recount)
        recount();
    else
        Module1::ComputeFinanceTotals();
}

void formContabil::nameTotals(View kinds)
{
    // Captions already naming these kinds are kept (the designed plurals).
    if (kinds == m_totalsNamed)
        return;
    const FinanceViews::Words& w = FinanceViews::wordsOf(kinds);
    Label2->setText(w.totalCaptionA);
    Label4->setText(w.totalCaptionB);
    m_totalsNamed = kinds;
    // The caption takes the width of its new text before the lines are joined again.
    Label2->adjustSize();
    joinLeaderLines();
}

void formContabil::showTotals(const FinanceTotals::Totals& totals, View kinds, const QString& firstPattern)
{
    nameTotals(kinds);
    // A total not read is shown as nothing, not as a zero that looks real;
    // the one that was read still shows.
    if (totals.first.ok)
        Label3->setText(Fmt::money(totals.first.total.raw, firstPattern));
    else
        Label3->clear();
    if (totals.second.ok)
        Label5->setText(Fmt::money(totals.second.total.raw, kMoney));
    else
        Label5->clear();
    // A balance needs both sums; with one missing it would compare a real total with a sum that
    // was not read.
    if (totals.ok())
        showBalance(totals.balance());
    else
        Label7->clear();
    // After the texts are set, because the fitting measures them.
    for (QLabel* amount : {Label3, Label5, Label7})
        fitAmount(amount);
    // A book that cannot be read has told so already; amounts too large to
    // add up are said here.
    if (totals.overflow())
        Dialogs::msgBox(this, totals.first.overflow ? totals.first.error : totals.second.error, Msg::Exclamation);
    tellUnreadableAmounts(totals.unreadable);
}

void formContabil::tellUnreadableAmounts(const QList<FinanceTotals::Unreadable>& rows)
{
    // Each damaged entry is named once, not at every refresh of the totals.
    QStringList named;
    for (const FinanceTotals::Unreadable& row : rows) {
        // The set outlives the call, so an entry is remembered by its row for as long as the
        // window object exists.
        if (m_toldUnreadable.contains(row.row))
            continue;
        m_toldUnreadable.insert(row.row);
        // A damaged date does not convert; its stored text is then shown as it is.
        const QDate date = row.date.toDate();
        // Both values go in with one arg call. In two calls, a %2 inside a damaged date text would
        // be taken for the place of the reference.
        named << QStringLiteral("%1 \"%2\"").arg(date.isValid() ? Fmt::date(date) : row.date.toString(), row.reference);
    }
    if (named.isEmpty())
        return;
    Dialogs::msgBox(this, QStringLiteral("O valor guardado destes lançamentos não pôde ser lido e ficou fora dos totais:\r\n")
                        + named.join(QStringLiteral("\r\n")),
                    Msg::Exclamation);
}

void formContabil::fitAmount(QLabel* label)
{
    // Every digit of a total shows: an amount wider than its label is drawn
    // in a smaller size of the same face rather than cut on the left.
    const char* const design = "designFont";
    // The first call keeps the label's own font, and each later fit starts from it. Starting from
    // the current font would let the text shrink but not grow back: after a very long total, a
    // short one would stay small.
    if (!label->property(design).isValid())
        label->setProperty(design, label->font());
    // The margin counts on both sides, and 2 pixels stay free: a contents width of 120 with no
    // margin leaves 118.
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    const QFont face = fontToFit(label->property(design).value<QFont>(), label->text(), room);
    if (label->font() != face)
        label->setFont(face);
}

void formContabil::showBalance(const FinanceTotals::Balance& balance)
{
    switch (balance.colour) {
    case FinanceTotals::BalanceColour::Green:
        setTextColour(Label7, kGreen);
        // Takes the dark green of the first total's line, not the bright green used for the text.
        Line1(2)->setBorderColor(Line1(0)->borderColor());
        break;
    case FinanceTotals::BalanceColour::Red:
        setTextColour(Label7, kRed);
        Line1(2)->setBorderColor(kRed);
        break;
    case FinanceTotals::BalanceColour::White:
        setTextColour(Label7, kWhite);
        Line1(2)->setBorderColor(kWhite);
        break;
    }
    // The amount carries no sign, so the colours set above are what tells which side is larger.
    Label7->setText(Fmt::money(balance.amount.raw, kMoney));
}

// ---- small commands --------------------------------------------------------------

void formContabil::ctbCalc_Click()
{
    Lblstatus->clear();
    // A missing calculator starts nothing and says nothing.
    Ipc::startProgram(QStringLiteral("calculadora"), Ipc::WindowMode::Normal);
}

void formContabil::ctbajuda_Click()
{
    Help::pressF1(this);
    Lblstatus->clear();
}

void formContabil::cmdFechar_Click()
{
    unload();
}

namespace {

// The period dialog's kind frame and default option follow the view.
void preparePeriodDialog(formPesquisas& dialog, const QString& kindCaption)
{
    ZOrder::bringToFront(dialog.Frame2);
    // The caption stands for the view. Any caption other than these two leaves the dialog's kind
    // frame and option as they were.
    if (kindCaption == QLatin1String("Receita")) {
        ZOrder::bringToFront(dialog.FraRecDesp);
        // The numbers are those of PeriodSearches::kindsOf: 5 takes income and expenses together,
        // and 2 below takes both kinds of bill.
        dialog.optRec(5)->setChecked(true);
    } else if (kindCaption == QLatin1String("A Receber")) {
        ZOrder::bringToFront(dialog.FraConta);
        dialog.optRec(2)->setChecked(true);
    }
}

}

void formContabil::ctbpesquisa_Click()
{
    Lblstatus->clear();
    formPesquisas& dialog = Forms::get<formPesquisas>();
    // The search and the print button share this dialog, so its title is set at each opening.
    dialog.setCaption(QStringLiteral("Pesquisar Contabilidade"));
    preparePeriodDialog(dialog, optReceita->text());
    dialog.setTabIndex(dialog.mskinicio, 0);
    dialog.setTabIndex(dialog.mskfinal, 1);
    dialog.showAtFirstField(this);
}

void formContabil::ctbimprime_Click()
{
    Lblstatus->clear();
    formPesquisas& dialog = Forms::get<formPesquisas>();
    dialog.setCaption(QStringLiteral("Imprimir Contabilidade"));
    preparePeriodDialog(dialog, optReceita->text());
    dialog.mskfinal->setText(Fmt::date(Clock::today()));
    dialog.setTabIndex(dialog.mskinicio, 0);
    dialog.mskinicio->setText(Fmt::date(Clock::today()));
    // Ten characters are a whole date such as 05/03/2024, so typing replaces it. The selection has
    // to follow setText, which would clear it.
    dialog.mskinicio->setSelection(0, 10);
    dialog.showAtFirstField(this);
}

bool formContabil::showPeriod(const FinanceViews::Source& list, const FinanceTotals::Totals& totals, View kinds)
{
    showTotals(totals, kinds);
    const bool ok = showList(list);
    // A free period is none of the three spans, so none may stay selected.
    for (QRadioButton* span : {OptHist, OptMesAnt, optMesAtual}) {
        // Other listeners to the button must not take this clearing for a choice. The earlier
        // state is put back rather than false, in case the signals were already blocked.
        const bool blocked = span->blockSignals(true);
        span->setAutoExclusive(false);
        span->setChecked(false);
        span->setAutoExclusive(true);
        span->blockSignals(blocked);
    }
    return ok;
}

void formContabil::ZazedTBButton2_MouseEnter()
{
    Lblstatus->setText(InstallationSettings::instance().makerAddress());
    // The launcher's hand picture when the bar is there.
    QCursor hand = m_hand;
    // m_hand stays unless the launcher is loaded, has an Image2 label and that label holds a
    // picture.
    if (Form* launcher = Links::formIfLoaded(QStringLiteral("FormSol")))
        if (auto* picture = Links::member<QLabel>(*launcher, QStringLiteral("Image2")))
            if (!picture->pixmap().isNull())
                hand = QCursor(picture->pixmap(), 10, 1);
    ZazedTBButton2->setCursor(hand);
}

void formContabil::ZazedTBButton2_MouseExit()
{
    Lblstatus->clear();
    ZazedTBButton2->unsetCursor();
}

void formContabil::ZazedTBButton2_Click()
{
    ZazedTBButton2->unsetCursor();
    // Only a web address is opened: the setting must not start a program.
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void formContabil::Image2_Click()
{
    // The launcher owns the credits; found by name so the book does not depend on it.
    // The bar may be closed already (the book stays open): then there is no credits panel.
    if (Form* launcher = Links::formIfLoaded(QStringLiteral("FormSol")))
        Links::call(launcher, "startCreditsFromBook");
}

void formContabil::ctbLancar_MouseEnter()
{
    // With neither option chosen the status text is left alone.
    if (optReceita->isChecked())
        Lblstatus->setText(QStringLiteral("Lançar em Receitas"));
    else if (optDespesa->isChecked())
        Lblstatus->setText(QStringLiteral("Lançar em Despesas"));
}

bool formContabil::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Image2 && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        // Counts as a click only if the left button is let go over the picture, so dragging off it
        // cancels. The position is in the label's own coordinates, the same as rect().
        if (me->button() == Qt::LeftButton && Image2->rect().contains(me->position().toPoint())) {
            Image2_Click();
            return true;
        }
    }
    // The date is checked on leaving the field, and just while an entry is edited. m_checkingDate
    // and isUnloading hold it back, so a focus change during a check or while closing does not
    // start another.
    if (watched == mskData && e->type() == QEvent::FocusOut && m_editing && !m_checkingDate && !isUnloading()) {
        // Switching to another window is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            mskData_LostFocus();
    }
    // A new size changes the room for the digits, so the font is chosen again from the label's
    // first one.
    if ((watched == Label3 || watched == Label5 || watched == Label7) && e->type() == QEvent::Resize)
        fitAmount(static_cast<QLabel*>(watched));
    // Arriving at the amount selects it; its window coming back leaves it as it was.
    if (watched == mskValor && e->type() == QEvent::FocusIn && !FieldSelection::cameBack(mskValor)) {
        // After the click has placed the cursor. The first 8 characters,
        // or the whole amount when it is longer: typing over a part of it
        // would leave the rest of the old digits in the new amount.
        QTimer::singleShot(0, this, [this] {
            // Runs once the event loop is reached again, and not at all if the window is gone by
            // then. For 12,50, with 5 characters, the length asked for is 8; for 1234567,89 it is
            // 10.
            mskValor->setSelStart(0);
            mskValor->setSelLength(qMax(8, int(mskValor->text().size())));
        });
    }
    // Apart from the picture's click, events are passed on from here, so the fields still get
    // their own focus handling.
    return Form::eventFilter(watched, e);
}
