#include "diary/formDiario.h"

#include "diary/BodyCarrier.h"
#include "diary/formAgendar.h"
#include "diary/formPesquisas.h"
#include "cipher/modCreateTheWheels.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/BoundControls.h"
#include "platform/db/DataControl.h"
#include "platform/db/RecordSteps.h"
#include "platform/forms/Application.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FocusChain.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/WindowDirectory.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"
#include "pluginhost/modPlugin.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sizes in twips, as the window was designed.
constexpr int DesignWidth = 9600;
constexpr int DesignHeight = 7200;
constexpr int BarHeight = 615;
constexpr int Bar2Height = 420;
constexpr int Tb1Height = 420;
constexpr int ListWidth = 3300;
constexpr int CalendarHeight = 2415;
constexpr int Bar3Height = 420;
constexpr int HeaderHeight = 720;
// Pixels around the cipher panel's boxes and buttons.
constexpr int PanelMargin = 6;
// How long a write waits on a book another program holds, in milliseconds.
constexpr int BusyWaitMs = 250;

const QString kAllNewest = QStringLiteral("select * from diario order by data desc");

int px(double twips)
{
    return std::max(0, Fmt::twips(int(std::lround(twips))));
}

int tw(int pixels)
{
    return pixels * Fmt::TwipsPerPixel;
}

QIcon programPicture(const QString& name)
{
    return QIcon(Paths::inProgramFolder(name));
}

} // namespace

QString formDiario::windowCaption()
{
    return QStringLiteral("Idéias, Diário, Notas...");
}

formDiario::formDiario()
{
    setObjectName(QStringLiteral("formDiario"));
    setMainWindow(true);
    setCaption(windowCaption());
    // The launcher closes the diary by the program's title.
    setProperty("applicationTitle", QStringLiteral("Vezevu"));
    setHelpContextId(7);
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    buildHidden();
    buildPanes();
    buildBars();
    buildFormatBar();
    setReadingOrder();
    connect(mcSplit1, &SplitBar::resized, this, &formDiario::arrangePanes);
}

formDiario::~formDiario() = default;

void formDiario::buildHidden()
{
    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setUnsavedText(QStringLiteral("A nota não foi salva."));
    text1 = makeControl<BodyCarrier>(this, "text1");
    txtCript = makeHidden<QLineEdit>(this, "txtCript");
    imgCadApb = makeHidden<QLabel>(this, "imgCadApb");
    imgCadApb->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("cadeadoabertocor.ico"))));
    imgCadFC = makeHidden<QLabel>(this, "imgCadFC");
    imgCadFC->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("cadeadofechadocor.ico"))));
    FileListHidden = makeHidden<QListWidget>(this, "FileListHidden");
    Image1 = makeHidden<QLabel>(this, "Image1");
    Image1->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("mao.ico"))));
    lblNick = makeHidden<QLabel>(this, "lblNick");

    mnuOrdenar = new QMenu(QStringLiteral("ordenar"), this);
    mnuOrdenar->setObjectName(QStringLiteral("mnuOrdenar"));
    QMenu* byDate = mnuOrdenar->addMenu(QStringLiteral("Data"));
    byDate->setObjectName(QStringLiteral("mnuData"));
    mnuDatasc = byDate->addAction(QStringLiteral("Ascendente"));
    mnuDatasc->setObjectName(QStringLiteral("mnuDatasc"));
    mnuDatadesc = byDate->addAction(QStringLiteral("Descendente"));
    mnuDatadesc->setObjectName(QStringLiteral("mnuDatadesc"));
    mnuOrdenar->addSeparator()->setObjectName(QStringLiteral("mnusep"));
    QMenu* byTitle = mnuOrdenar->addMenu(QStringLiteral("Assunto"));
    byTitle->setObjectName(QStringLiteral("mnuAssunto"));
    mnuAssuntoasc = byTitle->addAction(QStringLiteral("Ascendente"));
    mnuAssuntoasc->setObjectName(QStringLiteral("mnuAssuntoasc"));
    mnuAssuntodesc = byTitle->addAction(QStringLiteral("Descendente"));
    mnuAssuntodesc->setObjectName(QStringLiteral("mnuAssuntodesc"));
    for (QAction* a : {mnuDatasc, mnuDatadesc, mnuAssuntoasc, mnuAssuntodesc})
        connect(a, &QAction::triggered, this, [this, a] { sortBy(a); });

    mnuAllPlugins = new QMenu(QStringLiteral("Go!"), this);
    // The plug-in menu array the plug-in host fills by name; element 0 is
    // the empty design element.
    mnuAllPlugins->setObjectName(QStringLiteral("mnuPlugin"));
    mnuAllPlugins->addAction(QString())->setVisible(false);
    connect(mnuAllPlugins, &QMenu::triggered, this,
            [this](QAction* a) { mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a))); });

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
}

