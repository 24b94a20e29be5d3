/*
 * Builds and runs what the browser and album windows share: three tool bars, two nested split
 * bars, the picture view and the scrolling thumbnail strip. The build functions create the
 * controls at design sizes in twips; settleLayout then scales them and clears m_loading, and until
 * that is done the resize handlers do nothing. Thumbnails come from m_builder in batches: a first
 * build adds cells as they arrive, while an update collects its results and swaps the whole sheet
 * at the end. Batches and the finish signal carry a build number, and those not matching m_build
 * are dropped. Redimens lays out the strip after changes.
 */
#include "browser/PictureWindow.h"

#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "browser/frmCopyMove.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/Recordset.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/FocusChain.h"
#include "platform/forms/Paths.h"
#include "platform/services/Settings.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Heights in twips. Together the three bars take 615 + 390 + 390 = 1395, and buildSplitBars gives
// the centre what is left of the design height.
constexpr int BarHeight = 615;
constexpr int Bar3Height = 390;
constexpr int Bar2Height = 390;

QString countText(int n)
{
    // The locale is fixed, so 1234 reads 1.234 whatever language the system is set to.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

}

// The design sizes are in twips and are kept, because the build functions place bars and
// right-hand controls from them.
PictureWindow::PictureWindow(int designWidth, int designHeight)
    : m_designWidth(designWidth)
    , m_designHeight(designHeight)
{
    // The browser and the album are each a program's main window.
    setMainWindow(true);
    resize(Fmt::twips(designWidth), Fmt::twips(designHeight));
    connect(&m_builder, &ThumbnailBuilder::arrived, this, &PictureWindow::thumbnailsArrived);
    connect(&m_builder, &ThumbnailBuilder::finished, this, &PictureWindow::thumbnailsFinished);
}

PictureWindow::~PictureWindow()
{
    // The destructor's body runs before members and child widgets are torn down, so the cancel
    // comes while the sheet and labels used by the builder's slots still exist.
    m_builder.cancel();
}

int PictureWindow::tw(int pixels)
{
    return pixels * Fmt::TwipsPerPixel;
}

int PictureWindow::px(double twips)
{
    // A size that would fall below zero on a tiny window is held at zero.
    return std::max(0, Fmt::twips(int(Fmt::roundHalfEven(twips))));
}

QIcon PictureWindow::programPicture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QLatin1String(name)));
}

// Left and width are in twips; top and height are the same for every button made here. The hint is
// read as UTF-8 because hints such as "Configurações" hold accented letters.
ToolButton* PictureWindow::pictureButton(QWidget* bar, const char* name, int left, const QIcon& icon,
                                         const char* hint, int width)
{
    auto* b = makeControl<ToolButton>(bar, name, twipsRect(left, 30, width, 330));
    b->setPicture(icon);
    b->setIconSize(QSize(16, 16));
    b->setHint(QString::fromUtf8(hint));
    return b;
}

// Has to run before readSettings and ParseThumbSizes, which write into these boxes, and before the
// pointer can reach the maker link, whose handler reads Image3. The first size box is made
// elsewhere and only remembered here.
void PictureWindow::buildHidden(QLineEdit* firstSizeBox)
{
    m_firstSizeBox = firstSizeBox;
    lblPath = makeHidden<QLabel>(this, "lblPath");
    Image3 = makeHidden<QLabel>(this, "Image3");
    Image3->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("mao.ico"))));
    // The settings as read and applied, and the last two sizes cut from the size setting.
    for (auto [box, name] : {std::pair{&txtJanela, "txtJanela"}, std::pair{&txtFundo, "txtFundo"},
                             std::pair{&txtThumbs, "txtThumbs"}, std::pair{&txtZoom, "txtZoom"},
                             std::pair{&Text2, "Text2"}, std::pair{&Text3, "Text3"}})
        *box = makeHidden<QLineEdit>(this, name);
    // Only the interval is set here; the timer is not started.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
}

