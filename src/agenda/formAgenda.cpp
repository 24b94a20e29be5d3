#include "agenda/formAgenda.h"

#include "agenda/AgendaPeriod.h"

#include "agenda/CalendarComputations.h"
#include "platform/controls/TextBox.h"
#include "agenda/formAgendar.h"
#include "cipher/modCreateTheWheels.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FocusChain.h"
#include "platform/forms/Links.h"
#include "platform/forms/Paths.h"
#include "platform/services/Help.h"
#include "platform/services/Mail.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"
#include "pluginhost/modPlugin.h"
#include "shell/alarm/formAlarme.h"
#include "shared/modShared.h"
#include "platform/forms/Design.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

QLabel* hiddenPicture(QWidget* parent, const char* name)
{
    auto* l = makeControl<QLabel>(parent, name, QRect(0, 0, 32, 32));
    l->hide();
    return l;
}

QLineEdit* hiddenText(QWidget* parent, const char* name)
{
    auto* t = makeControl<QLineEdit>(parent, name, twipsRect(0, 0, 1200, 285));
    t->hide();
    return t;
}

// The radio buttons of one frame normally keep one selected; the views can
// have none.
void uncheck(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

} // namespace

formAgenda::formAgenda()
{
    setObjectName(QStringLiteral("formAgenda"));
    setMainWindow(true);
    setCaption(QStringLiteral("Agenda Corvane"));
    setHelpContextId(2);
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    buildControls();
}

void formAgenda::closeRefused()
{
    // A close the book refused (Data1 could not store the record and said
    // why) leaves the typing pending: "Salvar" stores it once the cause is
    // gone, "Cancelar" drops it.
    if (isRecordPending())
        setEntryState(true);
}

formAgenda::~formAgenda() = default;

QString formAgenda::allSource()
{
    return QStringLiteral("select * from agenda order by data desc,hora asc");
}