void formDiario::buildPanes()
{
    const int splitHeight = DesignHeight - BarHeight - Bar2Height;
    mcSplit1 = makeControl<SplitBar>(this, "mcSplit1", twipsRect(0, BarHeight, DesignWidth, splitHeight));
    mcSplit1->setOrientation(SplitBar::SideBySide);
    mcSplit1->setSplitPercent(28);
    mcSplit1->setSplitterWidth(Fmt::twips(30));

    Picture3 = makeControl<QFrame>(mcSplit1, "Picture3", twipsRect(0, 0, ListWidth, splitHeight));
    ctbbar3 = makeControl<ToolBar>(Picture3, "ctbbar3", twipsRect(0, 0, ListWidth, Bar3Height));
    DBGrid1 = makeControl<DataGrid>(Picture3, "DBGrid1",
                                    twipsRect(0, Bar3Height, ListWidth, splitHeight - Bar3Height - CalendarHeight));
    Calend1 = makeControl<MonthCalendar>(Picture3, "Calend1",
                                         twipsRect(0, splitHeight - CalendarHeight, ListWidth, CalendarHeight));
    Frame2 = makeControl<QGroupBox>(Picture3, "Frame2",
                                    twipsRect(0, splitHeight - CalendarHeight, ListWidth, CalendarHeight));
    Frame2->setTitle(QStringLiteral("Criptografia:"));
    Frame2->setAutoFillBackground(true);
    Label6 = makeControl<QLabel>(Frame2, "Label6", twipsRect(120, 360, 900, 255));
    Label6->setText(QStringLiteral("Chave:"));
    txtChave = makeControl<QLineEdit>(Frame2, "txtChave", twipsRect(120, 660, 3000, 315));
    txtChave->setEchoMode(QLineEdit::Password);
    cmdCrypt = makeControl<QPushButton>(Frame2, "cmdCrypt", twipsRect(120, 1140, 1400, 375));
    cmdCrypt->setText(QStringLiteral("Cifrar"));
    cmdCrypt->setEnabled(false);
    cmdDecrypt = makeControl<QPushButton>(Frame2, "cmdDecrypt", twipsRect(1680, 1140, 1400, 375));
    cmdDecrypt->setText(QStringLiteral("Decifrar"));
    cmdDecrypt->setEnabled(false);
    ctbFecha = makeControl<ToolButton>(Frame2, "ctbFecha", twipsRect(2880, 120, 330, 330));
    ctbFecha->setPicture(programPicture(QStringLiteral("sair.ico")));
    Frame2->hide();

    Picture1 = makeControl<QFrame>(mcSplit1, "Picture1", twipsRect(ListWidth + 30, 0, DesignWidth - ListWidth - 30, splitHeight));
    Picture2 = makeControl<QFrame>(Picture1, "Picture2", twipsRect(0, 0, DesignWidth - ListWidth - 30, HeaderHeight));
    imgCript = makeControl<QLabel>(Picture2, "imgCript", twipsRect(60, 60, 480, 480));
    imgCript->setScaledContents(true);
    Label2 = makeControl<QLabel>(Picture2, "Label2", twipsRect(660, 45, 4000, 285));
    QFont title = Label2->font();
    title.setBold(true);
    Label2->setFont(title);
    Label1 = makeControl<QLabel>(Picture2, "Label1", twipsRect(660, 375, 2000, 255));
    Label7 = makeControl<QLabel>(Picture2, "Label7", twipsRect(2760, 375, 2400, 255));
    Label4 = makeControl<QLabel>(Picture2, "Label4", twipsRect(5200, 375, 900, 255));
    // The weekday and the date are read through Label7.
    Label3 = makeHidden<QLabel>(Picture2, "Label3");
    Label5 = makeHidden<QLabel>(Picture2, "Label5");
    lblParcial = makeControl<QLabel>(Picture1, "lblParcial", twipsRect(0, HeaderHeight, DesignWidth - ListWidth - 30, 255));
    lblParcial->setText(QStringLiteral("Só o começo desta nota é mostrado: ela é grande demais para ser mostrada "
                                       "inteira e não pode ser alterada aqui."));
    lblParcial->setWordWrap(true);
    lblParcial->setContentsMargins(4, 2, 4, 2);
    lblParcial->hide();
    rtbAstros = makeControl<RichTextBox>(Picture1, "rtbAstros",
                                         twipsRect(0, HeaderHeight, DesignWidth - ListWidth - 30, splitHeight - HeaderHeight));
    mcSplit1->setPanes(Picture3, Picture1);

    Data1->bind(Label1, QStringLiteral("local"));
    Data1->bind(Label2, QStringLiteral("assunto"));
    Data1->bind(Label3, QStringLiteral("dayweek"));
    Data1->bind(Label4, QStringLiteral("hora"));
    Data1->bind(Label5, QStringLiteral("data"));
    Data1->bind(std::make_unique<BodyCarrierBinding>(text1), QStringLiteral("texto"));
    Data1->bind(txtCript, QStringLiteral("cript"));
    DBGrid1->setDataSource(Data1);
    DBGrid1->setColumns({
        {QStringLiteral("Assunto"), QStringLiteral("assunto"), {}},
        {QStringLiteral("Data"), QStringLiteral("data"), {}},
        {QStringLiteral("local"), QStringLiteral("local"), {}},
        {QStringLiteral("texto"), QStringLiteral("texto"), {}},
        {QStringLiteral("dayweek"), QStringLiteral("dayweek"), {}},
        {QStringLiteral("hora"), QStringLiteral("hora"), {}},
        {QStringLiteral("Título"), QStringLiteral("assunto"), {}},
        {QStringLiteral("cript"), QStringLiteral("cript"), {}},
    });
    // Only the title and the date show.
    for (int c = 2; c < 8; ++c)
        DBGrid1->view()->setColumnHidden(c, true);
    // The title takes what the date leaves of the pane.
    DBGrid1->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(text1, &BodyCarrier::changed, this, &formDiario::Text1_Change);
    connect(txtCript, &QLineEdit::textChanged, this, &formDiario::txtCript_Change);
    connect(Data1, &DataControl::reposition, this, &formDiario::updateDateLabel);
    connect(Data1, &DataControl::reposition, this, &formDiario::updateRecordButtons);
    connect(Calend1, &MonthCalendar::dateRangeSelect, this, &formDiario::Calend1_DateRangeSelect);
    connect(ctbFecha, &ToolButton::clicked, this, &formDiario::ctbFecha_Click);
    connect(txtChave, &QLineEdit::textChanged, this, &formDiario::txtChave_Change);
    connect(cmdCrypt, &QPushButton::clicked, this, &formDiario::cmdCrypt_Click);
    connect(cmdDecrypt, &QPushButton::clicked, this, &formDiario::cmdDecrypt_Click);
    // The window keeps the editor's history itself, one per entry: the
    // toolkit's own would reach back into the entry shown before.
    rtbAstros->setUndoRedoEnabled(false);
    connect(rtbAstros, &QTextEdit::textChanged, this, &formDiario::rtbAstros_Change);
    connect(rtbAstros, &QTextEdit::selectionChanged, this, &formDiario::SyncFormatBar);
    connect(rtbAstros, &QTextEdit::cursorPositionChanged, this, &formDiario::SyncFormatBar);
    rtbAstros->installEventFilter(this);
    rtbAstros->viewport()->installEventFilter(this);
    // Another text shown, or the editor opened or closed to typing: a key
    // refused then starts a new run.
    connect(rtbAstros, &QTextEdit::textChanged, this, &formDiario::endTypingRun);
}

