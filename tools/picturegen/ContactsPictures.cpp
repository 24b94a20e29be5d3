/*
 * Paints the contact book's icons with QPainter calls in a 100 x 100 box and lists them for the
 * picture catalogue. The three contact icons start from the same blue bust and lay a badge or
 * pencil over its lower right; the others are drawn from scratch. contactsPictures() pairs each
 * icon's function with a file name and a pixel size, and the catalogue later calls the function on
 * a painter already scaled to the box. Shapes go back to front, and pen and brush stay set between
 * shapes, so statement order decides overlap and colour.
 */
#include "ContactsPictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Round caps reach half the pen width past a line's end: the 8-wide plus stroke from y = 60 to 84
// covers 56 to 88.
QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A person's bust, the book's own figure.
void bust(QPainter& p, const QColor& c)
{
    p.setPen(pen(c.darker(170), 3));
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(14, 92);
    body.cubicTo(14, 62, 26, 52, 44, 52);
    body.cubicTo(62, 52, 74, 62, 74, 92);
    body.closeSubpath();
    p.drawPath(body);
    // The head ends at y = 49 and the shoulders start at 52; the two 3-wide outlines fill that gap
    // exactly.
    p.drawEllipse(QPointF(44, 32), 17, 17);
}

// A round badge at the lower right with a sign drawn in it.
void badge(QPainter& p, const QColor& c, const std::function<void(QPainter&)>& mark)
{
    // Marks are drawn in box coordinates, not relative to the badge, so they must be centred on
    // this same point (74, 72) and stay within its radius of 22.
    p.setPen(pen(c.darker(160), 3));
    p.setBrush(c);
    p.drawEllipse(QPointF(74, 72), 22, 22);
    // Set before the mark runs, so a mark needs to draw nothing but its lines.
    p.setPen(pen(Qt::white, 8));
    mark(p);
}

void newContact(QPainter& p)
{
    bust(p, QColor(0x2e, 0x6c, 0xc0));
    badge(p, QColor(0x2e, 0x9d, 0x3a), [](QPainter& q) {
        q.drawLine(QPointF(74, 60), QPointF(74, 84));
        q.drawLine(QPointF(62, 72), QPointF(86, 72));
    });
}

void editContact(QPainter& p)
{
    bust(p, QColor(0x2e, 0x6c, 0xc0));
    // A pencil across the corner.
    p.save();
    // The pencil is laid out along the x axis around this point, then turned. Angles grow
    // clockwise on screen, so -45 points the tip at (28, 0) to the upper right, near (92, 50).
    p.translate(72, 70);
    p.rotate(-45);
    p.setPen(pen(QColor(0x6d, 0x4c, 0x00), 2.5));
    p.setBrush(QColor(0xf9, 0xc1, 0x2e));
    p.drawRect(QRectF(-26, -7, 40, 14));
    QPolygonF tip;
    // Shares the shaft's right edge, x = -26 + 40 = 14.
    tip << QPointF(14, -7) << QPointF(28, 0) << QPointF(14, 7);
    p.setBrush(QColor(0xf4, 0xe1, 0xc1));
    p.drawPolygon(tip);
    p.setBrush(QColor(0xe5, 0x73, 0x73));
    p.drawRect(QRectF(-32, -7, 6, 14));
    p.restore();
}

void deleteContact(QPainter& p)
{
    bust(p, QColor(0x2e, 0x6c, 0xc0));
    badge(p, QColor(0xc6, 0x28, 0x28), [](QPainter& q) {
        q.drawLine(QPointF(65, 63), QPointF(83, 81));
        q.drawLine(QPointF(83, 63), QPointF(65, 81));
    });
}

void camera(QPainter& p)
{
    // Gradients are fixed to the box, not to the shape. The top hump starts at y = 18, above the
    // gradient's start, and takes the first colour there.
    QLinearGradient g(0, 26, 0, 86);
    g.setColorAt(0, QColor(0x60, 0x66, 0x70));
    g.setColorAt(1, QColor(0x30, 0x34, 0x3a));
    p.setPen(pen(QColor(0x1e, 0x20, 0x24), 3));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(8, 30, 84, 56), 10, 10);
    p.drawRoundedRect(QRectF(32, 18, 36, 16), 4, 4);
    // Centred 4 units up and left of the lens drawn below, which puts the highlight off the
    // middle.
    QRadialGradient lens(QPointF(46, 54), 22);
    lens.setColorAt(0, QColor(0x90, 0xca, 0xf9));
    lens.setColorAt(1, QColor(0x0d, 0x47, 0xa1));
    p.setBrush(lens);
    p.setPen(pen(QColor(0xcf, 0xd8, 0xdc), 5));
    p.drawEllipse(QPointF(50, 58), 19, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.drawEllipse(QPointF(80, 40), 4, 4);
}

