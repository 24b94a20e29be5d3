#pragma once
#include <QRectF>

class QPrinter;
class QTextDocument;
class RichTextBox;

namespace modApi {

// Where the text goes on a page: the paper less the margins (twips from the
// paper's edges), in the printer's device pixels relative to the paper.
QRectF printBody(const QPrinter& printer, int left, int top, int right, int bottom);

// Prints the box's formatted content page by page with the margins, each
// page as full as it takes; an empty box prints one blank page. Nothing of
// the box changes.
void PrintRichText(const RichTextBox& box, QPrinter& printer, int left, int top, int right, int bottom);
void printDocument(const QTextDocument& document, QPrinter& printer, int left, int top, int right, int bottom);

}
