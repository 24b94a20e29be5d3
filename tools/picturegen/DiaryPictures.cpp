/*
 * Hands the diary's toolbar and editor icons to the caller's IconAdder. Fixed pictures are plain
 * functions; families that differ by a setting, such as alignment or indent, come from functions
 * that return a closure holding that setting. Text in the icons goes through strokeText(), which
 * fits the polylines from strokesOf() into a rectangle. Nothing is painted during registration:
 * the closures run later, on a painter scaled to the 100 x 100 box.
 */
#include "DiaryPictures.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

const QColor Ink(0x30, 0x30, 0x38);
const QColor Blue(0x2b, 0x5c, 0xb0);

// Lives in the unnamed namespace, so it does not clash with the helpers of the same name in the
// neighbouring picture files.
QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Letters drawn as strokes in a 10 x 14 cell (the generator runs without
// fonts): the few the format buttons show.
QList<QPolygonF> strokesOf(QChar c)
{
    // One polyline is one stroke of the pen; letters whose parts do not connect need several.
    // Capitals fill y = 0 to 14, while a, c and x start at 6.
    auto line = [](std::initializer_list<QPointF> pts) { return QPolygonF(QList<QPointF>(pts)); };
    switch (c.unicode()) {
    case 'N': return {line({{0, 14}, {0, 0}, {10, 14}, {10, 0}})};
    case 'I': return {line({{5, 0}, {5, 14}}), line({{2, 0}, {8, 0}}), line({{2, 14}, {8, 14}})};
    case 'S':
        return {line({{10, 2}, {8, 0}, {2, 0}, {0, 2}, {0, 5}, {2, 7}, {8, 7}, {10, 9}, {10, 12}, {8, 14}, {2, 14}, {0, 12}})};
    case 'A': return {line({{0, 14}, {5, 0}, {10, 14}}), line({{2, 9}, {8, 9}})};
    case 'a': return {line({{2, 6}, {8, 6}, {10, 8}, {10, 14}}), line({{10, 10}, {2, 10}, {0, 12}, {2, 14}, {10, 14}})};
    case 'b': return {line({{0, 0}, {0, 14}, {8, 14}, {10, 12}, {10, 8}, {8, 6}, {0, 6}})};
    case 'c': return {line({{10, 6}, {2, 6}, {0, 8}, {0, 12}, {2, 14}, {10, 14}})};
    case 'x': return {line({{0, 6}, {10, 14}}), line({{10, 6}, {0, 14}})};
    case '2': return {line({{0, 2}, {2, 0}, {8, 0}, {10, 2}, {10, 5}, {0, 14}, {10, 14}})};
    // U+03A9, the Greek capital omega, used by the symbol button.
    case 0x3A9:
        return {line({{0, 14}, {3, 14}, {3, 12}, {0, 8}, {0, 4}, {3, 0}, {7, 0}, {10, 4}, {10, 8}, {7, 12}, {7, 14}, {10, 14}})};
    // A character without a case draws nothing but still takes up its cell, so new button text
    // needs its letters added above.
    default: return {};
    }
}

void strokeText(QPainter& p, const QString& text, const QRectF& box, qreal width, bool slanted, const QColor& colour)
{
    const int n = int(text.size());
    const qreal gap = 3;
    // Takes the tighter of the two fits. "abc" is 3 * 10 + 2 * 3 = 36 units wide, so in an 84 x 50
    // box the width allows 2.33 and the height 3.57, and 2.33 wins. The text must not be empty:
    // zero letters would make the width -3.
    const qreal scale = std::min(box.height() / 14.0, box.width() / (n * 10.0 + (n - 1) * gap));
    const qreal used = scale * (n * 10.0 + (n - 1) * gap);
    p.save();
    p.translate(box.center().x() - used / 2, box.center().y() - 7 * scale);
    p.scale(scale, scale);
    // Leaves the top of the letter in place and moves its foot 3.5 units left. The shift of 2 in
    // the loop below roughly recentres the slanted letter.
    if (slanted)
        p.shear(-0.25, 0);
    // The painter's scale also widens the pen; dividing first keeps the stroke at the asked width
    // in the caller's units.
    p.setPen(pen(colour, width / scale));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        for (const QPolygonF& stroke : strokesOf(text[i]))
            p.drawPolyline(stroke.translated((10 + gap) * i + (slanted ? 2 : 0), 0));
    }
    p.restore();
}