void formDiario::hover(ToolButton* button, const QString& text)
{
    button->setHint(text);
    button->setStatusLabel(lblStatus);
}

void formDiario::buildBars()
{
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, BarHeight));
    // The underlined letters work with Alt, so an entry is kept without the mouse.
    static const char* const captions[] = {"&Nova", "&Salvar", "&Editar", "E&xcluir", "&Cancelar"};
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(60 + i * 1050, 0, 1050, 557));
        b->setObjectName(QStringLiteral("button1_%1").arg(i));
        b->setCaption(QString::fromUtf8(captions[i]));
        b->setEnabled(i != 1 && i != 4);
        b->installEventFilter(this);
        button1.add(i, b);
    }
    button1.on(&ToolButton::clicked, [this](int i) { button1_Click(i); });
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(DesignWidth - 620, 29, 557, 557));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("diario.ico"))));
    Image2->setScaledContents(true);

    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - Bar2Height, DesignWidth, Bar2Height));
    lblStatus = makeControl<QLabel>(ctbBar2, "lblStatus", twipsRect(2805, 90, 3000, 255));
    ctbBar2->setStatusLabel(lblStatus);
    ctbbar3->setStatusLabel(lblStatus);
    auto pictureButton = [this](QWidget* bar, const char* name, int left, const QString& picture, const QString& hint) {
        auto* b = makeControl<ToolButton>(bar, name, twipsRect(left, 30, 345, 330));
        b->setPicture(programPicture(picture));
        b->setIconSize(QSize(16, 16));
        hover(b, hint);
        return b;
    };
    static const char* const navPictures[] = {"voltar.ico", "avancar.ico", "emblema.ico"};
    const QString navHints[] = {QStringLiteral("Registro Anterior"), QStringLiteral("Próximo Registro"),
                                InstallationSettings::instance().makerAddress()};
    for (int i = 0; i < 3; ++i) {
        auto* b = pictureButton(ctbBar2, "ZazedTBButton2", 60 + i * 360, QString::fromLatin1(navPictures[i]), navHints[i]);
        b->setObjectName(QStringLiteral("ZazedTBButton2_%1").arg(i));
        ZazedTBButton2.add(i, b);
    }
    ZazedTBButton2.on(&ToolButton::clicked, [this](int i) { ZazedTBButton2_Click(i); });
    // Over the maker's button the pointer is the hand.
    connect(ZazedTBButton2(2), &ToolButton::mouseEnter, this, [this] { setCursor(QCursor(Image1->pixmap())); });
    connect(ZazedTBButton2(2), &ToolButton::mouseExit, this, [this] { unsetCursor(); });
    ctbAlbum = pictureButton(ctbBar2, "ctbAlbum", 1260, QStringLiteral("album.ico"), QStringLiteral("Album de Imagens"));
    ctbimprime = pictureButton(ctbBar2, "ctbimprime", 1620, QStringLiteral("imprimir.ico"), QStringLiteral("Imprimir"));
    ctbmail = pictureButton(ctbBar2, "ctbmail", 1980, QStringLiteral("enviar.ico"), QStringLiteral("Enviar"));
    ctbajuda = pictureButton(ctbBar2, "ctbajuda", 2340, QStringLiteral("ajuda.ico"), QStringLiteral("Ajuda"));
    cmdFechar = pictureButton(ctbBar2, "cmdFechar", DesignWidth - 420, QStringLiteral("sair.ico"), QStringLiteral("Fechar"));

    ctbOrder = pictureButton(ctbbar3, "ctbOrder", 60, QStringLiteral("ordenar.ico"), QStringLiteral("Ordenar"));
    ctbCript = pictureButton(ctbbar3, "ctbCript", 420, QStringLiteral("chave.ico"), QStringLiteral("Criptografia"));
    ctbRefresh = pictureButton(ctbbar3, "ctbRefresh", 780, QStringLiteral("recarregar.ico"), QStringLiteral("Recarregar"));
    ctbfechar = pictureButton(ctbbar3, "ctbfechar", 1140, QStringLiteral("fecharpesquisa.ico"), QStringLiteral("Fechar Pesquisa"));
    ctbpesquisa = pictureButton(ctbbar3, "ctbpesquisa", 1140, QStringLiteral("pesquisa.ico"), QStringLiteral("Pesquisar"));
    ZOrder::asDesigned({ctbpesquisa, ctbfechar});

    connect(ctbOrder, &ToolButton::clicked, this, &formDiario::ctbOrder_Click);
    connect(ctbCript, &ToolButton::clicked, this, &formDiario::ctbCript_Click);
    connect(ctbRefresh, &ToolButton::clicked, this, &formDiario::ctbRefresh_Click);
    connect(ctbpesquisa, &ToolButton::clicked, this, &formDiario::ctbpesquisa_Click);
    connect(ctbfechar, &ToolButton::clicked, this, &formDiario::ctbfechar_Click);
    connect(ctbAlbum, &ToolButton::clicked, this, &formDiario::ctbAlbum_Click);
    connect(ctbajuda, &ToolButton::clicked, this, &formDiario::ctbajuda_Click);
    connect(ctbimprime, &ToolButton::clicked, this, &formDiario::ctbimprime_Click);
    connect(ctbmail, &ToolButton::clicked, this, &formDiario::ctbmail_Click);
    connect(cmdFechar, &ToolButton::clicked, this, &formDiario::cmdFechar_Click);
}