void formAgenda::buildControls()
{
    // Top bar: the record buttons and the credits picture.
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, 540));
    static const char* const captions[] = {"Agendar", "Salvar", "Editar", "Excluir", "Cancelar"};
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(30 + 1035 * i, 15, 1035, 489));
        b->setCaption(QString::fromUtf8(captions[i]));
        button1.add(i, b);
    }
    button1.on(&ToolButton::clicked, [this](int i) { Button1_Click(i); });
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(8160, 25, 489, 489));
    Image2->setScaledContents(true);
    showPicture(Image2, QStringLiteral("emblema.ico"));
    Image2->installEventFilter(this);

    // Main split container.
    mcsplitbar1 = makeControl<SplitBar>(this, "mcsplitbar1", twipsRect(0, 540, DesignWidth, 5430));
    mcsplitbar1->setOrientation(SplitBar::SideBySide);
    mcsplitbar1->setSplitPercent(m_listShare);
    mcsplitbar1->setSplitterWidth(Fmt::twips(50));

    PictGrid = makeControl<QFrame>(mcsplitbar1, "PictGrid", twipsRect(0, 0, 3360, 5430));
    DBGrid1 = makeControl<DataGrid>(PictGrid, "DBGrid1", twipsRect(45, 705, 3270, 4635));
    Panel1 = makeControl<Panel3D>(PictGrid, "Panel1", twipsRect(45, 45, 3270, 630));
    Frame1 = makeControl<QGroupBox>(Panel1, "Frame1", twipsRect(60, 30, 3150, 555));
    Option1 = makeControl<QRadioButton>(Frame1, "Option1", twipsRect(150, 150, 1300, 300));
    Option1->setText(QStringLiteral("Histórico"));
    Option1->setChecked(true);
    Option2 = makeControl<QRadioButton>(Frame1, "Option2", twipsRect(1600, 150, 1200, 300));
    Option2->setText(QStringLiteral("Hoje"));
    Data1 = new DataControl(PictGrid);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setUnsavedText(QStringLiteral("O compromisso não foi salvo."));

    mcsplitbar2 = makeControl<SplitBar>(mcsplitbar1, "mcsplitbar2", twipsRect(3410, 0, 5290, 5430));
    mcsplitbar2->setOrientation(SplitBar::Stacked);
    mcsplitbar2->setSplitPercent(48);
    mcsplitbar2->setSplitterWidth(Fmt::twips(50));
    Picture1 = makeControl<QFrame>(mcsplitbar2, "Picture1", twipsRect(30, 0, 5235, 2580));
    Picture3 = makeControl<QFrame>(mcsplitbar2, "Picture3", twipsRect(30, 2625, 5235, 2700));
    // The panes belong to the bars from the start, so the resizer leaves
    // their placing to the bars.
    mcsplitbar1->setPanes(PictGrid, mcsplitbar2);
    mcsplitbar2->setPanes(Picture1, Picture3);

    DCalCtl1 = makeControl<MonthCalendar>(Picture1, "DCalCtl1", twipsRect(60, 60, 3315, 2415));
    DCalCtl1->setDDate(Clock::today());
    m_shownDay = DCalCtl1->dDate();
    buildKeyPanel();
    buildSkyPanel();
    ZOrder::asDesigned({DCalCtl1, Picture2});

    buildEntryPane();
    buildBottomBar();

    // Members on the window, out of sight.
    txthora = hiddenText(this, "txthora");
    QPalette face = txthora->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    face.setColor(QPalette::Text, face.color(QPalette::Button));
    txthora->setPalette(face);
    txthora->setFocusPolicy(Qt::NoFocus);
    txtCript = hiddenText(this, "txtCript");
    txtstart = hiddenText(this, "txtstart");
    txtrealizado = hiddenText(this, "txtrealizado");
    txtSig = hiddenText(this, "txtSig");
    lbldata = makeControl<QLabel>(this, "lbldata", twipsRect(0, 0, 1200, 285));
    lbldata->hide();
    ImgFull = hiddenPicture(this, "ImgFull");
    ImgMing = hiddenPicture(this, "ImgMing");
    ImgNova = hiddenPicture(this, "ImgNova");
    ImgCresc = hiddenPicture(this, "ImgCresc");
    const QList<MoonPhase> phases = MoonPhases();
    const QList<QLabel*> holders{ImgFull, ImgMing, ImgNova, ImgCresc};
    for (int i = 0; i < holders.size(); ++i)
        showPicture(holders[i], phases[i].picture);
    imgCadApb = hiddenPicture(this, "imgCadApb");
    imgCadAC = hiddenPicture(this, "imgCadAC");
    imgCadFpb = hiddenPicture(this, "imgCadFpb");
    imgCadFC = hiddenPicture(this, "imgCadFC");
    showPicture(imgCadApb, QStringLiteral("cadeadoaberto.ico"));
    showPicture(imgCadAC, QStringLiteral("cadeadoabertocor.ico"));
    showPicture(imgCadFpb, QStringLiteral("cadeadofechado.ico"));
    showPicture(imgCadFC, QStringLiteral("cadeadofechadocor.ico"));

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
    // The panes' controls follow their pane, which may take less than the
    // window's share (shareListPane).
    for (QWidget* pane : {PictGrid, Picture1, Picture3})
        Resize1->scaleWithPane(pane);

    // The plug-in menu; its first entry is a heading and runs nothing.
    mnuAllPlugins = new QMenu(this);
    mnuAllPlugins->setObjectName(QStringLiteral("mnuplugin"));
    mnuAllPlugins->addAction(QStringLiteral("Lista de Plugins:"))->setEnabled(false);
    connect(mnuAllPlugins, &QMenu::triggered, this,
            [this](QAction* a) { mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a))); });

    // Data source and bound controls.
    Data1->bind(lbldata, QStringLiteral("data"));
    Data1->bind(txthora, QStringLiteral("hora"));
    Data1->bind(Text1, QStringLiteral("compromisso"));
    Data1->bind(txtrealizado, QStringLiteral("realizado"));
    Data1->bind(Text2, QStringLiteral("detalhes"));
    Data1->bind(txtCript, QStringLiteral("cript"));
    connect(Data1, &DataControl::reposition, this, [this] { holdEntryToRecord(); });
    holdEntryToRecord();
    // A move off a record being typed asks first; a close stores it (or,
    // refused, keeps the window).
    connect(Data1, &DataControl::validate, this, [this](DataAction& action, bool& save) {
        if (action == DataAction::Unload || action == DataAction::Delete || action == DataAction::Cancel)
            return;
        if (!settlePendingRecord())
            action = DataAction::Cancel;
        save = false;
    });
    // Typing over the shown appointment while browsing starts its entry: the
    // first change turns on "Salvar" and "Cancelar".
    for (TextBox* box : {Text1, Text2})
        connect(box, &QPlainTextEdit::textChanged, this, [this] { noteTyping(); });
    connect(txtrealizado, &QLineEdit::textChanged, this, [this] { noteTyping(); });
    DBGrid1->setDataSource(Data1);
    // Code, date and hour as narrow as their figures, so the subject shows beside them.
    DBGrid1->setColumns({
        {QStringLiteral("codigo"), QStringLiteral("codigo"), {}, QStringLiteral("0000")},
        {QStringLiteral("data"), QStringLiteral("data"), {}, QStringLiteral("00/00/0000")},
        {QStringLiteral("hora"), QStringLiteral("hora"), {}, QStringLiteral("00:00")},
        {QStringLiteral("compromisso"), QStringLiteral("compromisso"), {}, {}, true},
        {QStringLiteral("realizado ?"), QStringLiteral("realizado"), {}},
        {QStringLiteral("detalhes"), QStringLiteral("detalhes"), {}},
    });

    // The views as they were before a click, for a move the user cancels.
    for (QRadioButton* view : {Option1, Option2})
        connect(view, &QRadioButton::pressed, this,
                [this] { m_viewsBefore = {Option1->isChecked(), Option2->isChecked()}; });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
    connect(txtrealizado, &QLineEdit::textChanged, this, [this] { txtrealizado_Change(); });
    connect(txtCript, &QLineEdit::textChanged, this, [this] { txtCript_Change(); });
    connect(DCalCtl1, &MonthCalendar::dateRangeSelect, this, &formAgenda::DCalCtl1_DateRangeSelect);
    connect(mcsplitbar1, &SplitBar::resized, this, &formAgenda::mcsplitbar1_Resize);
    connect(mcsplitbar2, &SplitBar::resized, this, &formAgenda::mcsplitbar2_Resize);

    setEntryState(false);
    setReadingOrder();

    const QPixmap hand(Paths::inProgramFolder(QStringLiteral("mao.ico")));
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 10, 1);
}

