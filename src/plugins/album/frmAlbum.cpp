// The album window: its controls, load and unload, layout and the picture records.
#include "plugins/album/frmAlbum.h"

#include "plugins/album/MusicModule.h"
#include "plugins/album/SlideShow.h"
#include "plugins/album/formOpen.h"
#include "browser/Module1.h"
#include "browser/frmCopyMove.h"
#include "browser/frmTelaCheia.h"
#include "browser/PictureFile.h"
#include "browser/PictureJobs.h"
#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureReading.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/controls/FieldInput.h"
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
#include <QDir>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// One row a picture, and the music rows share the same nick. The name is passed as a parameter, so
// a quote in it cannot break the statement.
const QString kSelectAlbum = QStringLiteral("select * from portfolio where nick = ?");
const QString kSelectMusic = QStringLiteral("select * from som where nick = ?");

}

frmAlbum::frmAlbum()
    : PictureWindow(10500, 7500)
{
    setObjectName(QStringLiteral("frmAlbum"));
    setCaption(QStringLiteral("Album"));
    setWindowIcon(programPicture("album.ico"));

    Combo1 = makeHidden<QComboBox>(this, "Combo1");
    txtslide = makeHidden<QLineEdit>(this, "txtslide");
    // Seconds for the slide show, until readSettings or applySettings puts another value in this
    // box.
    txtslide->setText(QStringLiteral("3"));
    Text4 = makeHidden<QLineEdit>(this, "Text4");
    buildHidden(Text4);
    // The strip's own sizes; the size setting is cut into these boxes but does not change the cells.
    Text4->setText(QString::number(CellWidth));
    Text2->setText(QString::number(CellHeight));
    Text3->setText(QString::number(ThumbSize));
    Timer1 = new SlideShow(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(100);

    // The order matters: buildPanels puts its panels inside mcsplitbar2, which buildCentre must
    // have made, and setEditing and setReadingOrder below reach widgets from all three steps.
    buildBars();
    buildCentre();
    buildPanels();

    // The slide show reaches the album only through these hooks. The items of Combo1 are the
    // picture paths, so their number is the number of slides, and the marquee stops only when
    // passEnded reports the first pass.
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
    setEditing(false);
    setReadingOrder();
}

void frmAlbum::setReadingOrder()
{
    // The picture bar left to right, the picture, then the panel in front
    // under it (the list, the picture's fields or the music's); the panels
    // behind are passed over.
    PictureWindow::setReadingOrder({ctbGrid, ZazedTBButton1, ctbSlide, ctbSlideF, ctbTools, ctbVideo, ctbSom, ctbAnima,
                                    ctbStop, ssScroll1, DBGrid1->view(), txtTitulo, txtPath, Command1, text1, txtNick,
                                    txtSom, Command2, ctbSsom, cmdCsom});
}

frmAlbum::~frmAlbum() = default;

void frmAlbum::buildBars()
{
    const QStyle* s = style();
    // The order gives the index that button1_Click switches on and setEditing uses: 0 adds, 1
    // saves, 2 edits, 3 deletes, 4 cancels.
    static const char* const captions[] = {"+ Imagem", "Salvar", "Editar", "Excluir", "Cancelar"};
    lblcount = buildTopBar(captions, "lblcount", 2400, "album.ico");
    button1.on(&ToolButton::clicked, [this](int i) { button1_Click(i); });
    buildSecondBar("", 1215);
    ctbGrid = pictureButton(CtbBar3, "ctbGrid", 135, s->standardIcon(QStyle::SP_FileDialogContentsView), "Thumbnails");
    ZazedTBButton1 = pictureButton(CtbBar3, "ZazedTBButton1", 495, s->standardIcon(QStyle::SP_TitleBarMaxButton),
                                   "Tela Cheia");
    ctbVideo = pictureButton(CtbBar3, "ctbVideo", 1575, s->standardIcon(QStyle::SP_MediaVolume), "Vídeos");
    ctbSom = pictureButton(CtbBar3, "ctbSom", 1935, s->standardIcon(QStyle::SP_DriveCDIcon), "Música!");
    // Off until they have something to act on: OpenAlbum or a path change turns on ZazedTBButton1,
    // and ctbGrid goes on once the full screen has been opened.
    for (ToolButton* b : {ctbGrid, ZazedTBButton1, ctbSlide})
        b->setEnabled(false);
    lblnick = makeControl<QLabel>(CtbBar3, "lblnick", twipsRect(2400, 60, 1700, 255));
    Picture2 = makeControl<QWidget>(CtbBar3, "Picture2", twipsRect(4200, 30, 5700, 330));
    Picture2->setAutoFillBackground(true);
    // Picture2 is 5700 twips wide and the caption starts at 5700, just past its right edge, so it
    // is out of sight until something moves it. m_legendaLeft below holds the same start.
    txtLegenda = makeControl<QLabel>(Picture2, "txtLegenda", twipsRect(5700, 30, 300, 270));
    {
        QPalette p = Picture2->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::ButtonText));
        Picture2->setPalette(p);
        // The same palette goes on to the caption with only its text colour changed, so strip and
        // caption keep one background.
        p.setColor(QPalette::WindowText, QColor(0, 192, 0));
        txtLegenda->setPalette(p);
    }
    m_legendaLeft = 5700;
    ctbAnima = pictureButton(CtbBar3, "ctbAnima", 9945, s->standardIcon(QStyle::SP_MediaSeekForward), "Animar Legenda");
    ctbStop = pictureButton(CtbBar3, "ctbStop", 9945, s->standardIcon(QStyle::SP_MediaPause), "Parar Legenda");
    // Its enabled state is also a flag: text1_Change runs Timer3 only while this button is on.
    ctbStop->setEnabled(false);
    ZOrder::asDesigned({ctbStop, ctbAnima});
    // The album opens with the start button in front. Buttons sharing a place
    // are opaque: the one in front hides the one behind it whole.
    ZOrder::asDesigned({ctbSlide, ctbSlideF});
    for (ToolButton* b : {ctbSlide, ctbSlideF, ctbAnima, ctbStop})
        b->setAutoFillBackground(true);

    lblstatus = buildBottomBar(1605, "lblstatus", 4680, 7500);
    // The videos button has no hint of its own: its enter and exit write the label.
    ctbVideo->setHint(QString());
    connect(ctbVideo, &ToolButton::mouseEnter, this, [this] { lblstatus->setText(QStringLiteral("Vídeos")); });
    connect(ctbVideo, &ToolButton::mouseExit, this, [this] { lblstatus->clear(); });

    connect(ctbGrid, &ToolButton::clicked, this, &frmAlbum::CtbGrid_Click);
    connect(ctbimprime, &ToolButton::clicked, this, &frmAlbum::ctbimprime_Click);
    connect(ctbVideo, &ToolButton::clicked, this, &frmAlbum::ctbVideo_Click);
    connect(cmdFechar, &ToolButton::clicked, this, &frmAlbum::cmdFechar_Click);
    connect(ZazedTBButton2, &ToolButton::clicked, this, &frmAlbum::ZazedTBButton2_Click);
    // No help file of its own: the key opens nothing.
    connect(ctbajuda, &ToolButton::clicked, this, [this] { lblstatus->clear(); });
    connect(ctbmail, &ToolButton::clicked, this, &frmAlbum::ctbmail_Click);
    connect(ZazedTBButton1, &ToolButton::clicked, this, &frmAlbum::ZazedTBButton1_Click);
}

