/*
 * Lets the user alter a picture handed over by the browser, then apply it back or save it over its
 * file. handOver stores the original in m_handedOver and Picture3 and shows a working copy in
 * Picture1. Table-driven filters compute on a pool thread while Timer1 polls FilterProgress, and
 * filterEnded installs the result; flips and distortions run on the window's thread. The flags
 * behind busy() keep most commands out while a run is under way, and closes are put off until it
 * ends.
 */
#include "effects/frmEfeitos.h"
#include "effects/ModDistort.h"
#include "effects/frmFlip.h"
#include "effects/mFilterG.h"

#include "browser/EffectsHandOff.h"
#include "browser/Module1.h"
#include "browser/PictureSave.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Links.h"
#include "platform/forms/Paths.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

// Written by the filter's thread and read by Timer1_Timer on the window's thread, hence atomic.
std::atomic<int> frmEfeitos::FilterProgress {0};

namespace {

// The filter menu items: control, caption, filter number and parameter.
struct FilterItem {
    const char* control;
    const char* caption;
    int number;
    int param;
};

// Red sits in the lowest byte and blue in the highest: 0 + 120 * 256 + 120 * 65536 = 7895040.
constexpr int EmbossColour = 7895040;    // red 0, green 120, blue 120
constexpr int ContourColour = 16777215;  // white
constexpr int ThresholdColour = 11842740; // red, green and blue 180

// The order here is the menu order. The control name is also the lookup key, so it must be unique
// across the three tables: findItem returns the first match.
const FilterItem contornos[] = {
    {"mnuEmboss", "&Emboss", 8, EmbossColour},
    {"mnuEmbossM", "E&mboss +", 9, EmbossColour},
    {"mnuEngrave", "E&ngrave", 10, EmbossColour},
    {"mnuEngraveM", "En&grave +", 11, EmbossColour},
    {"mnuRelief", "&Relief", 13, 0},
    {"mnuEnhance", "Edge E&hance", 6, 0},
    {"mnuContour", "&Contour", 7, ContourColour},
    {"mnuInverse", "Contour (&Inverse)", 27, 0},
    {"mnuDilate", "&Dilate", 25, 0},
    {"mnuErode", "Er&ode", 26, 0},
};
// One filter number can serve several items that differ only in the parameter, such as 14 with 10
// to brighten and -10 to darken.
const FilterItem definicao[] = {
    {"mnuNoise", "Add Noise", 29, 50},
    {"mnuAqua", "Aqua", 24, 0},
    {"mnuSmooth", "Smooth", 5, 0},
    {"mnuBlur", "Blur", 3, 0},
    {"mnuSharp", "Sharpen", 1, 2},
    {"mnuSharpM", "Sharpen +", 1, 0},
    {"mnuDiffuse", "Diffuse", 4, 6},
    {"mnuDiffuseM", "Diffuse +", 4, 12},
    {"mnuBrighter", "Brighter", 14, 10},
    {"mnuDark", "Darker", 14, -10},
    {"mnuContrastM", "Contrast +", 17, 10},
    {"mnuContrastMin", "Contrast -", 17, -10},
    {"mnuContrastS", "Contrast Stretch", 28, 0},
    {"mnuSatM", "Saturation +", 30, 15},
    {"mnuSatMin", "Saturation -", 30, -20},
    {"mnuPixel", "Pixelize", 15, 3},
};
// The doubled ampersand shows as a plain one in the menu; a single one would mark a shortcut key.
const FilterItem cores[] = {
    {"mnuNegative", "Negative", 2, 0},
    {"mnuGrayscale", "Grayscale", 12, 0},
    {"mnuRGB1", "RGB -> BRG", 16, 1},
    {"mnuRGB2", "RGB -> GBR", 16, 2},
    {"mnuRGB3", "RGB -> RBG", 16, 3},
    {"mnuRGB4", "RGB -> BGR", 16, 4},
    {"mnuRGB5", "RGB -> GRB", 16, 5},
    {"mnuBW1", "B&&W (High Contrast)", 18, ThresholdColour},
    {"mnuBW2", "B&&W (Diffuse)", 19, 0},
    {"mnuBW3", "B&&W (Dither)", 20, 0},
    {"mnuBW4", "B&&W (Floyd-Steinberg)", 21, 15},
    {"mnuBW5", "B&&W (Burke)", 22, 15},
    {"mnuBW6", "B&&W (Stuck)", 23, 15},
};

template <size_t N>
const FilterItem* findIn(const FilterItem (&list)[N], const QString& control)
{
    for (const FilterItem& i : list)
        if (control.compare(QLatin1String(i.control), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// The result points into one of the static tables, so it stays valid; an unknown name gives null,
// which runFilterItem ignores.
const FilterItem* findItem(const QString& control)
{
    if (const FilterItem* i = findIn(contornos, control))
        return i;
    if (const FilterItem* i = findIn(definicao, control))
        return i;
    return findIn(cores, control);
}

// Captions hold accented letters and are read as UTF-8, while the object names are plain ASCII.
QMenu* subMenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* m = parent->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QLatin1String(name));
    return m;
}

QAction* item(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

void separator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

// The distortions draw colours only: a transparent picture keeps its alpha.
QImage withAlphaOf(const QImage& result, const QImage& source)
{
    // The copy below walks both pictures with the same x and y, so a result of another size is
    // returned as it is.
    if (!source.hasAlphaChannel() || result.size() != source.size())
        return result;
    QImage out = result.convertToFormat(QImage::Format_ARGB32);
    const QImage alpha = source.convertToFormat(QImage::Format_ARGB32);
    // The colour bits come from the result and the top byte from the source: 0xFF102030 over a
    // source alpha of 0x80 becomes 0x80102030.
    for (int y = 0; y < out.height(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            to[x] = (to[x] & 0x00FFFFFFu) | (from[x] & 0xFF000000u);
    }
    return out;
}

const QString Saved = QStringLiteral("As Alterações Foram Salvas.");
const QString NotSaved = QStringLiteral("Impossível alterar este Arquivo!");

} // namespace

// Builds the menus, the tool bar and the two picture boxes and connects them. No geometry is given
// to the bars here; ArrangeControls places them on load and on each resize.
frmEfeitos::frmEfeitos()
{
    setObjectName(QStringLiteral("frmEfeitos"));
    setCaption(QStringLiteral("Efeitos"));
    resize(640, 480);

    menuBar = makeControl<QMenuBar>(this, "menuBar");
    // Keeps the menu bar inside the window on platforms with a global one, since ArrangeControls
    // stacks the other controls below it.
    menuBar->setNativeMenuBar(false);
    mnuAplic = menuBar->addAction(QStringLiteral("&Aplicar"));
    mnuAplic->setObjectName(QStringLiteral("mnuAplic"));
    mnuSave = menuBar->addAction(QStringLiteral("&Salvar"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuDesfaz = menuBar->addAction(QStringLiteral("&Desfazer"));
    mnuDesfaz->setObjectName(QStringLiteral("mnuDesfaz"));
    mnuFil = menuBar->addMenu(QStringLiteral("&Filtros"));
    mnuFil->setObjectName(QStringLiteral("mnuFil"));

    mnuRotate = subMenu(mnuFil, "mnuRotate", "&Rotação");
    mnuFlipH = item(mnuRotate, "mnuFlipH", "Flip &Horizontal");
    mnuFlipV = item(mnuRotate, "mnuFlipV", "Flip &Vertical");
    mnuDef = item(mnuRotate, "mnuDef", "&Definir...");
    separator(mnuFil, "mnuSep1");
    mnuContorno = subMenu(mnuFil, "mnuContorno", "&Contornos");
    separator(mnuFil, "mnuSep2");
    mnuDefin = subMenu(mnuFil, "mnuDefin", "&Definição");
    separator(mnuFil, "mnuSep3");
    mnuCor = subMenu(mnuFil, "mnuCor", "Cores");

    // Each action captures its control name by value, because the lambda outlives this loop; the
    // click then goes through findItem to get the number and parameter.
    auto addFilters = [this](QMenu* menu, const FilterItem* begin, const FilterItem* end) {
        for (const FilterItem* i = begin; i != end; ++i) {
            QAction* a = item(menu, i->control, i->caption);
            const QString name = QLatin1String(i->control);
            connect(a, &QAction::triggered, this, [this, name] { runFilterItem(name); });
        }
    };
    addFilters(mnuContorno, std::begin(contornos), std::end(contornos));
    addFilters(mnuDefin, std::begin(definicao), std::end(definicao));
    mnuSeurat = item(mnuDefin, "mnuSeurat", "Dotted");
    mnuShake = item(mnuDefin, "mnuShake", "Shake");
    mnuDesbotado = item(mnuDefin, "mnuDesbotado", "tbColourless");
    mnuMosaic = item(mnuDefin, "mnuMosaic", "Mosaic");
    mnuGamma = item(mnuCor, "mnuGamma", "Gamma Correction");
    addFilters(mnuCor, std::begin(cores), std::end(cores));

    connect(mnuAplic, &QAction::triggered, this, &frmEfeitos::mnuAplic_Click);
    connect(mnuSave, &QAction::triggered, this, &frmEfeitos::mnuSave_Click);
    connect(mnuDesfaz, &QAction::triggered, this, &frmEfeitos::mnuDesfaz_Click);
    connect(mnuFlipH, &QAction::triggered, this, &frmEfeitos::mnuFlipH_Click);
    connect(mnuFlipV, &QAction::triggered, this, &frmEfeitos::mnuFlipV_Click);
    connect(mnuDef, &QAction::triggered, this, &frmEfeitos::mnuDef_Click);
    connect(mnuShake, &QAction::triggered, this, &frmEfeitos::mnuShake_Click);
    connect(mnuMosaic, &QAction::triggered, this, &frmEfeitos::mnuMosaic_Click);
    connect(mnuSeurat, &QAction::triggered, this, &frmEfeitos::mnuSeurat_Click);
    connect(mnuDesbotado, &QAction::triggered, this, &frmEfeitos::mnuDesbotado_Click);
    connect(mnuGamma, &QAction::triggered, this, &frmEfeitos::mnuGamma_Click);

    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2");
    cmdFechar = makeControl<ToolButton>(ctbBar2, "cmdFechar", QRect(0, 2, 32, 26));
    cmdFechar->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("sair.ico"))));
    cmdFechar->setHint(QStringLiteral("Fechar"));
    CTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "CTBSeparator1", QRect(70, 2, 4, 26));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", QRect(2, 2, 66, 26));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBButton2->setHint(InstallationSettings::instance().makerAddress());
    lblStatus = makeControl<QLabel>(ctbBar2, "lblStatus", QRect(80, 7, 260, 18));
    lblNome = makeControl<QLabel>(ctbBar2, "lblNome", QRect(350, 7, 200, 18));
    for (ToolButton* b : {cmdFechar, ZazedTBButton2})
        b->setStatusLabel(lblStatus);
    connect(cmdFechar, &QToolButton::clicked, this, &frmEfeitos::cmdFechar_Click);
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] {
        // The browser's small hand picture serves as the pointer here too.
        if (Form* browser = Links::formIfLoaded(QStringLiteral("frmPortfolio")))
            if (auto* hand = Links::member<QLabel>(*browser, QStringLiteral("Image3")); hand && !hand->pixmap().isNull())
                setCursor(QCursor(hand->pixmap()));
    });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { unsetCursor(); });
    connect(ZazedTBButton2, &QToolButton::clicked, this, [this] {
        lblStatus->clear();
        unsetCursor();
        Shell::openWebAddress(InstallationSettings::instance().makerAddress());
    });

    ScrollBox1 = makeControl<ScrollBox>(this, "ScrollBox1");
    Picture1 = makeControl<PictureBox>(ScrollBox1->content(), "Picture1");
    Picture1->setAutoSize(true);
    Picture3 = makeHidden<PictureBox>(ScrollBox1->content(), "Picture3");
    Picture3->setAutoSize(true);
    txtPath = makeHidden<QLineEdit>(this, "txtPath");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmEfeitos::Timer1_Timer);
    ImageList2 = new ImageList(this);
    ImageList2->setObjectName(QStringLiteral("ImageList2"));

    // The watcher delivers this signal on the window's thread, so filterEnded may touch the
    // controls although the filter ran elsewhere.
    connect(&m_run, &QFutureWatcher<QImage>::finished, this, &frmEfeitos::filterEnded);
}