void formDiario::Form_Load()
{
    BusyPointer busy;
    Help::setHelpFile(Paths::inProgramFolder(QStringLiteral("Corvane.hlp")));
    const QString path = Paths::inProgramFolder(QStringLiteral("diario.mdb"));
    m_db = Database::openBook(QStringLiteral("diario.mdb"));
    if (m_db.isOpen())
        m_records = m_db.openRecordset(QStringLiteral("diario"));
    if (!m_db.isOpen() || !m_records) {
        // The file is left as it is; the message never holds the password.
        const QString reason = m_db.isOpen() ? QString() : m_db.lastError();
        Dialogs::msgBox(this, QStringLiteral("Não foi possível abrir o diário %1.").arg(path)
                            + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
                        Msg::Critical);
        m_loadFailed = true;
        endProgram(1);
        return;
    }
    // The diary is the only program that writes its book: a lock held by
    // anything else is not about to end, and waiting on it would freeze the
    // window for seconds before "Salvar" says the book is busy.
    m_db.scalar(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyWaitMs));
    Data1->setDatabase(m_db);
    if (m_records->recordCount() < 1) {
        button1(2)->setEnabled(false);
        button1(3)->setEnabled(false);
    }
    Data1->setRecordSource(kAllNewest);
    modCreateTheWheels::CreateTheWheels();
    LoadFontCombos();
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    Picture3->setMinimumWidth(listPaneMinimumWidth());
    Picture1->setMinimumWidth(entryPaneMinimumWidth());
    mcSplit1->setPanes(Picture3, Picture1);
    ArrangeDiaryLayout();
    QString error;
    if (!modPlugin::LoadPluginAlb(*this, &error))
        Dialogs::msgBox(this, QStringLiteral("O álbum de imagens não pôde ser listado e fica fora do menu.\r\n") + error,
                        Msg::Exclamation);
    // The list now rather than at the first show, so the first entry is in
    // the editor (and in the history) when the window appears.
    if (!Data1->refresh())
        Dialogs::msgBox(this, QStringLiteral("Não foi possível ler as notas do diário.\r\n") + Data1->lastError(),
                        Msg::Critical);
    // An empty diary shows no entry to lock the editor: it is locked here,
    // or what is typed into it would go at "Nova" without a word.
    lockEditor();
}

void formDiario::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // The close box, and a close request from another program, ask first.
    if (unloadMode == 0 && !mayClose())
        cancel = true;
}

bool formDiario::mayClose()
{
    if (!button1(1)->isEnabled())
        return true;
    switch (Dialogs::msgBox(this, QStringLiteral("Deseja salvar as alterações?"), Msg::YesNoCancel | Msg::Question)) {
    case Msg::Yes:
        button1_Click(1);
        // A save that could not be done has said why; the window stays.
        return !button1(1)->isEnabled();
    case Msg::No:
        cancelEdit();
        return true;
    default:
        return false;
    }
}

void formDiario::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    // Every other window of the program goes too, last loaded first.
    FormRegistry& registry = FormRegistry::instance();
    for (int n = int(registry.forms().size()); n > 0; --n) {
        Form* f = registry.forms().at(n - 1);
        if (f != this)
            f->unload();
        if (n > int(registry.forms().size()))
            n = int(registry.forms().size()) + 1;
    }
}

void formDiario::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    if (!isMinimized())
        ArrangeDiaryLayout();
}

bool formDiario::isEditing() const
{
    return Data1->currentRecordset().isOpen() && Data1->currentRecordset().editMode() != EditMode::None;
}

void formDiario::setButtonStates(bool editing)
{
    button1(0)->setEnabled(!editing);
    button1(1)->setEnabled(editing);
    button1(2)->setEnabled(!editing);
    button1(3)->setEnabled(!editing);
    button1(4)->setEnabled(editing);
    if (!editing)
        m_newEntry = false;
    updateRecordButtons();
    // While an entry is in edit nothing moves to another entry: the move
    // would store or drop what was typed.
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, Calend1, ctbOrder, ctbRefresh, ctbpesquisa, ctbfechar,
                                                      ZazedTBButton2(0), ZazedTBButton2(1)})
        w->setEnabled(!editing);
    if (auto* search = Forms::loaded<Vezevu::formPesquisas>()) {
        search->setEnabled(!editing);
        // Disabled, it lost its focus; given back, its text takes the keys again.
        if (!editing && (!search->focusWidget() || !search->focusWidget()->isEnabled()))
            search->Text2->setFocus();
    }
    lockEditor();
}

