// The album's thumbnail strip and picture view: the path list, the cells
// (decoded off the GUI thread by the browser's builder), opening, zooming
// and printing a picture.
#include "plugins/album/frmAlbum.h"

#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "browser/ZoomRules.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>

#include <cmath>

namespace {

std::function<bool(const QImage&, const QPoint&)>& printHook()
{
    static std::function<bool(const QImage&, const QPoint&)> hook;
    return hook;
}

QString bytesText(const QString& path)
{
    return QString::number(QFileInfo(path).size()) + QStringLiteral(" bytes");
}

}

void frmAlbum::setPrintHook(std::function<bool(const QImage&, const QPoint&)> hook)
{
    printHook() = std::move(hook);
}

void frmAlbum::FillAlbumPaths()
{
    // A row without a path gives no entry; the rows after it still do.
    if (!m_albumRows.isOpen() || !m_albumRows.moveFirst())
        return;
    bool any = false;
    for (; m_albumRows.hasCurrentRecord() && !m_albumRows.isEOF(); m_albumRows.moveNext()) {
        const QVariant path = m_albumRows.value(QStringLiteral("caminho"));
        if (path.isNull())
            continue;
        Combo1->addItem(path.toString());
        any = true;
    }
    m_albumRows.moveFirst();
    if (any)
        Combo1->setCurrentIndex(0);
}

void frmAlbum::UnloadAlbumThumbs()
{
    m_builder.cancel();
    ++m_build;
    picSlide->clearCells();
}

void frmAlbum::RefreshAlbumThumbnails()
{
    Combo1->clear();
    UnloadAlbumThumbs();
    picSlide->hide();
    FillAlbumPaths();
    LoadAlbumThumbnails();
}

void frmAlbum::LoadAlbumThumbnails()
{
    // The squares come from worker threads in list order; the window stays
    // usable meanwhile, so there is no hourglass.
    const int n = Combo1->count();
    picSlide->hide();
    prepareSheet(n);
    if (n == 0) {
        lblcount->clear();
        return;
    }
    QStringList paths;
    paths.reserve(n);
    for (int i = 0; i < n; ++i)
        paths << Combo1->itemText(i);
    startThumbnails(QString(), paths, ThumbSize);
}

void frmAlbum::vsbSlide_Change()
{
    PictureWindow::vsbSlide_Change();
    picFrame->setFocus();
}

void frmAlbum::optThumb_Click(int Index)
{
    if (Index < 0 || Index >= picSlide->count())
        return;
    picSlide->press(Index);
    for (ToolButton* b : {ctbGrid, ZazedTBButton1, ctbimprime})
        b->setEnabled(true);
    const QString s = picSlide->cell(Index).Tag;
    lblPath->setText(s);
    ctbSlide->setEnabled(true);
    // Each failing step is told once and the next step runs.
    auto invalid = [this, s] {
        const QString refused = sizeRefusal(s);
        Dialogs::msgBox(this, refused.isEmpty() ? QStringLiteral("Arquivo Inválido !") : refused, Msg::Critical,
                        Dialogs::appTitle());
    };
    const QFileInfo info(s);
    // The still picture is read off the window's thread; what depends on it
    // follows once it is read.
    auto stillPicture = [this, s, info](std::function<void(bool)> then) {
        mcGif->stop();
        mcGif->hide();
        Image1->show();
        ZOrder::bringToFront(Image1);
        showPicture(s, true, [this, s, info, then](bool loaded) {
            lblPath->setText(s);
            if (info.exists())
                lbltamanho->setText(bytesText(s));
            Module1::FitImage(*Image1, *ssScroll1, *PictImagem);
            if (then)
                then(loaded);
        });
    };
    // A picture past the memory budget goes the still road, which refuses it and says why.
    if (s.toLower().contains(QStringLiteral(".gif")) && !PictureFile::tooLarge(PictureFile::headerSize(s))) {
        Image1->hide();
        ZOrder::bringToFront(mcGif);
        mcGif->show();
        lblPath->setText(s);
        if (info.exists())
            lbltamanho->setText(bytesText(s));
        else
            invalid();
        mcGif->setFileName(s);
        if (!mcGif->load()) {
            Dialogs::msgBox(this, QStringLiteral("Arquivo Truncado: ") + s, Msg::Critical, Dialogs::appTitle());
            // Shown as a still picture instead; one that does not load either leaves the view as it was.
            stillPicture({});
            ZOrder::bringToFront(PictImagem);
            for (ToolButton* b : {ctbGrid, ZazedTBButton1, ctbimprime})
                b->setEnabled(true);
            followShownPicture();
            return;
        }
        // Its first frame is the picture printed, shown full screen and mailed.
        showPicture(s);
        const QSize size = mcGif->pictureSize();
        if (size.isValid()) {
            mcGif->resize(size);
            mcGif->move(ZoomRules::centredWithin(size, PictImagem->size()));
        }
        mcGif->play();
    } else {
        stillPicture([invalid](bool loaded) {
            if (!loaded)
                invalid();
        });
    }
    button1(3)->setEnabled(true);
    // The row of this picture: the path is a bound value, so any path finds itself.
    Data1->recordset().findFirst(QStringLiteral("caminho = ?"), {s});
    ZOrder::bringToFront(PictImagem);
    followShownPicture();
}

void frmAlbum::Image1_MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton || Button == Qt::RightButton) {
        const double factor = Button == Qt::LeftButton ? ZoomRules::Step : 1.0 / ZoomRules::Step;
        Image1->setStretch(true);
        // A step that would shrink it to nothing, or past what can be drawn, is not taken.
        if (const auto next = ZoomRules::scaled(Image1->size(), factor))
            Image1->resize(*next);
        Image1->move(ZoomRules::centredWithin(Image1->size(), PictImagem->size()));
    }
    ssScroll1->refresh();
}

void frmAlbum::CtbGrid_Click()
{
    ctbimprime->setEnabled(false);
    lblstatus->clear();
    ZOrder::bringToFront(Pictclips);
    picSlide->press(-1);
    for (ToolButton* b : {ctbGrid, ZazedTBButton1})
        b->setEnabled(false);
    button1(3)->setEnabled(false);
    lbltamanho->clear();
    txtLegenda->clear();
}

void frmAlbum::ctbimprime_Click()
{
    lblstatus->clear();
    BusyPointer hourglass;
    const QImage picture = naturalPicture();
    if (picture.isNull())
        return;
    bool printed = false;
    if (printHook()) {
        printed = printHook()(picture, QPoint(100, 100));
    } else if (!QPrinterInfo::defaultPrinter().isNull()) {
        QPrinter printer(QPrinterInfo::defaultPrinter());
        QPainter p;
        if (p.begin(&printer)) {
            // (100, 100) twips from the corner, the picture at its screen size.
            const double perTwip = printer.resolution() / 1440.0;
            const QSizeF size(picture.width() * Fmt::TwipsPerPixel * perTwip, picture.height() * Fmt::TwipsPerPixel * perTwip);
            p.drawImage(QRectF(QPointF(100 * perTwip, 100 * perTwip), size), picture);
            printed = p.end();
        }
    }
    if (!printed)
        Dialogs::msgBox(this, QStringLiteral("Não foi possível imprimir a imagem: nenhuma impressora disponível."),
                        Msg::Exclamation, Dialogs::appTitle());
}
