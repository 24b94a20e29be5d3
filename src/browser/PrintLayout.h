#pragma once
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <optional>

// Where a picture lies on a printed page; pure arithmetic, no printer.
namespace PrintLayout {

enum Paper { Manual = 0, A5 = 1, A4 = 2, A3 = 3 };

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The picture's top-left corner for alignments 0 to 8 (top-left .. bottom-
// right, row by row); any other value is the top-left corner. Negative
// when the picture is larger than the page.
QPoint origin(int align, QSize page, QSize picture);

// Paper width and height in millimetres; nullopt for a size outside 0 .. 3.
std::optional<QSizeF> paperMm(int paperSize, int manualWidth, int manualHeight);

// The page in screen pixels: the paper less a quarter of the printer's
// margins (printer pixels). Empty when nothing printable is left.
QSize page(QSizeF paperMm, const Margins& margins, double screenDpi);

}