void frmAlbum::buildCentre()
{
    buildSplitBars();
    vScroll1 = makeControl<QScrollBar>(Picture4, "vScroll1");
    vScroll1->setOrientation(Qt::Horizontal);
    // A zoom in percent, handed to magnifiedArea by Timer2_Timer: 100 is life size, and the
    // starting 200 doubles it.
    vScroll1->setRange(100, 800);
    vScroll1->setValue(200);

    buildPicturePane();
    picSlide->hide();
    ZOrder::asDesigned({PictImagem, Pictclips});
    m_narrowKeepsCells = true;

    // Without tracking, moves arrive only while a button is held. eventFilter needs them all to
    // know whether the pointer is over the picture.
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, mcGif, picFrame, Pictclips, PictImagem, Picture4}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    connect(picSlide, &ThumbSheet::cellClicked, this, &frmAlbum::optThumb_Click);
    // Zoomed past the copy held for the pane: the file is read whole, once.
    m_reading = new PictureReading(this);
    connect(Image1, &ImageBox::detailWanted, this, [this] {
        const QString path = m_shownPath;
        // With the path cleared, a later showPicture of this file cannot join the full-size read
        // and starts its own.
        m_readingPath.clear();
        m_afterRead.clear();
        // An empty QSize asks for the picture unreduced. The path is compared again when the read
        // ends, since another picture may have been shown meanwhile, and a late result must not
        // replace it.
        m_reading->start(PictureJobs::fittedCopy(path, QSize()), [this, path](const PictureReading::Result& r) {
            if (!r.picture.isNull() && path == m_shownPath)
                Image1->setPicture(r.picture);
        });
    });
}

