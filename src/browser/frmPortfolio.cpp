/*
 * Runs the main browsing window, where a drive tree and a file list choose what the picture pane
 * and the thumbnail strip show. The constructor builds the controls and connects their signals;
 * Form_Load then opens the database, sets the panes, points the lists at the current folder and
 * starts the thumbnails. Changes on disk reach the window through a watcher and a short timer,
 * while edited pictures come back through callbacks registered with EffectsHandOff. The shown file
 * and its stamp are shared state that decides which commands make sense, and DisableFileButtons
 * resets both together with the buttons. Form_Unload stops readers, slides and timers before the
 * other forms are unloaded.
 */
#include "browser/frmPortfolio.h"

#include "browser/EffectsHandOff.h"
#include "browser/FileTransfer.h"
#include "browser/FolderList.h"
#include "browser/Module1.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/ElidedLabel.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/PictureReading.h"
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
#include <QFileSystemWatcher>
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

frmPortfolio::frmPortfolio()
    : PictureWindow(8700, 6510)
{
    setObjectName(QStringLiteral("frmPortfolio"));
    setCaption(QStringLiteral("ZavaDeviv"));
    setHelpContextId(4);
    buildControls();
    // Changes made by other programs are gathered for a moment: a program
    // writing a large file reports many of them.
    m_watcher = new QFileSystemWatcher(this);
    m_followTimer = new QTimer(this);
    m_followTimer->setSingleShot(true);
    m_followTimer->setInterval(250);
    // start on a running timer begins the wait again. Reports at 0, 100 and 200 ms therefore lead
    // to a single followOutsideChanges at about 450 ms, once 250 ms have passed in quiet.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_followTimer, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_followTimer, qOverload<>(&QTimer::start));
    connect(m_followTimer, &QTimer::timeout, this, &frmPortfolio::followOutsideChanges);
    // The first callback takes a finished picture for a path and stamp and returns what
    // applyEffects answers. The second reports a file whose name did not change, hence the same
    // path as before and after. Both capture this window, so they must not outlive it.
    EffectsHandOff::setBrowser(
        {[this](const QString& path, const FileStamp& stamp, const QImage& picture) {
             return applyEffects(path, stamp, picture);
         },
         [this](const QString& path) { followFile(path, path); }});
}

frmPortfolio::~frmPortfolio()
{
    // The registered callbacks hold a pointer to this window; replacing them with empty ones keeps
    // them from being called after it is gone.
    EffectsHandOff::setBrowser({});
}

// The order matters: buildCentre uses the ImageList1 that buildHidden makes, and setReadingOrder
// names buttons and lists that the earlier steps create.
void frmPortfolio::buildControls()
{
    buildHidden();
    buildCentre();
    buildToolbars();
    buildZoomMenu();
    connectTimers();
    setReadingOrder();
}

void frmPortfolio::setReadingOrder()
{
    // The picture bar left to right, the folders and their files, then the
    // picture (the zoom button, made after the close button, has its place in
    // the bottom row).
    PictureWindow::setReadingOrder({ctbClips, ctbTela, ctbSlide, ctbSlideF, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps,
                                    ctbTools, ctbRefresh, ctbEfeito, tView, File1, ssScroll1});
}

// Makes the controls that are never shown but still hold values and lists for the rest of the
// window, along with the tree's pictures and the two popup menus.
void frmPortfolio::buildHidden()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    txtSlide = makeHidden<QLineEdit>(this, "txtSlide");
    Text1 = makeHidden<QLineEdit>(this, "Text1");
    PictureWindow::buildHidden(Text1);
    // The cell sizes until the setting is read.
    Text1->setText(QStringLiteral("100 "));
    Text2->setText(QStringLiteral(" 100"));
    Text3->setText(QStringLiteral(" 80"));
    FileListHidden = makeHidden<QListWidget>(this, "FileListHidden");
    Drive1 = makeHidden<QComboBox>(this, "Drive1");
    Dir1 = makeHidden<QListWidget>(this, "Dir1");
    pictTemp = makeHidden<PictureBox>(this, "pictTemp");

    ImageList1 = new ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList1->setImageSize(QSize(16, 16));
    // A picture is addressed by its position here: 0 floppy, 1 hard disk, 2 CD, 3 closed folder, 4
    // open folder. Inserting one in the middle would shift the later ones.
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
    // An entry's position in the menu is its index. The hidden first entry takes 0, so the first
    // plug-in added after it arrives as 1.
    connect(mnuAllPlugins, &QMenu::triggered, this,
            [this](QAction* a) { mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a))); });
}

