// The thumbnail strip: its sizes, its build off the GUI thread, its rows and
// the click on a cell.
#include "browser/frmPortfolio.h"

#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");

QString folderOf(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

}

void frmPortfolio::ParseThumbSizes()
{
    const ThumbLayout::SizeTexts cut =
        ThumbLayout::parseThumbSizes(txtThumbs->text(), {Text1->text(), Text2->text(), Text3->text()});
    Text1->setText(cut.text1);
    Text2->setText(cut.text2);
    Text3->setText(cut.text3);
}

void frmPortfolio::RefreshThumbnails()
{
    picSlide->clearCells();
    lblPath->setText(File1->path());
    LoadThumbnails();
}

void frmPortfolio::LoadThumbnails()
{
    // The sheet stays on screen and fills as the squares come in; the window
    // stays usable, so there is no hourglass.
    const QSize cell(numberOf(Text2), numberOf(Text1));
    picSlide->setGeometry(0, 0, cell.width(), cell.height());
    QPalette p = picSlide->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    picSlide->setPalette(p);
    picSlide->clearCells();
    const int count = File1->listCount();
    lblCount->setText(QStringLiteral("Imagens: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count));
    InitProgress();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << File1->list(i);
    Redimens();
    m_build = m_builder.start(folderOf(File1->path()), names, numberOf(Text3), palette().color(QPalette::Button));
}

void frmPortfolio::thumbnailsArrived(int build, const QList<ThumbnailBuilder::Result>& results, int done, int total)
{
    if (build != m_build)
        return;
    const int before = picSlide->count();
    const QFontMetrics metrics(picSlide->font());
    const int cellWidth = numberOf(Text2);
    for (const ThumbnailBuilder::Result& r : results)
        if (!r.picture.isNull())
            picSlide->addCell(r.name, r.picture, ThumbLayout::shortenCaption(r.name, cellWidth, metrics));
    if (picSlide->count() != before || picSlide->cell(0).Visible)
        Redimens(false);
    const int percent = total > 0 ? int(Fmt::roundHalfEven(double(float(done) / float(total) * 100.0f))) : 100;
    UpdateProgress(percent, results.isEmpty() ? QString() : results.last().name);
}

void frmPortfolio::thumbnailsFinished(int build)
{
    if (build != m_build)
        return;
    picProgress->hide();
    picSlide->release(0);
    Redimens(false);
    lblCount->clear();
}

void frmPortfolio::Redimens()
{
    Redimens(true);
}

void frmPortfolio::Redimens(bool toTop)
{
    const QSize cell(numberOf(Text2), numberOf(Text1));
    picSlide->setCellSize(0, cell);
    if (isMinimized())
        return;
    const int barWidth = vsbSlide->sizeHint().width();
    vsbSlide->setGeometry(picFrame->width() - barWidth, 0, barWidth, picFrame->height());
    const ThumbLayout::Rows rows = ThumbLayout::redimens(picFrame->width(), picFrame->height(), barWidth, cell.width(),
                                                         cell.height(), picSlide->count());
    picSlide->setGeometries(rows.positions, cell);
    picSlide->resize(rows.sheet);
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
    vsbSlide_Change();
    vsbSlide->raise();
}

void frmPortfolio::vsbSlide_Change()
{
    picSlide->move(picSlide->x(), -vsbSlide->value());
}

void frmPortfolio::InitProgress()
{
    picProgress->cls();
    picProgress->setBackColor(palette().color(QPalette::Button));
    picProgressSlide->cls();
    picProgressSlide->setBackColor(palette().color(QPalette::Highlight));
    picProgressSlide->setGeometry(0, 0, 1, picProgress->height());
    picProgress->show();
    picProgress->raise();
}

void frmPortfolio::UpdateProgress(int percent, const QString& text)
{
    picProgress->cls();
    picProgressSlide->cls();
    picProgressSlide->resize(std::max(1, int(percent / 100.0 * picProgress->width())), picProgress->height());
    const QFontMetrics fm(picProgress->font());
    const int y = int(Fmt::roundHalfEven((picProgress->height() - fm.height()) / 2.0));
    // The same text in both boxes: highlight text over the fill, button text beyond it.
    for (auto [box, colour] : {std::pair{picProgress, palette().color(QPalette::ButtonText)},
                               std::pair{picProgressSlide, palette().color(QPalette::HighlightedText)}}) {
        QPainter p(&box->drawing());
        p.setPen(colour);
        p.setFont(picProgress->font());
        p.drawText(3, y + fm.ascent(), text);
        p.end();
        box->update();
    }
    Status(QStringLiteral("Abrindo:  ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(percent)
           + QStringLiteral(" %"));
    if (percent == 100)
        Status(QString());
}

void frmPortfolio::Status(const QString& Texto)
{
    lblStatus->setText(Texto);
}

void frmPortfolio::CtbClips_Click()
{
    lblStatus->clear();
    ZOrder::bringToFront(Pictclips);
    picSlide->press(-1);
    lbltamanho->clear();
    lblNome->clear();
    DisableFileButtons();
    ctbRefresh->setEnabled(true);
}

void frmPortfolio::optThumb_Click(int Index)
{
    if (Index < 0 || Index >= picSlide->count())
        return;
    picSlide->press(Index);
    const QString tag = picSlide->cell(Index).Tag;
    const QString folder = folderOf(File1->path());
    lblPath->setText(folder + tag);
    CurrentFileName = tag;
    lblNome->setText(CurrentFileName);
    const QString full = lblPath->text();
    ctbSlide->setEnabled(true);
    if (!File1->path().endsWith(QLatin1Char('/')))
        ctbmail->setEnabled(true);
    BusyPointer hourglass;
    // One click, one message: the steps after a failed one still run.
    bool told = false;
    auto invalid = [&told] {
        if (!told)
            Dialogs::msgBox(QStringLiteral("Arquivo Inválido !"), Msg::OKOnly, kTitle);
        told = true;
    };
    const QFileInfo info(full);
    auto sizeText = [&info] { return QString::number(info.size()) + QStringLiteral(" bytes"); };
    auto load = [&](bool report) {
        const QImage picture = PictureFile::load(full);
        if (picture.isNull()) {
            if (report)
                invalid();
            return;
        }
        Image1->setPicture(picture);
    };
    if (full.toLower().contains(QStringLiteral(".gif"))) {
        Image1->hide();
        Image1->setStretch(false);
        ZOrder::bringToFront(mcGif);
        mcGif->show();
        lblPath->setText(full);
        load(true);
        if (info.exists())
            lbltamanho->setText(sizeText());
        else
            invalid();
        mcGif->resize(Image1->width(), Image1->height());
        if (mcGif->height() <= PictImagem->height() && mcGif->width() <= PictImagem->width()) {
            mcGif->move((PictImagem->width() - mcGif->width()) / 2, (PictImagem->height() - mcGif->height()) / 2);
            ssScroll1->setScrollMode(0);
        } else {
            mcGif->move(0, 0);
            ssScroll1->setScrollMode(4);
        }
        mcGif->setFileName(full);
        if (!mcGif->load()) {
            Dialogs::msgBox(QStringLiteral("Arquivo Truncado: ") + full, Msg::OKOnly, kTitle);
            // Shown as a still picture instead.
            mcGif->stop();
            mcGif->hide();
            Image1->show();
            ZOrder::bringToFront(Image1);
            Image1->setStretch(false);
            load(false);
            lblPath->setText(full);
            if (info.exists())
                lbltamanho->setText(sizeText());
            Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
            ZOrder::bringToFront(PictImagem);
            for (ToolButton* b : {ctbClips, ctbTela, ctbimprime})
                b->setEnabled(true);
            return;
        }
        mcGif->play();
    } else {
        mcGif->stop();
        mcGif->hide();
        Image1->show();
        ZOrder::bringToFront(Image1);
        Image1->setStretch(false);
        lblPath->setText(full);
        load(true);
        if (info.exists())
            lbltamanho->setText(sizeText());
        else
            invalid();
        Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
        ssScroll1->setScrollMode(0);
    }
    for (int i = 0; i < 5; ++i)
        button1(i)->setEnabled(true);
    for (ToolButton* b : {ctbClips, ctbTela, ctbSlide, ctbMoveTo, ctbCopyTo, ctbRename, ctbProps, ctbimprime})
        b->setEnabled(true);
    ZOrder::bringToFront(PictImagem);
    UpdateConvertMenus();
    ArrangeToolbars();
}