void frmAlbum::buildPanels()
{
    // The three panels share one place; each is opaque, so only the one in front shows.
    for (QWidget** panel : {&PictGrid, &pictFields, &pictSom}) {
        *panel = new QWidget(mcsplitbar2);
        (*panel)->setAutoFillBackground(true);
    }
    PictGrid->setObjectName(QStringLiteral("PictGrid"));
    pictFields->setObjectName(QStringLiteral("pictFields"));
    pictSom->setObjectName(QStringLiteral("pictSom"));
    DBGrid1 = makeControl<DataGrid>(PictGrid, "DBGrid1");
    // One row a field, its caption before it, so the whole panel fits the pane
    // the window opens with; the id box ends the title's row.
    auto* fields = new QGridLayout(pictFields);
    fields->setContentsMargins(4, 4, 4, 4);
    fields->setVerticalSpacing(2);
    fields->setColumnStretch(1, 1);
    auto row = [this, fields](int at, const char* name, const char* caption, QLineEdit*& box, const char* boxName) {
        auto* l = makeControl<QLabel>(pictFields, name);
        l->setText(QString::fromUtf8(caption));
        box = makeControl<QLineEdit>(pictFields, boxName);
        fields->addWidget(l, at, 0);
        // Rows 0 and 1 leave the third column free for the id box and the \"...\" button; rows 2
        // and 3 stretch over it.
        fields->addWidget(box, at, 1, 1, at < 2 ? 1 : 2);
    };
    row(0, "Label1", "Título:", txtTitulo, "txtTitulo");
    row(1, "Label2", "Arquivo ( Imagem ):", txtPath, "txtPath");
    row(2, "Label3", "Legenda:", text1, "text1");
    row(3, "Label4", "Nome ( Álbum ) ou Nick:", txtNick, "txtNick");
    // As long as the book keeps them.
    FieldInput::limitLength(txtTitulo, 255);
    FieldInput::limitLength(text1, 255);
    // The empty fifth row takes the spare height, which keeps the four field rows together at the
    // top.
    fields->setRowStretch(4, 1);
    txtId = makeControl<QLineEdit>(pictFields, "txtId");
    FieldKeys::computed(txtId);
    txtId->setFixedWidth(Fmt::twips(600));
    fields->addWidget(txtId, 0, 2);
    Command1 = makeControl<QPushButton>(pictFields, "Command1");
    Command1->setText(QStringLiteral("..."));
    Command1->setFixedWidth(txtId->width());
    fields->addWidget(Command1, 1, 2);
    // eventFilter checks the album name when the focus leaves this box.
    txtNick->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), pictFields}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // The bindings tie the boxes to the current row, so moving to another row rewrites txtPath and
    // text1, and their change handlers, connected below, bring the picture and the caption along.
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

// The book is opened before anything that reads it, the settings are read before the sizes taken
// from them, and OpenAlbum comes last because it needs the album name, the data controls and the
// finished layout.
void frmAlbum::Form_Load()
{
    // Every step that fails is skipped and the next one runs.
    BusyPointer hourglass;
    m_db = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (m_db.isOpen())
        m_config.open(m_db, QStringLiteral("Config"));
    Data1->setDatabase(m_db);
    Data2->setDatabase(m_db);
    // The bars are nested: mcsplitbar2, with Picture4 above PictGrid, is itself the second pane of
    // mcsplitbar1.
    mcsplitbar1->setPanes(Picture1, mcsplitbar2);
    mcsplitbar1->setSplitPercent(25);
    mcsplitbar2->setPanes(Picture4, PictGrid);
    mcsplitbar2->setSplitPercent(67);
    LoadSettings();
    ParseThumbSizes();
    settleLayout();
    // The chooser's box is the only source of the name here; with no chooser loaded, m_albumName
    // stays as it was.
    if (formOpen* chooser = Forms::loaded<formOpen>())
        m_albumName = chooser->Combo1->currentText();
    // Set before OpenAlbum, since NewPictureRecord copies this label into the name box.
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
    // The same rows are opened twice: m_albumRows is the window's own cursor, while Data1 feeds
    // the boxes and the grid. Moving through one leaves the other's current row alone.
    Data1->setRecordSource(kSelectAlbum, {m_albumName});
    return Data1->refresh();
}

