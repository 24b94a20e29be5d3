/*
 * Draws a picture on request from its file name. catalogue() gathers one Entry per picture, from
 * the functions here and from the other picture modules, and entries() keeps that list for the
 * life of the program. pictureNames() lists the names; drawPicture() finds the entry, scales a new
 * painter from the logical box to the pixels and runs the stored function. The Salmos pictures
 * stay outside the list: their names are appended, and names not found in the list are passed on
 * to their own drawing function.
 */
#include "Pictures.h"
#include "PluginPictures.h"

#include "ContactsPictures.h"
#include "FinancePictures.h"
#include "PeriodPictures.h"
#include "DiaryPictures.h"
#include "Glyphs.h"
#include "CalculatorPictures.h"
#include "SalmosPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <functional>
#include <vector>

namespace {

// Every drawing works in a logical box (100 x 100 unless said otherwise)
// that the painter scales onto the picture's pixels.
struct Entry {
    // The lookup key, compared exactly and with case; if two entries shared a name, the first
    // would win.
    QString file;
    int width;
    int height;
    // The painter is scaled by width / boxWidth and height / boxHeight. A 32-pixel icon in a
    // 100-unit box gets 0.32, so a 3-unit pen comes out about one pixel wide.
    qreal boxWidth;
    qreal boxHeight;
    // Full opacity here also makes drawPicture() return an image without an alpha channel.
    QColor background;  // transparent for icons
    // May leave the painter moved or rotated, as autumn() and key() do, because the painter serves
    // a single picture.
    std::function<void(QPainter&)> draw;
};

QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- zodiac ------------------------------------------------------------

// The signs' elements colour their pictures: fire, earth, air, water.
QColor elementColour(int sign)
{
    static const QColor colours[] = {QColor(0xc8, 0x3a, 0x22), QColor(0x3a, 0x7d, 0x34),
                                     QColor(0xc9, 0x93, 0x00), QColor(0x23, 0x62, 0xb8)};
    // The elements repeat every four signs: Leo, index 4, gives 0 and shares the colour of Aries.
    return colours[sign % 4];
}

void drawGlyph(QPainter& p, int sign, const QRectF& box, const QColor& colour, qreal strokeWidth)
{
    p.save();
    // The translation comes before the scaling, so the corner is taken in the caller's units. The
    // stroke shrinks along with the glyph: width 11 in a 60-unit box comes out as 6.6.
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    p.setPen(pen(colour, strokeWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(zodiacGlyph(sign));
    p.restore();
}

void signIcon(QPainter& p, int sign)
{
    const QColor c = elementColour(sign);
    // The light centre sits up and left of the disc's middle, which makes the flat disc look
    // domed.
    QRadialGradient g(QPointF(38, 34), 60);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(115));
    p.setPen(pen(c.darker(160), 3));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 47, 47);
    drawGlyph(p, sign, QRectF(20, 20, 60, 60), Qt::white, 11);
}

void signPicture(QPainter& p, int sign)
{
    const QColor c = elementColour(sign);
    QRadialGradient g(QPointF(50, 42), 75);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(0.55, c);
    g.setColorAt(1, c.darker(260));
    // Covers the whole box, so the entry's black background never shows; it matters for making the
    // image opaque.
    p.fillRect(QRectF(0, 0, 100, 100), g);

    // A sprinkle of stars, the same on every build.
    QRandomGenerator rng(1000 + sign);
    p.setPen(Qt::NoPen);
    // The generator is seeded by sign, so the signs get different skies. The stars share one
    // number sequence: an extra draw inside the loop would move all the later ones.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.bounded(100.0), rng.bounded(100.0));
        const qreal r = 0.3 + rng.bounded(0.6);
        // bounded(140) yields 0 to 139, so the opacity runs from 90 to 229.
        p.setBrush(QColor(255, 255, 255, 90 + rng.bounded(140)));
        p.drawEllipse(at, r, r);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(255, 255, 255, 150), 1.2));
    p.drawEllipse(QPointF(50, 50), 42, 42);
    p.setPen(pen(QColor(255, 255, 255, 70), 0.6));
    p.drawEllipse(QPointF(50, 50), 45, 45);

    // A translucent black copy, shifted 1 right and 2 down, goes under the white glyph as its
    // shadow.
    drawGlyph(p, sign, QRectF(23, 24, 56, 56), QColor(0, 0, 0, 90), 8);
    drawGlyph(p, sign, QRectF(22, 22, 56, 56), Qt::white, 8);
}

// ---- seasons and cycle -------------------------------------------------

void summer(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8c, 0x00));
    for (int i = 0; i < 12; ++i) {
        // Saved and restored per ray because i * 30 is an angle from the start; without it the
        // turns would add up.
        p.save();
        p.translate(50, 50);
        p.rotate(i * 30);
        QPolygonF ray;
        // The ray's base, 30 from the centre, lies just outside the sun's edge of 28 plus half its
        // 3-wide outline.
        ray << QPointF(-7, -30) << QPointF(0, -48) << QPointF(7, -30);
        p.drawPolygon(ray);
        p.restore();
    }
    QRadialGradient g(QPointF(42, 42), 34);
    g.setColorAt(0, QColor(0xff, 0xf1, 0x70));
    g.setColorAt(1, QColor(0xfb, 0xb9, 0x00));
    p.setPen(pen(QColor(0xe0, 0x7a, 0x00), 3));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 28, 28);
}

