#include "platform/controls/RichTextPrint.h"

#include "platform/controls/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace modApi {

QRectF printBody(const QPagedPaintDevice& device, int left, int top, int right, int bottom)
{
    const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double perTwipX = device.logicalDpiX() / 1440.0;
    const double perTwipY = device.logicalDpiY() / 1440.0;
    return QRectF(left * perTwipX, top * perTwipY, paper.width() - (left + right) * perTwipX,
                  paper.height() - (top + bottom) * perTwipY);
}

int printDocument(const QTextDocument& document, QPagedPaintDevice& printer, int left, int top, int right, int bottom)
{
    // Measured from the paper's edges, not from the printable area.
    if (auto* real = dynamic_cast<QPrinter*>(&printer))
        real->setFullPage(true);
    else
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QRectF body = printBody(printer, left, top, right, bottom);
    if (body.width() <= 0 || body.height() <= 0)
        return -1;
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(body.size());
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    const int pages = std::max(1, copy->pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        painter.translate(body.left(), body.top() - page * body.height());
        const QRectF clip(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches the clip, and a line moved
        // to the next page starts exactly on this page's lower edge: drawn
        // here too (clipped away, but still text of the page), a PDF would
        // hold it twice. A hair inside the edges each line is drawn once.
        const double hair = 0.5;
        context.clip = clip.adjusted(0, hair, 0, -hair);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

int PrintRichText(const RichTextBox& box, QPagedPaintDevice& printer, int left, int top, int right, int bottom)
{
    return printDocument(*box.document(), printer, left, top, right, bottom);
}

}