void formDiario::lockEditor()
{
    // Only "Salvar" stores the text, so it takes typing only in edit: typed
    // while an entry is only shown, it would be dropped without a word. It
    // keeps a caret for reading and copying. An enciphered body is kept as
    // stored at "Salvar", so it takes none in edit either; the empty page of
    // a new entry is not that body.
    const bool editing = button1(1)->isEnabled();
    const bool enciphered = txtCript->text().compare(QLatin1String("sim"), Qt::CaseInsensitive) == 0;
    rtbAstros->setReadOnly(!editing || (enciphered && !m_newEntry));
    endTypingRun();
    // Tab types a tab only where typing goes in; in a box that takes none it
    // goes on to the next control.
    if (rtbAstros->hasFocus())
        setTabStops(!rtbAstros->takesEdits());
}

QString formDiario::whyNoEdit() const
{
    if (rtbAstros->takesEdits())
        return {};
    if (!button1(1)->isEnabled() && !hasCurrentEntry())
        return QStringLiteral("Clique em \"Nova\" para escrever uma nota.");
    if (!button1(1)->isEnabled())
        return QStringLiteral("Esta nota está só sendo mostrada. Para alterá-la, use \"Editar\".");
    if (rtbAstros->isPartlyShown())
        return QStringLiteral("Esta nota é grande demais para ser mostrada inteira e não pode ser alterada aqui.");
    return QStringLiteral("Esta nota está cifrada: o texto mostrado é a cifra e não pode ser alterado aqui.");
}

bool formDiario::refuseEdit()
{
    const QString why = whyNoEdit();
    if (why.isEmpty())
        return false;
    Dialogs::msgBox(this, why, Msg::Exclamation);
    return true;
}

void formDiario::endTypingRun()
{
    m_typingTold = false;
    // The notice belongs to the run it told of.
    if (!m_typingNotice.isEmpty() && lblStatus->text() == m_typingNotice)
        lblStatus->clear();
    m_typingNotice.clear();
}

bool formDiario::beginRecord(bool isNew)
{
    Recordset& rs = Data1->recordset();
    // The new row's empty body must not wipe what was typed for it.
    const QScopedValueRollback hold(m_holdEditor, true);
    return isNew ? rs.addNew() : rs.edit();
}

void formDiario::cancelEdit()
{
    Recordset& rs = Data1->recordset();
    if (rs.isOpen() && rs.editMode() != EditMode::None)
        rs.cancelUpdate();
    // The entry's stored text comes back into the editor.
    Data1->updateControls();
    setButtonStates(false);
    imgCript->setEnabled(true);
    ctbCript->setEnabled(true);
    ArrangeDiaryLayout();
    // A header still waiting for its Ok belongs to the edit just ended: its
    // Ok would start a row with nothing in edit.
    if (auto* header = Forms::loaded<Vezevu::formAgendar>())
        header->unload();
}

bool formDiario::hasCurrentEntry() const
{
    Recordset& rs = Data1->currentRecordset();
    return rs.isOpen() && rs.hasCurrentRecord();
}

void formDiario::updateRecordButtons()
{
    // While browsing, "Editar" and "Excluir" need an entry to act on.
    if (button1(1)->isEnabled())
        return;
    const bool any = hasCurrentEntry();
    button1(2)->setEnabled(any);
    button1(3)->setEnabled(any);
}

void formDiario::button1_Click(int index)
{
    switch (index) {
    case 0:
    case 2: {
        const bool isNew = index == 0;
        // An empty list has no entry to edit.
        if (!isNew && !hasCurrentEntry())
            break;
        auto& header = Forms::get<Vezevu::formAgendar>();
        if (isNew)
            header.Text2->clear();
        else
            header.Text2->setText(Label2->text());
        m_headerConfirmed = false;
        m_newEntry = isNew;
        setButtonStates(true);
        // A new entry starts on an empty page with a history of its own.
        if (isNew) {
            loadBody(QString());
            showPartlyLine();
        }
        txtChave->clear();
        Frame2->hide();
        Calend1->show();
        imgCript->setEnabled(false);
        header.setCaption(isNew ? Vezevu::formAgendar::NewCaption() : Vezevu::formAgendar::EditCaption());
        ZOrder::bringToFront(header.Frame2);
        header.mskhorario->setEnabled(false);
        header.mskdata->setEnabled(false);
        header.setPlaceFirst();
        header.showModeless(this);
        header.text1->setText(Label1->text());
        header.text1->selectAll();
        break;
    }
    case 1: {
        Recordset& rs = Data1->recordset();
        if (rs.editMode() == EditMode::None) {
            // No row to store the text in: going back to browsing would lose
            // it without a word. The message names the true cause.
            if (m_headerConfirmed) {
                Dialogs::msgBox(this, QStringLiteral("A nota não foi salva: ela não está mais em edição.\r\nUse \"Cancelar\"."),
                                Msg::Exclamation);
                break;
            }
            // The header was never confirmed (its dialog is still open, or was
            // closed by its window button).
            Dialogs::msgBox(this, QStringLiteral("A nota não foi salva: o Local e o Título ainda não foram confirmados "
                                           "com \"Ok\".\r\nConfirme-os, ou use \"Cancelar\"."),
                            Msg::Exclamation);
            if (auto* header = Forms::loaded<Vezevu::formAgendar>())
                header->showModeless(this);
            break;
        }
        const bool adding = rs.editMode() == EditMode::Add;
        // An enciphered body stays as stored: the editor only shows its cipher
        // text. So does a body the editor did not change.
        const QString markup = rtbAstros->TextRTF();
        if (txtCript->text().compare(QLatin1String("sim"), Qt::CaseInsensitive) != 0
            && (adding || markup != m_loadedRtf)) {
            // The editor already shows it; a failed save keeps its history.
            const QScopedValueRollback hold(m_holdEditor, true);
            text1->setText(markup);
        }
        if (!rs.update()) {
            Dialogs::msgBox(this, QStringLiteral("A nota não foi salva.\r\n") + rs.lastError(), Msg::Exclamation);
            break;
        }
        // The entry just written is the one shown, printed and mailed next,
        // not the one that was current before "Nova".
        if (adding)
            rs.setBookmark(rs.lastModified());
        setButtonStates(false);
        imgCript->setEnabled(true);
        ctbCript->setEnabled(true);
        ArrangeDiaryLayout();
        updateDateLabel();
        break;
    }
    case 3: {
        // Nothing to delete on an empty list, and nothing to ask.
        if (!hasCurrentEntry())
            break;
        if (Dialogs::msgBox(this, QStringLiteral("Você quer realmente Excluir este Registro?"), Msg::OKCancel | Msg::Question,
                            QStringLiteral("Excluir Registro"))
            != Msg::OK)
            break;
        Recordset& rs = Data1->recordset();
        if (!rs.deleteRecord()) {
            Dialogs::msgBox(this, QStringLiteral("A nota não foi excluída.\r\n") + rs.lastError(), Msg::Exclamation);
            break;
        }
        rs.moveNext();
        if (rs.isEOF())
            rs.movePrevious();
        break;
    }
    case 4:
        cancelEdit();
        break;
    default:
        break;
    }
}

