// The album window: its controls, load and unload, layout and the picture records.
#include "plugins/album/frmAlbum.h"

#include "plugins/album/MusicModule.h"
#include "plugins/album/SlideShow.h"
#include "plugins/album/formOpen.h"
#include "browser/Module1.h"
#include "browser/frmCopyMove.h"
#include "browser/frmTelaCheia.h"
#include "browser/PictureFile.h"
#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Application.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Mail.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int DesignWidth = 10500;
constexpr int DesignHeight = 7500;
constexpr int BarHeight = 615;
constexpr int Bar3Height = 390;
constexpr int Bar2Height = 390;

int tw(int pixels)
{
    return pixels * Fmt::TwipsPerPixel;
}

int px(double twips)
{
    return std::max(0, Fmt::twips(int(Fmt::roundHalfEven(twips))));
}

QIcon programPicture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QLatin1String(name)));
}

const QString kSelectAlbum = QStringLiteral("select * from portfolio where nick = ?");
const QString kSelectMusic = QStringLiteral("select * from som where nick = ?");

}

frmAlbum::frmAlbum()
{
    setObjectName(QStringLiteral("frmAlbum"));
    setCaption(QStringLiteral("Album"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    setWindowIcon(programPicture("album.ico"));

    Combo1 = makeHidden<QComboBox>(this, "Combo1");
    lblPath = makeHidden<QLabel>(this, "lblPath");
    Image3 = makeHidden<QLabel>(this, "Image3");
    Image3->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("mao.ico"))));
    txtslide = makeHidden<QLineEdit>(this, "txtslide");
    txtslide->setText(QStringLiteral("3"));
    txtJanela = makeHidden<QLineEdit>(this, "txtJanela");
    txtFundo = makeHidden<QLineEdit>(this, "txtFundo");
    txtThumbs = makeHidden<QLineEdit>(this, "txtThumbs");
    txtZoom = makeHidden<QLineEdit>(this, "txtZoom");
    Text4 = makeHidden<QLineEdit>(this, "Text4");
    Text4->setText(QString::number(CellWidth));
    Text2 = makeHidden<QLineEdit>(this, "Text2");
    Text2->setText(QString::number(CellHeight));
    Text3 = makeHidden<QLineEdit>(this, "Text3");
    Text3->setText(QString::number(ThumbSize));
    Timer1 = new SlideShow(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);

    buildBars();
    buildCentre();
    buildPanels();

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    Timer1->count = [this] { return Combo1->count(); };
    Timer1->show = [this](int index) { showSlide(index); };
    Timer1->passEnded = [this](bool first) {
        if (first)
            stopMarquee();
    };
    connect(Timer3, &QTimer::timeout, this, &frmAlbum::Timer3_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmAlbum::Timer2_Timer);
    connect(ctbSlide, &ToolButton::clicked, this, &frmAlbum::ctbSlide_Click);
    connect(ctbSlideF, &ToolButton::clicked, this, &frmAlbum::ctbSlideF_Click);
    connect(ctbAnima, &ToolButton::clicked, this, &frmAlbum::ctbAnima_Click);
    connect(ctbStop, &ToolButton::clicked, this, &frmAlbum::ctbStop_Click);
    connect(&m_builder, &ThumbnailBuilder::arrived, this, &frmAlbum::thumbnailsArrived);
    connect(&m_builder, &ThumbnailBuilder::finished, this, &frmAlbum::thumbnailsFinished);
    setEditing(false);
}

frmAlbum::~frmAlbum()
{
    m_builder.cancel();
    m_builder.waitForDone();
}