void autumn(QPainter& p)
{
    // From here the leaf is drawn around the origin, upright, and the rotation tilts all of it.
    p.translate(50, 50);
    p.rotate(-35);
    QPainterPath leaf;
    leaf.moveTo(0, -44);
    leaf.cubicTo(30, -28, 30, 18, 0, 34);
    leaf.cubicTo(-30, 18, -30, -28, 0, -44);
    QLinearGradient g(-20, -40, 20, 30);
    g.setColorAt(0, QColor(0xf2, 0xa0, 0x1e));
    g.setColorAt(1, QColor(0xb8, 0x3c, 0x12));
    p.setPen(pen(QColor(0x7a, 0x2c, 0x0a), 3));
    p.setBrush(g);
    p.drawPath(leaf);
    p.setPen(pen(QColor(0x7a, 0x2c, 0x0a), 3.5));
    // The leaf ends at y = 34; the last 14 units of the line form the stalk.
    p.drawLine(QPointF(0, -34), QPointF(0, 48));
    p.setPen(pen(QColor(0x7a, 0x2c, 0x0a), 2.2));
    for (int i = 0; i < 3; ++i) {
        const qreal y = -20 + i * 16;
        p.drawLine(QPointF(0, y + 8), QPointF(-15, y - 4));
        p.drawLine(QPointF(0, y + 8), QPointF(15, y - 4));
    }
}

void winter(QPainter& p)
{
    const QColor ice(0x2a, 0x7d, 0xc8);
    p.translate(50, 50);
    // The white arms get a pass of their own before the blue ones. In a single loop, a later white
    // arm would paint over the blue arms already drawn near the hub. At 11 against 6 units wide,
    // they leave a rim of 2.5 on each side.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.rotate(i * 60);
        p.setPen(pen(Qt::white, 11));
        p.drawLine(QPointF(0, 0), QPointF(0, -44));
        p.restore();
    }
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.rotate(i * 60);
        p.setPen(pen(ice, 6));
        p.drawLine(QPointF(0, 0), QPointF(0, -44));
        p.drawLine(QPointF(0, -26), QPointF(-12, -38));
        p.drawLine(QPointF(0, -26), QPointF(12, -38));
        p.drawLine(QPointF(0, -12), QPointF(-9, -21));
        p.drawLine(QPointF(0, -12), QPointF(9, -21));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ice);
    p.drawEllipse(QPointF(0, 0), 6, 6);
}

void spring(QPainter& p)
{
    p.setPen(pen(QColor(0x2f, 0x80, 0x2b), 5));
    // Starts at y = 56, where the petals painted later hide the end.
    p.drawLine(QPointF(50, 56), QPointF(50, 96));
    p.setPen(pen(QColor(0x2f, 0x80, 0x2b), 2));
    p.setBrush(QColor(0x4c, 0xa8, 0x3f));
    QPainterPath leaf;
    leaf.moveTo(50, 84);
    leaf.cubicTo(58, 66, 74, 66, 80, 70);
    leaf.cubicTo(72, 82, 60, 86, 50, 84);
    p.drawPath(leaf);

    p.save();
    p.translate(50, 40);
    p.setPen(pen(QColor(0xb0, 0x2a, 0x6a), 2.5));
    p.setBrush(QColor(0xf2, 0x6f, 0xaa));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(i * 72);
        // The petal's inner end stops 1 unit short of the flower's centre and disappears under the
        // yellow disc of radius 11.
        p.drawEllipse(QPointF(0, -19), 12, 18);
        p.restore();
    }
    p.setPen(pen(QColor(0xc0, 0x80, 0x00), 2));
    p.setBrush(QColor(0xff, 0xd2, 0x2e));
    p.drawEllipse(QPointF(0, 0), 11, 11);
    p.restore();
}

// The panel's resting picture: the year's wheel in grey, no season lit.
void seasonNeutral(QPainter& p)
{
    const QColor greys[] = {QColor(0xb8, 0xb8, 0xb8), QColor(0x98, 0x98, 0x98),
                            QColor(0x7c, 0x7c, 0x7c), QColor(0xa8, 0xa8, 0xa8)};
    const QRectF disc(6, 6, 88, 88);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(greys[i]);
        // Pie angles are in sixteenths of a degree, anticlockwise from three o'clock. Starting at
        // 90 with a negative span makes the quarters run clockwise from twelve.
        p.drawPie(disc, (90 - i * 90) * 16, -90 * 16);
    }
    // Without this, the ring drawn below would fill the disc and hide the quarters.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(Qt::white, 4));
    p.drawLine(QPointF(50, 8), QPointF(50, 92));
    p.drawLine(QPointF(8, 50), QPointF(92, 50));
    p.setPen(pen(QColor(0x55, 0x55, 0x55), 4));
    p.drawEllipse(disc);
    p.setBrush(Qt::white);
    p.setPen(pen(QColor(0x55, 0x55, 0x55), 3));
    p.drawEllipse(QPointF(50, 50), 10, 10);
}