frmEfeitos::~frmEfeitos()
{
    // A close waits for the run; this only covers a program that ends.
    m_run.waitForFinished();
}

void frmEfeitos::Form_Load()
{
    ArrangeControls();
}

// Registers handOver with EffectsHandOff. The lambda captures no window: the form is looked up at
// each request.
void frmEfeitos::install()
{
    EffectsHandOff::setWindow([](const EffectsHandOff::Request& r) { handOver(r); });
}

// Takes over a picture unless a run is under way; then the request's picture is dropped and the
// window only comes up with what it had. Picture, path and stamp must change together: undo
// restores the picture, Apply sends back the path and stamp, and Save compares the stamp with the
// file.
void frmEfeitos::handOver(const EffectsHandOff::Request& r)
{
    frmEfeitos& w = Forms::get<frmEfeitos>();
    if (!w.busy()) {
        w.txtPath->setText(r.folder);
        w.lblNome->setText(r.name);
        w.m_handedOver = r.picture;
        w.m_handedOverPath = r.path;
        w.m_stamp = r.stamp;
        w.Picture3->setPicture(r.picture);
        w.setWorkingPicture(r.picture);
    }
    w.showModeless(r.opener);
}

// True from runFilter to filterEnded, between rotationStarted and rotationEnded, and while
// mnuDesbotado_Click redraws. Commands that replace the working picture test it first, because a
// run that ends later would overwrite their result.
bool frmEfeitos::busy() const { return m_filterRunning || m_rotating || m_redrawing; }

