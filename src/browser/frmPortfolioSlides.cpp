// The slide show and the magnifier, both run from the window's timers.
#include "browser/frmPortfolio.h"

#include "browser/Magnifier.h"
#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/files/FileSystem.h"
#include "platform/format/TextRules.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

void frmPortfolio::connectTimers()
{
    connect(Timer1, &QTimer::timeout, this, &frmPortfolio::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmPortfolio::Timer2_Timer);
    connect(ctbSlide, &ToolButton::clicked, this, &frmPortfolio::ctbSlide_Click);
    connect(ctbSlideF, &ToolButton::clicked, this, &frmPortfolio::ctbSlideF_Click);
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
    QPointer<frmPortfolio> alive(this);
    const float pause = float(Fmt::val(txtSlide->text()));
    const int last = File1->count() - 1;
    for (SlideIndex = 0; SlideIndex <= last; ++SlideIndex) {
        Image1->setStretch(false);
        Image1->hide();
        if (SlideIndex < File1->count()) {
            const QImage picture = PictureFile::load(slidePath(SlideIndex));
            if (!picture.isNull())
                Image1->setPicture(picture);
        }
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        Image1->show();
        lblCount->setText(QStringLiteral("Imagem:"));
        lblStat->setText(QStringLiteral("%1 de %2").arg(SlideIndex + 1).arg(File1->count()));
        // In short slices, so a window closed during the pause ends the pass
        // at once; the stop button lets the pause run out.
        QDeadlineTimer deadline(qint64(std::max(0.0f, pause) * 1000.0f));
        do {
            Module1::WaitSeconds(float(std::min<qint64>(deadline.remainingTime(), 100)) / 1000.0f);
            if (!alive || isUnloading())
                return;
        } while (!deadline.hasExpired());
    }
    m_inPass = false;
    if (m_slidesOn)
        Timer1->start();
}

void frmPortfolio::ctbSlideF_Click()
{
    Timer1->stop();
    m_slidesOn = false;
    SlideIndex = File1->count() - 1;
    // An empty list or a last file that does not load leaves the pane as it is.
    if (SlideIndex >= 0) {
        const QImage picture = PictureFile::load(slidePath(SlideIndex));
        if (!picture.isNull())
            Image1->setPicture(picture);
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