void frmAlbum::buildBars()
{
    const QStyle* s = style();
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, BarHeight));
    static const char* const captions[] = {"+ Imagem", "Salvar", "Editar", "Excluir", "Cancelar"};
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(60 + i * 1050, 0, 1050, 557));
        b->setObjectName(QStringLiteral("button1_%1").arg(i));
        b->setCaption(QString::fromUtf8(captions[i]));
        button1.add(i, b);
    }
    button1.on(&ToolButton::clicked, [this](int i) { button1_Click(i); });
    lblcount = makeControl<QLabel>(ctbBar, "lblcount", twipsRect(5400, 180, 1500, 255));
    lblStat = makeControl<QLabel>(ctbBar, "lblStat", twipsRect(6960, 180, 2400, 255));
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(9885, 29, 557, 557));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("album.ico"))));
    Image2->setScaledContents(true);

    CtbBar3 = makeControl<ToolBar>(this, "CtbBar3", twipsRect(0, BarHeight, DesignWidth, Bar3Height));
    auto pictureButton = [](QWidget* bar, const char* name, int left, const QIcon& icon, const char* hint,
                            int width = 345) {
        auto* b = makeControl<ToolButton>(bar, name, twipsRect(left, 30, width, 330));
        b->setPicture(icon);
        b->setIconSize(QSize(16, 16));
        b->setHint(QString::fromUtf8(hint));
        return b;
    };
    ctbGrid = pictureButton(CtbBar3, "ctbGrid", 135, s->standardIcon(QStyle::SP_FileDialogContentsView), "Thumbnails");
    ZazedTBButton1 = pictureButton(CtbBar3, "ZazedTBButton1", 495, s->standardIcon(QStyle::SP_TitleBarMaxButton),
                                   "Tela Cheia");
    ctbSlideF = pictureButton(CtbBar3, "ctbSlideF", 855, s->standardIcon(QStyle::SP_MediaStop), "");
    ctbSlide = pictureButton(CtbBar3, "ctbSlide", 855, s->standardIcon(QStyle::SP_MediaPlay), "Slide");
    ctbTools = pictureButton(CtbBar3, "ctbTools", 1215, s->standardIcon(QStyle::SP_FileDialogListView),
                             "Configurações");
    ctbVideo = pictureButton(CtbBar3, "ctbVideo", 1575, s->standardIcon(QStyle::SP_MediaVolume), "Vídeos");
    ctbSom = pictureButton(CtbBar3, "ctbSom", 1935, s->standardIcon(QStyle::SP_DriveCDIcon), "Música!");
    for (ToolButton* b : {ctbGrid, ZazedTBButton1, ctbSlide})
        b->setEnabled(false);
    lblnick = makeControl<QLabel>(CtbBar3, "lblnick", twipsRect(2400, 60, 1700, 255));
    Picture2 = makeControl<QWidget>(CtbBar3, "Picture2", twipsRect(4200, 30, 5700, 330));
    Picture2->setAutoFillBackground(true);
    txtLegenda = makeControl<QLabel>(Picture2, "txtLegenda", twipsRect(5700, 30, 300, 270));
    {
        QPalette p = Picture2->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::ButtonText));
        Picture2->setPalette(p);
        p.setColor(QPalette::WindowText, QColor(0, 192, 0));
        txtLegenda->setPalette(p);
    }
    m_legendaLeft = 5700;
    ctbAnima = pictureButton(CtbBar3, "ctbAnima", 9945, s->standardIcon(QStyle::SP_MediaSeekForward), "Animar Legenda");
    ctbStop = pictureButton(CtbBar3, "ctbStop", 9945, s->standardIcon(QStyle::SP_MediaPause), "Parar Legenda");
    ctbStop->setEnabled(false);
    ZOrder::asDesigned({ctbStop, ctbAnima});
    ZOrder::asDesigned({ctbSlideF, ctbSlide});

    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - Bar2Height, DesignWidth, Bar2Height));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 15, 1035, 360));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBButton2->setHint(InstallationSettings::instance().makerAddress());
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1095, 15, 60, 360));
    ctbmail = pictureButton(ctbBar2, "ctbmail", 1155, programPicture("enviar.ico"), "Enviar...", 390);
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1545, 15, 60, 360));
    ctbimprime = pictureButton(ctbBar2, "ctbimprime", 1605, programPicture("imprimir.ico"), "Imprime", 390);
    ctbajuda = pictureButton(ctbBar2, "ctbajuda", 1995, programPicture("ajuda.ico"), "Ajuda", 390);
    cmdFechar = pictureButton(ctbBar2, "cmdFechar", 9885, programPicture("sair.ico"), "Fechar", 555);
    lblstatus = makeControl<QLabel>(ctbBar2, "lblstatus", twipsRect(4680, 60, 2400, 270));
    picProgress = makeControl<PictureBox>(ctbBar2, "picProgress", twipsRect(4680, 60, 2400, 270));
    picProgress->hide();
    picProgressSlide = makeControl<PictureBox>(picProgress, "picProgressSlide", QRect(0, 0, 1, 18));
    lbltamanho = makeControl<QLabel>(ctbBar2, "lbltamanho", twipsRect(7500, 60, 1700, 270));
    lbltamanho->setAlignment(Qt::AlignCenter);
    for (ToolBar* bar : {ctbBar, CtbBar3, ctbBar2})
        bar->setStatusLabel(lblstatus);
    // The videos button has no hint of its own: its enter and exit write the label.
    ctbVideo->setHint(QString());
    connect(ctbVideo, &ToolButton::mouseEnter, this, [this] { lblstatus->setText(QStringLiteral("Vídeos")); });
    connect(ctbVideo, &ToolButton::mouseExit, this, [this] { lblstatus->clear(); });

    connect(ctbGrid, &ToolButton::clicked, this, &frmAlbum::CtbGrid_Click);
    connect(ctbimprime, &ToolButton::clicked, this, &frmAlbum::ctbimprime_Click);
    connect(ctbVideo, &ToolButton::clicked, this, &frmAlbum::ctbVideo_Click);
    connect(cmdFechar, &ToolButton::clicked, this, &frmAlbum::cmdFechar_Click);
    connect(ZazedTBButton2, &ToolButton::clicked, this, &frmAlbum::ZazedTBButton2_Click);
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] {
        if (!Image3->pixmap().isNull())
            setCursor(QCursor(Image3->pixmap()));
    });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { unsetCursor(); });
    // No help file of its own: the key opens nothing.
    connect(ctbajuda, &ToolButton::clicked, this, [this] { lblstatus->clear(); });
    connect(ctbmail, &ToolButton::clicked, this, &frmAlbum::ctbmail_Click);
    connect(ZazedTBButton1, &ToolButton::clicked, this, &frmAlbum::ZazedTBButton1_Click);
    connect(ctbTools, &ToolButton::clicked, this, &frmAlbum::ctbTools_Click);
}