void frmEfeitos::ArrangeControls()
{
    const int barTop = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), barTop);
    ctbBar2->setGeometry(0, barTop, width(), 30);
    // The tool bar has to have its new width by now, as the button is placed from its right end;
    // at height 30 the gap is 30 / 7 = 4 pixels.
    cmdFechar->move(ctbBar2->width() - cmdFechar->width() - ctbBar2->height() / 7, cmdFechar->y());
    // A window lower than its two bars would give a negative height, so it is held at 0.
    ScrollBox1->setGeometry(0, barTop + ctbBar2->height(), width(), std::max(0, height() - barTop - ctbBar2->height()));
}

void frmEfeitos::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // A minimised window has no useful size to lay out for.
    if (!isMinimized())
        ArrangeControls();
}

// Filters, flips, distortions, undo and the hand-over all show their result through here. Picture3
// is left alone, so it keeps the picture that the flips start from.
void frmEfeitos::setWorkingPicture(const QImage& picture)
{
    Picture1->cls();
    Picture1->setPicture(picture);
    ScrollBox1->refresh();
    Picture1->update();
}

void frmEfeitos::runFilterItem(const QString& control)
{
    if (const FilterItem* i = findItem(control))
        runFilter(i->number, i->param);
}

// Starts a filter on a pool thread and returns at once; the result arrives in filterEnded. While
// another run is under way no second one starts and the call only restarts the timer, so that the
// status shows the progress again.
void frmEfeitos::runFilter(int number, int param)
{
    if (!m_filterRunning && !m_rotating && !mFilterG::FilterBusy()) {
        // Reset before the timer starts: a 100 left from the last run would make the first tick
        // stop it.
        FilterProgress = 0;
        m_filterRunning = true;
        // The run works on this window's pictures: closes wait for its end.
        m_runHold.emplace();
        // Off the window's thread, the picture's copy too: the window stays
        // free and the timer shows the progress.
        m_run.setFuture(QtConcurrent::run([layers = Picture1->layers(), number, param]() {
            // The layers were captured by value on the window's thread, so the worker composes and
            // filters its own image and never touches the control.
            QImage work = PictureBox::compose(layers);
            int progress = 0;
            mFilterG::ApplyFilter(number, work, param, progress, [&progress] { FilterProgress = progress; });
            return work;
        }));
    }
    Timer1->start();
    Picture1->update();
}