QLabel* PictureWindow::buildTopBar(const char* const (&captions)[5], const char* countName, int statWidth,
                                   const char* logo)
{
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, 0, m_designWidth, BarHeight));
    // The buttons run from 60 in steps of 1050, so the fifth starts at 4260 and ends at 5310, just
    // before the count label at 5400.
    for (int i = 0; i < 5; ++i) {
        auto* b = makeControl<ToolButton>(ctbBar, "button1", twipsRect(60 + i * 1050, 0, 1050, 557));
        // Gives each button its own object name, button1_0 to button1_4. The same index is its key
        // in button1, which arrangeBars and setReadingOrder walk from left to right.
        b->setObjectName(QStringLiteral("button1_%1").arg(i));
        b->setCaption(QString::fromUtf8(captions[i]));
        button1.add(i, b);
    }
    m_countLabel = makeControl<QLabel>(ctbBar, countName, twipsRect(5400, 180, 1500, 255));
    lblStat = makeControl<QLabel>(ctbBar, "lblStat", twipsRect(6960, 180, statWidth, 255));
    Image2 = makeControl<QLabel>(ctbBar, "Image2", twipsRect(m_designWidth - 615, 29, 557, 557));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QLatin1String(logo))));
    Image2->setScaledContents(true);
    return m_countLabel;
}

void PictureWindow::buildSecondBar(const char* stopHint, int toolsLeft)
{
    CtbBar3 = makeControl<ToolBar>(this, "CtbBar3", twipsRect(0, BarHeight, m_designWidth, Bar3Height));
    const QStyle* s = style();
    // The stop button takes the slide button's place while a slide show runs.
    ctbSlideF = pictureButton(CtbBar3, "ctbSlideF", 855, s->standardIcon(QStyle::SP_MediaStop), stopHint);
    ctbSlide = pictureButton(CtbBar3, "ctbSlide", 855, s->standardIcon(QStyle::SP_MediaPlay), "Slide");
    ctbTools = pictureButton(CtbBar3, "ctbTools", toolsLeft, s->standardIcon(QStyle::SP_FileDialogListView),
                             "Configurações");
    connect(ctbTools, &ToolButton::clicked, this, &PictureWindow::ctbTools_Click);
}

// Call it after buildTopBar and buildSecondBar: the loop that hands out the status label uses
// their bars. The status line and the progress box get the same rectangle, so the box covers the
// line while thumbnails are built.
QLabel* PictureWindow::buildBottomBar(int printLeft, const char* statusName, int statusLeft, int sizeLeft)
{
    const int width = m_designWidth;
    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, m_designHeight - Bar2Height, width, Bar2Height));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 15, 1035, 360));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    ZazedTBButton2->setHint(InstallationSettings::instance().makerAddress());
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator1", twipsRect(1095, 15, 60, 360));
    ctbmail = pictureButton(ctbBar2, "ctbmail", 1155, programPicture("enviar.ico"), "Enviar...", 390);
    ZazedTBSeparator2 = makeControl<ToolSeparator>(ctbBar2, "ZazedTBSeparator2", twipsRect(1545, 15, 60, 360));
    ctbimprime = pictureButton(ctbBar2, "ctbimprime", printLeft, programPicture("imprimir.ico"), "Imprime", 390);
    ctbajuda = pictureButton(ctbBar2, "ctbajuda", printLeft + 390, programPicture("ajuda.ico"), "Ajuda", 390);
    cmdFechar = pictureButton(ctbBar2, "cmdFechar", width - 615, programPicture("sair.ico"), "Fechar", 555);
    m_statusLine = makeControl<QLabel>(ctbBar2, statusName, twipsRect(statusLeft, 60, 2400, 270));
    picProgress = makeControl<PictureBox>(ctbBar2, "picProgress", twipsRect(statusLeft, 60, 2400, 270));
    picProgress->hide();
    // A child of picProgress, so it hides, shows and is clipped with it; UpdateProgress widens it
    // as the fill.
    picProgressSlide = makeControl<PictureBox>(picProgress, "picProgressSlide", QRect(0, 0, 1, 18));
    lbltamanho = makeControl<QLabel>(ctbBar2, "lbltamanho", twipsRect(sizeLeft, 60, 1700, 270));
    lbltamanho->setAlignment(Qt::AlignCenter);
    for (ToolBar* bar : {ctbBar, CtbBar3, ctbBar2})
        bar->setStatusLabel(m_statusLine);
    // The order matters: arrangeBars packs these from left to right and setReadingOrder gives them
    // the keys in the same order. cmdFechar stays out because it is held to the right edge and
    // comes last in the key order.
    m_bottomRow = {ZazedTBButton2, ZazedTBSeparator1, ctbmail, ZazedTBSeparator2, ctbimprime, ctbajuda};
    // The maker link shows its hand pointer while the pointer is over it.
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] {
        // If mao.ico could not be loaded the pixmap is null and the pointer keeps its usual shape.
        if (!Image3->pixmap().isNull())
            setCursor(QCursor(Image3->pixmap()));
    });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { unsetCursor(); });
    return m_statusLine;
}