void frmAlbum::buildCentre()
{
    const int centreHeight = DesignHeight - BarHeight - Bar3Height - Bar2Height;
    mcsplitbar1 = makeControl<SplitBar>(this, "mcsplitbar1", twipsRect(0, BarHeight + Bar3Height, DesignWidth, centreHeight));
    mcsplitbar1->setOrientation(SplitBar::SideBySide);
    mcsplitbar1->setSplitterWidth(Fmt::twips(50));
    mcsplitbar2 = makeControl<SplitBar>(mcsplitbar1, "mcsplitbar2");
    mcsplitbar2->setOrientation(SplitBar::Stacked);
    mcsplitbar2->setSplitterWidth(Fmt::twips(50));

    Picture4 = makeControl<PictureBox>(mcsplitbar2, "Picture4");
    vScroll1 = makeControl<QScrollBar>(Picture4, "vScroll1");
    vScroll1->setOrientation(Qt::Horizontal);
    vScroll1->setRange(100, 800);
    vScroll1->setValue(200);

    Picture1 = makeControl<QWidget>(mcsplitbar1, "Picture1");
    PictImagem = makeControl<QWidget>(Picture1, "PictImagem");
    ssScroll1 = makeControl<ScrollBox>(PictImagem, "ssScroll1");
    ssScroll1->content()->setAutoFillBackground(true);
    mcGif = makeControl<GifViewer>(ssScroll1->content(), "mcGif");
    mcGif->hide();
    Image1 = makeControl<ImageBox>(ssScroll1->content(), "Image1");
    Pictclips = makeControl<QWidget>(Picture1, "Pictclips");
    picFrame = makeControl<QWidget>(Pictclips, "picFrame");
    picSlide = makeControl<ThumbSheet>(picFrame, "picSlide");
    picSlide->hide();
    vsbSlide = makeControl<QScrollBar>(picFrame, "vsbSlide");
    vsbSlide->setOrientation(Qt::Vertical);
    vsbSlide->setRange(0, 0);
    picThumb = makeHidden<PictureBox>(picFrame, "picThumb");
    picLoad = makeHidden<PictureBox>(picFrame, "picLoad");
    ZOrder::asDesigned({PictImagem, Pictclips});

    for (QWidget* w : std::initializer_list<QWidget*>{Image1, mcGif, picFrame, Pictclips, PictImagem, Picture4}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    connect(mcsplitbar1, &SplitBar::resized, this, &frmAlbum::mcsplitbar1_Resize);
    connect(mcsplitbar2, &SplitBar::resized, this, &frmAlbum::mcsplitbar2_Resize);
    connect(vsbSlide, &QScrollBar::valueChanged, this, &frmAlbum::vsbSlide_Change);
    connect(picSlide, &ThumbSheet::cellClicked, this, &frmAlbum::optThumb_Click);
    connect(picSlide, &ThumbSheet::pointerOverCell, this, [this] { MouseOverPicture = true; });
}

void frmAlbum::buildPanels()
{
    PictGrid = makeControl<QWidget>(mcsplitbar2, "PictGrid");
    DBGrid1 = makeControl<DataGrid>(PictGrid, "DBGrid1");
    pictFields = makeControl<QWidget>(mcsplitbar2, "pictFields");
    pictSom = makeControl<QWidget>(mcsplitbar2, "pictSom");
    auto label = [this](const char* name, const char* text, int top) {
        auto* l = makeControl<QLabel>(pictFields, name, twipsRect(60, top, 3000, 240));
        l->setText(QString::fromUtf8(text));
    };
    auto box = [this](const char* name, int top) { return makeControl<QLineEdit>(pictFields, name, twipsRect(60, top, 2400, 300)); };
    txtId = makeControl<QLineEdit>(pictFields, "txtId", twipsRect(60, 30, 600, 300));
    txtId->setReadOnly(true);
    label("Label1", "Título:", 360);
    txtTitulo = box("txtTitulo", 600);
    label("Label2", "Arquivo ( Imagem ):", 960);
    txtPath = box("txtPath", 1200);
    Command1 = makeControl<QPushButton>(pictFields, "Command1", twipsRect(2460, 1200, 330, 300));
    Command1->setText(QStringLiteral("..."));
    label("Label3", "Legenda:", 1560);
    text1 = box("text1", 1800);
    label("Label4", "Nome ( Álbum ) ou Nick:", 2160);
    txtNick = box("txtNick", 2400);
    txtNick->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), pictFields}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->bind(txtId, QStringLiteral("id"));
    Data1->bind(txtTitulo, QStringLiteral("titulo"));
    Data1->bind(txtPath, QStringLiteral("caminho"));
    Data1->bind(text1, QStringLiteral("legenda"));
    Data1->bind(txtNick, QStringLiteral("nick"));
    DBGrid1->setDataSource(Data1);
    DBGrid1->setColumns({{QStringLiteral("Titulo"), QStringLiteral("titulo"), {}},
                         {QStringLiteral("Path"), QStringLiteral("caminho"), {}},
                         {QStringLiteral("Legenda"), QStringLiteral("legenda"), {}},
                         {QStringLiteral("Nick"), QStringLiteral("nick"), {}}});
    buildMusicPanel();
    ZOrder::asDesigned({pictSom, pictFields, PictGrid});

    connect(txtPath, &QLineEdit::textChanged, this, [this] { txtPath_Change(); });
    connect(text1, &QLineEdit::textChanged, this, [this] { text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, &frmAlbum::Command1_Click);
}