void frmPortfolio::buildCentre()
{
    buildSplitBars();
    PictHd = makeControl<QWidget>(mcsplitbar2, "PictHd");
    tView = makeControl<TreeView>(PictHd, "tView");
    tView->setImageList(ImageList1);
    tView->setHeaderHidden(true);
    File1 = makeControl<FileListBox>(PictHd, "File1");
    File1->setPattern(QStringLiteral("*.bmp;*.jpg;*.wmf;*.gif;*.ico;*.cur;*.png;*.jpeg"));
    VScroll1 = makeControl<QScrollBar>(Picture4, "VScroll1");
    VScroll1->setOrientation(Qt::Horizontal);
    // 100 at the left end, 0 at the right: the enlargement grows to the right.
    VScroll1->setRange(0, 100);
    VScroll1->setInvertedAppearance(true);
    // Makes the keys and the wheel follow the reversed direction too, not just the drawing.
    VScroll1->setInvertedControls(true);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(50);

    buildPicturePane();
    vsbSlide->setRange(0, 32767);

    // Tracking delivers mouse moves with no button held, which eventFilter needs to keep
    // MouseOverPicture current. Scrolling controls are listed with their viewports because the
    // viewport is what receives the mouse.
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, mcGif, File1, File1->viewport(), tView,
                                                      tView->viewport(), picFrame, Pictclips, PictImagem, Picture4,
                                                      ssScroll1->viewport(), ssScroll1->content()}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    connect(tView, &TreeView::nodeExpand, this, &frmPortfolio::TView_Expand);
    // One click runs both handlers, with the node's own handler first.
    connect(tView, &TreeView::nodeClick, this, [this](QTreeWidgetItem* n) {
        TView_NodeClick(n);
        tView_Click();
    });
    connect(File1, &FileListBox::pathChange, this, &frmPortfolio::File1_PathChange);
    connect(File1, &FileListBox::click, this, [this] { File1_Click(); });
    // activated comes from the user's choice only, so selecting a drive in code does not reach
    // Drive1_Change this way.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(picSlide, &ThumbSheet::cellClicked, this, &frmPortfolio::optThumb_Click);
}

void frmPortfolio::buildToolbars()
{
    static const char* const captions[] = {"Álbum", "Editar", "Copiar", "Excluir", "Converter"};
    lblCount = buildTopBar(captions, "lblCount", 1000, "imagens.ico");
    // Button 0, the album, needs no file and stays enabled. Buttons 1 to 4 work on a file and wait
    // until there is one; DisableFileButtons uses the same range.
    for (int i = 1; i < 5; ++i)
        button1(i)->setEnabled(false);
    ImageList2 = new ImageList(ctbBar);
    ImageList2->setObjectName(QStringLiteral("ImageList2"));

    buildSecondBar("Interromper Slides", 2730);
    const QStyle* s = style();
    ctbClips = pictureButton(CtbBar3, "ctbClips", 135, s->standardIcon(QStyle::SP_FileDialogContentsView), "Thumbnails");
    ctbTela = pictureButton(CtbBar3, "ctbTela", 495, s->standardIcon(QStyle::SP_TitleBarMaxButton), "Tela Cheia");
    Separador1 = makeControl<ToolSeparator>(CtbBar3, "Separador1", twipsRect(1220, 30, 40, 330));
    ctbMoveTo = pictureButton(CtbBar3, "ctbMoveTo", 1260, s->standardIcon(QStyle::SP_ArrowForward), "Mover para...");
    ctbCopyTo = pictureButton(CtbBar3, "ctbCopyTo", 1620, s->standardIcon(QStyle::SP_FileIcon), "Copiar para...");
    ctbRename = pictureButton(CtbBar3, "ctbRename", 1965, s->standardIcon(QStyle::SP_FileDialogDetailedView), "Renomear");
    Separador2 = makeControl<ToolSeparator>(CtbBar3, "Separador2", twipsRect(2318, 30, 37, 330));
    ctbProps = pictureButton(CtbBar3, "ctbProps", 2355, s->standardIcon(QStyle::SP_FileDialogInfoView), "Propriedades");
    ctbRefresh = pictureButton(CtbBar3, "ctbRefresh", 3090, s->standardIcon(QStyle::SP_BrowserReload), "Recarregar");
    ctbEfeito = pictureButton(CtbBar3, "ctbEfeito", 3450, programPicture("imagens.ico"), "Filtros/Efeitos");
    // ctbRefresh is left out on purpose of this list: it reloads the folder and needs no file.
    for (ToolButton* b : {ctbClips, ctbTela, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbEfeito})
        b->setEnabled(false);
    // Its place is ctbSlide's; it shows while a slide show runs.
    ctbSlideF->hide();
    lblNome = makeControl<ElidedLabel>(CtbBar3, "lblNome", twipsRect(7000, 60, 1640, 255));
    lblNome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Placed 3000 twips left of the bar's edge, so it holds its text without being seen.
    lblNick = makeControl<QLabel>(CtbBar3, "lblNick", twipsRect(-3000, 60, 1000, 255));

    lblStatus = buildBottomBar(1995, "lblStatus", 3480, 6300);
    ctbpesquisa = pictureButton(ctbBar2, "ctbpesquisa", 1605, programPicture("pesquisa.ico"), "Zoom", 390);
    // Position 4, counted from 0, is the fifth place in the row; appending would put the button at
    // the end instead.
    m_bottomRow.insert(4, ctbpesquisa);
    ctbimprime->setEnabled(false);
    // Nothing to mail until a picture is shown.
    ctbmail->setEnabled(false);

    connect(ctbClips, &ToolButton::clicked, this, &frmPortfolio::CtbClips_Click);
    connect(ctbRefresh, &ToolButton::clicked, this, &frmPortfolio::ctbRefresh_Click);
    connect(ctbajuda, &ToolButton::clicked, this, &frmPortfolio::ctbajuda_Click);
    connect(cmdFechar, &ToolButton::clicked, this, &frmPortfolio::cmdFechar_Click);
    connectCommands();
}