void formDiario::ZazedTBButton2_Click(int index)
{
    Recordset& rs = Data1->recordset();
    switch (index) {
    case 0:
    case 1:
        if (rs.isOpen())
            stepRecord(rs, index == 0 ? -1 : 1);
        break;
    case 2:
        Shell::openWebAddress(InstallationSettings::instance().makerAddress());
        unsetCursor();
        break;
    default:
        break;
    }
    lblStatus->clear();
}

void formDiario::popup(QMenu* menu, const ToolButton* from)
{
    if (m_popupHook)
        m_popupHook(menu);
    else
        menu->popup(from->popupPoint());
}

void formDiario::setRecordSource(const QString& source, const QVariantList& params)
{
    // Header texts left in the bound labels with no record being added or
    // edited belong to no row: they must not block the list from reloading.
    Recordset& rs = Data1->currentRecordset();
    if (rs.isOpen() && rs.editMode() == EditMode::None && Data1->dataChanged())
        Data1->updateControls();
    Data1->setRecordSource(source, params);
    if (!Data1->refresh())
        Dialogs::msgBox(this, QStringLiteral("Não foi possível ler as notas do diário.\r\n") + Data1->lastError(),
                        Msg::Exclamation);
    updateDateLabel();
}

void formDiario::ctbOrder_Click()
{
    popup(mnuOrdenar, ctbOrder);
    lblStatus->clear();
}

void formDiario::sortBy(QAction* entry)
{
    QString order;
    if (entry == mnuDatasc)
        order = QStringLiteral("data asc");
    else if (entry == mnuDatadesc)
        order = QStringLiteral("data desc");
    else if (entry == mnuAssuntoasc)
        order = QStringLiteral("assunto asc");
    else if (entry == mnuAssuntodesc)
        order = QStringLiteral("assunto desc");
    else
        return;
    setRecordSource(QStringLiteral("select * from diario order by ") + order);
}

void formDiario::ctbRefresh_Click()
{
    lblStatus->clear();
    setRecordSource(kAllNewest);
}

void formDiario::Calend1_DateRangeSelect(const QDate& dStart, const QDate& dEnd)
{
    Q_UNUSED(dEnd)
    setRecordSource(QStringLiteral("select * from diario where data = ?"), {dStart});
}

void formDiario::ctbpesquisa_Click()
{
    ZOrder::bringToFront(ctbfechar);
    lblStatus->clear();
    auto& search = Forms::get<Vezevu::formPesquisas>();
    search.showModeless(this);
    search.Text2->setFocus();
}

void formDiario::ctbfechar_Click()
{
    setRecordSource(QStringLiteral("select * from diario"));
    ZOrder::bringToFront(ctbpesquisa);
    lblStatus->clear();
}

void formDiario::ctbAlbum_Click()
{
    lblNick->setText(Label2->text());
    lblStatus->clear();
    Ipc::postCloseToCaption(QStringLiteral("Album"));
    popup(mnuAllPlugins, ctbAlbum);
}

void formDiario::mnuPlugin_Click(int index)
{
    if (index <= 0 || index >= mnuAllPlugins->actions().size())
        return;
    modPlugin::RunPlugin(mnuAllPlugins->actions().at(index)->data().toString(), *this, Msg::Critical);
}

void formDiario::ctbajuda_Click()
{
    Help::pressF1(this);
    lblStatus->clear();
}

void formDiario::cmdFechar_Click()
{
    if (!mayClose())
        return;
    Resize1->setEnabled(false);
    // Ends at once: a pending new entry or header edit is dropped, not saved.
    Recordset& rs = Data1->currentRecordset();
    if (rs.isOpen() && rs.editMode() != EditMode::None)
        rs.cancelUpdate();
    Data1->updateControls();
    endProgram(0);
}

void formDiario::ctbCript_Click()
{
    Calend1->hide();
    Frame2->show();
    Frame2->raise();
    txtChave->setFocus();
}

void formDiario::ctbFecha_Click()
{
    Frame2->hide();
    Calend1->show();
}