// OpenAlbum ignores the result, so an album whose music cannot be read still opens with its
// pictures.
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
    // When the album cannot be read, the rest is skipped: no thumbnails, no music, no question.
    if (!selectAlbum())
        return;
    selectMusic();
    for (ToolButton* b : {ctbimprime, ZazedTBButton1})
        b->setEnabled(true);
    followShownPicture();
    ctbSlide->setEnabled(false);
    ZOrder::bringToFront(PictGrid);
    ZOrder::bringToFront(Pictclips);
    Combo1->clear();
    if (m_albumRows.moveFirst() && m_albumRows.hasCurrentRecord()) {
        m_albumRows.moveLast();
        m_albumRows.moveFirst();
        RefreshAlbumThumbnails();
        Timer3->start();
        // selectAlbum has already refreshed Data1, so text1 holds the caption of its current row.
        txtLegenda->setText(text1->text());
        txtLegenda->adjustSize();
        startAlbumMusic();
    } else if (m_albumName != formOpen::newAlbumName()) {
        // A name without rows may be a typing slip, so the user is asked first; any answer but Yes
        // ends the program. The reserved name skips the question, as choosing it already asks for
        // a new album.
        const int answer = Dialogs::msgBox(this, QStringLiteral("Não há nenhum álbum para ") + m_albumName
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
    // Done before addNew, because it turns the save button on, and text1_Change then keeps the new
    // row's caption out of the marquee.
    setEditing(true);
    Data1->recordset().addNew();
    // Filled in after addNew, so the name goes into the new row. For a new album this is the
    // reserved name, which txtNick_LostFocus refuses; selecting it lets the first key typed
    // replace it.
    if (!lblnick->text().isEmpty())
        txtNick->setText(lblnick->text());
    txtNick->selectAll();
    txtNick->setFocus();
}

// Save and cancel are on only while a row is being edited, the other three only when none is.
// eventFilter reads m_editing, and text1_Change reads the state of the save button, so both must
// change together here.
void frmAlbum::setEditing(bool editing)
{
    m_editing = editing;
    button1(0)->setEnabled(!editing);
    button1(1)->setEnabled(editing);
    button1(2)->setEnabled(!editing);
    button1(3)->setEnabled(!editing);
    button1(4)->setEnabled(editing);
}

// Cells and paths of the old rows go before the new ones are read. The rows are selected by
// m_albumName, so a caller that changes the album must set it first, as the save does.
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
            Dialogs::msgBox(this, QStringLiteral("Não foi possível salvar este Registro!\r\n") + rs.lastError(),
                            Msg::Exclamation, Dialogs::appTitle());
            return;
        }
        // Taken before reloadAlbum, which selects by it. Saving a picture under \"Praia\" while
        // \"Natal\" is open therefore moves the window to \"Praia\", and the caption and lblnick
        // follow.
        m_albumName = txtNick->text();
        ZOrder::bringToFront(PictGrid);
        // Ended before the reload, so that text1_Change no longer sees an edit in progress when
        // the rows come back.
        setEditing(false);
        reloadAlbum();
        setCaption(QStringLiteral("Álbum: ") + txtNick->text());
        lblnick->setText(txtNick->text());
        break;
    }
    case 2:
        // An empty album has no row to edit, and the fields panel stays behind.
        if (!rs.hasCurrentRecord())
            return;
        ZOrder::bringToFront(pictFields);
        setEditing(true);
        rs.edit();
        break;
    case 3: {
        // The question names the picture, and Enter keeps it.
        const QString name = QFileInfo(txtPath->text()).fileName();
        // A row without a file name is named by its title instead.
        const int answer = Dialogs::msgBox(this,
                                           QStringLiteral("Você quer realmente Excluir este Registro?\r\n")
                                               + (name.isEmpty() ? txtTitulo->text() : name),
                                           Msg::OKCancel | Msg::Question | Msg::DefaultButton2,
                                           QStringLiteral("Excluir Registro"));
        if (answer != Msg::OK)
            return;
        if (!rs.deleteRecord())
            Dialogs::msgBox(this, QStringLiteral("Impossível apagar este Registro!\r\n"), Msg::OKOnly, Dialogs::appTitle());
        // Runs after a failed delete too, so the window shows what the book really holds.
        reloadAlbum();
        break;
    }
    case 4:
        ZOrder::bringToFront(PictGrid);
        // Drops the new or changed row; updateControls then writes the current row back over what
        // was typed in the boxes.
        rs.cancelUpdate();
        Data1->updateControls();
        setEditing(false);
        break;
    default:
        break;
    }
}

