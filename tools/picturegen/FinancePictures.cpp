/*
 * Registers three finance toolbar icons with the caller's IconAdder, which receives a file name, a
 * pixel size and the function to run later. The functions paint in a 100 x 100 box, back to front.
 */
#include "FinancePictures.h"

#include <QPainterPath>

namespace {

QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Two arrows turning into each other: switch the view.
void switchViews(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(0x2a, 0x7a, 0x30), 9));
    // This arc spans 20 to 160 degrees and the next one 200 to 340, in sixteenths of a degree.
    // That leaves gaps of 40 degrees at the left and right, where the arrowheads sit.
    p.drawArc(QRectF(18, 18, 64, 64), 20 * 16, 140 * 16);
    p.setPen(pen(QColor(0xb0, 0x30, 0x28), 9));
    p.drawArc(QRectF(18, 18, 64, 64), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x7a, 0x30));
    p.drawPolygon(QPolygonF({QPointF(8, 40), QPointF(30, 40), QPointF(19, 56)}));
    p.setBrush(QColor(0xb0, 0x30, 0x28));
    p.drawPolygon(QPolygonF({QPointF(92, 60), QPointF(70, 60), QPointF(81, 44)}));
}

// A bill with a tick: posted.
void postBill(QPainter& p)
{
    p.setPen(pen(QColor(0x50, 0x50, 0x50), 3));
    p.setBrush(QColor(0xfa, 0xf6, 0xe4));
    p.drawRect(QRectF(18, 8, 52, 80));
    p.setPen(pen(QColor(0x90, 0x90, 0x90), 3));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(26, 22 + i * 11), QPointF(62, 22 + i * 11));
    // The tick comes last, over the bill, and runs past its right edge at x = 70.
    p.setPen(pen(QColor(0x20, 0x9a, 0x30), 11));
    QPainterPath tick;
    tick.moveTo(48, 66);
    tick.lineTo(62, 82);
    tick.lineTo(90, 46);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// A bank front and a card: the lists of banks and cards.
void banksAndCards(QPainter& p)
{
    p.setPen(pen(QColor(0x40, 0x40, 0x48), 3));
    p.setBrush(QColor(0xd8, 0xd0, 0xb8));
    p.drawPolygon(QPolygonF({QPointF(8, 34), QPointF(42, 12), QPointF(76, 34)}));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(14 + i * 16, 38, 7, 30));
    p.drawRect(QRectF(8, 70, 68, 8));
    p.setBrush(QColor(0x2b, 0x5c, 0xb0));
    // Painted after the bank front, so the card covers its lower right corner.
    p.drawRoundedRect(QRectF(46, 56, 48, 32), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xc0, 0x40));
    p.drawRect(QRectF(52, 64, 12, 9));
}

} // namespace

void addFinancePictures(const IconAdder& icon)
{
    icon(QStringLiteral("mudar.ico"), 32, switchViews);
    icon(QStringLiteral("lancar.ico"), 32, postBill);
    icon(QStringLiteral("financeiras.ico"), 32, banksAndCards);
}