void formAgenda::buildEntryPane()
{
    txtStatus = makeControl<QLineEdit>(Picture3, "txtStatus", twipsRect(-4000, 0, 1200, 285));
    txtStatus->setText(QStringLiteral("Agenda"));
    txtStatus->setFocusPolicy(Qt::NoFocus);
    FileListHidden = makeControl<QListWidget>(Picture3, "FileListHidden", twipsRect(-4000, 400, 1200, 600));
    FileListHidden->setFocusPolicy(Qt::NoFocus);

    ctbCript = makeControl<ToolButton>(Picture3, "ctbCript", twipsRect(4515, 15, 375, 360));
    ctbCript->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("chave.ico"))));
    connect(ctbCript, &ToolButton::clicked, this, [this] { ctbCript_Click(); });
    connect(ctbCript, &ToolButton::mouseEnter, this, [this] { ctbCript_MouseEnter(); });
    connect(ctbCript, &ToolButton::mouseExit, this, [this] { ctbCript_MouseExit(); });

    Frame2 = makeControl<QFrame>(Picture3, "Frame2", twipsRect(15, 2205, 5175, 510));
    Frame2->setFrameShape(QFrame::StyledPanel);
    Option4 = makeControl<QRadioButton>(Frame2, "Option4", twipsRect(3600, 120, 900, 285));
    Option4->setText(kNao);
    Option3 = makeControl<QRadioButton>(Frame2, "Option3", twipsRect(2700, 120, 900, 285));
    Option3->setText(kSim);
    Label2 = makeControl<QLabel>(Frame2, "Label2", twipsRect(120, 135, 2500, 255));
    Label2->setText(QStringLiteral("Compromisso Realizado?"));

    Text2 = makeControl<TextBox>(Picture3, "Text2", twipsRect(15, 405, 5175, 1815));
    Text2->setMaxLength(255);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1 = makeControl<TextBox>(Picture3, "Text1", twipsRect(15, 15, 4455, 360));
    Text1->setMaxLength(60);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette title = Text1->palette();
    title.setColor(QPalette::Base, title.color(QPalette::Highlight));
    title.setColor(QPalette::Text, title.color(QPalette::HighlightedText));
    Text1->setPalette(title);
    FocusChain::setOrder({Text1, Text2});
    // A subject longer than a line shows whole: the box grows as it is
    // typed or shown, and when it narrows.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { mcsplitbar2_Resize(); });
    for (TextBox* box : {Text1, Text2})
        connect(box, &TextBox::editRefused, this, [this] { entryEditRefused(); });
    Text1->installEventFilter(this);

    imgCript = makeControl<QLabel>(Picture3, "imgCript", twipsRect(4935, 75, 240, 240));
}