// The day's seven periods as a wheel; lit while the pointer is on it.
void cycle(QPainter& p, bool lit)
{
    static const QColor bright[7] = {
        QColor(0xe5, 0x39, 0x35), QColor(0xfb, 0x8c, 0x00), QColor(0xfd, 0xd8, 0x35),
        QColor(0x43, 0xa0, 0x47), QColor(0x1e, 0x88, 0xe5), QColor(0x39, 0x49, 0xab),
        QColor(0x8e, 0x24, 0xaa)};
    const QRectF disc(6, 6, 88, 88);
    const qreal step = 360.0 / 7;
    for (int i = 0; i < 7; ++i) {
        QColor c = bright[i];
        if (!lit) {
            // The unlit wheel keeps the brightness of each colour and adds a little blue: the red
            // (229, 57, 53) has grey 115 and becomes (115, 115, 145). The minimum guards the upper
            // limit of 255.
            const int grey = qGray(c.rgb());
            c = QColor(grey, grey, qMin(255, grey + 30));
        }
        p.setPen(pen(Qt::white, 2.5));
        p.setBrush(c);
        // A seventh of a circle is not a whole number of sixteenths of a degree. The casts cut off
        // less than one unit each, and the white outline covers the hairline that leaves.
        p.drawPie(disc, int((90 - i * step) * 16), int(-step * 16));
    }
    p.setBrush(Qt::white);
    p.setPen(pen(lit ? QColor(0x30, 0x30, 0x30) : QColor(0x70, 0x70, 0x80), 3));
    p.drawEllipse(QPointF(50, 50), 15, 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(lit ? QColor(0x30, 0x30, 0x30) : QColor(0x70, 0x70, 0x80), 4));
    p.drawEllipse(disc);
    // A clock hand in the hub.
    p.setPen(pen(lit ? QColor(0x30, 0x30, 0x30) : QColor(0x70, 0x70, 0x80), 4));
    p.drawLine(QPointF(50, 50), QPointF(50, 40));
    p.drawLine(QPointF(50, 50), QPointF(57, 50));
}

// ---- moon --------------------------------------------------------------

// The moon as seen from the southern hemisphere: waxing lit on the left
// (a "C"), waning lit on the right.
enum class Moon { Full, Waning, New, Waxing };

