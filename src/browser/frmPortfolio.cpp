#include "browser/frmPortfolio.h"

#include "browser/Module1.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/StartProgram.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "pluginhost/modPlugin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Sizes in twips, as the window was designed.
constexpr int DesignWidth = 8700;
constexpr int DesignHeight = 6510;
constexpr int BarHeight = 615;
constexpr int Bar3Height = 390;
constexpr int Bar2Height = 390;

int tw(int pixels)
{
    return pixels * Fmt::TwipsPerPixel;
}

int px(double twips)
{
    // A size that would fall below zero on a tiny window is held at zero.
    return std::max(0, Fmt::twips(int(Fmt::roundHalfEven(twips))));
}

QIcon programPicture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QString::fromLatin1(name)));
}

}

frmPortfolio::frmPortfolio()
{
    setObjectName(QStringLiteral("frmPortfolio"));
    setCaption(QStringLiteral("ZavaDeviv"));
    setHelpContextId(4);
    buildControls();
}

frmPortfolio::~frmPortfolio()
{
    m_builder.cancel();
}

void frmPortfolio::buildControls()
{
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    buildHidden();
    buildCentre();
    buildToolbars();
    buildZoomMenu();
    connectTimers();
    connect(&m_builder, &ThumbnailBuilder::arrived, this, &frmPortfolio::thumbnailsArrived);
    connect(&m_builder, &ThumbnailBuilder::finished, this, &frmPortfolio::thumbnailsFinished);
}

void frmPortfolio::buildHidden()
{
    lblPath = makeHidden<QLabel>(this, "lblPath");
    Image3 = makeHidden<QLabel>(this, "Image3");
    Image3->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("mao.ico"))));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    txtSlide = makeHidden<QLineEdit>(this, "txtSlide");
    txtJanela = makeHidden<QLineEdit>(this, "txtJanela");
    txtFundo = makeHidden<QLineEdit>(this, "txtFundo");
    txtThumbs = makeHidden<QLineEdit>(this, "txtThumbs");
    txtZoom = makeHidden<QLineEdit>(this, "txtZoom");
    // The cell sizes until the setting is read.
    Text1 = makeHidden<QLineEdit>(this, "Text1");
    Text1->setText(QStringLiteral("100 "));
    Text2 = makeHidden<QLineEdit>(this, "Text2");
    Text2->setText(QStringLiteral(" 100"));
    Text3 = makeHidden<QLineEdit>(this, "Text3");
    Text3->setText(QStringLiteral(" 80"));
    FileListHidden = makeHidden<QListWidget>(this, "FileListHidden");
    Drive1 = makeHidden<QComboBox>(this, "Drive1");
    Dir1 = makeHidden<QListWidget>(this, "Dir1");
    pictTemp = makeHidden<PictureBox>(this, "pictTemp");

    ImageList1 = new ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList1->setImageSize(QSize(16, 16));
    const QStyle* s = style();
    for (auto icon : {QStyle::SP_DriveFDIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DriveCDIcon, QStyle::SP_DirClosedIcon,
                      QStyle::SP_DirOpenIcon})
        ImageList1->add(s->standardIcon(icon).pixmap(16, 16));

    mnuConvert = new QMenu(QStringLiteral("Converter"), this);
    mnuConvert->setObjectName(QStringLiteral("mnuConvert"));
    mnuCBmp = mnuConvert->addAction(QStringLiteral("Converter para .BMP"));
    mnuCBmp->setObjectName(QStringLiteral("mnuCBmp"));
    mnuConvert->addSeparator();
    mnuCJpg = mnuConvert->addAction(QStringLiteral("Converter para .JPG"));
    mnuCJpg->setObjectName(QStringLiteral("mnuCJpg"));
    mnuConvert->addSeparator();
    mnuCIco = mnuConvert->addAction(QStringLiteral("Converter para .ICO"));
    mnuCIco->setObjectName(QStringLiteral("mnuCIco"));

    mnuAllPlugins = new QMenu(QStringLiteral("PlugIns"), this);
    // Its entries are the plug-in menu array the plug-in host fills by name;
    // element 0 is the empty design element.
    mnuAllPlugins->setObjectName(QStringLiteral("mnuPlugin"));
    QAction* first = mnuAllPlugins->addAction(QString());
    first->setVisible(false);
    connect(mnuAllPlugins, &QMenu::triggered, this,
            [this](QAction* a) { mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a))); });

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
}