void formAgenda::setReadingOrder()
{
    // Tab goes as the window reads: the entry commands, the list's choice and
    // the list, the calendar, the entry, then the bottom bar left to right.
    QList<QWidget*> order;
    for (int i = 0; i < button1.count(); ++i)
        if (button1(i))
            order << button1(i);
    order << ZazedTBButton1 << Option1 << Option2 << DBGrid1->view() << DCalCtl1 << Text1 << ctbCript << Text2
          << Option3 << Option4 << ZazedTBButton2 << ctbAlarme << ctbmail << ctbpesquisa << ctbimprime << ctbajuda
          << cmdFechar;
    FocusChain::setOrder(order);
}

void formAgenda::buildBottomBar()
{
    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - 540, DesignWidth, 540));
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1770, 30, 90, 480));
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1110, 30, 90, 480));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 30, 1050, 480));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));

    struct Tool { ToolButton** member; const char* name; const char* picture; const char* hint; };
    const Tool tools[] = {
        {&cmdFechar, "cmdFechar", "sair.ico", "Sair"},
        {&ctbimprime, "ctbimprime", "imprimir.ico", "Imprimir"},
        {&ctbajuda, "ctbajuda", "ajuda.ico", "Ajuda"},
        {&ctbpesquisa, "ctbpesquisa", "pesquisa.ico", "Pesquisa"},
        {&ctbAlarme, "ctbAlarme", "alarme.ico", "Alarme"},
        {&ctbmail, "ctbmail", "enviar.ico", "Enviar"},
    };
    for (const Tool& t : tools) {
        *t.member = makeControl<ToolButton>(ctbBar2, t.name, twipsRect(0, 30, 480, 480));
        (*t.member)->setPicture(QIcon(Paths::inProgramFolder(QLatin1String(t.picture))));
        (*t.member)->setHint(QString::fromUtf8(t.hint));
    }
    cmdFechar->move(Fmt::twips(DesignWidth - 480 - 90), Fmt::twips(30));
    Lblstatus = makeControl<QLabel>(ctbBar2, "Lblstatus", twipsRect(4320, 135, 3600, 270));
    ctbBar2->setStatusLabel(Lblstatus);
    ZazedTBButton1->setStatusLabel(Lblstatus);

    connect(cmdFechar, &ToolButton::clicked, this, [this] { cmdFechar_Click(); });
    connect(ctbimprime, &ToolButton::clicked, this, [this] { ctbimprime_Click(); });
    connect(ctbajuda, &ToolButton::clicked, this, [this] { ctbajuda_Click(); });
    connect(ctbpesquisa, &ToolButton::clicked, this, [this] { ctbpesquisa_Click(); });
    connect(ctbAlarme, &ToolButton::clicked, this, [this] { ctbAlarme_Click(); });
    connect(ctbmail, &ToolButton::clicked, this, [this] { ctbmail_Click(); });
    connect(ZazedTBButton2, &ToolButton::clicked, this, [this] { ZazedTBButton2_Click(); });
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] { ZazedTBButton2_MouseEnter(); });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { ZazedTBButton2_MouseExit(); });
}

void formAgenda::showPicture(QLabel* label, const QString& file)
{
    if (!label)
        return;
    // A missing picture file leaves the picture empty.
    const QPixmap picture(Paths::inProgramFolder(file));
    if (picture.isNull())
        label->clear();
    else
        label->setPixmap(picture);
}