// Serves both as the check when the focus leaves the box and as the gate for a save: it tells the
// user why a name is refused, puts the focus back and returns false. Empty text and the reserved
// name are refused.
bool frmAlbum::txtNick_LostFocus()
{
    if (txtNick->text().isEmpty()) {
        Dialogs::msgBox(this, QStringLiteral("É necessário digitar um nome para o Álbum!"), Msg::Exclamation,
                        Dialogs::appTitle());
        txtNick->setFocus();
        return false;
    }
    if (txtNick->text() == formOpen::newAlbumName()) {
        Dialogs::msgBox(this, QStringLiteral("'Novo Álbum'não é um nome válido para o Álbum!"), Msg::Exclamation,
                        Dialogs::appTitle());
        txtNick->selectAll();
        txtNick->setFocus();
        return false;
    }
    return true;
}

bool frmAlbum::isReadingPicture() const
{
    return m_reading && m_reading->isReading();
}

// The read may end after this returns, so work that needs the picture belongs in the callback,
// which gets true once Image1 holds it. An empty path answers false at once. A callback may be
// null, and may never run: a request for another file, an empty path or the window's unload drops
// those still waiting.
void frmAlbum::showPicture(const QString& path, bool fitted, std::function<void(bool)> then)
{
    if (path.isEmpty()) {
        m_reading->cancel();
        m_afterRead.clear();
        if (then)
            then(false);
        return;
    }
    // The same file asked again while it is read (the row that follows a
    // click names it too): one read, and each asker gets its answer.
    if (m_reading->isReading() && path == m_readingPath && fitted == m_readingFitted) {
        m_afterRead.append(then);
        return;
    }
    m_readingPath = path;
    m_readingFitted = fitted;
    // Replaces the list, so whoever waited for the earlier file gets no answer.
    m_afterRead = {then};
    // A photo is held at the size the pane shows it, not at its full size.
    const QSize pane = fitted ? ssScroll1->size() : QSize();
    m_reading->start(PictureJobs::fittedCopy(path, pane), [this, path](const PictureReading::Result& r) {
        const bool shown = !r.picture.isNull();
        if (!shown) {
            // What the view still holds is no longer read from a file.
            m_shownPath.clear();
        } else {
            Image1->setStretch(false);
            // The natural size goes along because the copy may be smaller: a 4000 by 3000 photo
            // read for an 800 by 600 pane must still report 4000 by 3000, which naturalPicture
            // relies on.
            Image1->setPicture(r.picture, r.natural);
            m_shownPath = path;
        }
        // Called once m_shownPath is settled, since the mail button depends on it.
        followShownPicture();
        // The list is emptied before anyone is called: a callback may open a message box or ask
        // for another picture, which would change m_afterRead during the loop.
        const QList<std::function<void(bool)>> after = std::exchange(m_afterRead, {});
        for (const auto& then : after)
            if (then)
                then(shown);
    });
}

// Empty when there is nothing to say; otherwise the quoted file name, as in \"foto.jpg\", with the
// reason on the next line. Both parts go in with one arg call, so a %2 within a file name stays as
// it is.
QString frmAlbum::sizeRefusal(const QString& path)
{
    const QString why = PictureFile::notShownMessage(path, QString());
    return why.isEmpty() ? QString() : QStringLiteral("\"%1\"\r\n%2").arg(QFileInfo(path).fileName(), why);
}