// mcsplitbar2 lies inside mcsplitbar1 and holds Picture4. buildPicturePane puts Picture1 into
// mcsplitbar1 too, so this must run first.
void PictureWindow::buildSplitBars()
{
    const int centreHeight = m_designHeight - BarHeight - Bar3Height - Bar2Height;
    mcsplitbar1 = makeControl<SplitBar>(this, "mcsplitbar1",
                                        twipsRect(0, BarHeight + Bar3Height, m_designWidth, centreHeight));
    mcsplitbar1->setOrientation(SplitBar::SideBySide);
    mcsplitbar1->setSplitterWidth(Fmt::twips(50));
    mcsplitbar2 = makeControl<SplitBar>(mcsplitbar1, "mcsplitbar2");
    mcsplitbar2->setOrientation(SplitBar::Stacked);
    mcsplitbar2->setSplitterWidth(Fmt::twips(50));
    Picture4 = makeControl<PictureBox>(mcsplitbar2, "Picture4");
    connect(mcsplitbar1, &SplitBar::resized, this, [this] { mcsplitbar1_Resize(); });
    connect(mcsplitbar2, &SplitBar::resized, this, [this] { mcsplitbar2_Resize(); });
}

// Makes two views that share Picture1: the scroll box with the still and animated picture
// controls, and the thumbnail strip. picSlide is the full sheet and picFrame the window onto it;
// scrolling moves the sheet within the frame.
void PictureWindow::buildPicturePane()
{
    Picture1 = makeControl<QWidget>(mcsplitbar1, "Picture1");
    PictImagem = makeControl<QWidget>(Picture1, "PictImagem");
    ssScroll1 = makeControl<ScrollBox>(PictImagem, "ssScroll1");
    ssScroll1->content()->setAutoFillBackground(true);
    mcGif = makeControl<GifViewer>(ssScroll1->content(), "mcGif");
    mcGif->hide();
    Image1 = makeControl<ImageBox>(ssScroll1->content(), "Image1");
    // The strip is opaque: in front it hides every pixel of the picture view.
    Pictclips = makeControl<QWidget>(Picture1, "Pictclips");
    Pictclips->setAutoFillBackground(true);
    picFrame = makeControl<QWidget>(Pictclips, "picFrame");
    picFrame->setAutoFillBackground(true);
    picSlide = makeControl<ThumbSheet>(picFrame, "picSlide");
    vsbSlide = makeControl<QScrollBar>(picFrame, "vsbSlide");
    vsbSlide->setOrientation(Qt::Vertical);
    vsbSlide->setRange(0, 0);
    picThumb = makeHidden<PictureBox>(picFrame, "picThumb");
    picLoad = makeHidden<PictureBox>(picFrame, "picLoad");
    ZOrder::asDesigned({Pictclips, PictImagem});
    // The wheel over the strip scrolls it.
    for (QWidget* w : std::initializer_list<QWidget*>{picSlide, picFrame})
        w->installEventFilter(this);
    connect(vsbSlide, &QScrollBar::valueChanged, this, [this] { vsbSlide_Change(); });
    connect(picSlide, &ThumbSheet::pointerOverCell, this, [this] { MouseOverPicture = true; });
}