void formAgenda::Form_Load()
{
    BusyPointer busy;
    m_databasePath = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    QString failure = m_connection.isOpen() ? QString() : m_connection.lastError();

    Data1->setDatabaseName(m_databasePath);
    Data1->setRecordSource(allSource());
    txtstart->setText(Fmt::date(Clock::today()));
    ShowMoonPhase();
    showPicture(Image4, ZodiacIcon(GetZodiacSign()));
    modCreateTheWheels::CreateTheWheels();

    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    mcsplitbar1->setPanes(PictGrid, mcsplitbar2);
    mcsplitbar2->setPanes(Picture1, Picture3);
    ArrangeAgendaLayout();
    Option1->setChecked(true);
    modPlugin::LoadPluginCic(*this);

    // Run the list now rather than at the first show, so a book that cannot
    // be read says so once, before the window appears.
    if (!Data1->refresh() && failure.isEmpty())
        failure = Data1->lastError();
    if (!failure.isEmpty()) {
        m_loadError = failure;
        Dialogs::msgBox(this, QStringLiteral("Não foi possível ler os compromissos da agenda.\r\n") + failure, Msg::Critical);
    }
}

void formAgenda::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
}

void formAgenda::focusInEvent(QFocusEvent* e)
{
    Form::focusInEvent(e);
    Lblstatus->clear();
}

void formAgenda::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    if (m_connection.isOpen())
        m_connection.close();
    m_connection = Database();
}

void formAgenda::refreshData()
{
    if (!Data1->refresh())
        showDataError(Data1->lastError());
}

void formAgenda::showDataError(const QString& text)
{
    if (!text.isEmpty())
        Dialogs::msgBox(this, QStringLiteral("Não foi possível ler os compromissos da agenda.\r\n") + text, Msg::Critical);
}

void formAgenda::setRecordButtons(bool entry)
{
    button1(0)->setEnabled(!entry);
    button1(1)->setEnabled(entry);
    button1(2)->setEnabled(!entry);
    button1(3)->setEnabled(!entry);
    button1(4)->setEnabled(entry);
}

void formAgenda::setEntryState(bool entry)
{
    setRecordButtons(entry);
    ctbCript->setEnabled(!entry);
}