void frmPortfolio::buildCentre()
{
    const int centreHeight = DesignHeight - BarHeight - Bar3Height - Bar2Height;
    mcsplitbar1 = makeControl<SplitBar>(this, "mcsplitbar1", twipsRect(0, BarHeight + Bar3Height, DesignWidth, centreHeight));
    mcsplitbar1->setOrientation(SplitBar::SideBySide);
    mcsplitbar1->setSplitterWidth(Fmt::twips(50));
    mcsplitbar2 = makeControl<SplitBar>(mcsplitbar1, "mcsplitbar2");
    mcsplitbar2->setOrientation(SplitBar::Stacked);
    mcsplitbar2->setSplitterWidth(Fmt::twips(50));

    PictHd = makeControl<QWidget>(mcsplitbar2, "PictHd");
    tView = makeControl<TreeView>(PictHd, "tView");
    tView->setImageList(ImageList1);
    tView->setHeaderHidden(true);
    File1 = makeControl<FileListBox>(PictHd, "File1");
    File1->setPattern(QStringLiteral("*.bmp;*.jpg;*.wmf;*.gif;*.ico;*.cur;*.png;*.jpeg"));
    Picture4 = makeControl<PictureBox>(mcsplitbar2, "Picture4");
    VScroll1 = makeControl<QScrollBar>(Picture4, "VScroll1");
    VScroll1->setOrientation(Qt::Horizontal);
    // 100 at the left end, 0 at the right: the enlargement grows to the right.
    VScroll1->setRange(0, 100);
    VScroll1->setInvertedAppearance(true);
    VScroll1->setInvertedControls(true);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(50);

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
    vsbSlide = makeControl<QScrollBar>(picFrame, "vsbSlide");
    vsbSlide->setOrientation(Qt::Vertical);
    vsbSlide->setRange(0, 32767);
    picThumb = makeHidden<PictureBox>(picFrame, "picThumb");
    picLoad = makeHidden<PictureBox>(picFrame, "picLoad");
    ZOrder::asDesigned({Pictclips, PictImagem});

    for (QWidget* w : std::initializer_list<QWidget*>{Image1, mcGif, File1, File1->viewport(), tView,
                                                      tView->viewport(), picFrame, Pictclips, PictImagem, Picture4,
                                                      ssScroll1->viewport(), ssScroll1->content()}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    // The wheel over the strip scrolls it.
    picSlide->installEventFilter(this);

    connect(tView, &TreeView::nodeExpand, this, &frmPortfolio::TView_Expand);
    connect(tView, &TreeView::nodeClick, this, [this](QTreeWidgetItem* n) {
        TView_NodeClick(n);
        tView_Click();
    });
    connect(File1, &FileListBox::pathChange, this, &frmPortfolio::File1_PathChange);
    connect(File1, &FileListBox::click, this, [this] { File1_Click(); });
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(mcsplitbar1, &SplitBar::resized, this, &frmPortfolio::mcsplitbar1_Resize);
    connect(mcsplitbar2, &SplitBar::resized, this, &frmPortfolio::mcsplitbar2_Resize);
    connect(vsbSlide, &QScrollBar::valueChanged, this, &frmPortfolio::vsbSlide_Change);
    connect(picSlide, &ThumbSheet::cellClicked, this, &frmPortfolio::optThumb_Click);
    connect(picSlide, &ThumbSheet::pointerOverCell, this, [this] { MouseOverPicture = true; });
}

void frmPortfolio::buildToolbars()
{
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, DesignWidth, BarHeight));
    static const char* const captions[] = {"Álbum", "Editar", "Copiar", "Excluir", "Converter"};
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(60 + i * 1050, 0, 1050, 557));
        b->setObjectName(QStringLiteral("button1_%1").arg(i));
        b->setCaption(QString::fromUtf8(captions[i]));
        b->setEnabled(i == 0);
        button1.add(i, b);
    }
    lblCount = makeControl<QLabel>(ctbBar, "lblCount", twipsRect(5400, 180, 1500, 255));
    lblStat = makeControl<QLabel>(ctbBar, "lblStat", twipsRect(6960, 180, 1000, 255));
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(8085, 29, 557, 557));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("imagens.ico"))));
    Image2->setScaledContents(true);
    ImageList2 = new ImageList(ctbBar);
    ImageList2->setObjectName(QStringLiteral("ImageList2"));

    CtbBar3 = makeControl<ToolBar>(this, "CtbBar3", twipsRect(0, BarHeight, DesignWidth, Bar3Height));
    const QStyle* s = style();
    auto pictureButton = [this](QWidget* bar, const char* name, int left, const QIcon& icon, const char* hint,
                                int width = 345) {
        auto* b = makeControl<ToolButton>(bar, name, twipsRect(left, 30, width, 330));
        b->setPicture(icon);
        b->setIconSize(QSize(16, 16));
        b->setHint(QString::fromUtf8(hint));
        return b;
    };
    ctbClips = pictureButton(CtbBar3, "ctbClips", 135, s->standardIcon(QStyle::SP_FileDialogContentsView), "Thumbnails");
    ctbTela = pictureButton(CtbBar3, "ctbTela", 495, s->standardIcon(QStyle::SP_TitleBarMaxButton), "Tela Cheia");
    ctbSlideF = pictureButton(CtbBar3, "ctbSlideF", 855, s->standardIcon(QStyle::SP_MediaStop), "Interromper Slides");
    ctbSlide = pictureButton(CtbBar3, "ctbSlide", 855, s->standardIcon(QStyle::SP_MediaPlay), "Slide");
    Separador1 = makeControl<ToolSeparator>(CtbBar3, "Separador1", twipsRect(1220, 30, 40, 330));
    ctbMoveTo = pictureButton(CtbBar3, "ctbMoveTo", 1260, s->standardIcon(QStyle::SP_ArrowForward), "Mover para...");
    ctbCopyTo = pictureButton(CtbBar3, "ctbCopyTo", 1620, s->standardIcon(QStyle::SP_FileIcon), "Copiar para...");
    ctbRename = pictureButton(CtbBar3, "ctbRename", 1965, s->standardIcon(QStyle::SP_FileDialogDetailedView), "Renomear");
    Separador2 = makeControl<ToolSeparator>(CtbBar3, "Separador2", twipsRect(2318, 30, 37, 330));
    ctbProps = pictureButton(CtbBar3, "ctbProps", 2355, s->standardIcon(QStyle::SP_FileDialogInfoView), "Propriedades");
    ctbTools = pictureButton(CtbBar3, "ctbTools", 2730, s->standardIcon(QStyle::SP_FileDialogListView), "Configurações");
    ctbRefresh = pictureButton(CtbBar3, "ctbRefresh", 3090, s->standardIcon(QStyle::SP_BrowserReload), "Recarregar");
    ctbEfeito = pictureButton(CtbBar3, "ctbEfeito", 3450, programPicture("imagens.ico"), "Filtros/Efeitos");
    for (ToolButton* b : {ctbClips, ctbTela, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbEfeito})
        b->setEnabled(false);
    // Its place is ctbSlide's; it shows while a slide show runs.
    ctbSlideF->hide();
    lblNome = makeControl<QLabel>(CtbBar3, "lblNome", twipsRect(7000, 60, 1640, 255));
    lblNome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNick = makeControl<QLabel>(CtbBar3, "lblNick", twipsRect(-3000, 60, 1000, 255));

    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - Bar2Height, DesignWidth, Bar2Height));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 15, 1035, 360));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBButton2->setHint(InstallationSettings::instance().makerAddress());
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1095, 15, 60, 360));
    ctbmail = pictureButton(ctbBar2, "ctbmail", 1155, programPicture("enviar.ico"), "Enviar...", 390);
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1545, 15, 60, 360));
    ctbpesquisa = pictureButton(ctbBar2, "ctbpesquisa", 1605, programPicture("pesquisa.ico"), "Zoom", 390);
    ctbimprime = pictureButton(ctbBar2, "ctbimprime", 1995, programPicture("imprimir.ico"), "Imprime", 390);
    ctbimprime->setEnabled(false);
    ctbajuda = pictureButton(ctbBar2, "ctbajuda", 2385, programPicture("ajuda.ico"), "Ajuda", 390);
    cmdFechar = pictureButton(ctbBar2, "cmdFechar", 8085, programPicture("sair.ico"), "Fechar", 555);
    lblStatus = makeControl<QLabel>(ctbBar2, "lblStatus", twipsRect(3480, 60, 2400, 270));
    picProgress = makeControl<PictureBox>(ctbBar2, "picProgress", twipsRect(3480, 60, 2400, 270));
    picProgress->hide();
    picProgressSlide = makeControl<PictureBox>(picProgress, "picProgressSlide", QRect(0, 0, 1, 18));
    lbltamanho = makeControl<QLabel>(ctbBar2, "lbltamanho", twipsRect(6300, 60, 1700, 270));
    lbltamanho->setAlignment(Qt::AlignCenter);
    for (ToolBar* bar : {ctbBar, CtbBar3, ctbBar2})
        bar->setStatusLabel(lblStatus);

    connect(ctbClips, &ToolButton::clicked, this, &frmPortfolio::CtbClips_Click);
    connect(ctbRefresh, &ToolButton::clicked, this, &frmPortfolio::ctbRefresh_Click);
    connect(ctbajuda, &ToolButton::clicked, this, &frmPortfolio::ctbajuda_Click);
    connect(cmdFechar, &ToolButton::clicked, this, &frmPortfolio::cmdFechar_Click);
    connectCommands();
    // The maker-link button shows its hand pointer while the pointer is over it.
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] {
        if (!Image3->pixmap().isNull())
            setCursor(QCursor(Image3->pixmap()));
    });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { unsetCursor(); });
}