void frmAlbum::Form_Load()
{
    // Every step that fails is skipped and the next one runs.
    BusyPointer hourglass;
    m_db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (m_db.isOpen())
        m_config.open(m_db, QStringLiteral("Config"));
    Data1->setDatabase(m_db);
    Data2->setDatabase(m_db);
    mcsplitbar1->setPanes(Picture1, mcsplitbar2);
    mcsplitbar1->setSplitPercent(25);
    mcsplitbar2->setPanes(Picture4, PictGrid);
    mcsplitbar2->setSplitPercent(67);
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    LoadSettings();
    ParseThumbSizes();
    m_loading = false;
    ArrangeAlbumLayout();
    mcsplitbar2_Resize();
    mcsplitbar1_Resize();
    MouseOverPicture = true;
    if (formOpen* chooser = Forms::loaded<formOpen>())
        m_albumName = chooser->Combo1->currentText();
    lblnick->setText(m_albumName);
    OpenAlbum();
}

bool frmAlbum::selectAlbum()
{
    // The name is matched whole, letter case ignored (the column folds case);
    // a wildcard in it is an ordinary character.
    m_albumRows.close();
    if (!m_db.isOpen() || !m_albumRows.open(m_db, kSelectAlbum, {m_albumName}))
        return false;
    Data1->setRecordSource(kSelectAlbum, {m_albumName});
    return Data1->refresh();
}