void moon(QPainter& p, Moon phase)
{
    const QPointF centre(50, 50);
    const qreal r = 44;
    QPainterPath disc;
    disc.addEllipse(centre, r, r);

    // The whole disc is laid down dark first; the phases then add just their lit part on top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x40, 0x52));
    p.drawPath(disc);

    QPainterPath lit;
    switch (phase) {
    case Moon::Full:
        lit = disc;
        break;
    case Moon::New:
        // The lit path stays empty, so the block that paints the lit face is skipped.
        break;
    case Moon::Waning:
    case Moon::Waxing: {
        // A crescent: the disc less a disc shifted towards the dark side.
        const qreal shift = phase == Moon::Waxing ? 30 : -30;
        QPainterPath cut;
        // A waxing moon moves the cut 30 to the right. Its left edge is then at 80 - 44.88 =
        // 35.12, leaving a crescent about 29 units wide from the disc's edge at x = 6.
        cut.addEllipse(centre + QPointF(shift, 0), r * 1.02, r * 1.02);
        lit = disc.subtracted(cut);
        break;
    }
    }
    if (!lit.isEmpty()) {
        QRadialGradient g(QPointF(40, 38), 60);
        g.setColorAt(0, QColor(0xff, 0xfb, 0xe0));
        g.setColorAt(1, QColor(0xe8, 0xd8, 0x9a));
        p.setBrush(g);
        p.drawPath(lit);
        // Maria on the lit face.
        p.save();
        // Confines the spots to the crescent, since some of them lie on the dark side. The restore
        // below also lifts the clip, so the outline is drawn around the whole disc.
        p.setClipPath(lit);
        p.setBrush(QColor(0xc9, 0xbb, 0x84));
        p.drawEllipse(QPointF(34, 36), 9, 7);
        p.drawEllipse(QPointF(60, 30), 7, 6);
        p.drawEllipse(QPointF(62, 62), 10, 8);
        p.drawEllipse(QPointF(36, 66), 6, 5);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    // The new moon gets a paler rim, as the rim is all that stands out from its dark disc.
    p.setPen(pen(phase == Moon::New ? QColor(0xa8, 0xb0, 0xc4) : QColor(0x8a, 0x80, 0x5a), 3));
    p.drawPath(disc);
}

// ---- padlocks (16 x 16 box, drawn on the pixel grid) -------------------

void padlock(QPainter& p, bool open, bool colour)
{
    const QColor outline = colour ? QColor(0x6b, 0x4a, 0x00) : Qt::black;
    const QColor body = colour ? QColor(0xf2, 0xc0, 0x2c) : QColor(0xc0, 0xc0, 0xc0);
    const QColor shackle = colour ? QColor(0x70, 0x78, 0x88) : QColor(0x40, 0x40, 0x40);

    p.setBrush(Qt::NoBrush);
    // One unit is one pixel here. A 2-wide pen centred on x = 5 covers 4 to 6, which is two whole
    // pixels; the 1-wide outline below needs half coordinates such as 2.5 for the same reason.
    p.setPen(QPen(shackle, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QPainterPath hoop;
    if (open) {
        // Lifted: the right leg stays in the body, the left one hangs free above it.
        hoop.moveTo(5, 5);
        // The negative sweep takes the arc over the top from left to right; a positive one would
        // pass underneath.
        hoop.lineTo(5, 3.5);
        hoop.arcTo(QRectF(5, 0.5, 6, 6), 180, -180);
        hoop.lineTo(11, 9);
    } else {
        // Both legs end at y = 9, behind the body that is painted over them from y = 8 down.
        hoop.moveTo(5, 9);
        hoop.lineTo(5, 5);
        hoop.arcTo(QRectF(5, 2, 6, 6), 180, -180);
        hoop.lineTo(11, 9);
    }
    p.drawPath(hoop);

    p.setPen(QPen(outline, 1));
    p.setBrush(body);
    p.drawRect(QRectF(2.5, 8.5, 11, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawRect(QRectF(7, 10.5, 2, 3));
}

// ---- launcher and toolbars ---------------------------------------------

void roundBadge(QPainter& p, const QColor& c)
{
    // Shared ground for info(), help() and quit(). It leaves its own pen and brush set, so the
    // callers choose theirs before drawing the sign.
    QRadialGradient g(QPointF(38, 34), 62);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(110));
    p.setPen(pen(c.darker(170), 3));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 46, 46);
}

void calendarPage(QPainter& p)
{
    p.setPen(pen(QColor(0x50, 0x50, 0x50), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 16, 80, 76), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    // The header has round corners at the top and a straight lower edge, so a plain rectangle is
    // joined to the rounded one.
    QPainterPath top;
    top.addRoundedRect(QRectF(11.5, 17.5, 77, 22), 7, 7);
    top.addRect(QRectF(11.5, 30, 77, 10));
    // The two rectangles overlap between y = 30 and 39.5. Under the default odd-even rule that
    // strip would stay unfilled.
    top.setFillRule(Qt::WindingFill);
    p.drawPath(top);
    p.setPen(pen(QColor(0x50, 0x50, 0x50), 5));
    p.drawLine(QPointF(30, 8), QPointF(30, 24));
    p.drawLine(QPointF(70, 8), QPointF(70, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(19 + col * 17, 48 + row * 14, 11, 9));
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    // Repaints the cell in the third column and second row; the offsets must follow the loop
    // above.
    p.drawRect(QRectF(19 + 2 * 17, 48 + 14, 11, 9));
}

void person(QPainter& p, const QPointF& at, qreal scale, const QColor& c)
{
    p.save();
    // The given point becomes the middle of the shoulders' top, and the scale works outwards from
    // there, outline included.
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(pen(c.darker(170), 3));
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(-30, 40);
    body.cubicTo(-30, 8, -16, 0, 0, 0);
    body.cubicTo(16, 0, 30, 8, 30, 40);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(0, -18), 15, 15);
    p.restore();
}

void contacts(QPainter& p)
{
    // The smaller, paler figure is drawn first so that the front one overlaps it.
    person(p, QPointF(64, 50), 0.8, QColor(0x7e, 0x9c, 0xc8));
    person(p, QPointF(40, 54), 1.0, QColor(0x2e, 0x6c, 0xc0));
}

void puzzle(QPainter& p)
{
    QPainterPath piece;
    piece.addRect(QRectF(16, 28, 56, 56));
    piece.addEllipse(QPointF(44, 22), 11, 11);
    piece.addEllipse(QPointF(78, 56), 11, 11);
    QPainterPath notch;
    notch.addEllipse(QPointF(16, 56), 10, 10);
    // Has to be set before simplified(), which uses the rule to merge square and tabs into one
    // outline. Stroking the unmerged path would show the edges inside the piece.
    piece.setFillRule(Qt::WindingFill);
    // The notch is cut out of the shape itself, so the picture's background shows through it.
    piece = piece.simplified().subtracted(notch);
    QLinearGradient g(16, 16, 80, 84);
    g.setColorAt(0, QColor(0x6c, 0xc0, 0x4a));
    g.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    p.setPen(pen(QColor(0x1b, 0x5e, 0x20), 3));
    p.setBrush(g);
    p.drawPath(piece);
}

void diary(QPainter& p)
{
    p.setPen(pen(QColor(0x4e, 0x2a, 0x10), 3));
    p.setBrush(QColor(0xf4, 0xee, 0xdc));
    // The pages reach x = 86 and the cover painted over them ends at 80, which leaves a strip of
    // paper visible.
    p.drawRect(QRectF(26, 14, 60, 76));
    QLinearGradient g(16, 10, 80, 90);
    g.setColorAt(0, QColor(0xa8, 0x5a, 0x24));
    g.setColorAt(1, QColor(0x6d, 0x35, 0x12));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(16, 10, 64, 80), 5, 5);
    p.setPen(pen(QColor(0xe8, 0xc8, 0x70), 3));
    p.drawLine(QPointF(26, 12), QPointF(26, 88));
    // The brush is still the cover's gradient, fixed to the box, so the label's inside matches the
    // cover and just its frame is seen.
    p.drawRect(QRectF(36, 26, 34, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    QPolygonF mark;
    mark << QPointF(62, 88) << QPointF(62, 98) << QPointF(67, 94) << QPointF(72, 98) << QPointF(72, 88);
    p.drawPolygon(mark);
}

void photo(QPainter& p)
{
    p.setPen(pen(QColor(0x50, 0x50, 0x50), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 18, 84, 66));
    QLinearGradient sky(0, 24, 0, 78);
    sky.setColorAt(0, QColor(0x64, 0xb5, 0xf6));
    sky.setColorAt(1, QColor(0xbb, 0xde, 0xfb));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(15, 25, 70, 52));
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.drawEllipse(QPointF(68, 38), 7, 7);
    p.setBrush(QColor(0x38, 0x8e, 0x3c));
    QPolygonF hills;
    // The outer points follow the sky's sides and base, keeping the hills inside the print's white
    // border.
    hills << QPointF(15, 77) << QPointF(15, 64) << QPointF(34, 44) << QPointF(50, 62)
          << QPointF(62, 52) << QPointF(85, 72) << QPointF(85, 77);
    p.drawPolygon(hills);
}

void finance(QPainter& p)
{
    // A banknote behind a stack of coins.
    p.save();
    p.translate(42, 36);
    p.rotate(-12);
    p.setPen(pen(QColor(0x1b, 0x5e, 0x20), 3));
    p.setBrush(QColor(0x81, 0xc7, 0x84));
    p.drawRect(QRectF(-34, -18, 68, 36));
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    p.drawEllipse(QPointF(0, 0), 11, 11);
    p.restore();
    p.setPen(pen(QColor(0x8d, 0x6e, 0x00), 2.5));
    // Built from the bottom coin up, from y = 86 to 54, so that a higher coin covers the back of
    // the one below. A coin is a dark ellipse for the edge with a lighter one 4 units above it as
    // the face.
    for (int i = 0; i < 5; ++i) {
        const qreal y = 86 - i * 8;
        p.setBrush(QColor(0xd0, 0x98, 0x00));
        p.drawEllipse(QPointF(68, y), 20, 7);
        p.setBrush(QColor(0xfb, 0xd0, 0x3c));
        p.drawEllipse(QPointF(68, y - 4), 20, 7);
    }
}

void bell(QPainter& p, const QColor& c)
{
    QPainterPath b;
    b.moveTo(50, 14);
    b.cubicTo(28, 14, 26, 36, 26, 50);
    b.cubicTo(26, 62, 20, 68, 14, 74);
    b.lineTo(86, 74);
    b.cubicTo(80, 68, 74, 62, 74, 50);
    b.cubicTo(74, 36, 72, 14, 50, 14);
    QLinearGradient g(20, 10, 80, 80);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    p.setPen(pen(c.darker(200), 3.5));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 84), 8, 8);
    p.drawPath(b);
    p.drawEllipse(QPointF(50, 11), 5, 5);
}

void reminders(QPainter& p)
{
    bell(p, QColor(0xf5, 0xb3, 0x00));
}

void info(QPainter& p)
{
    roundBadge(p, QColor(0x1e, 0x78, 0xd2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 27), 7, 7);
    p.drawRoundedRect(QRectF(43, 41, 14, 38), 4, 4);
}

void help(QPainter& p)
{
    roundBadge(p, QColor(0x1e, 0x78, 0xd2));
    QPainterPath q;
    q.moveTo(34, 36);
    q.cubicTo(34, 18, 66, 18, 66, 36);
    // Ends at y = 60, and the round cap adds 5; the dot's top at 69.5 leaves a visible gap.
    q.cubicTo(66, 48, 50, 48, 50, 60);
    p.setPen(pen(Qt::white, 10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 76), 6.5, 6.5);
}

void quit(QPainter& p)
{
    roundBadge(p, QColor(0xd3, 0x2f, 0x2f));
    p.setPen(pen(Qt::white, 11));
    p.drawLine(QPointF(33, 33), QPointF(67, 67));
    p.drawLine(QPointF(67, 33), QPointF(33, 67));
}

void alarmClock(QPainter& p)
{
    const QColor red(0xc6, 0x28, 0x28);
    p.setPen(pen(red.darker(160), 3));
    p.setBrush(red);
    // Half discs for the bells, cut from 45 to 225 degrees here and from -45 to 135 for the right
    // one, so that the flat sides face the clock.
    p.drawChord(QRectF(6, 6, 34, 34), 45 * 16, 180 * 16);
    p.drawChord(QRectF(60, 6, 34, 34), -45 * 16, 180 * 16);
    p.setPen(pen(QColor(0x40, 0x40, 0x40), 6));
    // The legs begin inside the clock's body, which is painted afterwards and hides their upper
    // ends.
    p.drawLine(QPointF(30, 80), QPointF(20, 94));
    p.drawLine(QPointF(70, 80), QPointF(80, 94));
    p.setPen(pen(red.darker(160), 3));
    p.setBrush(red);
    p.drawEllipse(QPointF(50, 56), 38, 38);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(50, 56), 29, 29);
    p.setPen(pen(QColor(0x30, 0x30, 0x30), 6));
    p.drawLine(QPointF(50, 56), QPointF(50, 36));
    p.drawLine(QPointF(50, 56), QPointF(64, 64));
}

void envelope(QPainter& p)
{
    p.setPen(pen(QColor(0x55, 0x55, 0x55), 3.5));
    p.setBrush(QColor(0xfa, 0xfa, 0xf2));
    p.drawRect(QRectF(8, 22, 84, 58));
    p.setBrush(QColor(0xe8, 0xe4, 0xd0));
    QPolygonF flap;
    flap << QPointF(8, 22) << QPointF(50, 56) << QPointF(92, 22);
    p.drawPolygon(flap);
    // The lower folds stop at y = 50, just under the flap's edge, which passes x = 40 at about 48.
    p.drawLine(QPointF(8, 80), QPointF(40, 50));
    p.drawLine(QPointF(92, 80), QPointF(60, 50));
}

void magnifier(QPainter& p)
{
    p.setPen(pen(QColor(0x5d, 0x40, 0x37), 14));
    // Drawn before the glass, whose rim then covers the handle's upper end.
    p.drawLine(QPointF(62, 62), QPointF(88, 88));
    QRadialGradient g(QPointF(34, 32), 40);
    g.setColorAt(0, QColor(0xe3, 0xf2, 0xfd));
    g.setColorAt(1, QColor(0x90, 0xca, 0xf9));
    p.setPen(pen(QColor(0x45, 0x5a, 0x64), 8));
    p.setBrush(g);
    p.drawEllipse(QPointF(42, 42), 28, 28);
}

void printer(QPainter& p)
{
    p.setPen(pen(QColor(0x55, 0x55, 0x55), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 8, 48, 34));
    QLinearGradient g(0, 36, 0, 76);
    g.setColorAt(0, QColor(0x90, 0x90, 0x98));
    g.setColorAt(1, QColor(0x5a, 0x5a, 0x62));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(8, 36, 84, 40), 6, 6);
    p.setBrush(Qt::white);
    // Sheet, body, sheet: the blank page is partly hidden by the printer, while the printed one
    // lies over its front.
    p.drawRect(QRectF(26, 62, 48, 30));
    p.setPen(pen(QColor(0x90, 0x90, 0x90), 3));
    p.drawLine(QPointF(33, 72), QPointF(67, 72));
    p.drawLine(QPointF(33, 81), QPointF(60, 81));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4c, 0xaf, 0x50));
    p.drawEllipse(QPointF(80, 48), 4, 4);
}

