/*
 * Draws the plug-in icons and one wide picture from vector shapes, and hands them out as a table
 * that pairs a file name, sizes and background with a drawing function. The functions work in box
 * units and never scale to the final pixels, so whoever runs one must first map the box onto the
 * image, 32/100 for an icon. The sector wheel, the book and the handset are each shared by two
 * pictures, so changing one alters both.
 */
#include "PluginPictures.h"

#include <QPainterPath>
#include <QtMath>

namespace {

// SalmosPictures.cpp has its own kInk and pen; the unnamed namespaces keep them apart as long as
// the two files are compiled separately.
const QColor kInk(0x20, 0x20, 0x30);

QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Seven coloured sectors round a centre, one for each period of the day.
void sevenSectors(QPainter& p, const QPointF& centre, qreal radius, bool marks)
{
    static const QColor colours[7] = {
        QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0x8c, 0x00), QColor(0xfd, 0xd8, 0x35), QColor(0x43, 0xa0, 0x47),
        QColor(0x1e, 0x88, 0xe5), QColor(0x39, 0x49, 0xab), QColor(0x8e, 0x24, 0xaa),
    };
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    for (int i = 0; i < 7; ++i) {
        p.setPen(pen(Qt::white, radius / 30));
        p.setBrush(colours[i]);
        // Qt takes angles in sixteenths of a degree, anticlockwise from three o'clock, so 90 is
        // the top and a negative span runs clockwise. For i = 1 the start is 38.57 degrees,
        // truncated to 617. Each start is computed from i, so the truncation does not add up round
        // the circle.
        p.drawPie(box, int((90 - i * 360.0 / 7) * 16), int(-360.0 / 7 * 16));
    }
    // A mark in each sector (no text: the generator runs without fonts).
    if (marks) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 7; ++i) {
            const qreal angle = qDegreesToRadians(90 - (i + 0.5) * 360.0 / 7);
            // The sine is subtracted because y grows downwards. With centre (56, 50) and radius 42
            // the first mark lands near (68.8, 23.5), halfway through its sector.
            const QPointF at(centre.x() + 0.7 * radius * qCos(angle), centre.y() - 0.7 * radius * qSin(angle));
            p.drawEllipse(at, radius / 14, radius / 14);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius / 5, radius / 5);
}

void cycleIcon(QPainter& p)
{
    sevenSectors(p, QPointF(50, 50), 46, false);
}

// A grid of seven by seven cells with a highlighted one.
void tableIcon(QPainter& p)
{
    p.setPen(pen(kInk, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 8, 84, 84));
    p.setBrush(QColor(0x1e, 0x88, 0xe5));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(8, 8, 84, 14));
    p.setBrush(QColor(0xfd, 0xd8, 0x35));
    p.drawRect(QRectF(44, 46, 12, 12));
    // Lines come after the fills, which would otherwise cover them. Six each way divide the area
    // below the blue strip into cells of 12 by 10 units, as the frame supplies the outer edges.
    p.setPen(pen(kInk, 1.5));
    for (int i = 1; i < 7; ++i) {
        p.drawLine(QPointF(8 + i * 12, 22), QPointF(8 + i * 12, 92));
        p.drawLine(QPointF(8, 22 + i * 70.0 / 7), QPointF(92, 22 + i * 70.0 / 7));
    }
}