void frmPortfolio::Form_Load()
{
    // Every step that fails is skipped and the next one runs.
    BusyPointer hourglass;
    Help::setHelpFile(Paths::programFolder() + QStringLiteral("/Corvane.hlp"));
    Help::installF1Handler();
    Ipc::startProgram(QStringLiteral("Corvane"), Ipc::WindowMode::MinimizedFocus);
    DbPath = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    // Without valid installation settings the database stays closed and neither recordset is
    // opened; the window still comes up with its folders and pictures.
    const auto& settings = InstallationSettings::instance();
    if (settings.ok())
        MainDb = Database::open(DbPath, settings.password());
    if (MainDb.isOpen()) {
        ConfigRs.open(MainDb, QStringLiteral("Config"));
        NickRs.open(MainDb, QStringLiteral("select distinct nick from portfolio order by nick"));
    }
    // The split bars are nested. The outer one gives a quarter of the width to the browse side,
    // and the inner one divides that side between PictHd, with the tree and file list, and
    // Picture4 below it.
    mcsplitbar1->setPanes(mcsplitbar2, Picture1);
    mcsplitbar1->setSplitPercent(25);
    mcsplitbar2->setPanes(PictHd, Picture4);
    mcsplitbar2->setSplitPercent(67);
    FillDriveTree();
    // What a copy killed midway left in the folder that opens goes now.
    FileTransfer::removeLeftovers(QDir::currentPath());
    pointDir1(FileSystem::withSlash(QDir::currentPath()));
    selectDriveOf(Drive1, QDir::currentPath());
    // The stored settings come before the thumbnail sizes and the layout, so that both can build
    // on them.
    LoadSettings();
    ParseThumbSizes();
    settleLayout();
    ZOrder::bringToFront(Pictclips);
    // Nothing has chosen a folder yet: the strip shows the current one.
    File1->setPath(QDir::currentPath());
    // Setting the path can already have started a build through File1_PathChange. Only when none
    // is running and none has been counted is one started here, which avoids building the strip
    // twice.
    if (!m_builder.isRunning() && m_build == 0)
        RefreshThumbnails();
    // Plug-ins come last, since they are handed the window itself and should find its folder,
    // settings and menus in place.
    modPlugin::LoadPluginAlb(*this);
}

// Applies the stored row to this window. When readSettings returns false, the full-screen colour
// and the magnifier timer stay as they were.
void frmPortfolio::LoadSettings()
{
    if (!readSettings(ConfigRs, txtSlide))
        return;
    // An empty field keeps the colour in use instead of being read as a number.
    if (!txtFundo->text().isEmpty())
        m_fullScreenColor = colourFromNumber(Fmt::roundHalfEven(Fmt::val(txtFundo->text())));
    // This is the same word the settings page stores for its ActiveZoom check box; any other text
    // counts as off.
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
    // The rounded value is narrowed to int, so the box must hold a number within int's range.
    return int(Fmt::roundHalfEven(Fmt::val(box->text())));
}

void frmPortfolio::Form_Resize()
{
    // A minimized window has no useful size to arrange by, so bars and picture are left alone;
    // Redimens runs in either case.
    if (!isMinimized()) {
        ArrangeToolbars();
        placeZoomed(false);
    }
    Redimens();
}

