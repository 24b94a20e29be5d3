// The album's slide show and caption marquee.
#include "plugins/album/SlideShow.h"
#include "plugins/album/frmAlbum.h"

#include "browser/Module1.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/format/TextRules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

void frmAlbum::ctbSlide_Click()
{
    ctbimprime->setEnabled(false);
    // The show's pictures are not the one lblPath names.
    ctbmail->setEnabled(false);
    ZOrder::bringToFront(ctbSlideF);
    ZOrder::bringToFront(PictImagem);
    lblstatus->clear();
    lbltamanho->clear();
    // The first pass runs now; the marquee stops when it has ended.
    Timer1->start();
}

void frmAlbum::showSlide(int index)
{
    // Every file shows as a still picture; one that does not load leaves the one before.
    showPicture(Combo1->itemText(index), true, [this](bool) {
        Image1->setStretch(false);
        Image1->hide();
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        Image1->show();
    });
    lblcount->setText(QStringLiteral("Imagem:"));
    lblStat->setText(QString::number(index + 1) + QStringLiteral(" de ") + QString::number(Combo1->count()));
}

void frmAlbum::ctbSlideF_Click()
{
    Timer1->stop();
    // Left unfitted at its natural size: held whole, as it shows.
    if (Combo1->count() > 0)
        showPicture(Combo1->itemText(Combo1->count() - 1), false);
    ZOrder::bringToFront(ctbSlide);
    ctbGrid->setEnabled(false);
    ctbSlide->setEnabled(false);
    ZOrder::bringToFront(Pictclips);
    ctbimprime->setEnabled(false);
    followShownPicture();
}

void frmAlbum::stopMarquee()
{
    Timer3->stop();
    ZOrder::bringToFront(ctbAnima);
    txtLegenda->clear();
    txtLegenda->adjustSize();
}

void frmAlbum::setLegendaLeft(int twips)
{
    m_legendaLeft = twips;
    // Qt places in whole pixels; the position itself is kept in twips.
    txtLegenda->move(int(std::floor(twips / double(Fmt::TwipsPerPixel))), txtLegenda->y());
}

void frmAlbum::Timer3_Timer()
{
    setLegendaLeft(Marquee::step(m_legendaLeft, txtLegenda->width() * Fmt::TwipsPerPixel,
                                 Picture2->width() * Fmt::TwipsPerPixel));
}

void frmAlbum::ctbAnima_Click()
{
    ctbStop->setEnabled(true);
    Timer3->start();
    txtLegenda->setText(text1->text());
    txtLegenda->adjustSize();
    ZOrder::bringToFront(ctbStop);
}

void frmAlbum::ctbStop_Click()
{
    Timer3->stop();
    ctbStop->setEnabled(false);
    ZOrder::bringToFront(ctbAnima);
}