// A word or a sign set in the box, as the format buttons show their effect.
std::function<void(QPainter&)> letters(const QString& text, int height, bool bold = false, bool italic = false,
                                      bool underline = false, const QColor& colour = Ink)
{
    // Captures by value, since the closure runs long after the arguments are gone.
    return [=](QPainter& p) {
        const QRectF box(10, 50 - height / 2.0, 80, height);
        strokeText(p, text, box, bold ? 14 : 8, italic, colour);
        if (underline) {
            p.setPen(pen(colour, 7));
            p.drawLine(QPointF(14, 94), QPointF(86, 94));
        }
    };
}

// A small letter beside a raised or lowered one.
std::function<void(QPainter&)> shifted(int shift)
{
    return [=](QPainter& p) {
        strokeText(p, QStringLiteral("x"), QRectF(6, 26, 50, 50), 8, false, Ink);
        // Positive raises the small sign to the top, negative lowers it to y = 56, and zero leaves
        // it out.
        if (shift)
            strokeText(p, QStringLiteral("2"), QRectF(60, shift > 0 ? 6 : 56, 32, 38), 7, false, Blue);
    };
}

// Lines of text aligned left, centred or right.
std::function<void(QPainter&)> aligned(int how)
{
    return [=](QPainter& p) {
        p.setPen(pen(Ink, 8));
        const int widths[] = {80, 56, 80, 44};
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            // 0 is left, 1 centred, anything else right. A line of width 56 starts at 10, 22 or
            // 34. The widths are even, so halving them loses nothing.
            const int left = how == 0 ? 10 : how == 1 ? 50 - w / 2 : 90 - w;
            p.drawLine(QPointF(left, 18 + i * 20), QPointF(left + w, 18 + i * 20));
        }
    };
}

// Lines pushed in or drawn back, with an arrow.
std::function<void(QPainter&)> indent(bool in)
{
    return [=](QPainter& p) {
        p.setPen(pen(Ink, 8));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(44, 18 + i * 20), QPointF(92, 18 + i * 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        // Both directions keep the same lines; the triangle's tip is at x = 34 when pushing in and
        // at 8 when drawing back.
        if (in)
            p.drawPolygon(QPolygonF({QPointF(8, 32), QPointF(34, 48), QPointF(8, 64)}));
        else
            p.drawPolygon(QPolygonF({QPointF(34, 32), QPointF(8, 48), QPointF(34, 64)}));
    };
}

// A curved arrow back (undo) or forward (redo).
std::function<void(QPainter&)> turn(bool back)
{
    return [=](QPainter& p) {
        p.save();
        if (!back) {
            // Together with the scale this maps x to 100 - x, mirroring the undo arrow. With the
            // two calls swapped, the arrow would land left of the box.
            p.translate(100, 0);
            p.scale(-1, 1);
        }
        p.setPen(pen(Blue, 10));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(24, 44);
        path.cubicTo(40, 16, 86, 20, 84, 56);
        path.cubicTo(82, 76, 64, 84, 50, 84);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(6, 30), QPointF(38, 26), QPointF(22, 58)}));
        p.restore();
    };
}

void selectAll(QPainter& p)
{
    QPen dashed = pen(Ink, 5);
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    // No brush is set here: drawPicture() starts from a fresh painter, whose default brush is
    // none, so the frame stays hollow.
    p.drawRect(QRectF(12, 12, 76, 76));
    p.setPen(pen(Blue, 8));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(26, 32 + i * 18), QPointF(74, 32 + i * 18));
}

void scissors(QPainter& p)
{
    p.setPen(pen(Ink, 7));
    // The blades cross, so the one starting at the upper left ends in the right-hand ring.
    p.drawLine(QPointF(30, 8), QPointF(66, 66));
    p.drawLine(QPointF(70, 8), QPointF(34, 66));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(14, 62, 26, 26));
    p.drawEllipse(QRectF(60, 62, 26, 26));
}

void copyPages(QPainter& p)
{
    p.setPen(pen(Ink, 5));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(QRectF(12, 10, 48, 60));
    p.setBrush(Qt::white);
    // Painted second, so the front page hides the corner of the page behind it.
    p.drawRect(QRectF(40, 30, 48, 60));
}