void backArrow(QPainter& p)
{
    QPainterPath a;
    a.moveTo(8, 44);
    a.lineTo(40, 14);
    a.lineTo(40, 32);
    a.cubicTo(72, 32, 92, 48, 92, 86);
    a.cubicTo(82, 64, 66, 58, 40, 58);
    a.lineTo(40, 76);
    a.closeSubpath();
    QLinearGradient g(8, 14, 92, 86);
    g.setColorAt(0, QColor(0x66, 0xbb, 0x6a));
    g.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    p.setPen(pen(QColor(0x1b, 0x5e, 0x20), 3.5));
    p.setBrush(g);
    p.drawPath(a);
}

void key(QPainter& p)
{
    const QColor gold(0xe0, 0xa8, 0x00);
    // The key is laid out horizontally. Moving to the centre, turning and moving back rotates it
    // about (50, 50) instead of the box's corner.
    p.translate(50, 50);
    p.rotate(-45);
    p.translate(-50, -50);
    QPainterPath k;
    k.addEllipse(QPointF(24, 50), 20, 20);
    k.addRect(QRectF(40, 44, 52, 12));
    k.addRect(QRectF(72, 56, 8, 14));
    k.addRect(QRectF(84, 56, 8, 18));
    // Lets the overlap of bow and shaft count as filled; simplified() then merges the parts so
    // that no inner edges are stroked.
    k.setFillRule(Qt::WindingFill);
    k = k.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(20, 50), 7, 7);
    // Cut after the merge, as a true opening through which the background shows.
    k = k.subtracted(hole);
    p.setPen(pen(gold.darker(190), 3));
    p.setBrush(gold);
    p.drawPath(k);
}

