// The slide show and the magnifier, both run from the window's timers.
#include "browser/frmPortfolio.h"

#include "browser/Magnifier.h"
#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "browser/PictureJobs.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureReading.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/files/FileSystem.h"
#include "platform/format/TextRules.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {
// A pause beyond a day is taken as a day (the timer counts in milliseconds).
constexpr double MaxPauseSeconds = 24.0 * 60 * 60;
}

void frmPortfolio::connectTimers()
{
    connect(Timer1, &QTimer::timeout, this, &frmPortfolio::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmPortfolio::Timer2_Timer);
    connect(ctbSlide, &ToolButton::clicked, this, &frmPortfolio::ctbSlide_Click);
    connect(ctbSlideF, &ToolButton::clicked, this, &frmPortfolio::ctbSlideF_Click);
    // The pause between pictures is a timer of its own, not a wait that runs
    // the event loop inside a pass: a close, the stop button or Escape act at
    // once, whatever moment of the pause they come in.
    m_slidePause = new QTimer(this);
    m_slidePause->setObjectName(QStringLiteral("SlidePause"));
    m_slidePause->setSingleShot(true);
    connect(m_slidePause, &QTimer::timeout, this, &frmPortfolio::nextSlide);
    m_slideEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_slideEscape->setContext(Qt::WindowShortcut);
    m_slideEscape->setEnabled(false);
    connect(m_slideEscape, &QShortcut::activated, this, &frmPortfolio::ctbSlideF_Click);
    // Files removed or added by another program during a pass: the position
    // and the count follow the list as it is now.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(File1->model(), signal, this, &frmPortfolio::followSlideList, Qt::QueuedConnection);
    connect(File1->model(), &QAbstractItemModel::modelReset, this, &frmPortfolio::followSlideList, Qt::QueuedConnection);
}

void frmPortfolio::ctbSlide_Click()
{
    button1(0)->setEnabled(false);
    DisableFileButtons();
    ctbRefresh->setEnabled(false);
    tView->setEnabled(false);
    File1->setEnabled(false);
    ctbSlideF->show();
    ctbSlide->hide();
    ZOrder::bringToFront(PictImagem);
    mcGif->hide();
    Image1->show();
    Image1->raise();
    lbltamanho->clear();
    lblNome->clear();
    m_slidesOn = true;
    m_slideEscape->setEnabled(true);
    Timer1->start();
}

QString frmPortfolio::slidePath(int index) const
{
    return FileSystem::withSlash(File1->path()) + File1->item(index)->text();
}

void frmPortfolio::Timer1_Timer()
{
    // One pass at a time: the timer rests while a pass runs and starts again after it.
    if (m_inPass)
        return;
    m_inPass = true;
    Timer1->stop();
    // Read at the start of each pass: a new setting applies from the next one.
    const double seconds = float(Fmt::val(txtSlide->text()));
    m_slidePauseMs = seconds > 0 ? int(std::min(seconds, MaxPauseSeconds) * 1000.0) : 0;
    m_slideName.clear();
    SlideIndex = -1;
    nextSlide();
}

void frmPortfolio::nextSlide()
{
    if (!m_inPass)
        return;
    // The pass goes on after the file shown last, found by its name: a file
    // removed meanwhile neither brings a picture back nor is counted. When
    // the shown one itself went, the one after it now stands in its place.
    int next = 0;
    if (!m_slideName.isEmpty()) {
        const QList<QListWidgetItem*> found = File1->findItems(m_slideName, Qt::MatchExactly);
        next = found.isEmpty() ? SlideIndex : File1->row(found.first()) + 1;
    }
    // A file gone before the list learnt of it is passed over without a pause.
    while (next < File1->count() && !QFileInfo::exists(slidePath(next)))
        ++next;
    if (next >= File1->count()) {
        // The pass has ended; the next one starts one interval later while the show is on.
        m_inPass = false;
        m_slideName.clear();
        if (m_slidesOn)
            Timer1->start();
        return;
    }
    SlideIndex = next;
    m_slideName = File1->item(next)->text();
    showSlideCount();
    // Read off the window's thread: a close or the stop button while a large
    // picture is read act at once, and its picture is dropped.
    if (!m_reading)
        m_reading = new PictureReading(this);
    m_reading->start(PictureJobs::toFit(slidePath(next), ssScroll1->size()), [this](const PictureReading::Result& r) {
        if (!m_inPass)
            return;
        Image1->setStretch(false);
        Image1->hide();
        // A file that does not load leaves the picture before it for this pause.
        if (!r.picture.isNull()) {
            Image1->setPicture(r.picture);
            Image1->offerShownCopy(r.shown);
        }
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        Image1->show();
        m_slidePause->start(m_slidePauseMs);
    });
}