bool frmAlbum::selectMusic()
{
    m_musicRow.close();
    if (!m_db.isOpen())
        return false;
    m_musicRow.open(m_db, kSelectMusic, {m_albumName});
    Data2->setRecordSource(kSelectMusic, {m_albumName});
    return Data2->refresh();
}

void frmAlbum::OpenAlbum()
{
    if (!selectAlbum())
        return;
    selectMusic();
    for (ToolButton* b : {ctbimprime, ctbmail, ZazedTBButton1})
        b->setEnabled(true);
    ctbSlide->setEnabled(false);
    ZOrder::bringToFront(PictGrid);
    ZOrder::bringToFront(Pictclips);
    Combo1->clear();
    if (m_albumRows.moveFirst() && m_albumRows.hasCurrentRecord()) {
        m_albumRows.moveLast();
        m_albumRows.moveFirst();
        RefreshAlbumThumbnails();
        Timer3->start();
        txtLegenda->setText(text1->text());
        txtLegenda->adjustSize();
        startAlbumMusic();
    } else if (m_albumName != formOpen::newAlbumName()) {
        const int answer = Dialogs::msgBox(QStringLiteral("Não há nenhum álbum para ") + m_albumName
                                               + QStringLiteral("\n\rDeseja abrir um Novo Álbum ?"),
                                           Msg::YesNo | Msg::Question, QStringLiteral("Novo Álbum?"));
        if (answer == Msg::Yes)
            NewPictureRecord();
        else
            endProgram(0);
    } else {
        NewPictureRecord();
    }
}

void frmAlbum::NewPictureRecord()
{
    ZOrder::bringToFront(pictFields);
    setEditing(true);
    Data1->recordset().addNew();
    if (!lblnick->text().isEmpty())
        txtNick->setText(lblnick->text());
    txtNick->selectAll();
    txtNick->setFocus();
}

void frmAlbum::setEditing(bool editing)
{
    m_editing = editing;
    button1(0)->setEnabled(!editing);
    button1(1)->setEnabled(editing);
    button1(2)->setEnabled(!editing);
    button1(3)->setEnabled(!editing);
    button1(4)->setEnabled(editing);
}

void frmAlbum::reloadAlbum()
{
    UnloadAlbumThumbs();
    Combo1->clear();
    selectAlbum();
    FillAlbumPaths();
    LoadAlbumThumbnails();
}

void frmAlbum::button1_Click(int Index)
{
    Recordset& rs = Data1->recordset();
    switch (Index) {
    case 0:
        NewPictureRecord();
        break;
    case 1: {
        // A refused name or a failed write keeps the row in the boxes.
        if (!txtNick_LostFocus())
            return;
        if (!rs.update()) {
            Dialogs::msgBox(QStringLiteral("Não foi possível salvar este Registro!\r\n") + rs.lastError(),
                            Msg::Exclamation, Dialogs::appTitle());
            return;
        }
        m_albumName = txtNick->text();
        ZOrder::bringToFront(PictGrid);
        setEditing(false);
        reloadAlbum();
        setCaption(QStringLiteral("Álbum: ") + txtNick->text());
        lblnick->setText(txtNick->text());
        break;
    }
    case 2:
        if (!rs.hasCurrentRecord())
            return;
        ZOrder::bringToFront(pictFields);
        setEditing(true);
        rs.edit();
        break;
    case 3: {
        const int answer = Dialogs::msgBox(QStringLiteral("Você quer realmente Excluir este Registro?"),
                                           Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
        if (answer != Msg::OK)
            return;
        if (!rs.deleteRecord())
            Dialogs::msgBox(QStringLiteral("Impossível apagar este Registro!\r\n"), Msg::OKOnly, Dialogs::appTitle());
        reloadAlbum();
        break;
    }
    case 4:
        ZOrder::bringToFront(PictGrid);
        rs.cancelUpdate();
        Data1->updateControls();
        setEditing(false);
        break;
    default:
        break;
    }
}

bool frmAlbum::txtNick_LostFocus()
{
    if (txtNick->text().isEmpty()) {
        Dialogs::msgBox(QStringLiteral("É necessário digitar um nome para o Álbum!"), Msg::Exclamation,
                        Dialogs::appTitle());
        txtNick->setFocus();
        return false;
    }
    if (txtNick->text() == formOpen::newAlbumName()) {
        Dialogs::msgBox(QStringLiteral("'Novo Álbum'não é um nome válido para o Álbum!"), Msg::Exclamation,
                        Dialogs::appTitle());
        txtNick->selectAll();
        txtNick->setFocus();
        return false;
    }
    return true;
}

bool frmAlbum::showPicture(const QString& path)
{
    const QImage picture = path.isEmpty() ? QImage() : PictureFile::load(path);
    if (picture.isNull())
        return false;
    Image1->setStretch(false);
    Image1->setPicture(picture);
    return true;
}

void frmAlbum::txtPath_Change()
{
    ZazedTBButton1->setEnabled(true);
    lblPath->setText(txtPath->text());
    if (!showPicture(txtPath->text()))
        return;
    const qint64 size = QFileInfo(txtPath->text()).size();
    lbltamanho->setText((size >= 0 ? QStringLiteral(" ") : QString()) + QString::number(size) + QStringLiteral(" bytes"));
    Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
}

void frmAlbum::text1_Change()
{
    if (ctbStop->isEnabled())
        Timer3->start();
    else
        Timer3->stop();
    if (ctbGrid->isEnabled() && !button1(1)->isEnabled())
        txtLegenda->setText(text1->text());
    else
        txtLegenda->clear();
    txtLegenda->adjustSize();
    showPicture(txtPath->text());
}

void frmAlbum::Command1_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|Icones (*.ico)|*.ico|Todos os Formatos|*.bmp;*.jpg;*.gif;*.ico");
    const QString chosen = Dialogs::openFile(request);
    if (!chosen.isEmpty() && chosen != QStringLiteral(" "))
        txtPath->setText(chosen);
}