void frmPortfolio::Form_Load()
{
    // Every step that fails is skipped and the next one runs.
    BusyPointer hourglass;
    Help::setHelpFile(Paths::programFolder() + QStringLiteral("/Corvane.hlp"));
    Help::installF1Handler();
    Ipc::startProgram(QStringLiteral("Corvane"), Ipc::WindowMode::MinimizedFocus);
    DbPath = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    const auto& settings = InstallationSettings::instance();
    if (settings.ok())
        MainDb = Database::open(DbPath, settings.password());
    if (MainDb.isOpen()) {
        ConfigRs.open(MainDb, QStringLiteral("Config"));
        NickRs.open(MainDb, QStringLiteral("select distinct nick from portfolio order by nick"));
    }
    mcsplitbar1->setPanes(mcsplitbar2, Picture1);
    mcsplitbar1->setSplitPercent(25);
    mcsplitbar2->setPanes(PictHd, Picture4);
    mcsplitbar2->setSplitPercent(67);
    FillDriveTree();
    pointDir1(FileSystem::withSlash(QDir::currentPath()));
    selectDriveOf(QDir::currentPath());
    LoadSettings();
    ParseThumbSizes();
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    m_loading = false;
    ArrangeToolbars();
    mcsplitbar2_Resize();
    mcsplitbar1_Resize();
    MouseOverPicture = true;
    ZOrder::bringToFront(Pictclips);
    // Nothing has chosen a folder yet: the strip shows the current one.
    File1->setPath(QDir::currentPath());
    if (!m_builder.isRunning() && m_build == 0)
        RefreshThumbnails();
    modPlugin::LoadPluginAlb(*this);
}

