/*
 * Turns a paper choice into a page size in pixels and finds where a picture's corner falls on that
 * page. A caller takes millimetres from paperMm, passes them to page with the margins, and gives
 * the resulting size to origin. Nothing is kept between calls.
 */
#include "browser/PrintLayout.h"

#include "platform/format/TextRules.h"

#include <cmath>

namespace PrintLayout {

QPoint origin(int align, QSize page, QSize picture)
{
    const qint64 dw = qint64(page.width()) - picture.width();
    const qint64 dh = qint64(page.height()) - picture.height();
    // Floor rather than integer division, for negative slack: a picture 3 pixels wider than the
    // page starts at -2, where division would give -1.
    const int centreX = int(std::floor(dw / 2.0));
    const int centreY = int(std::floor(dh / 2.0));
    const int right = int(Fmt::roundHalfEven(double(dw)));
    const int bottom = int(Fmt::roundHalfEven(double(dh)));
    switch (align) {
    case 0: return {0, 0};
    case 1: return {centreX, 0};
    case 2: return {right, 0};
    case 3: return {0, centreY};
    case 4: return {centreX, centreY};
    case 5: return {right, centreY};
    case 6: return {0, bottom};
    case 7: return {centreX, bottom};
    case 8: return {right, bottom};
    default: return {0, 0};
    }
}

std::optional<QSizeF> paperMm(int paperSize, int manualWidth, int manualHeight)
{
    switch (paperSize) {
    case Manual: return QSizeF(manualWidth, manualHeight);
    case A5: return QSizeF(148, 210);
    case A4: return QSizeF(210, 297);
    case A3: return QSizeF(297, 420);
    default: return std::nullopt;
    }
}

QSize page(QSizeF paperMm, const Margins& m, double screenDpi)
{
    // A4 at 96 dpi with side margins of 100 each: 793.7 - 50 = 743.7, cut to 743 pixels.
    const double w = paperMm.width() / 25.4 * screenDpi - (m.left + m.right) / 4.0;
    const double h = paperMm.height() / 25.4 * screenDpi - (m.top + m.bottom) / 4.0;
    // A page beyond this would not be drawn; none below a pixel is a page.
    constexpr double Largest = 32767;
    if (!(w >= 1 && h >= 1) || w > Largest || h > Largest)
        return {};
    return QSize(int(w), int(h));
}

}