void frmAlbum::ctbVideo_Click()
{
    Dialogs::beep();
    Dialogs::msgBox(QStringLiteral("A inserção de vídeos no Álbum está sendo preparada\n\rpara a próxima versão do programa."),
                    Msg::Information, QStringLiteral("Videos"));
    lblstatus->clear();
}

void frmAlbum::ZazedTBButton2_Click()
{
    lblstatus->clear();
    unsetCursor();
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void frmAlbum::ctbmail_Click()
{
    lblstatus->clear();
    Mail::Message message;
    if (!lblPath->text().isEmpty())
        message.attachments << lblPath->text();
    Mail::compose(message);
}

void frmAlbum::Picture4_DblClick()
{
    if (Timer2->isActive())
        Timer2->stop();
    else
        Timer2->start();
}

QRect frmAlbum::magnifiedArea(const QPoint& pointer, const QSize& view, int zoomPercent)
{
    const int percent = std::max(1, zoomPercent);
    const QSize area(std::max(1, view.width() * 100 / percent), std::max(1, view.height() * 100 / percent));
    return QRect(pointer - QPoint(area.width() / 2, area.height() / 2), area);
}

void frmAlbum::Timer2_Timer()
{
    if (!MouseOverPicture)
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        return;
    const QRect area = magnifiedArea(QCursor::pos() - screen->geometry().topLeft(), Picture4->size(), vScroll1->value());
    const QPixmap grabbed = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (grabbed.isNull())
        return;
    Picture4->setPicture(grabbed.toImage().scaled(Picture4->size()));
}

void frmAlbum::cmdFechar_Click()
{
    unload();
}

void frmAlbum::LoadSettings()
{
    if (!m_config.isOpen() || !m_config.hasCurrentRecord())
        return;
    txtslide->setText(m_config.value(QStringLiteral("slide")).toString());
    txtJanela->setText(m_config.value(QStringLiteral("fundojanela")).toString());
    txtFundo->setText(m_config.value(QStringLiteral("fundotela")).toString());
    txtThumbs->setText(m_config.value(QStringLiteral("thumbs")).toString());
    txtZoom->setText(m_config.value(QStringLiteral("ativezoom")).toString());
    if (!txtJanela->text().isEmpty())
        setWindowColour(colourFromNumber(qint64(Fmt::roundHalfEven(Fmt::val(txtJanela->text())))));
    if (txtZoom->text() == QStringLiteral("Sim")) {
        Timer2->start();
    } else {
        Picture4->setPicture(QImage());
        Picture4->cls();
        Timer2->stop();
    }
}

void frmAlbum::setWindowColour(const QColor& colour)
{
    QPalette p = ssScroll1->content()->palette();
    p.setColor(QPalette::Window, colour);
    ssScroll1->content()->setPalette(p);
    ssScroll1->viewport()->setPalette(p);
}

void frmAlbum::ZazedTBButton1_Click()
{
    frmTelaCheia::open(*this, colourFromNumber(qint64(Fmt::roundHalfEven(Fmt::val(txtFundo->text())))));
    lblstatus->clear();
    lbltamanho->clear();
    ctbGrid->setEnabled(true);
}

void frmAlbum::ctbTools_Click()
{
    lblstatus->clear();
    auto& page = Forms::get<frmCopyMove>();
    page.prepareSettings(*this);
    page.showModeless();
    page.bringToFront();
}

// The settings page's "Aplicar": into this window's boxes, then the cells.
void frmAlbum::applySettings(const SettingsValues& values)
{
    setWindowColour(values.windowColor);
    txtJanela->setText(QString::number(numberFromColour(values.windowColor)));
    txtFundo->setText(QString::number(numberFromColour(values.screenColor)));
    txtslide->setText(values.seconds);
    txtZoom->setText(values.magnifier);
    if (values.magnifier == QStringLiteral("Sim")) {
        Timer2->start();
    } else if (values.magnifier == QStringLiteral("Não")) {
        Picture4->setPicture(QImage());
        Picture4->cls();
        Timer2->stop();
    }
    txtThumbs->setText(values.thumbs);
    ParseThumbSizes();
    Redimens();
    if (auto* view = Forms::loaded<frmTelaCheia>())
        view->setBackground(values.screenColor);
}

void frmAlbum::ParseThumbSizes()
{
    // The album cuts the same text as the browser into its own three boxes.
    // The same cuts as the browser's: before the "x" the width box, after it the height box.
    const ThumbLayout::SizeTexts cut =
        ThumbLayout::parseThumbSizes(txtThumbs->text(), {Text4->text(), Text2->text(), Text3->text()});
    Text4->setText(cut.text1);
    Text2->setText(cut.text2);
    Text3->setText(cut.text3);
}

void frmAlbum::Status(const QString& Texto)
{
    lblStat->setText(Texto);
}

void frmAlbum::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    if (!m_loading)
        Form_Resize();
}