QImage frmAlbum::naturalPicture() const
{
    const QImage held = Image1->picture();
    if (!Image1->isReduced())
        return held;
    // The view holds a reduced copy, so the file is read again at full size. If that fails, the
    // copy is enlarged to the natural size: the dimensions are right, the lost detail is not
    // restored.
    const QImage full = PictureFile::load(m_shownPath);
    return full.isNull() ? held.scaled(Image1->naturalSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : full;
}

void frmAlbum::followShownPicture()
{
    // The envelope mails the picture the album shows, so it is off while the
    // album shows none: an empty album, a new row, a file that did not load.
    const QString path = lblPath->text();
    // lblPath changes as soon as a row is named, m_shownPath only when its read ends, so the
    // button is off in between. The file test covers one removed after it was shown.
    ctbmail->setEnabled(!path.isEmpty() && path == m_shownPath && QFileInfo(path).isFile());
}

void frmAlbum::txtPath_Change()
{
    ZazedTBButton1->setEnabled(true);
    // Set before followShownPicture, which compares this label with the picture on view.
    lblPath->setText(txtPath->text());
    followShownPicture();
    const QString path = txtPath->text();
    showPicture(path, true, [this, path](bool shown) {
        auto sizeLabel = [this, &path] {
            const qint64 size = QFileInfo(path).size();
            // A size that is not negative gets a leading space: 2048 gives \" 2048 bytes\".
            lbltamanho->setText((size >= 0 ? QStringLiteral(" ") : QString()) + QString::number(size)
                                + QStringLiteral(" bytes"));
        };
        if (!shown) {
            // A picture refused for its size is said, and the size label no
            // longer keeps the last shown picture's while lblPath names this one.
            if (const QString why = sizeRefusal(path); !why.isEmpty()) {
                sizeLabel();
                Dialogs::msgBox(this, why, Msg::Critical, Dialogs::appTitle());
            }
            return;
        }
        sizeLabel();
        // Fitting waits for the callback, since only then does Image1 hold the new picture.
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
    });
}

void frmAlbum::text1_Change()
{
    // An enabled stop button means the marquee is meant to run, so a new caption starts the timer
    // or leaves it stopped accordingly.
    if (ctbStop->isEnabled())
        Timer3->start();
    else
        Timer3->stop();
    // The strip shows the caption only when the thumbnails button is on and no row is being
    // edited; otherwise it is emptied.
    if (ctbGrid->isEnabled() && !button1(1)->isEnabled())
        txtLegenda->setText(text1->text());
    else
        txtLegenda->clear();
    txtLegenda->adjustSize();
    // A key typed into the caption leaves the row's picture as it is shown:
    // it is read again, and fitted, only when the view holds another file.
    if (txtPath->text() != m_shownPath)
        showPicture(txtPath->text(), true, [this](bool shown) {
            if (shown)
                Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        });
}

namespace {
// The folder the last picture was chosen from, for the album's run.
QString& lastPictureFolder()
{
    // A static local outlives the window, so an album window opened later in the same process
    // starts from the same folder.
    static QString folder;
    return folder;
}
}

// Takes the first folder that exists: the last one used, then that of each album path in turn,
// then the user's pictures folder, and at last the home folder. For \"D:/fotos/a.jpg\" it tests
// \"D:/fotos\", so the folder serves even when the picture itself has gone.
QString frmAlbum::pictureDialogFolder(const QString& lastUsed, const QStringList& albumPaths)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    for (const QString& path : albumPaths) {
        // A path of spaces would resolve to the program's current folder, which exists and would
        // win, so the test below passes over blank paths.
        const QString folder = QFileInfo(path).absolutePath();
        if (!path.trimmed().isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void frmAlbum::Command1_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|Icones (*.ico)|*.ico|PNG (*.png)|*.png|"
        "Todos os Formatos|*.bmp;*.jpg;*.jpeg;*.gif;*.ico;*.png");
    request.filterIndex = 5;
    // Where the album's pictures are: the shown row's first, then the others'.
    QStringList albumPaths{txtPath->text()};
    for (int i = 0; i < Combo1->count(); ++i)
        albumPaths << Combo1->itemText(i);
    request.folder = pictureDialogFolder(lastPictureFolder(), albumPaths);
    const QString chosen = Dialogs::openFile(this, request);
    if (!chosen.isEmpty() && chosen != QStringLiteral(" ")) {
        lastPictureFolder() = QFileInfo(chosen).absolutePath();
        // This runs txtPath_Change, which loads and fits the picture; the row itself is written by
        // the save button.
        txtPath->setText(chosen);
    }
}

void frmAlbum::ctbVideo_Click()
{
    Dialogs::beep();
    Dialogs::msgBox(this, QStringLiteral("A inserção de vídeos no Álbum está sendo preparada\n\rpara a próxima versão do programa."),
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
    // Pressed by code while off: nothing goes without its picture.
    followShownPicture();
    if (!ctbmail->isEnabled())
        return;
    Mail::Message message;
    if (!lblPath->text().isEmpty())
        message.attachments << lblPath->text();
    Mail::composeFrom(this, message);
}

// Switches the magnifier on and off. Stopping only the timer leaves the last enlarged view in the
// pane.
void frmAlbum::Picture4_DblClick()
{
    if (Timer2->isActive())
        Timer2->stop();
    else
        Timer2->start();
}

// Gives the part of the screen that fills the view at this zoom, centred on the pointer. A 300 by
// 200 view at 200 percent needs 150 by 100; with the pointer at (400, 300) its corner is (325,
// 250). The lower limits of 1 prevent a division by zero and an empty area.
QRect frmAlbum::magnifiedArea(const QPoint& pointer, const QSize& view, int zoomPercent)
{
    const int percent = std::max(1, zoomPercent);
    const QSize area(std::max(1, view.width() * 100 / percent), std::max(1, view.height() * 100 / percent));
    return QRect(pointer - QPoint(area.width() / 2, area.height() / 2), area);
}

void frmAlbum::Timer2_Timer()
{
    // eventFilter keeps this flag; away from the picture the pane holds its last view.
    if (!MouseOverPicture)
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        return;
    // The grab counts from the screen's own corner while the cursor position covers the whole
    // desktop: on a second screen that starts at x 1920, a pointer at 2000 becomes 80.
    const QRect area = magnifiedArea(QCursor::pos() - screen->geometry().topLeft(), Picture4->size(), vScroll1->value());
    const QPixmap grabbed = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (grabbed.isNull())
        return;
    // The area has the view's proportions, apart from rounding, so stretching it to the pane
    // enlarges without visible distortion.
    Picture4->setPicture(grabbed.toImage().scaled(Picture4->size()));
}

void frmAlbum::cmdFechar_Click()
{
    unload();
}

void frmAlbum::LoadSettings()
{
    // Without readable settings the boxes keep their defaults and the magnifier is left alone.
    if (!readSettings(m_config, txtslide))
        return;
    // Any value but \"Sim\" turns the magnifier off here, while applySettings needs an explicit
    // \"Não\" and otherwise leaves it as it is.
    if (txtZoom->text() == QStringLiteral("Sim")) {
        Timer2->start();
    } else {
        Picture4->setPicture(QImage());
        Picture4->cls();
        Timer2->stop();
    }
}

void frmAlbum::ZazedTBButton1_Click()
{
    // The colour is kept as text, so it is read as a number, rounded half to even (2.5 gives 2),
    // and only then turned into a colour.
    frmTelaCheia::open(*this, colourFromNumber(qint64(Fmt::roundHalfEven(Fmt::val(txtFundo->text())))));
    lblstatus->clear();
    lbltamanho->clear();
    ctbGrid->setEnabled(true);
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
    // Reads the new thumbnail setting, so it follows the line that fills txtThumbs and comes
    // before the cells are laid out again.
    ParseThumbSizes();
    Redimens();
    // txtFundo is read only when the full screen opens, so a view already open has to be told
    // directly.
    if (auto* view = Forms::loaded<frmTelaCheia>())
        view->setBackground(values.screenColor);
}

void frmAlbum::Status(const QString& Texto)
{
    lblStat->setText(Texto);
}

// A minimized window has no useful size to arrange by, so the bars and panels keep their places
// until it is restored.
void frmAlbum::Form_Resize()
{
    if (!isMinimized())
        ArrangeAlbumLayout();
    Redimens();
}

void frmAlbum::ArrangeAlbumLayout()
{
    arrangeBars(vScroll1);
    // The grid takes about 96 percent of its panel's height: 2080 twips give 2000.
    DBGrid1->resize(DBGrid1->width(), px(tw(PictGrid->height()) / 1.04));
    stackPanels();
    // The marquee: its buttons at the right end of the second bar, the strip just left of them.
    const double bar3H = tw(CtbBar3->height());
    // The margin is about a tenth of the bar's height: a bar of 1104 twips leaves 104.
    const int margin = px(bar3H - bar3H / 1.104);
    for (ToolButton* b : {ctbStop, ctbAnima})
        b->move(std::max(0, CtbBar3->width() - b->width() - margin), b->y());
    // The strip leaves room for one and a third buttons: with a 24 pixel button it is 32 pixels
    // narrower than Picture1. It is sized before the move below, which uses its width, and that
    // move also needs ctbStop in its new place.
    Picture2->resize(std::max(0, Picture1->width() - ctbStop->width() - ctbStop->width() / 3), Picture2->height());
    Picture2->move(std::max(0, ctbStop->x() - px(tw(ctbTools->width()) / 10.0) - Picture2->width()), Picture2->y());
    txtLegenda->adjustSize();
}

// Only widths change when this bar moves. PictGrid comes first, since the grid copies its width
// and stackPanels copies its whole geometry.
void frmAlbum::followSplitBar1()
{
    PictGrid->resize(mcsplitbar2->width(), PictGrid->height());
    DBGrid1->resize(PictGrid->width(), DBGrid1->height());
    vScroll1->resize(Picture4->width(), vScroll1->height());
    stackPanels();
}

void frmAlbum::followSplitBar2()
{
    // What Picture4 leaves free, less 30 twips (2 pixels at 96 dpi): a bar 600 high with Picture4
    // at 400 leaves 198. The limit of 0 below covers a pane dragged to the bottom.
    const int below = mcsplitbar2->height() - Picture4->height() - px(30);
    PictGrid->resize(PictGrid->width(), std::max(0, below));
    DBGrid1->resize(DBGrid1->width(), px(tw(PictGrid->height()) / 1.04));
    stackPanels();
}

void frmAlbum::stackPanels()
{
    // The edit and music panels lie exactly over the grid's, none wider than the pane.
    for (QWidget* w : {pictFields, pictSom})
        w->setGeometry(PictGrid->geometry());
}

bool frmAlbum::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the name box counts only during an edit in a visible window, so browsing rows or
    // hiding the window raises no message.
    if (watched == txtNick && e->type() == QEvent::FocusOut && m_editing && isVisible()) {
        // A refusal puts the focus back after the focus change has finished.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the edit may have ended, or the focus come back, before this
            // runs.
            if (m_editing && !txtNick->hasFocus())
                txtNick_LostFocus();
        });
    }
    if (e->type() == QEvent::MouseMove && (watched == DBGrid1 || watched == pictFields))
        MouseOverPicture = false;
    if (watched == Image1 && e->type() == QEvent::MouseButtonRelease)
        Image1_MouseUp(static_cast<QMouseEvent*>(e)->button());
    if (e->type() == QEvent::MouseMove) {
        // Only the picture and the GIF viewer raise the flag; the widgets around them lower it,
        // and the magnifier then stops following the pointer.
        if (watched == Image1 || watched == mcGif)
            MouseOverPicture = true;
        else if (watched == picFrame || watched == Pictclips || watched == PictImagem || watched == Picture4)
            MouseOverPicture = false;
    }
    if (watched == Picture4 && e->type() == QEvent::MouseButtonDblClick)
        Picture4_DblClick();
    // Nothing is held back here: an event acted on above still goes to the base window.
    return PictureWindow::eventFilter(watched, e);
}

// Stops whatever could still work on the window before closing what it reads from: slide show,
// marquee, picture read, music and thumbnail builder, then the data. cancel is left as it came, so
// nothing here keeps the window open.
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
    // A picture still being read is dropped, not waited for.
    m_reading->cancel();
    // Null when no music player has been made for this album.
    if (m_music)
        m_music->StopPlay();
    m_builder.cancel();
    // Data controls and recordsets are closed before the book they were opened on.
    Data1->close();
    Data2->close();
    m_albumRows.close();
    m_musicRow.close();
    m_config.close();
    m_db.close();
    UnloadAlbumThumbs();
}