void formDiario::updateDateLabel()
{
    Label7->setText(Label3->text() + QStringLiteral("  ") + Label5->text());
    for (QLabel* l : {Label1, Label2, Label4, Label7})
        l->adjustSize();
    // Place, weekday and date, then time on one line. Where the entry pane
    // is too narrow for all, the date and the time stay whole and the place
    // gives way.
    const int gap = 3 * Label1->fontMetrics().averageCharWidth();
    const int dateAndTime = Label7->width() + gap + Label4->width();
    const int afterPlace = Label1->x() + (Label1->text().isEmpty() ? 0 : Label1->width() + gap);
    const int left = std::max(Label1->x(), std::min(afterPlace, Picture2->width() - gap - dateAndTime));
    Label7->move(left, Label1->y());
    Label4->move(Label7->x() + Label7->width() + gap, Label1->y());
    if (left < afterPlace)
        Label1->resize(std::max(0, left - gap - Label1->x()), Label1->height());
}

void formDiario::Text1_Change()
{
    if (m_holdEditor)
        return;
    // The same partly shown body again (saved or cancelled as it was) stays
    // as it shows and is not announced again.
    if (rtbAstros->isPartlyShown() && text1->text() == rtbAstros->TextRTF()) {
        startHistory();
        return;
    }
    loadBody(text1->text());
    showPartlyLine();
    // The editor kept the whole body; the stored note is untouched. Said once
    // the move or the save is done, with the entry's header in place.
    if (rtbAstros->isPartlyShown() && !m_announcePending) {
        m_announcePending = true;
        QMetaObject::invokeMethod(this, &formDiario::announcePartlyShown, Qt::QueuedConnection);
    }
}

void formDiario::announcePartlyShown()
{
    if (!std::exchange(m_announcePending, false) || !rtbAstros->isPartlyShown())
        return;
    // Once a note: passing it again in the list, the line over the text says it.
    Recordset& rs = Data1->currentRecordset();
    if (rs.isOpen() && rs.hasCurrentRecord() && rs.editMode() == EditMode::None) {
        const QVariant row = rs.bookmark();
        if (row.isValid() && !row.isNull()) {
            const qlonglong id = row.toLongLong();
            if (m_announced.contains(id))
                return;
            m_announced.insert(id);
        }
    }
    Dialogs::msgBox(this, QStringLiteral("Esta nota é grande demais para ser mostrada inteira: só o começo dela é "
                                   "mostrado, e o restante não pôde ser mostrado.\r\nA nota fica guardada "
                                   "como está e não pode ser alterada aqui."),
                    Msg::Exclamation);
}

void formDiario::showPartlyLine()
{
    const bool partly = rtbAstros->isPartlyShown();
    if (lblParcial->isHidden() != partly)
        return;
    lblParcial->setVisible(partly);
    arrangePanes();
}

void formDiario::txtCript_Change()
{
    const QString word = txtCript->text();
    if (word == QLatin1String("nao"))
        imgCript->setPixmap(imgCadApb->pixmap());
    else if (word == QLatin1String("sim"))
        imgCript->setPixmap(imgCadFC->pixmap());
    // The cipher buttons follow the entry too, so an enciphered entry reached
    // with a key typed cannot be enciphered again.
    m_keyPanel.setCript(word);
    showKeyButtons();
    lockEditor();
}

void formDiario::ArrangeDiaryLayout()
{
    const int innerW = tw(width());
    const int innerH = tw(height());
    const int barH = tw(ctbBar->height());
    const int bar2H = tw(ctbBar2->height());
    ctbBar->setGeometry(0, 0, width(), ctbBar->height());
    ctbBar2->setGeometry(0, height() - ctbBar2->height(), width(), ctbBar2->height());
    const double buttonH = barH / 1.104;
    const int left = tw(button1(0)->x());
    for (int i = 0; i < 5; ++i)
        button1(i)->setGeometry(px(left + i * 1050), 0, px(1050), px(buttonH));
    Image2->setGeometry(px(innerW - buttonH), 0, px(buttonH), px(buttonH));
    cmdFechar->move(px(innerW - tw(cmdFechar->width()) - 60), cmdFechar->y());
    // The status line reaches "Fechar", so a notice or an address reads whole.
    lblStatus->resize(std::max(0, cmdFechar->x() - lblStatus->x() - px(60)), lblStatus->height());

    Frame1->setFixedHeight(std::max(1, px(0.94 * buttonH)));
    const int frameW = tw(Frame1->width());
    cboFontName->setGeometry(0, 0, px(0.7 * frameW), Frame1->height());
    cboFontSize->setGeometry(px(0.7 * frameW), 0, px(0.22 * frameW), Frame1->height());

    const bool editing = button1(1)->isEnabled();
    if (editing) {
        ShowFormatBar();
    } else {
        Tb1->hide();
        Frame1->hide();
        mcSplit1->setGeometry(0, px(barH), width(), px(innerH - barH - bar2H));
    }
    arrangePanes();
    updateDateLabel();
}

int formDiario::listPaneMinimumWidth() const
{
    // The calendar whole (its last column and the next-month arrow), and the
    // cipher panel's two buttons side by side with their whole captions.
    const int buttons = 2 * std::max(cmdCrypt->sizeHint().width(), cmdDecrypt->sizeHint().width()) + 3 * PanelMargin;
    return std::max(Calend1->minimumSizeHint().width(), buttons);
}

int formDiario::entryPaneMinimumWidth() const
{
    // The header's weekday, date and time whole beside the lock picture.
    const QFontMetrics fm = Label7->fontMetrics();
    const int gap = 3 * fm.averageCharWidth();
    return Label1->x() + fm.horizontalAdvance(QStringLiteral("Segunda-Feira,  00/00/0000")) + gap
           + Label4->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + gap;
}