void frmAlbum::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !m_loading)
        Form_Resize();
}

void frmAlbum::Form_Resize()
{
    if (!isMinimized())
        ArrangeAlbumLayout();
    Redimens();
}

void frmAlbum::ArrangeAlbumLayout()
{
    const double barH = tw(ctbBar->height());
    for (int i = 0; i < 5; ++i)
        button1(i)->resize(button1(i)->width(), px(barH / 1.104));
    for (int i = 1; i < 5; ++i)
        button1(i)->move(button1(i - 1)->x() + button1(i - 1)->width(), button1(i)->y());
    auto after = [](QWidget* w, const QWidget* before) { w->move(before->x() + before->width(), w->y()); };
    after(ZazedTBSeparator1, ZazedTBButton2);
    after(ctbmail, ZazedTBSeparator1);
    after(ZazedTBSeparator2, ctbmail);
    after(ctbimprime, ZazedTBSeparator2);
    after(ctbajuda, ctbimprime);
    const int gap = px(tw(ctbBar2->height()) / 7.0);
    cmdFechar->move(std::max(0, ctbBar2->width() - cmdFechar->width() - gap), cmdFechar->y());
    picProgress->move(std::max(0, cmdFechar->x() - picProgress->width() - gap), picProgress->y());
    lblstatus->move(picProgress->x(), lblstatus->y());
    lbltamanho->move(std::max(0, cmdFechar->x() - lbltamanho->width() - gap), lbltamanho->y());
    const int side = px(barH / 1.104);
    Image2->resize(side, side);
    Image2->move(std::max(0, ctbBar->width() - (px(barH - barH / 1.104) + Image2->width())), Image2->y());
    mcsplitbar1->move(mcsplitbar1->x(), ctbBar->height() + CtbBar3->height());
    mcsplitbar1->resize(mcsplitbar1->width(),
                        std::max(0, height() - ctbBar->height() - ctbBar2->height() - CtbBar3->height()));
    Picture1->resize(Picture1->width(), mcsplitbar1->height());
    for (QWidget* w : {Pictclips, PictImagem, picFrame, static_cast<QWidget*>(ssScroll1)})
        w->resize(w->width(), Picture1->height());
    vScroll1->setGeometry(0, std::max(0, Picture4->height() - vScroll1->sizeHint().height()), Picture4->width(),
                          vScroll1->sizeHint().height());
    DBGrid1->resize(DBGrid1->width(), px(tw(PictGrid->height()) / 1.04));
    pictSom->resize(px(tw(PictGrid->width()) * 1.04), PictGrid->height());
    // The marquee: its buttons at the right end of the second bar, the strip just left of them.
    const double bar3H = tw(CtbBar3->height());
    const int margin = px(bar3H - bar3H / 1.104);
    for (ToolButton* b : {ctbStop, ctbAnima})
        b->move(std::max(0, CtbBar3->width() - b->width() - margin), b->y());
    Picture2->resize(std::max(0, Picture1->width() - ctbStop->width() - ctbStop->width() / 3), Picture2->height());
    Picture2->move(std::max(0, ctbStop->x() - px(tw(ctbTools->width()) / 10.0) - Picture2->width()), Picture2->y());
    txtLegenda->adjustSize();
}

