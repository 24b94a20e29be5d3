// The thumbnail strip: its sizes, its build off the GUI thread, its rows and
// the click on a cell.
#include "browser/frmPortfolio.h"

#include "browser/Module1.h"
#include "browser/PictureFile.h"
#include "browser/ThumbLayout.h"
#include "browser/ThumbSheet.h"
#include "platform/controls/GifViewer.h"
#include "platform/controls/PictureReading.h"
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
    // Back to the strip: a picture still being read is not shown over it.
    if (m_reading)
        m_reading->cancel();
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
    if (!stillThere(folderOf(File1->path()) + tag))
        return;
    // The list's road. A file that does not read (another program still
    // writing it) leaves nothing shown, and no command acts on a picture
    // that is not the file's.
    showFile(File1->path(), tag, ShowFrom::Strip, [this](bool shown) {
        if (!shown)
            CtbClips_Click();
    });
}