// The analog clock's face; the control draws the hands over it.
void clockFace(QPainter& p)
{
    QRadialGradient g(QPointF(40, 36), 64);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xdc, 0xe3, 0xea));
    p.setPen(pen(QColor(0x33, 0x44, 0x55), 5));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 45, 45);
    p.translate(50, 50);
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.rotate(i * 30);
        // Every third mark, at 12, 3, 6 and 9 o'clock, is thicker and 10 units long instead of 6.
        p.setPen(pen(QColor(0x33, 0x44, 0x55), i % 3 == 0 ? 6 : 3));
        p.drawLine(QPointF(0, -40), QPointF(0, i % 3 == 0 ? -30 : -34));
        p.restore();
    }
}

// The mouse pointer of the maker links: a hand pointing up, fingertip at (10, 0)
// of the 32-pixel picture.
void hand(QPainter& p)
{
    QPainterPath h;
    // The fingertip's middle at (32, 2) scales by 0.32 to (10.24, 0.64), which falls in pixel (10,
    // 0). Moving this rectangle moves the pointing spot.
    h.addRoundedRect(QRectF(25, 2, 14, 52), 7, 7);   // index finger
    h.addRoundedRect(QRectF(38, 36, 14, 30), 7, 7);
    h.addRoundedRect(QRectF(51, 40, 14, 28), 7, 7);
    h.addRoundedRect(QRectF(64, 44, 13, 26), 6.5, 6.5);
    h.addRoundedRect(QRectF(25, 48, 52, 46), 12, 12); // palm
    QPainterPath thumb;
    thumb.moveTo(28, 80);
    thumb.cubicTo(18, 70, 10, 60, 12, 54);
    thumb.cubicTo(14, 48, 22, 50, 28, 58);
    thumb.closeSubpath();
    // Finger and palm shapes overlap, and the winding rule keeps those areas filled while
    // simplified() joins them. The thumb is united afterwards, so one outline surrounds the hand.
    h.setFillRule(Qt::WindingFill);
    h = h.simplified().united(thumb);
    p.setPen(pen(Qt::black, 4));
    p.setBrush(Qt::white);
    p.drawPath(h);
    p.setPen(pen(Qt::black, 2.5));
    // Short creases where neighbouring fingers meet; merging the shapes removed the edges between
    // them.
    p.drawLine(QPointF(39, 56), QPointF(39, 66));
    p.drawLine(QPointF(52, 58), QPointF(52, 68));
    p.drawLine(QPointF(65, 60), QPointF(65, 70));
}