void frmEfeitos::filterEnded()
{
    // The flag goes first and the hold last: releasing the hold lets a waiting close proceed, and
    // Form_QueryUnload would cancel it again while busy() is true.
    m_filterRunning = false;
    setWorkingPicture(m_run.result());
    // A close asked meanwhile is carried out now.
    m_runHold.reset();
}

void frmEfeitos::Timer1_Timer()
{
    const int p = FilterProgress;
    lblStatus->setText(QStringLiteral("Filtro: %1%").arg(p));
    // Progress has to reach exactly 100 for this tick to stop the timer and enable Save;
    // filterEnded does neither.
    if (p == 100) {
        mnuSave->setEnabled(true);
        Timer1->stop();
        lblStatus->clear();
    }
}

// Asks for the gamma factor times 100 and runs the filter with it. An empty answer ends quietly,
// while text that is no number, or a number out of range, ends with a message.
void frmEfeitos::mnuGamma_Click()
{
    if (busy()) {
        Timer1->start();
        return;
    }
    // A progress left at 100 would stop the timer while the question is open.
    FilterProgress = 0;
    Timer1->start();
    const QString answer = Dialogs::inputBox(this, QStringLiteral("Gamma Factor * 100"), {}, QStringLiteral("1")).trimmed();
    // Both ways out without a filter need this, since the timer is already running and no run
    // would bring the progress to 100.
    auto giveUp = [this] {
        Timer1->stop();
        lblStatus->clear();
    };
    if (answer.isEmpty())
        return giveUp();
    bool ok = false;
    const double value = QString(answer).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    const double factor = ok ? std::nearbyint(value) : 0;
    // The test runs after rounding, so 0.4 becomes 0 and is refused. Written as !(factor > 0) it
    // also catches NaN, and the upper bound, the largest 32-bit int, keeps the conversion below
    // from overflowing.
    if (!ok || !(factor > 0) || factor > 2147483647.0) {
        giveUp();
        Dialogs::msgBox(this, QStringLiteral("O fator de gamma deve ser um número inteiro maior que zero."));
        return;
    }
    runFilter(31, int(factor));
}