void formDiario::arrangePanes()
{
    // Each pane's contents follow the pane, on a resize of the window and on
    // every move of the splitter, so neither pane cuts into what it shows.
    const bool editing = button1(1)->isEnabled();
    const int paneW = Picture3->width();
    const int paneH = Picture3->height();
    const int bar3H = ctbbar3->height();
    ctbbar3->setGeometry(0, 0, paneW, bar3H);
    const int calH = std::max(px(CalendarHeight), Calend1->minimumSizeHint().height());
    const int below = editing ? bar3H : int(std::lround(1.2 * bar3H));
    const int gridH = std::max(0, paneH - below - calH);
    DBGrid1->setGeometry(0, bar3H, paneW, gridH);
    Calend1->setGeometry(0, bar3H + gridH, paneW, calH);
    // The cipher panel shares the calendar's place, a little lower, and ends
    // with the pane.
    const int frameTop = Calend1->y() + bar3H / 2;
    Frame2->setGeometry(0, frameTop, paneW, std::max(0, std::min(calH, paneH - frameTop)));
    arrangeCipherPanel();

    Picture2->setGeometry(0, 0, Picture1->width(), Picture2->height());
    int top = Picture2->height();
    if (!lblParcial->isHidden()) {
        const int h = std::max(lblParcial->sizeHint().height(), lblParcial->heightForWidth(Picture1->width()));
        lblParcial->setGeometry(0, top, Picture1->width(), h);
        top += h;
    }
    rtbAstros->setGeometry(0, top, Picture1->width(), std::max(0, Picture1->height() - top));
    updateDateLabel();
}

void formDiario::arrangeCipherPanel()
{
    const int w = Frame2->width();
    const QRect inside = Frame2->contentsRect();
    const int m = PanelMargin;
    const int close = ctbFecha->height();
    ctbFecha->move(std::max(0, w - close - m), 2);
    const int labelH = Label6->sizeHint().height();
    int y = std::max(inside.top(), close + 2) + m / 2;
    Label6->setGeometry(m, y, std::max(0, w - 2 * m), labelH);
    y += labelH + 2;
    const int boxH = txtChave->sizeHint().height();
    txtChave->setGeometry(m, y, std::max(0, w - 2 * m), boxH);
    y += boxH + m;
    const int buttonH = cmdCrypt->sizeHint().height();
    const int buttonW = std::max(0, (w - 3 * m) / 2);
    cmdCrypt->setGeometry(m, y, buttonW, buttonH);
    cmdDecrypt->setGeometry(2 * m + buttonW, y, buttonW, buttonH);
}

void formDiario::ShowFormatBar()
{
    const int barH = tw(ctbBar->height());
    const int bar2H = tw(ctbBar2->height());
    const int tbH = tw(Tb1->height());
    Tb1->setGeometry(0, px(barH), width(), px(tbH));
    Tb1->show();
    mcSplit1->setGeometry(0, px(barH + tbH), width(), px(tw(height()) - tbH - barH - bar2H));
    ctbCript->setEnabled(false);
    arrangePanes();
    Frame1->show();
    Frame1->raise();
}

void formDiario::setTabStops(bool on)
{
    // Taken once: a second time would note the stops already taken.
    if (!on && m_tabStopsTaken)
        return;
    m_tabStopsTaken = !on;
    if (!on) {
        m_tabStops.clear();
        // Only the Tab stop goes: a control that took no focus from a click
        // (the bars' buttons) still takes none, so formatting keeps the
        // focus in the editor.
        for (QWidget* w : findChildren<QWidget*>())
            if (w != rtbAstros && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                m_tabStops.append({w, w->focusPolicy()});
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
            }
        return;
    }
    for (const auto& [w, policy] : std::as_const(m_tabStops))
        if (w)
            w->setFocusPolicy(policy);
    // Every control that can take the focus is a tab stop again, also the
    // ones that were not before.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != rtbAstros && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(w))
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() | Qt::TabFocus));
    m_tabStops.clear();
}

void formDiario::setReadingOrder()
{
    QList<QWidget*> order;
    for (int i = 0; i < 5; ++i)
        order << button1(i);
    order << cboFontName << cboFontSize;
    for (ToolButton* b : std::as_const(m_tb1))
        if (b)
            order << b;
    order << ctbOrder << ctbCript << ctbRefresh << ctbfechar << ctbpesquisa << DBGrid1->view() << Calend1 << txtChave
          << cmdCrypt << cmdDecrypt << ctbFecha << rtbAstros;
    for (int i = 0; i < 3; ++i)
        order << ZazedTBButton2(i);
    order << ctbAlbum << ctbimprime << ctbmail << ctbajuda << cmdFechar;
    FocusChain::setOrder(order);
}

bool formDiario::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == rtbAstros && e->type() == QEvent::KeyPress) {
        // Tab types a tab in the editor; Ctrl+Tab (Ctrl+Shift+Tab) leaves it.
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool ctrlTab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
        if (ctrlTab) {
            setTabStops(true);
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    if (watched == rtbAstros) {
        if (e->type() == QEvent::FocusIn) {
            setTabStops(!rtbAstros->takesEdits());
            // Back to the window (from a box or another program), the run
            // goes on; coming from elsewhere in it, a new one starts.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                endTypingRun();
        } else if (e->type() == QEvent::FocusOut) {
            setTabStops(true);
        } else if (e->type() == QEvent::MouseButtonPress) {
            SyncFormatBar();
        } else if (historyKey(e) || refusedKey(e)) {
            return true;
        }
    } else if (watched == rtbAstros->viewport() && e->type() == QEvent::MouseButtonPress) {
        endTypingRun();
    } else if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        // An Alt letter of the entry commands acts at once, not after the
        // toolkit's pressed look: keys typed right after Alt+N go to the
        // entry it opens instead of to the one only shown.
        for (int i = 0; i < 5; ++i)
            if (watched == button1(i)) {
                button1(i)->click();
                return true;
            }
    }
    return Form::eventFilter(watched, e);
}