void frmPortfolio::LoadSettings()
{
    if (!ConfigRs.isOpen() || !ConfigRs.hasCurrentRecord())
        return;
    txtSlide->setText(ConfigRs.value(QStringLiteral("slide")).toString());
    txtJanela->setText(ConfigRs.value(QStringLiteral("fundojanela")).toString());
    txtFundo->setText(ConfigRs.value(QStringLiteral("fundotela")).toString());
    txtThumbs->setText(ConfigRs.value(QStringLiteral("thumbs")).toString());
    txtZoom->setText(ConfigRs.value(QStringLiteral("ativezoom")).toString());
    auto colour = [](const QString& text) { return colourFromNumber(Fmt::roundHalfEven(Fmt::val(text))); };
    if (!txtJanela->text().isEmpty())
        setWindowColour(colour(txtJanela->text()));
    if (!txtFundo->text().isEmpty())
        m_fullScreenColor = colour(txtFundo->text());
    if (txtZoom->text() == QStringLiteral("Sim")) {
        Timer2->start();
    } else {
        // The magnifier shown as off: a cross over its view.
        drawIdleCross();
        Timer2->stop();
    }
}

int frmPortfolio::numberOf(const QLineEdit* box) const
{
    return int(Fmt::roundHalfEven(Fmt::val(box->text())));
}

void frmPortfolio::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    if (!m_loading)
        Form_Resize();
}

void frmPortfolio::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !m_loading)
        Form_Resize();
}

void frmPortfolio::Form_Resize()
{
    if (!isMinimized()) {
        ArrangeToolbars();
        placeZoomed(false);
    }
    Redimens();
}

