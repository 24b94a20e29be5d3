#pragma once
#include <QRectF>

class QPagedPaintDevice;
class QTextDocument;
class RichTextBox;

namespace modApi {

// Where the text goes on a page: the paper less the margins (twips from the
// paper's edges), in the printer's device pixels relative to the paper.
QRectF printBody(const QPagedPaintDevice& device, int left, int top, int right, int bottom);

// Prints the box's formatted content page by page with the margins, each
// page as full as it takes; an empty box prints one blank page. Nothing of
// the box changes. Gives the number of pages, or -1 when nothing could be
// painted.
int PrintRichText(const RichTextBox& box, QPagedPaintDevice& printer, int left, int top, int right, int bottom);
int printDocument(const QTextDocument& document, QPagedPaintDevice& printer, int left, int top, int right, int bottom);

}