void frmPortfolio::ArrangeToolbars()
{
    // The bars get their new widths first, because the name label and the lists below are measured
    // against them.
    arrangeBars(VScroll1);
    fitStatusLine();
    // The name takes what the buttons leave free; a longer one is drawn shortened.
    lblNome->adjustSize();
    // The room is what lies right of ctbEfeito, less a margin on both sides. With a bar of 600
    // pixels, the button ending at 300 and a margin of 4, it is 292: a name wanting 350 is cut to
    // 292 and placed at 304, while one wanting 100 keeps its width and sits at 496. A negative
    // room gives width 0.
    const int room = CtbBar3->width() - (ctbEfeito->x() + ctbEfeito->width()) - 2 * px(60);
    lblNome->resize(std::clamp(room, 0, lblNome->width()), lblNome->height());
    lblNome->move(std::max(0, CtbBar3->width() - lblNome->width() - px(60)), lblNome->y());
    tView->resize(Picture4->width(), tView->height());
    File1->setGeometry(File1->x(), tView->y() + tView->height(), Picture4->width(),
                       std::max(0, PictHd->height() - tView->height() + px(30)));
}

// Moving the outer bar changes widths only, so every height here is passed on unchanged.
void frmPortfolio::followSplitBar1()
{
    PictHd->resize(mcsplitbar2->width(), PictHd->height());
    VScroll1->resize(Picture4->width(), VScroll1->height());
    tView->resize(Picture4->width(), tView->height());
    File1->resize(Picture4->width(), File1->height());
}

void frmPortfolio::followSplitBar2()
{
    // The tree takes about five eighths of the browse pane, the file list the rest.
    PictHd->resize(PictHd->width(), std::max(0, mcsplitbar2->height() - Picture4->height() - px(30)));
    // Both shares are taken from the pane height set just above, so that line has to come first. A
    // height of 1000 gives the tree about 617 and the list about 318, and the list starts where
    // the tree ends.
    tView->resize(tView->width(), px(tw(PictHd->height()) / 1.62));
    File1->setGeometry(File1->x(), tView->y() + tView->height(), File1->width(), px(tw(PictHd->height()) / 3.14));
}

// The cancel argument is unnamed and never set, so this handler does not refuse a close.
void frmPortfolio::Form_Unload(bool&)
{
    // A picture still being read is dropped, not waited for.
    for (PictureReading* r : {m_reading, m_commandReading})
        if (r)
            r->cancel();
    endSlides();
    Timer2->stop();
    // A thumbnail still decoding is dropped, not waited for.
    m_builder.cancel();
    // Last, after readers, slide show, magnifier timer and thumbnail builder are stopped, so that
    // none of them works on while the forms go away.
    Module1::UnloadAllForms();
}

// Returning true ends an event here. The double click on Picture4, the button release on Image1
// and moves over the picture are taken; everything else goes on to PictureWindow.
bool frmPortfolio::eventFilter(QObject* watched, QEvent* e)
{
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
        // Moves over the surroundings only clear the flag and are then passed on, so these
        // controls still get their own mouse handling.
        if (watched == File1 || watched == File1->viewport() || watched == tView || watched == tView->viewport()
                 || watched == picFrame || watched == Pictclips || watched == PictImagem || watched == Picture4
                 || watched == ssScroll1->viewport() || watched == ssScroll1->content())
            MouseOverPicture = false;
    }
    return PictureWindow::eventFilter(watched, e);
}

// Puts the window into its state without a shown file. Any path that stops showing a picture has
// to come through here, or commands would keep acting on the former file.
void frmPortfolio::DisableFileButtons()
{
    for (int i = 1; i <= 4; ++i)
        button1(i)->setEnabled(false);
    for (ToolButton* b : {ctbClips, ctbTela, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbimprime})
        b->setEnabled(false);
    // With no file shown the effects would save the last picture under a
    // name that is no longer the one shown, and the mail would carry the
    // folder.
    ctbEfeito->setEnabled(false);
    ctbmail->setEnabled(false);
    // Path and stamp describe the same file and are cleared together, so no stamp is left behind
    // for a file no longer shown.
    m_shownFile.clear();
    m_shownStamp = {};
}

void frmPortfolio::ctbRefresh_Click()
{
    ZOrder::bringToFront(Pictclips);
    // The file list is read again before the thumbnails are rebuilt, so that the strip can follow
    // the new listing.
    File1->refresh();
    RefreshThumbnails();
    DisableFileButtons();
    m_notice.clear();
    lblStatus->clear();
    // No picture is shown any more: neither its name nor its size stays.
    lblNome->clear();
    lbltamanho->clear();
}

void frmPortfolio::ctbajuda_Click()
{
    Help::pressF1(this);
    lblStatus->clear();
}

void frmPortfolio::mnuPlugin_Click(int index)
{
    // The entries are read afresh at each click, because the plug-in host adds to this menu after
    // it is built.
    const QList<QAction*> entries = mnuAllPlugins->actions();
    // Index 0 is the hidden placeholder, and -1 is what indexOf gives for an action not found.
    // With three entries, only 1 and 2 run something.
    if (index <= 0 || index >= entries.size())
        return;
    // The plug-in is identified by the data attached to the entry, not by its visible caption, so
    // captions can change freely.
    modPlugin::RunPlugin(entries[index]->data().toString(), *this, Msg::OKOnly);
}