void frmAlbum::mcsplitbar1_Resize()
{
    if (isMinimized() || m_loading)
        return;
    PictGrid->resize(mcsplitbar2->width(), PictGrid->height());
    pictFields->resize(mcsplitbar2->width(), pictFields->height());
    vScroll1->resize(Picture4->width(), vScroll1->height());
    for (QWidget* w : {picFrame, Pictclips, PictImagem, static_cast<QWidget*>(ssScroll1)})
        w->resize(Picture1->width(), w->height());
    for (QWidget* w : std::initializer_list<QWidget*>{txtPath, txtNick, txtTitulo, text1})
        w->resize(std::max(0, pictFields->width() - w->x() - px(420)), w->height());
    Command1->move(txtPath->x() + txtPath->width(), Command1->y());
    DBGrid1->resize(PictGrid->width(), DBGrid1->height());
    Redimens();
}

void frmAlbum::mcsplitbar2_Resize()
{
    if (isMinimized() || m_loading)
        return;
    const int h = std::max(0, mcsplitbar2->height() - Picture4->height() - px(30));
    PictGrid->resize(PictGrid->width(), h);
    for (QWidget* w : {pictFields, pictSom})
        w->setGeometry(PictGrid->x(), PictGrid->y(), w == pictSom ? px(tw(PictGrid->width()) * 1.04) : PictGrid->width(), h);
    DBGrid1->resize(DBGrid1->width(), px(tw(PictGrid->height()) / 1.04));
}

bool frmAlbum::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtNick && e->type() == QEvent::FocusOut && m_editing && isVisible()) {
        // A refusal puts the focus back after the focus change has finished.
        QTimer::singleShot(0, this, [this] {
            if (m_editing && !txtNick->hasFocus())
                txtNick_LostFocus();
        });
    }
    if (e->type() == QEvent::MouseMove && (watched == DBGrid1 || watched == pictFields))
        MouseOverPicture = false;
    if (watched == Image1 && e->type() == QEvent::MouseButtonRelease)
        Image1_MouseUp(static_cast<QMouseEvent*>(e)->button());
    if (e->type() == QEvent::MouseMove) {
        if (watched == Image1 || watched == mcGif)
            MouseOverPicture = true;
        else if (watched == picFrame || watched == Pictclips || watched == PictImagem || watched == Picture4)
            MouseOverPicture = false;
    }
    if (watched == Picture4 && e->type() == QEvent::MouseButtonDblClick)
        Picture4_DblClick();
    return Form::eventFilter(watched, e);
}

void frmAlbum::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    // The slide show stops as its stop command does; its timers go with the window.
    if (Timer1->isOn() || Timer1->isPassRunning()) {
        Timer1->stop();
        if (Combo1->count() > 0)
            showPicture(Combo1->itemText(Combo1->count() - 1));
    }
    Timer3->stop();
    if (m_music)
        m_music->StopPlay();
    m_builder.cancel();
    Data1->close();
    Data2->close();
    m_albumRows.close();
    m_musicRow.close();
    m_config.close();
    m_db.close();
    UnloadAlbumThumbs();
}
