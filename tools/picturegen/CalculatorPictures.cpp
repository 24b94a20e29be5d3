/*
 * Draws the calculator's icon and key symbols as vector shapes, with coordinates inside a square
 * of 0 to 100. The table at the end pairs file names with drawing functions and draws nothing
 * itself; the painting happens when a caller runs a function on its painter. The functions leave
 * their pen and brush set on that painter, so a state left by one picture can reach the next.
 */
#include "CalculatorPictures.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

const QColor kInk(0x10, 0x10, 0x10);

QPen stroke(qreal width = 9)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void backspaceArrow(QPainter& p)
{
    QPainterPath a;
    a.moveTo(6, 50);
    a.lineTo(44, 16);
    a.lineTo(44, 36);
    a.lineTo(94, 36);
    a.lineTo(94, 64);
    a.lineTo(44, 64);
    a.lineTo(44, 84);
    a.closeSubpath();
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(a);
}

// Sets no brush: the painter must come without one, because drawPath would fill even these open
// curves.
void piLetter(QPainter& p)
{
    p.setPen(stroke(10));
    QPainterPath top;
    top.moveTo(12, 34);
    top.quadTo(18, 22, 32, 24);
    top.lineTo(90, 24);
    p.drawPath(top);
    QPainterPath left;
    left.moveTo(38, 26);
    left.quadTo(36, 62, 22, 86);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(66, 26);
    right.lineTo(66, 76);
    right.quadTo(67, 88, 84, 82);
    p.drawPath(right);
}

void plusMinus(QPainter& p)
{
    p.setPen(stroke(10));
    p.drawLine(QPointF(20, 36), QPointF(80, 36));
    p.drawLine(QPointF(50, 8), QPointF(50, 64));
    p.drawLine(QPointF(20, 86), QPointF(80, 86));
}

void divideSign(QPainter& p)
{
    p.setPen(stroke(10));
    p.drawLine(QPointF(14, 50), QPointF(86, 50));
    // Without a pen the dots keep their radius of 9; the 10 wide pen would make it 14.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(50, 22), 9, 9);
    p.drawEllipse(QPointF(50, 78), 9, 9);
}

// The radical sign over a vinculum; the small index is drawn beside it.
void radical(QPainter& p)
{
    p.setPen(stroke(8));
    QPainterPath r;
    r.moveTo(14, 58);
    r.lineTo(26, 52);
    r.lineTo(42, 90);
    r.lineTo(62, 12);
    r.lineTo(94, 12);
    p.drawPath(r);
}

// Everything scales from h, with `at` as the top left corner. For the cube root, h = 30 gives w =
// 21: the top bar runs from x 8 to 29 and the curve ends at y 43, above the radical's hook at y
// 52.
void smallThree(QPainter& p, const QPointF& at, qreal h)
{
    QPainterPath t;
    const qreal w = h * 0.7;
    t.moveTo(at.x(), at.y());
    t.lineTo(at.x() + w, at.y());
    t.lineTo(at.x() + w * 0.35, at.y() + h * 0.42);
    t.cubicTo(at.x() + w * 1.15, at.y() + h * 0.38, at.x() + w * 1.15, at.y() + h,
              at.x(), at.y() + h * 0.9);
    p.setPen(stroke(6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
}

// The arch leaves the stem at 0.3 of the height, and the right leg stands 0.8 h from it. With h =
// 30 at (64, 10), the legs are at x 64 and 88 and end at y 40.
void smallN(QPainter& p, const QPointF& at, qreal h, qreal width = 6)
{
    QPainterPath n;
    const qreal w = h * 0.8;
    n.moveTo(at.x(), at.y());
    n.lineTo(at.x(), at.y() + h);
    n.moveTo(at.x(), at.y() + h * 0.3);
    n.cubicTo(at.x() + w * 0.3, at.y() - h * 0.05, at.x() + w, at.y() - h * 0.05, at.x() + w, at.y() + h * 0.35);
    n.lineTo(at.x() + w, at.y() + h);
    p.setPen(stroke(width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(n);
}

void cubeRoot(QPainter& p)
{
    radical(p);
    smallThree(p, QPointF(8, 16), 30);
}

void nthRoot(QPainter& p)
{
    radical(p);
    smallN(p, QPointF(10, 22), 24);
}

void powerOfN(QPainter& p)
{
    p.setPen(stroke(10));
    p.drawLine(QPointF(10, 46), QPointF(52, 92));
    p.drawLine(QPointF(52, 46), QPointF(10, 92));
    smallN(p, QPointF(64, 10), 30, 8);
}

// The window's icon: a small calculator with its display and keys.
void calculatorIcon(QPainter& p)
{
    QLinearGradient body(0, 0, 100, 100);
    body.setColorAt(0, QColor(0x5c, 0x6b, 0x7a));
    body.setColorAt(1, QColor(0x2f, 0x3a, 0x45));
    p.setPen(QPen(QColor(0x1c, 0x24, 0x2c), 3));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(16, 4, 68, 92), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    p.drawRoundedRect(QRectF(24, 12, 52, 20), 3, 3);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // The last column takes the orange. Its keys start at x = 24 + 2 * 18 = 60 and end at
            // 74, within the display's right edge at 76; the last row ends at y 90.5, inside the
            // body's 96.
            p.setBrush(col == 2 ? QColor(0xff, 0xa7, 0x26) : QColor(0xec, 0xef, 0xf1));
            p.drawRoundedRect(QRectF(24 + col * 18, 40 + row * 13.5, 14, 10), 2, 2);
        }
}

} // namespace

std::vector<CalculatorPicture> calculatorPictures()
{
    // A function listed here takes the painter alone, which is why smallThree and smallN are
    // reached through cubeRoot, nthRoot and powerOfN.
    return {
        {QStringLiteral("calculadora.ico"), 32, calculatorIcon},
        {QStringLiteral("calcseta.ico"), 32, backspaceArrow},
        {QStringLiteral("calcpi.ico"), 32, piLetter},
        {QStringLiteral("calcsinal.ico"), 32, plusMinus},
        {QStringLiteral("calcdivide.ico"), 32, divideSign},
        {QStringLiteral("calcraiz.ico"), 32, radical},
        {QStringLiteral("calcraiz3.ico"), 32, cubeRoot},
        {QStringLiteral("calcraizn.ico"), 32, nthRoot},
        {QStringLiteral("calcpotencia.ico"), 32, powerOfN},
    };
}
