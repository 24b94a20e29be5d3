/*
 * Builds the twelve zodiac signs as QPainterPath outlines, one function per sign, with
 * zodiacGlyph() choosing by index. The paths hold geometry without colour or width: the caller
 * strokes them with its own pen and no brush. Within a path, moveTo() lifts the pen to begin a
 * separate stroke.
 */
#include "Glyphs.h"

namespace {

QPainterPath aries()
{
    QPainterPath p;
    p.moveTo(50, 88);
    p.lineTo(50, 42);
    p.cubicTo(50, 14, 24, 8, 16, 24);
    p.cubicTo(10, 36, 18, 46, 28, 42);
    // Back to the top of the stem: the right horn mirrors the left one about x = 50.
    p.moveTo(50, 42);
    p.cubicTo(50, 14, 76, 8, 84, 24);
    p.cubicTo(90, 36, 82, 46, 72, 42);
    return p;
}

QPainterPath taurus()
{
    QPainterPath p;
    // The circle's top, at y = 64 - 22 = 42, touches the lowest point of the horns.
    p.addEllipse(QPointF(50, 64), 22, 22);
    p.moveTo(14, 14);
    p.cubicTo(20, 38, 38, 42, 50, 42);
    p.cubicTo(62, 42, 80, 38, 86, 14);
    return p;
}

QPainterPath gemini()
{
    QPainterPath p;
    p.moveTo(14, 14);
    p.quadTo(50, 30, 86, 14);
    p.moveTo(14, 86);
    p.quadTo(50, 70, 86, 86);
    p.moveTo(36, 22);
    p.lineTo(36, 78);
    p.moveTo(64, 22);
    p.lineTo(64, 78);
    return p;
}

QPainterPath cancer()
{
    QPainterPath p;
    p.addEllipse(QPointF(30, 38), 11, 11);
    p.moveTo(30, 27);
    p.cubicTo(48, 16, 72, 16, 88, 32);
    // From here the second half repeats the first turned by 180 degrees about (50, 50): the circle
    // at (30, 38) becomes the one at (70, 62).
    p.addEllipse(QPointF(70, 62), 11, 11);
    p.moveTo(70, 73);
    p.cubicTo(52, 84, 28, 84, 12, 68);
    return p;
}

QPainterPath leo()
{
    QPainterPath p;
    p.addEllipse(QPointF(28, 64), 13, 13);
    p.moveTo(40, 58);
    p.cubicTo(30, 34, 38, 12, 58, 12);
    p.cubicTo(78, 12, 82, 32, 72, 50);
    p.cubicTo(62, 68, 62, 88, 78, 88);
    p.cubicTo(84, 88, 88, 84, 90, 78);
    return p;
}

// The three-legged m shared by Virgo and Scorpio.
void threeLegs(QPainterPath& p, qreal bottom)
{
    p.moveTo(10, 26);
    p.cubicTo(16, 20, 22, 24, 22, 34);
    p.lineTo(22, 84);
    p.moveTo(22, 38);
    p.cubicTo(22, 18, 44, 18, 44, 38);
    p.lineTo(44, 84);
    p.moveTo(44, 38);
    p.cubicTo(44, 18, 66, 18, 66, 38);
    // Leaves the path's current point at (66, bottom). Both callers go straight on with cubicTo()
    // from there, so this line has to stay last.
    p.lineTo(66, bottom);
}

QPainterPath virgo()
{
    QPainterPath p;
    threeLegs(p, 60);
    // The loop crossing the last leg.
    p.cubicTo(66, 80, 70, 88, 80, 72);
    p.cubicTo(90, 56, 80, 46, 72, 56);
    p.cubicTo(64, 66, 60, 80, 54, 92);
    return p;
}

QPainterPath libra()
{
    QPainterPath p;
    p.moveTo(12, 84);
    p.lineTo(88, 84);
    p.moveTo(12, 66);
    p.lineTo(34, 66);
    p.cubicTo(20, 54, 26, 28, 50, 28);
    p.cubicTo(74, 28, 80, 54, 66, 66);
    p.lineTo(88, 66);
    return p;
}

QPainterPath scorpio()
{
    QPainterPath p;
    threeLegs(p, 72);
    p.cubicTo(66, 84, 76, 86, 88, 78);
    p.moveTo(76, 72);
    p.lineTo(89, 77);
    p.lineTo(82, 90);
    return p;
}

QPainterPath sagittarius()
{
    QPainterPath p;
    p.moveTo(14, 86);
    p.lineTo(84, 16);
    p.moveTo(52, 16);
    p.lineTo(84, 16);
    p.lineTo(84, 48);
    p.moveTo(28, 46);
    p.lineTo(54, 72);
    return p;
}

QPainterPath capricorn()
{
    QPainterPath p;
    p.moveTo(8, 24);
    p.cubicTo(16, 18, 22, 24, 24, 34);
    p.lineTo(32, 80);
    p.lineTo(44, 30);
    p.cubicTo(48, 14, 62, 14, 62, 34);
    p.lineTo(62, 66);
    p.cubicTo(62, 82, 74, 88, 84, 80);
    p.cubicTo(94, 70, 86, 54, 74, 58);
    p.cubicTo(62, 62, 60, 82, 46, 90);
    return p;
}

QPainterPath aquarius()
{
    QPainterPath p;
    // Two equal zigzags, one 26 units below the other; the first swings between y = 34 and 46.
    for (qreal y : {40.0, 66.0}) {
        p.moveTo(10, y + 6);
        p.lineTo(26, y - 6);
        p.lineTo(42, y + 6);
        p.lineTo(58, y - 6);
        p.lineTo(74, y + 6);
        p.lineTo(90, y - 6);
    }
    return p;
}

QPainterPath pisces()
{
    QPainterPath p;
    p.moveTo(22, 12);
    p.cubicTo(44, 34, 44, 66, 22, 88);
    p.moveTo(78, 12);
    p.cubicTo(56, 34, 56, 66, 78, 88);
    p.moveTo(22, 50);
    p.lineTo(78, 50);
    return p;
}

} // namespace

// The numbering has to match the order of the file stems in the picture catalogue. An index
// outside 0 to 11 yields an empty path, which draws nothing.
QPainterPath zodiacGlyph(int index)
{
    switch (index) {
    case 0: return aries();
    case 1: return taurus();
    case 2: return gemini();
    case 3: return cancer();
    case 4: return leo();
    case 5: return virgo();
    case 6: return libra();
    case 7: return scorpio();
    case 8: return sagittarius();
    case 9: return capricorn();
    case 10: return aquarius();
    case 11: return pisces();
    }
    return QPainterPath();
}