// An open book, the organisation's library.
void book(QPainter& p, const QRectF& r)
{
    const qreal mid = r.center().x();
    QPainterPath left;
    left.moveTo(mid, r.top() + r.height() * 0.15);
    left.quadTo(mid - r.width() * 0.25, r.top(), r.left(), r.top() + r.height() * 0.1);
    left.lineTo(r.left(), r.bottom() - r.height() * 0.05);
    left.quadTo(mid - r.width() * 0.25, r.bottom() - r.height() * 0.15, mid, r.bottom());
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(mid, r.top() + r.height() * 0.15);
    right.quadTo(mid + r.width() * 0.25, r.top(), r.right(), r.top() + r.height() * 0.1);
    right.lineTo(r.right(), r.bottom() - r.height() * 0.05);
    right.quadTo(mid + r.width() * 0.25, r.bottom() - r.height() * 0.15, mid, r.bottom());
    right.closeSubpath();
    p.setPen(pen(kInk, r.width() / 40));
    p.setBrush(QColor(0xff, 0xf8, 0xe1));
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(pen(QColor(0x90, 0x90, 0xa0), r.width() / 80));
    for (int i = 1; i <= 4; ++i) {
        // Rows fall at 0.34, 0.48, 0.62 and 0.76 of the height, each dipping by 0.03 towards the
        // spine.
        const qreal y = r.top() + r.height() * (0.2 + i * 0.14);
        p.drawLine(QPointF(r.left() + r.width() * 0.08, y), QPointF(mid - r.width() * 0.08, y + r.height() * 0.03));
        p.drawLine(QPointF(mid + r.width() * 0.08, y + r.height() * 0.03), QPointF(r.right() - r.width() * 0.08, y));
    }
}

void organisationIcon(QPainter& p)
{
    book(p, QRectF(6, 20, 88, 62));
}

// The information page's picture: the cycle beside the library's book.
void cycleAndBook(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, 100);
    sky.setColorAt(0, QColor(0x0d, 0x1b, 0x3a));
    sky.setColorAt(1, QColor(0x2a, 0x3f, 0x7a));
    p.fillRect(QRectF(0, 0, 264, 100), sky);
    sevenSectors(p, QPointF(56, 50), 42, true);
    book(p, QRectF(130, 18, 118, 66));
}

// A handset.
void handset(QPainter& p, const QColor& colour)
{
    QPainterPath h;
    h.moveTo(22, 14);
    h.cubicTo(10, 20, 8, 40, 24, 62);
    h.cubicTo(40, 84, 62, 94, 80, 86);
    h.lineTo(86, 72);
    h.lineTo(68, 60);
    h.lineTo(60, 68);
    h.cubicTo(50, 64, 38, 52, 34, 40);
    h.lineTo(42, 32);
    h.lineTo(32, 12);
    h.closeSubpath();
    p.setPen(pen(kInk, 3));
    p.setBrush(colour);
    p.drawPath(h);
}

void phoneBookIcon(QPainter& p)
{
    p.setPen(pen(kInk, 3));
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawRoundedRect(QRectF(12, 6, 76, 88), 8, 8);
    p.save();
    // Translating before scaling puts a handset x at 22 + 0.56x, so 0 to 100 becomes 22 to 78,
    // inside the cover. The outline shrinks as well, from 3 to 1.68 units.
    p.translate(22, 22);
    p.scale(0.56, 0.56);
    handset(p, Qt::white);
    p.restore();
}

void dialIcon(QPainter& p)
{
    handset(p, QColor(0x80, 0x00, 0x00));
    p.setPen(pen(QColor(0x80, 0x00, 0x00), 5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(50, 6, 40, 40), 0, 90 * 16);
    p.drawArc(QRectF(60, 16, 20, 20), 0, 90 * 16);
}

} // namespace

std::vector<PluginPicture> pluginPictures()
{
    // JPEG has no transparency, hence the one opaque background; that picture's box equals its
    // pixel size, so it is drawn one to one.
    return {
        {QStringLiteral("ciclo.ico"), 32, 32, 100, 100, Qt::transparent, cycleIcon},
        {QStringLiteral("tabela.ico"), 32, 32, 100, 100, Qt::transparent, tableIcon},
        {QStringLiteral("entidade.ico"), 32, 32, 100, 100, Qt::transparent, organisationIcon},
        {QStringLiteral("ciclolivro.jpg"), 264, 100, 264, 100, Qt::black, cycleAndBook},
        {QStringLiteral("telefone.ico"), 32, 32, 100, 100, Qt::transparent, phoneBookIcon},
        {QStringLiteral("discar.ico"), 32, 32, 100, 100, Qt::transparent, dialIcon},
    };
}