void album(QPainter& p)
{
    // Two prints, one over the other.
    p.setPen(pen(QColor(0x5d, 0x40, 0x37), 3));
    p.setBrush(Qt::white);
    // The save and restore confine the tilt to the rear print; the front one is placed upright in
    // box coordinates and covers part of it.
    p.save();
    p.translate(50, 50);
    p.rotate(-10);
    p.drawRect(QRectF(-40, -30, 66, 56));
    p.restore();
    p.drawRect(QRectF(24, 28, 66, 56));
    QLinearGradient sky(0, 32, 0, 80);
    sky.setColorAt(0, QColor(0x81, 0xd4, 0xfa));
    sky.setColorAt(1, QColor(0xe1, 0xf5, 0xfe));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(30, 34, 54, 44));
    QPolygonF hill;
    // The ends and base lie on the sky's edges (x = 30 and 84, y = 78), so the green does not
    // spill onto the print's white border.
    hill << QPointF(30, 78) << QPointF(48, 54) << QPointF(60, 66) << QPointF(68, 58) << QPointF(84, 78);
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPolygon(hill);
    p.setBrush(QColor(0xff, 0xca, 0x28));
    p.drawEllipse(QPointF(74, 44), 5, 5);
}

void sortOrder(QPainter& p)
{
    // Bars from short to long beside a down arrow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x37, 0x47, 0x4f));
    // Widths run 20, 32, 44, 56. The last bar ends at x = 66, just clear of the arrowhead.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(10, 14 + i * 20, 20 + i * 12, 12), 3, 3);
    p.setPen(pen(QColor(0x1e, 0x88, 0xe5), 8));
    p.drawLine(QPointF(80, 12), QPointF(80, 76));
    QPolygonF head;
    head << QPointF(66, 70) << QPointF(80, 90) << QPointF(94, 70);
    p.setPen(pen(QColor(0x1e, 0x88, 0xe5), 3));
    p.setBrush(QColor(0x1e, 0x88, 0xe5));
    p.drawPolygon(head);
}

void closeSearch(QPainter& p)
{
    // The search glass with a red cross over it.
    p.setPen(pen(QColor(0x5d, 0x40, 0x37), 14));
    // The handle goes first so that the glass covers its upper end.
    p.drawLine(QPointF(58, 58), QPointF(84, 84));
    p.setPen(pen(QColor(0x45, 0x5a, 0x64), 8));
    p.setBrush(QColor(0xbb, 0xde, 0xfb));
    p.drawEllipse(QPointF(40, 40), 26, 26);
    p.setPen(pen(QColor(0xc6, 0x28, 0x28), 9));
    // An arm reaches about 15.6 from the centre plus a 4.5 cap, which stays inside the rim's inner
    // edge at 22.
    p.drawLine(QPointF(29, 29), QPointF(51, 51));
    p.drawLine(QPointF(51, 29), QPointF(29, 51));
}