// The order of steps counts: controls on the right are placed from cmdFechar leftwards, and the
// centre is sized only from the bars' present heights.
void PictureWindow::arrangeBars(QScrollBar* zoomBar)
{
    // The divisor 1.104 keeps the design's proportions: a bar of 615 twips gives 615 / 1.104 =
    // 557, the height the buttons and the logo were made with.
    const double barH = tw(ctbBar->height());
    for (int i = 0; i < 5; ++i)
        button1(i)->resize(button1(i)->width(), px(barH / 1.104));
    for (int i = 1; i < 5; ++i)
        button1(i)->move(button1(i - 1)->x() + button1(i - 1)->width(), button1(i)->y());
    // The bottom bar's left part: each control starts where the one before it ends.
    for (int i = 1; i < m_bottomRow.size(); ++i)
        m_bottomRow[i]->move(m_bottomRow[i - 1]->x() + m_bottomRow[i - 1]->width(), m_bottomRow[i]->y());
    const int gap = px(tw(ctbBar2->height()) / 7.0);
    cmdFechar->move(std::max(0, ctbBar2->width() - cmdFechar->width() - gap), cmdFechar->y());
    picProgress->move(std::max(0, cmdFechar->x() - picProgress->width() - gap), picProgress->y());
    m_statusLine->move(picProgress->x(), m_statusLine->y());
    // Starts from cmdFechar just as picProgress does, so the two share the same stretch of the
    // bar.
    lbltamanho->move(std::max(0, cmdFechar->x() - lbltamanho->width() - gap), lbltamanho->y());
    const int side = px(barH / 1.104);
    Image2->resize(side, side);
    // The right margin is the part of the bar the logo does not fill, 615 - 557 = 58 twips at
    // design size, the same margin buildTopBar leaves.
    Image2->move(std::max(0, ctbBar->width() - (px(barH - barH / 1.104) + Image2->width())), Image2->y());
    mcsplitbar1->move(mcsplitbar1->x(), ctbBar->height() + CtbBar3->height());
    mcsplitbar1->resize(mcsplitbar1->width(),
                        std::max(0, height() - ctbBar->height() - ctbBar2->height() - CtbBar3->height()));
    fitPicturePane();
    // Picture4 lies within mcsplitbar1, so it is measured after that has its new size. The bar
    // sits along its lower edge.
    zoomBar->setGeometry(0, std::max(0, Picture4->height() - zoomBar->sizeHint().height()), Picture4->width(),
                         zoomBar->sizeHint().height());
}

void PictureWindow::fitPicturePane()
{
    // The strip and the picture view share the whole pane; whichever is in
    // front covers it from edge to edge.
    const QRect pane(QPoint(0, 0), Picture1->size());
    for (QWidget* w : {Pictclips, PictImagem})
        w->setGeometry(pane);
    // Pictclips and PictImagem both start at the pane's origin, so the same rectangle also fits
    // these children in their parents' coordinates.
    picFrame->setGeometry(pane);
    ssScroll1->setGeometry(pane);
}

// Returns false, with no box or colour touched, when there is no record to read. The sizes in
// txtThumbs are only stored here; ParseThumbSizes cuts them up.
bool PictureWindow::readSettings(Recordset& config, QLineEdit* slideBox)
{
    if (!config.isOpen() || !config.hasCurrentRecord())
        return false;
    const std::pair<QLineEdit*, const char*> fields[] = {{slideBox, "slide"},     {txtJanela, "fundojanela"},
                                                         {txtFundo, "fundotela"}, {txtThumbs, "thumbs"},
                                                         {txtZoom, "ativezoom"}};
    for (const auto& [box, field] : fields)
        box->setText(config.value(QLatin1String(field)).toString());
    // The colour is stored as a number in text form. An empty field leaves the present colour.
    if (!txtJanela->text().isEmpty())
        setWindowColour(colourFromNumber(qint64(Fmt::roundHalfEven(Fmt::val(txtJanela->text())))));
    return true;
}

// Call it once the controls are built. The design must be recorded before it is applied, since the
// scaling starts from it. m_loading is cleared only after that, so resize events during the
// scaling do not lay out half-placed controls. The mcsplitbar1 handler comes last because it ends
// in Redimens, which needs the pane's final size.
void PictureWindow::settleLayout()
{
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
    m_loading = false;
    arrangeWindow();
    mcsplitbar2_Resize();
    mcsplitbar1_Resize();
    MouseOverPicture = true;
}