void clipboard(QPainter& p)
{
    p.setPen(pen(Ink, 5));
    p.setBrush(QColor(0xc8, 0x9a, 0x60));
    p.drawRoundedRect(QRectF(16, 14, 68, 78), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 28, 48, 56));
    // The clip comes last because it straddles the board's top edge at y = 14.
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRect(QRectF(36, 6, 28, 16));
}

void spelling(QPainter& p)
{
    strokeText(p, QStringLiteral("abc"), QRectF(8, 6, 84, 50), 9, false, Ink);
    p.setPen(pen(QColor(0x20, 0x9a, 0x30), 9));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(30, 78);
    tick.lineTo(46, 92);
    tick.lineTo(80, 66);
    p.drawPath(tick);
}

void magnifier(QPainter& p)
{
    p.setPen(pen(Ink, 9));
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawEllipse(QRectF(12, 12, 52, 52));
    p.setPen(pen(Ink, 13));
    p.drawLine(QPointF(58, 58), QPointF(88, 88));
}

void fontColour(QPainter& p)
{
    strokeText(p, QStringLiteral("A"), QRectF(20, 6, 60, 70), 12, false, Ink);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    p.drawRect(QRectF(14, 84, 72, 12));
}

void forwardArrow(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF({QPointF(14, 38), QPointF(54, 38), QPointF(54, 16), QPointF(90, 50), QPointF(54, 84),
                             QPointF(54, 62), QPointF(14, 62)}));
}

void reload(QPainter& p)
{
    p.setPen(pen(QColor(0x2a, 0x7a, 0x30), 10));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock. The arc runs from 60
    // to 340 degrees, and the arrowhead below covers its start near (66, 22).
    p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x7a, 0x30));
    p.drawPolygon(QPolygonF({QPointF(54, 4), QPointF(78, 20), QPointF(52, 34)}));
}

} // namespace

// The adder is called at once for each icon, in this order; it must keep the function it is given
// for later drawing.
void addDiaryPictures(const IconAdder& icon)
{
    icon(QStringLiteral("avancar.ico"), 32, forwardArrow);
    icon(QStringLiteral("recarregar.ico"), 32, reload);
    icon(QStringLiteral("selecionar.ico"), 16, selectAll);
    icon(QStringLiteral("recortar.ico"), 16, scissors);
    icon(QStringLiteral("copiar.ico"), 16, copyPages);
    icon(QStringLiteral("colar.ico"), 16, clipboard);
    icon(QStringLiteral("desfazer.ico"), 16, turn(true));
    icon(QStringLiteral("refazer.ico"), 16, turn(false));
    icon(QStringLiteral("simbolo.ico"), 16, letters(QString(QChar(0x3A9)), 78));
    icon(QStringLiteral("ortografia.ico"), 16, spelling);
    icon(QStringLiteral("localizar.ico"), 16, magnifier);
    icon(QStringLiteral("aumentarrecuo.ico"), 16, indent(true));
    icon(QStringLiteral("diminuirrecuo.ico"), 16, indent(false));
    icon(QStringLiteral("esquerda.ico"), 16, aligned(0));
    icon(QStringLiteral("centro.ico"), 16, aligned(1));
    icon(QStringLiteral("direita.ico"), 16, aligned(2));
    icon(QStringLiteral("corfonte.ico"), 16, fontColour);
    icon(QStringLiteral("negrito.ico"), 16, letters(QStringLiteral("N"), 80, true));
    icon(QStringLiteral("italico.ico"), 16, letters(QStringLiteral("I"), 80, false, true));
    // With a height of 74 the letter ends at y = 87 instead of 90, leaving more room above the
    // underline.
    icon(QStringLiteral("sublinhado.ico"), 16, letters(QStringLiteral("S"), 74, false, false, true));
    icon(QStringLiteral("sobrescrito.ico"), 16, shifted(1));
    icon(QStringLiteral("normal.ico"), 16, shifted(0));
    icon(QStringLiteral("subscrito.ico"), 16, shifted(-1));
    // Two letters are limited by the width: 80 / 23 gives a scale of 3.48 and letters about 49
    // units tall, whatever larger height is passed here or in the next line.
    icon(QStringLiteral("minusculas.ico"), 16, letters(QStringLiteral("aa"), 62));
    icon(QStringLiteral("maiusculas.ico"), 16, letters(QStringLiteral("AA"), 56, true));
}