void frmPortfolio::ArrangeToolbars()
{
    const double barH = tw(ctbBar->height());
    for (int i = 0; i < 5; ++i)
        button1(i)->resize(button1(i)->width(), px(barH / 1.104));
    for (int i = 1; i < 5; ++i)
        button1(i)->move(button1(i - 1)->x() + button1(i - 1)->width(), button1(i)->y());
    lblNome->adjustSize();
    lblNome->move(std::max(0, CtbBar3->width() - lblNome->width() - px(60)), lblNome->y());
    auto after = [](QWidget* w, const QWidget* before) { w->move(before->x() + before->width(), w->y()); };
    after(ZazedTBSeparator1, ZazedTBButton2);
    after(ctbmail, ZazedTBSeparator1);
    after(ZazedTBSeparator2, ctbmail);
    after(ctbpesquisa, ZazedTBSeparator2);
    after(ctbimprime, ctbpesquisa);
    after(ctbajuda, ctbimprime);
    const int gap = px(tw(ctbBar2->height()) / 7.0);
    cmdFechar->move(std::max(0, ctbBar2->width() - cmdFechar->width() - gap), cmdFechar->y());
    picProgress->move(std::max(0, cmdFechar->x() - picProgress->width() - gap), picProgress->y());
    lblStatus->move(picProgress->x(), lblStatus->y());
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
    VScroll1->setGeometry(0, std::max(0, Picture4->height() - VScroll1->sizeHint().height()), Picture4->width(),
                          VScroll1->sizeHint().height());
    tView->resize(Picture4->width(), tView->height());
    File1->setGeometry(File1->x(), tView->y() + tView->height(), Picture4->width(),
                       std::max(0, PictHd->height() - tView->height() + px(30)));
}

void frmPortfolio::mcsplitbar1_Resize()
{
    if (isMinimized() || m_loading)
        return;
    PictHd->resize(mcsplitbar2->width(), PictHd->height());
    File1->resize(mcsplitbar2->width(), File1->height());
    VScroll1->resize(Picture4->width(), VScroll1->height());
    for (QWidget* w : {picFrame, Pictclips, PictImagem, static_cast<QWidget*>(ssScroll1)})
        w->resize(Picture1->width(), w->height());
    tView->resize(Picture4->width(), tView->height());
    File1->resize(Picture4->width(), File1->height());
    Redimens();
}

void frmPortfolio::mcsplitbar2_Resize()
{
    if (isMinimized() || m_loading)
        return;
    PictHd->resize(PictHd->width(), std::max(0, mcsplitbar2->height() - Picture4->height() - px(30)));
    tView->resize(tView->width(), px(tw(PictHd->height()) / 1.62));
    File1->resize(File1->width(), px(tw(PictHd->height()) / 3.14));
    File1->move(File1->x(), tView->y() + tView->height());
    for (QWidget* w : {picFrame, Pictclips, PictImagem, static_cast<QWidget*>(ssScroll1)})
        w->resize(Picture1->width(), w->height());
}

void frmPortfolio::Form_Unload(bool&)
{
    Timer1->stop();
    Timer2->stop();
    m_slidesOn = false;
    m_builder.cancel();
    m_builder.waitForDone();
    Module1::UnloadAllForms();
}

bool frmPortfolio::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel && (watched == picSlide || watched == picFrame) && vsbSlide->isEnabled()) {
        QCoreApplication::sendEvent(vsbSlide, e);
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == Picture4) {
        Picture4_DblClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && watched == Image1) {
        Image1_MouseUp(static_cast<QMouseEvent*>(e)->button());
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        if (watched == Image1 || watched == mcGif) {
            // Taken here, so the pane behind the picture does not see it too.
            MouseOverPicture = true;
            return true;
        }
        if (watched == File1 || watched == File1->viewport() || watched == tView || watched == tView->viewport()
                 || watched == picFrame || watched == Pictclips || watched == PictImagem || watched == Picture4
                 || watched == ssScroll1->viewport() || watched == ssScroll1->content())
            MouseOverPicture = false;
    }
    return Form::eventFilter(watched, e);
}

void frmPortfolio::DisableFileButtons()
{
    for (int i = 1; i <= 4; ++i)
        button1(i)->setEnabled(false);
    for (ToolButton* b : {ctbClips, ctbTela, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbimprime})
        b->setEnabled(false);
}

void frmPortfolio::ctbRefresh_Click()
{
    ZOrder::bringToFront(Pictclips);
    File1->refresh();
    RefreshThumbnails();
    DisableFileButtons();
    lblStatus->clear();
}

void frmPortfolio::ctbajuda_Click()
{
    Help::pressF1(this);
    lblStatus->clear();
}

void frmPortfolio::mnuPlugin_Click(int index)
{
    const QList<QAction*> entries = mnuAllPlugins->actions();
    if (index <= 0 || index >= entries.size())
        return;
    modPlugin::RunPlugin(entries[index]->data().toString(), *this, Msg::OKOnly);
}