// Flips Picture3 and not the working picture: effects already shown in Picture1 are not part of
// the result, and a second click gives the same flip again.
void frmEfeitos::mnuFlipH_Click()
{
    if (busy())
        return;
    setWorkingPicture(mFilterG::FlipPicture(Picture3->image(), false));
    mnuSave->setEnabled(true);
}

// Like mnuFlipH_Click it starts from Picture3, so the two flips do not add up.
void frmEfeitos::mnuFlipV_Click()
{
    if (busy())
        return;
    setWorkingPicture(mFilterG::FlipPicture(Picture3->image(), true));
    mnuSave->setEnabled(true);
}

void frmEfeitos::mnuMosaic_Click()
{
    if (busy())
        return;
    // CommitPicture comes first because both picture() calls below read what it leaves in
    // Picture1.
    Module1::CommitPicture(*Picture1);
    setWorkingPicture(withAlphaOf(ModDistort::Mosaic(Picture1->picture(), 4, 4, 0, 0), Picture1->picture()));
    mnuSave->setEnabled(true);
}

void frmEfeitos::mnuSeurat_Click()
{
    if (busy())
        return;
    Module1::CommitPicture(*Picture1);
    setWorkingPicture(withAlphaOf(ModDistort::Dotted(Picture1->picture(), 12, 12), Picture1->picture()));
    mnuSave->setEnabled(true);
}

void frmEfeitos::mnuDesbotado_Click()
{
    // The redraw below processes events, so a second click can arrive in the middle of it; this
    // test turns that click away.
    if (busy())
        return;
    // Both images are local copies, so the yielding redraw works on them while Picture1 goes on
    // showing the old picture until the end.
    QImage out = Picture1->image();
    const QImage source = Picture3->image();
    // The point-by-point redraw yields; nothing may replace the picture
    // meanwhile, and a close waits for its end.
    m_redrawing = true;
    {
        Forms::CloseHold hold;
        ModDistort::Colourless(source, out, 1, true, [] { QCoreApplication::processEvents(); });
    }
    m_redrawing = false;
    setWorkingPicture(withAlphaOf(out, source));
    mnuSave->setEnabled(true);
}

void frmEfeitos::mnuDef_Click() { showFlip(QStringLiteral("Rotate")); }
void frmEfeitos::mnuShake_Click() { showFlip(QStringLiteral("Shake")); }