// Picture1 lies directly in this split bar, so its width, and with it the number of thumbnails in
// a row, can change here. Redimens() also takes the strip back to its top.
void PictureWindow::mcsplitbar1_Resize()
{
    if (isMinimized() || m_loading)
        return;
    followSplitBar1();
    fitPicturePane();
    Redimens();
}

void PictureWindow::mcsplitbar2_Resize()
{
    if (isMinimized() || m_loading)
        return;
    followSplitBar2();
    fitPicturePane();
}

void PictureWindow::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    if (!m_loading)
        Form_Resize();
}

// The split bar handlers and Redimens do nothing while the window is minimized, so a change of
// state has to lay it out again.
void PictureWindow::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !m_loading)
        Form_Resize();
}

bool PictureWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The wheel event goes to the scroll bar at once and true stops it from being handled a second
    // time. With the scroll bar disabled, as when all rows fit, the event takes its normal way.
    if (e->type() == QEvent::Wheel && (watched == picSlide || watched == picFrame) && vsbSlide->isEnabled()) {
        QCoreApplication::sendEvent(vsbSlide, e);
        return true;
    }
    return Form::eventFilter(watched, e);
}

void PictureWindow::ctbTools_Click()
{
    m_statusLine->clear();
    auto& page = Forms::get<frmCopyMove>();
    page.prepareSettings(*this);
    page.showModeless(this);
}

// The viewport is coloured as well as the content because it shows wherever the content is smaller
// than the view. Starting from the present palette keeps its other colours.
void PictureWindow::setWindowColour(const QColor& colour)
{
    QPalette p = ssScroll1->content()->palette();
    p.setColor(QPalette::Window, colour);
    ssScroll1->content()->setPalette(p);
    ssScroll1->viewport()->setPalette(p);
}

// Needs txtThumbs filled, which readSettings does. The three boxes go in as they stand and are
// overwritten with what the parser returns.
void PictureWindow::ParseThumbSizes()
{
    const ThumbLayout::SizeTexts cut =
        ThumbLayout::parseThumbSizes(txtThumbs->text(), {m_firstSizeBox->text(), Text2->text(), Text3->text()});
    m_firstSizeBox->setText(cut.text1);
    Text2->setText(cut.text2);
    Text3->setText(cut.text3);
}

void PictureWindow::Redimens()
{
    Redimens(true);
}

void PictureWindow::setReadingOrder(const QList<QWidget*>& between)
{
    QList<QWidget*> order;
    for (int i = 0; i < button1.count(); ++i)
        if (button1(i))
            order << button1(i);
    order << between;
    // Controls that Tab cannot reach are left out. The test is on the TabFocus bit, so wider
    // policies such as StrongFocus pass too.
    for (QWidget* w : std::as_const(m_bottomRow))
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    order << cmdFechar;
    FocusChain::setOrder(order);
}

// Computes the strip's rows from the frame and cell sizes, then sets the sheet and scroll bar to
// match. With toTop false the scroll position is kept as far as the new range allows.
void PictureWindow::Redimens(bool toTop)
{
    const QSize cell = cellSize();
    picSlide->setCellSize(0, cell);
    if (isMinimized())
        return;
    const int barWidth = vsbSlide->sizeHint().width();
    vsbSlide->setGeometry(picFrame->width() - barWidth, 0, barWidth, picFrame->height());
    // When no whole cell fits beside the scroll bar, windows with this flag keep the old layout: a
    // frame of 100 with a bar of 20 leaves 80, and 80 / 90 gives 0 columns. The zero test comes
    // first to shield the division.
    if (m_narrowKeepsCells && (cell.width() <= 0 || (picFrame->width() - barWidth) / cell.width() < 1))
        return;
    const ThumbLayout::Rows rows = ThumbLayout::redimens(picFrame->width(), picFrame->height(), barWidth, cell.width(),
                                                         cell.height(), picSlide->count());
    picSlide->setGeometries(rows.positions, cell);
    picSlide->resize(rows.sheet);
    // The position is noted before the reset, as the new range could cut it. Kept at 900 with a
    // new maximum of 600, the strip ends at 600.
    const int keep = vsbSlide->value();
    vsbSlide->setValue(0);
    vsbSlide->setMaximum(rows.scrollMax);
    vsbSlide->setEnabled(rows.scrollEnabled);
    if (rows.scrollEnabled) {
        vsbSlide->setSingleStep(rows.smallStep);
        vsbSlide->setPageStep(rows.largeStep);
    }
    if (!toTop)
        vsbSlide->setValue(std::min(keep, rows.scrollMax));
    // The strip takes its place; the scroll bar's own change (and what a
    // window does on it) comes only when its value moved, so laying out
    // never takes the keys from the field the user is in.
    PictureWindow::vsbSlide_Change();
    vsbSlide->show();
    // The sheet is a sibling in the same frame and could otherwise cover the scroll bar.
    vsbSlide->raise();
}