void biorhythm(QPainter& p)
{
    // Three waves of different lengths over an axis.
    p.setPen(pen(QColor(0x90, 0x90, 0x90), 2));
    p.drawLine(QPointF(6, 50), QPointF(94, 50));
    const QColor colours[] = {QColor(0xe5, 0x39, 0x35), QColor(0x43, 0xa0, 0x47), QColor(0x1e, 0x88, 0xe5)};
    // Paired by index with the colours; the loop bound of 3 has to match both arrays.
    const qreal periods[] = {46, 60, 80};
    for (int w = 0; w < 3; ++w) {
        QPainterPath wave;
        for (int x = 6; x <= 94; x += 2) {
            // Subtracted because y grows downwards, so a positive sine rises. The waves stay
            // between y = 16 and 84, and the added w starts them 0, 1 and 2 radians into their
            // cycle.
            const QPointF at(x, 50 - 34 * std::sin((x - 6) * 2 * M_PI / periods[w] + w));
            if (x == 6)
                wave.moveTo(at);
            else
                wave.lineTo(at);
        }
        p.setPen(pen(colours[w], 6));
        // The wave is an open path, which a brush would fill between its two ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
}

void birthdayCake(QPainter& p)
{
    p.setPen(pen(QColor(0x6d, 0x4c, 0x41), 3));
    p.setBrush(QColor(0xf8, 0xbb, 0xd0));
    p.drawRoundedRect(QRectF(12, 50, 76, 38), 6, 6);
    p.setBrush(QColor(0xff, 0xf8, 0xe1));
    QPainterPath icing;
    icing.moveTo(12, 58);
    // Four scallops from x = 12 end at 31, 50, 69 and 88, the cake's right edge. The control point
    // at y = 72 pulls the curve down to 65.
    for (int i = 0; i < 4; ++i)
        icing.quadTo(21 + i * 19, 72, 31 + i * 19, 58);
    icing.lineTo(88, 50);
    icing.lineTo(12, 50);
    icing.closeSubpath();
    p.drawPath(icing);
    p.setBrush(QColor(0x42, 0xa5, 0xf5));
    // Candles stand on the cake's top at y = 50, centred at x = 31, 51 and 71; the flames below
    // use the same centres and touch the wicks' end at y = 26.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(28 + i * 20, 26, 6, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xa0, 0x00));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(31 + i * 20, 18), 5, 8);
}

void telephone(QPainter& p)
{
    // A desk telephone: handset over a body with a dial.
    QLinearGradient g(0, 40, 0, 92);
    g.setColorAt(0, QColor(0xef, 0x53, 0x50));
    g.setColorAt(1, QColor(0xb7, 0x1c, 0x1c));
    p.setPen(pen(QColor(0x7f, 0x00, 0x00), 3));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(18, 90);
    body.lineTo(28, 50);
    body.lineTo(72, 50);
    body.lineTo(82, 90);
    body.closeSubpath();
    p.drawPath(body);
    QPainterPath handset;
    handset.moveTo(8, 40);
    handset.cubicTo(8, 14, 92, 14, 92, 40);
    handset.lineTo(76, 44);
    handset.cubicTo(72, 30, 28, 30, 24, 44);
    handset.closeSubpath();
    p.drawPath(handset);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 70), 13, 13);
    p.setBrush(QColor(0x7f, 0x00, 0x00));
    p.drawEllipse(QPointF(50, 70), 4, 4);
}

void fax(QPainter& p)
{
    // A machine with a sheet coming out of it.
    p.setPen(pen(QColor(0x45, 0x5a, 0x64), 3));
    // The sheet reaches down to y = 48 and is painted first, so the machine's body, starting at
    // 40, hides its lower end.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(30, 8, 44, 40));
    p.setPen(pen(QColor(0x90, 0xa4, 0xae), 3));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(37, 18 + i * 9), QPointF(67, 18 + i * 9));
    QLinearGradient g(0, 40, 0, 92);
    g.setColorAt(0, QColor(0x90, 0xa4, 0xae));
    g.setColorAt(1, QColor(0x54, 0x6e, 0x7a));
    p.setPen(pen(QColor(0x26, 0x32, 0x38), 3));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(10, 40, 80, 50), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(56 + c * 10, 52 + r * 10, 6, 6));
    p.setBrush(QColor(0x66, 0xbb, 0x6a));
    p.drawRect(QRectF(18, 54, 28, 12));
}

} // namespace

// The file name is the key by which a picture is later requested, and the size serves as both
// width and height. A new icon needs its drawing function and a row here.
std::vector<IconDrawing> contactsPictures()
{
    return {
        {QStringLiteral("novocontato.ico"), 32, newContact},
        {QStringLiteral("editarcontato.ico"), 32, editContact},
        {QStringLiteral("excluircontato.ico"), 32, deleteContact},
        {QStringLiteral("foto.ico"), 32, camera},
        {QStringLiteral("album.ico"), 32, album},
        {QStringLiteral("ordenar.ico"), 32, sortOrder},
        {QStringLiteral("fecharpesquisa.ico"), 32, closeSearch},
        {QStringLiteral("bioritmo.ico"), 32, biorhythm},
        {QStringLiteral("aniversario.ico"), 32, birthdayCake},
        {QStringLiteral("telefone.ico"), 32, telephone},
        {QStringLiteral("fax.ico"), 32, fax},
    };
}