void formAgenda::Button1_Click(int index)
{
    switch (index) {
    case 0: { // Agendar
        modShared::NewAppointmentPending = true;
        setEntryState(true);
        ZOrder::bringToFront(DCalCtl1);
        auto& dialog = Forms::get<formAgendar>(); // its load takes txtstart
        dialog.setCaption(QStringLiteral("Agendar"));
        ZOrder::bringToFront(dialog.Frame1);
        dialog.setTabIndex(dialog.mskData, 0);
        dialog.setTabIndex(dialog.mskhorario, 1);
        dialog.setTabIndex(dialog.btok, 2);
        dialog.showModeless(this);
        break;
    }
    case 1: { // Salvar
        Recordset& rs = Data1->recordset();
        if (!rs.update()) {
            const Db::ErrorCode code = rs.lastErrorCode();
            // Nothing pending (or no list at all) is no failure: back to browsing.
            if (code != Db::ErrorCode::UpdateWithoutEdit && code != Db::ErrorCode::NotOpen) {
                Dialogs::msgBox(this, QStringLiteral("O compromisso não foi salvo.\r\n") + rs.lastError(), Msg::Critical);
                return;
            }
        }
        setEntryState(false);
        Data1->setRecordSource(allSource());
        refreshData();
        break;
    }
    case 2: { // Editar
        auto& dialog = Forms::get<formAgendar>();
        dialog.mskData->setText(lbldata->text());
        dialog.mskhorario->setText(txthora->text());
        dialog.mskData->setSelStart(0);
        dialog.mskData->setSelLength(14);
        dialog.setTabIndex(dialog.mskData, 0);
        dialog.setTabIndex(dialog.mskhorario, 1);
        ZOrder::bringToFront(dialog.Frame1);
        setEntryState(true);
        ZOrder::bringToFront(DCalCtl1);
        dialog.setCaption(QStringLiteral("Editar"));
        dialog.showModal(this);
        break;
    }
    case 3: { // Excluir
        const int answer = Dialogs::msgBox(this, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                           Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
        if (answer != Msg::OK)
            return;
        Recordset& rs = Data1->recordset();
        const int at = rs.absolutePosition();
        if (!rs.deleteRecord())
            return;
        // The next row has taken the deleted one's place; past the end, the
        // row before it. The grid follows; it never moves the set itself.
        if (!rs.setAbsolutePosition(at) && at > 0)
            rs.setAbsolutePosition(at - 1);
        break;
    }
    case 4: // Cancelar
        Data1->recordset().cancelUpdate();
        setEntryState(false);
        break;
    default:
        break;
    }
}

bool formAgenda::isRecordPending() const
{
    const Recordset& rs = Data1->currentRecordset();
    return rs.isOpen() && (rs.editMode() != EditMode::None || Data1->dataChanged());
}

void formAgenda::noteTyping()
{
    if (!button1(1)->isEnabled() && !Data1->isShowingRecord() && Data1->dataChanged())
        setEntryState(true);
}

bool formAgenda::settlePendingRecord()
{
    if (m_settling || !isRecordPending())
        return true;
    // One answer for one click: a list reports its click twice (as it is
    // pressed and as its row changes), and the second asks nothing.
    if (m_keptForThisClick)
        return false;
    m_settling = true;
    const int answer = Dialogs::msgBox(this, QStringLiteral("O compromisso ainda não foi salvo. Deseja salvá-lo?"),
                                       Msg::SaveDiscardCancel | Msg::Question, caption());
    bool settled = false;
    Recordset& rs = Data1->recordset();
    if (answer == Msg::Save) {
        settled = rs.update();
        if (!settled)
            Dialogs::msgBox(this, QStringLiteral("O compromisso não foi salvo.\r\n") + rs.lastError(), Msg::Critical);
    } else if (answer == Msg::Discard) {
        rs.cancelUpdate();
        settled = true;
    }
    m_settling = false;
    if (settled) {
        setEntryState(false);
    } else {
        m_keptForThisClick = true;
        QTimer::singleShot(0, this, [this] { m_keptForThisClick = false; });
    }
    return settled;
}

void formAgenda::keepViews()
{
    uncheck({Option1, Option2});
    Option1->setChecked(m_viewsBefore.first);
    Option2->setChecked(m_viewsBefore.second);
}

void formAgenda::Option1_Click()
{
    if (!settlePendingRecord()) {
        keepViews();
        return;
    }
    Data1->setRecordSource(QStringLiteral("select * from agenda order by data desc, hora asc"));
    refreshData();
    ShowMoonPhase();
}

void formAgenda::Option2_Click()
{
    if (!settlePendingRecord()) {
        keepViews();
        return;
    }
    const QDate today = Clock::today();
    DCalCtl1->setDDate(today);
    m_shownDay = today;
    Data1->setRecordSource(QStringLiteral("select * from agenda where data = ? order by hora asc"), {today});
    txtstart->setText(Fmt::date(today));
    ShowMoonPhase();
    refreshData();
}

void formAgenda::DCalCtl1_DateRangeSelect(const QDate& dStart, const QDate& dEnd)
{
    Q_UNUSED(dEnd) // the calendar picks single days
    if (!settlePendingRecord()) {
        DCalCtl1->setDDate(m_shownDay);
        return;
    }
    m_shownDay = dStart;
    txtstart->setText(Fmt::date(dStart));
    Data1->setRecordSource(QStringLiteral("select * from agenda where data = ?"), {dStart});
    refreshData();
    unselectViews();
    ShowMoonPhase();
}

void formAgenda::unselectViews()
{
    uncheck({Option1, Option2});
}

void formAgenda::holdEntryToRecord()
{
    // What is typed or clicked into the entry pane belongs to the current
    // record; with none (an empty list or day) it would have nowhere to go,
    // so the boxes only show (a caret is kept to read them by) and the flag
    // takes no click until a record is there.
    const bool none = !Data1->currentRecordset().hasCurrentRecord();
    // The boxes of an enciphered appointment hold its cipher text: a
    // character typed into them would be stored with it and garble what
    // "Decifrar" shows, since the cipher is kept as it was written.
    const bool locked = none || isEnciphered();
    Text1->setReadOnly(locked);
    Text2->setReadOnly(locked);
    Option3->setEnabled(!none);
    Option4->setEnabled(!none);
}

bool formAgenda::isEnciphered() const
{
    return txtCript->text() == QLatin1String("sim");
}

void formAgenda::entryEditRefused()
{
    Dialogs::beep();
    if (isEnciphered())
        Lblstatus->setText(QStringLiteral("Compromisso cifrado: o texto mostrado é a cifra e não pode ser alterado."));
}

void formAgenda::Option3_Click()
{
    txtrealizado->setText(kSim);
}

void formAgenda::Option4_Click()
{
    txtrealizado->setText(kNao);
}

void formAgenda::txtrealizado_Change()
{
    const QString done = txtrealizado->text();
    if (done == kSim)
        Option3->setChecked(true);
    else if (done == kNao)
        Option4->setChecked(true);
}

void formAgenda::ctbmail_Click()
{
    Lblstatus->clear();
    Mail::Message message;
    message.subject = Text1->text();
    message.body = Text2->text();
    // A message no mail program takes is told, never passed over.
    Mail::composeFrom(this, message);
}

void formAgenda::ctbpesquisa_Click()
{
    Lblstatus->clear();
    if (settlePendingRecord())
        AgendaPeriod::open(this, false);
}

void formAgenda::ctbimprime_Click()
{
    Lblstatus->clear();
    if (settlePendingRecord())
        AgendaPeriod::open(this, true);
}

void formAgenda::ctbAlarme_Click()
{
    Lblstatus->clear();
    // The first reference loads the alarm; a loaded one (perhaps set and
    // waiting) only gets the new reminder text.
    auto& alarm = Forms::get<formAlarme>();
    const QString subject = Text1->text();
    alarm.txTexto->setPlainText(subject.isEmpty() ? QStringLiteral("Digite aqui o Compromisso") : subject);
    // The alarm lives on its own: closing the agenda leaves a set alarm set.
    alarm.showModeless(Forms::OwnsItself);
}

void formAgenda::ctbajuda_Click()
{
    Help::pressF1(this);
    Lblstatus->clear();
}

void formAgenda::cmdFechar_Click()
{
    unload();
}

void formAgenda::ZazedTBButton2_MouseEnter()
{
    Lblstatus->setText(InstallationSettings::instance().makerAddress());
    setCursor(m_hand);
}

void formAgenda::ZazedTBButton2_MouseExit()
{
    Lblstatus->clear();
    unsetCursor();
}

void formAgenda::ZazedTBButton2_Click()
{
    unsetCursor();
    // Only a web address is opened: the setting must not start a program.
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void formAgenda::Image2_Click()
{
    // The launcher owns the credits; it is found by name so the book does
    // not depend on it. The book runs only under the launcher's bar.
    // The bar may be closed already (the book stays open): then there is no credits panel.
    if (Form* launcher = Links::formIfLoaded(QStringLiteral("FormSol")))
        Links::call(launcher, "startCreditsFromBook");
}

void formAgenda::mnuPlugin_Click(int index)
{
    if (index <= 0)
        return;
    const QList<QAction*> entries = mnuAllPlugins->actions();
    if (index < entries.size())
        modPlugin::RunPlugin(entries[index]->data().toString(), *this);
}

bool formAgenda::eventFilter(QObject* watched, QEvent* e)
{
    const bool click = e->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
                       && static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
    const bool move = e->type() == QEvent::MouseMove;
    if (watched == Text1 && e->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(e);
        if (resize->size().width() != resize->oldSize().width())
            QMetaObject::invokeMethod(this, [this] { mcsplitbar2_Resize(); }, Qt::QueuedConnection);
        return Form::eventFilter(watched, e);
    }
    // A handled event stops here: a picture's move must not reach the panel
    // below it, whose own move handler undoes the hint.
    if (watched == Image2 && click)
        Image2_Click();
    else if (watched == Image1 && move)
        Image1_MouseMove();
    else if (watched == Picture1 && move)
        Picture1_MouseMove();
    else if (watched == Image3 && move)
        Image3_MouseMove();
    else if (watched == Image4 && move)
        Image4_MouseMove();
    else if (watched == Image5 && move)
        Image5_MouseMove();
    else if (watched == Image4 && click)
        Image4_Click();
    else if (watched == Image5 && click)
        Image5_Click();
    else
        return Form::eventFilter(watched, e);
    return true;
}