void PictureWindow::vsbSlide_Change()
{
    // The sheet moves against the scroll value: at 120 its top lies 120 pixels above the frame's.
    picSlide->move(picSlide->x(), -vsbSlide->value());
}

void PictureWindow::InitProgress()
{
    picProgress->cls();
    picProgress->setBackColor(palette().color(QPalette::Button));
    picProgressSlide->cls();
    picProgressSlide->setBackColor(palette().color(QPalette::Highlight));
    picProgressSlide->setGeometry(0, 0, 1, picProgress->height());
    picProgress->show();
    // Brought to the front because the status line occupies the same place.
    picProgress->raise();
}

void PictureWindow::UpdateProgress(int percent, const QString& text)
{
    picProgress->cls();
    picProgressSlide->cls();
    // The fill is a share of the box: 50 percent of 160 pixels gives 80. At 0 percent it stays one
    // pixel wide.
    picProgressSlide->resize(std::max(1, int(percent / 100.0 * picProgress->width())), picProgress->height());
    const QFontMetrics fm(picProgress->font());
    // Centres the line of text: a height of 18 and a font of 14 leave 2 above. drawText takes the
    // baseline, hence the ascent added below.
    const int y = int(Fmt::roundHalfEven((picProgress->height() - fm.height()) / 2.0));
    // The same text in both boxes: highlight text over the fill, button text beyond it.
    for (auto [box, colour] : {std::pair{picProgress, palette().color(QPalette::ButtonText)},
                               std::pair{picProgressSlide, palette().color(QPalette::HighlightedText)}}) {
        QPainter p(&box->drawing());
        p.setPen(colour);
        p.setFont(picProgress->font());
        p.drawText(3, y + fm.ascent(), text);
        // The painter must let go of the drawing before the box is repainted from it.
        p.end();
        box->update();
    }
    Status(QStringLiteral("Abrindo:  ") + countText(percent) + QStringLiteral(" %"));
    if (percent == 100)
        Status(QString());
}

// Empties the sheet for a new folder, which startThumbnails does not do itself, so this comes
// first. The background is the same button colour the builder is given for the squares.
void PictureWindow::prepareSheet(int count)
{
    const QSize cell = cellSize();
    picSlide->setGeometry(0, 0, cell.width(), cell.height());
    QPalette p = picSlide->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    picSlide->setPalette(p);
    picSlide->clearCells();
    m_countLabel->setText(QStringLiteral("Imagens: ") + countText(count));
}

// Starts a first build and abandons any update under way. The number from start() replaces
// m_build, so results still queued from an earlier build no longer match and are ignored.
void PictureWindow::startThumbnails(const QString& folder, const QStringList& names, int size)
{
    m_updating = false;
    m_updateFresh.clear();
    m_squareSize = size;
    InitProgress();
    m_build = m_builder.start(folder, names, size, palette().color(QPalette::Button));
}