void frmPortfolio::showSlideCount()
{
    lblCount->setText(QStringLiteral("Imagem:"));
    lblStat->setText(QStringLiteral("%1 de %2").arg(SlideIndex + 1).arg(File1->count()));
}

void frmPortfolio::followSlideList()
{
    if (!m_inPass || !m_slidePause->isActive())
        return;
    const QList<QListWidgetItem*> found = File1->findItems(m_slideName, Qt::MatchExactly);
    if (found.isEmpty()) {
        // The picture on show is gone: the pass goes on with the next one now.
        m_slidePause->stop();
        nextSlide();
        return;
    }
    SlideIndex = File1->row(found.first());
    showSlideCount();
}

void frmPortfolio::endSlides()
{
    if (m_reading)
        m_reading->cancel();
    Timer1->stop();
    m_slidePause->stop();
    m_slideEscape->setEnabled(false);
    m_slidesOn = false;
    m_inPass = false;
    m_slideName.clear();
}

void frmPortfolio::ctbSlideF_Click()
{
    // The pass ends now, without waiting out its pause.
    endSlides();
    SlideIndex = File1->count() - 1;
    // An empty list or a last file that does not load leaves the pane as it is.
    if (SlideIndex >= 0) {
        if (!m_reading)
            m_reading = new PictureReading(this);
        m_reading->start(PictureJobs::toFit(slidePath(SlideIndex), QSize()), [this](const PictureReading::Result& r) {
            if (!r.picture.isNull())
                Image1->setPicture(r.picture);
        });
    }
    ctbSlide->show();
    ctbSlideF->hide();
    ctbClips->setEnabled(false);
    ctbSlide->setEnabled(true);
    ZOrder::bringToFront(Pictclips);
    button1(0)->setEnabled(true);
    DisableFileButtons();
    lblCount->clear();
    lblStat->clear();
    tView->setEnabled(true);
    File1->setEnabled(true);
    ctbRefresh->setEnabled(true);
}

void frmPortfolio::setMagnifierScreen(Magnifier::Screen* screen)
{
    m_screen = screen;
}

void frmPortfolio::Timer2_Timer()
{
    if (!MouseOverPicture) {
        drawIdleCross();
        return;
    }
    Magnifier::Screen& screen = m_screen ? *m_screen : Magnifier::desktop();
    const QSize view = Picture4->size();
    const Magnifier::Area a = Magnifier::area(MagnifierCenter, screen.pointer(), screen.size(), view, VScroll1->value());
    MagnifierCenter = a.centre;
    if (a.source.isEmpty())
        return;
    const QImage grabbed = screen.grab(a.source);
    if (grabbed.isNull())
        return;
    Picture4->cls();
    Picture4->setPicture(grabbed.scaled(view, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void frmPortfolio::drawIdleCross()
{
    Picture4->setPicture(QImage());
    Picture4->cls();
    QImage& d = Picture4->drawing();
    QPainter p(&d);
    p.setPen(Picture4->palette().color(QPalette::WindowText));
    const int W = Picture4->width();
    const int H = Picture4->height();
    p.drawLine(0, 0, W - 1, H - 1);
    p.drawLine(W - 3, 0, 0, H - 1);
    p.end();
    Picture4->update();
}

void frmPortfolio::Picture4_DblClick()
{
    if (Timer2->isActive())
        Timer2->stop();
    else
        Timer2->start();
}
