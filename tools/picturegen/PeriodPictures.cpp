/*
 * Registers the calendar icon, a drawing function for a 100 x 100 box, with the caller's
 * IconAdder.
 */
#include "PeriodPictures.h"

namespace {

// A leaf of a wall calendar with its rings and a marked day.
void calendarLeaf(QPainter& p)
{
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 3));
    p.setBrush(QColor(0xfc, 0xfc, 0xf8));
    p.drawRect(QRectF(12, 18, 76, 70));
    p.setBrush(QColor(0xc0, 0x30, 0x28));
    p.drawRect(QRectF(12, 18, 76, 18));
    p.setPen(QPen(QColor(0x50, 0x50, 0x58), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 10), QPointF(32, 26));
    p.drawLine(QPointF(68, 10), QPointF(68, 26));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The cell in the second row and third column gets the blue mark. The pen is off, so
            // the cells keep their exact 10 x 9 size.
            p.setBrush(row == 1 && col == 2 ? QColor(0x2b, 0x5c, 0xb0) : QColor(0xa0, 0xa0, 0xa8));
            p.drawRect(QRectF(20 + col * 17, 44 + row * 14, 10, 9));
        }
}

}

void addPeriodPictures(const IconAdder& icon)
{
    icon(QStringLiteral("calendario.ico"), 32, calendarLeaf);
}