// The caption is both the dialog's title and the choice of panel: "Rotate" shows PictRotate, any
// other text PictControl. The dialog is modeless, so the call returns while it is open.
void frmEfeitos::showFlip(const QString& caption)
{
    if (busy())
        return;
    frmFlip& f = Forms::get<frmFlip>();
    f.setCaption(caption);
    f.showPanel(caption == QLatin1String("Rotate") ? f.PictRotate : f.PictControl);
    f.showModeless(this);
}

// Path and stamp go along with the picture so that a picture from one file is not applied to
// another one now on show. Only that outcome brings a message.
void frmEfeitos::mnuAplic_Click()
{
    if (EffectsHandOff::giveBack(m_handedOverPath, m_stamp, Picture1->image()) == EffectsHandOff::GiveBack::ShowsAnotherFile)
        Dialogs::msgBox(this, QStringLiteral("A imagem mostrada no navegador mudou: os efeitos não foram aplicados."),
                        Msg::Exclamation);
}

void frmEfeitos::mnuDesfaz_Click()
{
    if (busy())
        return;
    LoadOriginal();
}

// Drops all effects at once, as no step-by-step history is kept. Picture3 is reset as well,
// because the flips and mnuDesbotado_Click read it.
void frmEfeitos::LoadOriginal()
{
    // The picture as handed over is kept in memory; the folder in txtPath names no picture file.
    Picture3->setPicture(m_handedOver);
    setWorkingPicture(m_handedOver);
    mnuSave->setEnabled(false);
}

void frmEfeitos::mnuSave_Click()
{
    const QString target = txtPath->text() + QLatin1Char('/') + lblNome->text();
    // The picture came from the file as it was then: a file that another
    // program wrote meanwhile is replaced only when the user says so.
    const FileStamp now = FileStamp::of(target);
    // The question comes only when the file existed at both moments and differs. A file that has
    // since gone, or was not there at the hand-over, is written without asking. Cancel is the
    // default button, so a stray Enter does not overwrite.
    if (m_stamp.exists && now.exists && !now.sameAs(m_stamp)
        && Dialogs::msgBox(this, QStringLiteral("O arquivo mudou depois que a imagem foi aberta:\r\n")
                               + QDir::toNativeSeparators(target)
                               + QStringLiteral("\r\nSubstituí-lo pela imagem editada?"),
                           Msg::OKCancel | Msg::Question | Msg::DefaultButton2)
               != Msg::OK)
        return;
    const PictureSave::Outcome outcome = PictureSave::saveOver(Picture1->image(), target, *ImageList2);
    // The browser shows the file as saved before the user reads that it was.
    if (outcome == PictureSave::Outcome::Saved) {
        // Takes the stamp of the file just written; with the old one the next save would treat
        // this window's own write as a change by another program.
        m_stamp = FileStamp::of(target);
        EffectsHandOff::saved(target);
    }
    Dialogs::msgBox(this, outcome == PictureSave::Outcome::Saved
                        ? Saved
                        : NotSaved + QStringLiteral("\n\r") + PictureSave::failureReason(outcome, target),
                    Msg::OKOnly);
}

void frmEfeitos::cmdFechar_Click() { unload(); }

// Puts off a close during a run instead of refusing it for good: it cancels now and registers a
// second unload for the time when closes may run.
void frmEfeitos::Form_QueryUnload(bool& cancel, int)
{
    if (!busy())
        return;
    // The run works on this window's pictures and holds closes: the close
    // is carried out once it has ended.
    cancel = true;
    // A rotation can be asked to stop early; a filter or a redraw is left to reach its end.
    if (m_rotating)
        if (frmFlip* f = Forms::loaded<frmFlip>())
            f->stopRotation();
    // The callback runs later, when the window may already be gone, so it holds a QPointer, which
    // turns null then.
    Forms::whenClosesMayRun([self = QPointer<frmEfeitos>(this)] {
        if (self)
            self->unload();
    });
}

// Has to be paired with rotationEnded: without it busy() stays true, the menu commands keep
// returning early and each close is cancelled.
void frmEfeitos::rotationStarted() { m_rotating = true; }

void frmEfeitos::rotationEnded() { m_rotating = false; }