// The suite's emblem: a sun inside an orbit with a small planet.
void emblem(QPainter& p)
{
    p.setPen(pen(QColor(0xd4, 0xa0, 0x17), 3));
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(50, 50);
    p.rotate(-20);
    // The orbit is only 20 high on either side of its long axis, less than the sun's radius of 22,
    // so the sun painted over it hides its middle. The restore then puts the planet back in
    // unrotated coordinates.
    p.drawEllipse(QPointF(0, 0), 44, 20);
    p.restore();
    QRadialGradient g(QPointF(44, 42), 30);
    g.setColorAt(0, QColor(0xff, 0xf3, 0x9a));
    g.setColorAt(1, QColor(0xf0, 0x8c, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 22, 22);
    p.setBrush(QColor(0x4f, 0xc3, 0xf7));
    p.drawEllipse(QPointF(88, 36), 7, 7);
}

// The credits viewport's logo: the emblem on the panel's black.
void logo(QPainter& p)
{
    p.save();
    // Moves the 100-unit emblem to the middle of the 220-unit box, with its centre at (110, 50).
    p.translate(60, 0);
    emblem(p);
    p.restore();
    QRandomGenerator rng(77);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF at(rng.bounded(220.0), rng.bounded(100.0));
        // Stars come after the emblem, so those within 52 of its centre are dropped; the planet's
        // outer edge reaches about 47.5. Fewer than 60 stars may therefore appear.
        if (QLineF(at, QPointF(110, 50)).length() < 52)
            continue;
        p.setBrush(QColor(255, 255, 255, 60 + rng.bounded(160)));
        const qreal r = 0.4 + rng.bounded(0.8);
        p.drawEllipse(at, r, r);
    }
}

