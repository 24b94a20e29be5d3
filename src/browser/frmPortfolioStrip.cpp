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

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");

QString folderOf(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

}

QSize frmPortfolio::cellSize() const
{
    return QSize(numberOf(Text2), numberOf(Text1));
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
    const int count = File1->listCount();
    watchFolder();
    prepareSheet(count);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << File1->list(i);
    Redimens();
    startThumbnails(folderOf(File1->path()), names, numberOf(Text3));
}

void frmPortfolio::Status(const QString& Texto)
{
    // The strip's progress ends by emptying the line: what the window had
    // to say of a change made outside it comes back then.
    lblStatus->setText(Texto.isEmpty() ? m_notice : Texto);
    fitStatusLine();
}

void frmPortfolio::fitStatusLine()
{
    // A longer line takes room to its left, up to the buttons, and keeps its right end.
    const int right = picProgress->x() + picProgress->width();
    const int least = picProgress->width();
    const int most = std::max(least, right - (ctbajuda->x() + ctbajuda->width() + px(60)));
    const int wanted = lblStatus->fontMetrics().horizontalAdvance(lblStatus->text()) + 4;
    const int width = std::clamp(wanted, least, most);
    lblStatus->setGeometry(right - width, lblStatus->y(), width, lblStatus->height());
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
    const QString tag = picSlide->cell(Index).Tag;
    const QString folder = folderOf(File1->path());
    if (!stillThere(folder + tag))
        return;
    picSlide->press(Index);
    lblPath->setText(folder + tag);
    CurrentFileName = tag;
    lblNome->setText(CurrentFileName);
    const QString full = lblPath->text();
    ctbSlide->setEnabled(true);
    // Not from a drive's root, as a file shown from the list.
    ctbmail->setEnabled(!File1->path().endsWith(QLatin1Char('/')));
    BusyPointer hourglass;
    // One click, one message: the steps after a failed one still run.
    bool told = false;
    auto invalid = [this, &told, &full] {
        if (!told)
            Dialogs::msgBox(this, PictureFile::notShownMessage(full), Msg::OKOnly, kTitle);
        told = true;
    };
    // Taken before the picture is read, as the list's display does.
    const FileStamp stamp = FileStamp::of(full);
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
            Dialogs::msgBox(this, QStringLiteral("Arquivo Truncado: ") + full, Msg::OKOnly, kTitle);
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
            m_shownFile = full;
            m_shownStamp = stamp;
            m_notice.clear();
            watchShown();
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
    m_shownFile = full;
    m_shownStamp = stamp;
    m_notice.clear();
    watchShown();
    UpdateConvertMenus();
    ArrangeToolbars();
}