// names is the full new list and changed the part to draw again; the other cells are taken over in
// finishUpdate. With a, b, c listed, c changed and an unfinished update that covered b, both b and
// c are built.
void PictureWindow::updateThumbnails(const QString& folder, const QStringList& names, const QStringList& changed,
                                     int size)
{
    QStringList build;
    if (size != m_squareSize) {
        // The square size changed since the sheet was drawn: all anew.
        build = names;
    } else {
        // What the update under way had still to build is built too.
        for (const QString& name : names)
            if (changed.contains(name) || (m_updating && m_updateChanged.contains(name)))
                build << name;
    }
    m_updating = true;
    m_squareSize = size;
    m_updateNames = names;
    m_updateChanged = build;
    m_updateFresh.clear();
    // Nothing to draw (a file only gone) ends at the builder's next tick all the same.
    m_build = m_builder.start(folder, build, size, palette().color(QPalette::Button));
}

// Builds the new sheet in the order of m_updateNames, a fresh picture going before a kept one.
// With a and c listed, a, b and c on the old sheet and c fresh, a is kept, c replaced and b
// dropped. Until setCells the old sheet stays in view.
void PictureWindow::finishUpdate()
{
    m_updating = false;
    // The pressed cell is remembered by name, since its index can shift when files come or go.
    const int pressedAt = picSlide->pressed();
    const QString pressedTag = pressedAt >= 0 ? picSlide->cell(pressedAt).Tag : QString();
    QHash<QString, ThumbSheet::Cell> kept;
    for (int i = 0; i < picSlide->count(); ++i)
        if (picSlide->cell(i).Visible)
            kept.insert(picSlide->cell(i).Tag, picSlide->cell(i));
    const QFontMetrics metrics(picSlide->font());
    const int cellWidth = cellSize().width();
    QList<ThumbSheet::Cell> cells;
    for (const QString& name : std::as_const(m_updateNames)) {
        const auto fresh = m_updateFresh.constFind(name);
        if (fresh != m_updateFresh.cend()) {
            // A file that no longer reads as a picture loses its cell.
            if (!fresh->isNull())
                cells.append({name, *fresh, ThumbLayout::shortenCaption(name, cellWidth, metrics), QRect(), false, true});
        } else if (const auto old = kept.constFind(name); old != kept.cend()) {
            cells.append(*old);
        }
    }
    m_updateNames.clear();
    m_updateChanged.clear();
    m_updateFresh.clear();
    // New cells carry an empty rectangle here; Redimens below gives them their places.
    picSlide->setCells(cells);
    picSlide->press(pressedTag.isEmpty() ? -1 : picSlide->indexOf(pressedTag));
    Redimens(false);
    if (picSlide->cell(0).Visible)
        picSlide->show();
}

void PictureWindow::thumbnailsArrived(int build, const QList<ThumbnailBuilder::Result>& results, int done, int total)
{
    if (build != m_build)
        return;
    // An update shows no progress and leaves the sheet alone. Null pictures are stored too, so
    // finishUpdate can tell an unreadable file from one that was not rebuilt.
    if (m_updating) {
        for (const ThumbnailBuilder::Result& r : results)
            m_updateFresh.insert(r.name, r.picture);
        return;
    }
    const int before = picSlide->count();
    const QFontMetrics metrics(picSlide->font());
    const int cellWidth = cellSize().width();
    for (const ThumbnailBuilder::Result& r : results)
        if (!r.picture.isNull())
            picSlide->addCell(r.name, r.picture, ThumbLayout::shortenCaption(r.name, cellWidth, metrics));
    // If the count has not grown and no first cell shows, the strip is left as it is.
    if (picSlide->count() != before || picSlide->cell(0).Visible) {
        Redimens(false);
        picSlide->show();
    }
    // One of three done gives 33. An empty total counts as 100, which avoids dividing by zero.
    const int percent = total > 0 ? int(Fmt::roundHalfEven(double(float(done) / float(total) * 100.0f))) : 100;
    UpdateProgress(percent, results.isEmpty() ? QString() : results.last().name);
}

void PictureWindow::thumbnailsFinished(int build)
{
    if (build != m_build)
        return;
    if (m_updating) {
        finishUpdate();
        return;
    }
    picProgress->hide();
    picSlide->release(0);
    Redimens(false);
    if (picSlide->cell(0).Visible)
        picSlide->show();
    // The number put there by prepareSheet stands only while the build runs.
    m_countLabel->clear();
}