std::vector<Entry> catalogue()
{
    std::vector<Entry> e;
    // Adds a square, transparent picture with a 100 x 100 box. It refers to the local list, so it
    // may be called only while this function runs; the finance, period and diary modules receive
    // it as their IconAdder.
    auto icon = [&e](const QString& file, int size, std::function<void(QPainter&)> draw) {
        e.push_back({file, size, size, 100, 100, Qt::transparent, std::move(draw)});
    };

    // The order has to follow the index of zodiacGlyph(), because the loop uses one number for
    // both name and drawing.
    static const char* stems[] = {"aries", "touro", "gemeos", "cancer", "leao", "virgem",
                                  "libra", "escorpiao", "sagitario", "capricornio", "aquario", "peixes"};
    for (int s = 0; s < 12; ++s) {
        const QString stem = QString::fromLatin1(stems[s]);
        // The sign is captured by value, as the loop variable no longer exists when the picture is
        // drawn.
        icon(stem + QStringLiteral(".ico"), 32, [s](QPainter& p) { signIcon(p, s); });
        e.push_back({stem + QStringLiteral(".jpg"), 160, 160, 100, 100, Qt::black,
                     [s](QPainter& p) { signPicture(p, s); }});
    }

    icon(QStringLiteral("verao.ico"), 32, summer);
    icon(QStringLiteral("outono.ico"), 32, autumn);
    icon(QStringLiteral("inverno.ico"), 32, winter);
    icon(QStringLiteral("primavera.ico"), 32, spring);
    icon(QStringLiteral("season.ico"), 32, seasonNeutral);
    icon(QStringLiteral("ciclo1.ico"), 32, [](QPainter& p) { cycle(p, false); });
    icon(QStringLiteral("ciclo2.ico"), 32, [](QPainter& p) { cycle(p, true); });

    icon(QStringLiteral("luacheia.ico"), 32, [](QPainter& p) { moon(p, Moon::Full); });
    icon(QStringLiteral("luaminguante.ico"), 32, [](QPainter& p) { moon(p, Moon::Waning); });
    icon(QStringLiteral("luanova.ico"), 32, [](QPainter& p) { moon(p, Moon::New); });
    icon(QStringLiteral("luacrescente.ico"), 32, [](QPainter& p) { moon(p, Moon::Waxing); });

    auto lock = [&e](const QString& file, bool open, bool colour) {
        // The box equals the pixel size, so padlock() works without scaling.
        e.push_back({file, 16, 16, 16, 16, Qt::transparent,
                     [open, colour](QPainter& p) { padlock(p, open, colour); }});
    };
    lock(QStringLiteral("cadeadoaberto.ico"), true, false);
    lock(QStringLiteral("cadeadoabertocor.ico"), true, true);
    lock(QStringLiteral("cadeadofechado.ico"), false, false);
    lock(QStringLiteral("cadeadofechadocor.ico"), false, true);

    icon(QStringLiteral("agenda.ico"), 32, calendarPage);
    icon(QStringLiteral("contatos.ico"), 32, contacts);
    icon(QStringLiteral("plugins.ico"), 32, puzzle);
    icon(QStringLiteral("diario.ico"), 32, diary);
    icon(QStringLiteral("imagens.ico"), 32, photo);
    icon(QStringLiteral("contabilidade.ico"), 32, finance);
    icon(QStringLiteral("lembretes.ico"), 32, reminders);
    icon(QStringLiteral("info.ico"), 32, info);
    icon(QStringLiteral("ajuda.ico"), 32, help);
    icon(QStringLiteral("sair.ico"), 32, quit);
    icon(QStringLiteral("alarme.ico"), 32, alarmClock);
    icon(QStringLiteral("enviar.ico"), 32, envelope);
    icon(QStringLiteral("pesquisa.ico"), 32, magnifier);
    icon(QStringLiteral("imprimir.ico"), 32, printer);
    icon(QStringLiteral("voltar.ico"), 32, backArrow);
    icon(QStringLiteral("chave.ico"), 32, key);
    icon(QStringLiteral("relogio.ico"), 32, clockFace);
    icon(QStringLiteral("mao.ico"), 32, hand);
    icon(QStringLiteral("emblema.ico"), 40, emblem);
    // Added directly, because icon() makes square pictures and the logo is 220 x 100.
    e.push_back({QStringLiteral("logo.jpg"), 220, 100, 220, 100, Qt::black, logo});
    for (const CalculatorPicture& c : calculatorPictures())
        icon(c.file, c.size, c.draw);
    for (const IconDrawing& d : contactsPictures())
        icon(d.file, d.size, d.draw);
    addFinancePictures(icon);
    addPeriodPictures(icon);
    addDiaryPictures(icon);
    // Plugin pictures carry their own size, box and background, so they bypass icon() as well.
    for (const PluginPicture& c : pluginPictures())
        e.push_back({c.file, c.width, c.height, c.boxWidth, c.boxHeight, c.background, c.draw});
    return e;
}

const std::vector<Entry>& entries()
{
    // Built on the first call and kept, so the reference stays valid and later lookups do not
    // gather the list again.
    static const std::vector<Entry> all = catalogue();
    return all;
}

} // namespace

QStringList pictureNames()
{
    QStringList names;
    for (const Entry& e : entries())
        names << e.file;
    // These names are not in the catalogue; drawPicture() reaches them through its last line.
    names << salmosPictureNames();
    return names;
}

QImage drawPicture(const QString& fileName)
{
    for (const Entry& e : entries()) {
        if (e.file != fileName)
            continue;
        QImage image(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is filled before anything is painted, with
        // transparency for the icons.
        image.fill(e.background);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawing functions then work in box units: a 160-pixel sign picture with a 100-unit box
        // is scaled by 1.6.
        p.scale(e.width / e.boxWidth, e.height / e.boxHeight);
        e.draw(p);
        // Painting has to finish before the image is converted or returned.
        p.end();
        // JPEG has no alpha; icons keep theirs.
        return e.background.alpha() == 255 ? image.convertToFormat(QImage::Format_RGB32) : image;
    }
    // Reached when no entry matches, so the result for an unknown name is whatever this function
    // returns.
    return drawSalmosPicture(fileName);
}
