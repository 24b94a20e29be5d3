/*
 * Keeps one table of picture names, sizes and drawing functions, from which both the list of names
 * and the lookup by name are served, so a new picture needs only a function and a row. The lookup
 * prepares the image, scales the painter from box units to pixels and then runs the row's
 * function. The bar icons start with the shared button face and paint their symbol over it, while
 * the banner and the window icon fill their box themselves.
 */
#include "SalmosPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <functional>

namespace {

const QColor kParchment(0xf2, 0xe3, 0xc2);
const QColor kInk(0x5a, 0x3a, 0x1c);
const QColor kGold(0xc9, 0x9a, 0x2e);

QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A round wooden button face every bar icon shares.
void buttonFace(QPainter& p)
{
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, kParchment);
    g.setColorAt(1, kParchment.darker(125));
    p.setPen(pen(kInk, 4));
    p.setBrush(g);
    p.drawEllipse(QRectF(6, 6, 88, 88));
}

void arrow(QPainter& p, bool forward)
{
    buttonFace(p);
    QPainterPath path;
    // Mirrors the triangle about x = 50: forward has its base at 32 and its tip at 66, backward
    // has them at 68 and 34.
    const qreal dir = forward ? 1 : -1;
    path.moveTo(50 - 18 * dir, 30);
    path.lineTo(50 + 16 * dir, 50);
    path.lineTo(50 - 18 * dir, 70);
    path.closeSubpath();
    p.setPen(pen(kInk, 3));
    p.setBrush(kInk);
    p.drawPath(path);
}

void toStart(QPainter& p)
{
    buttonFace(p);
    p.setPen(pen(kInk, 7));
    p.drawLine(QPointF(32, 30), QPointF(32, 70));
    QPainterPath path;
    path.moveTo(68, 30);
    path.lineTo(38, 50);
    path.lineTo(68, 70);
    path.closeSubpath();
    p.setPen(pen(kInk, 3));
    p.setBrush(kInk);
    p.drawPath(path);
}

void find(QPainter& p)
{
    buttonFace(p);
    // buttonFace leaves its gradient set as the brush, so it is cleared here to draw the ring as
    // an outline only.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kInk, 7));
    p.drawEllipse(QPointF(44, 44), 16, 16);
    p.setPen(pen(kInk, 10));
    // Starts about 17 units from the ring's centre, within its stroke of 12.5 to 19.5, so handle
    // and ring join without a gap.
    p.drawLine(QPointF(56, 56), QPointF(72, 72));
}

void closeIcon(QPainter& p)
{
    buttonFace(p);
    p.setPen(pen(QColor(0x9a, 0x22, 0x18), 10));
    p.drawLine(QPointF(34, 34), QPointF(66, 66));
    p.drawLine(QPointF(66, 34), QPointF(34, 66));
}

// An open book with a lyre's strings across its pages.
void windowIcon(QPainter& p)
{
    p.setPen(pen(kInk, 3));
    p.setBrush(kParchment);
    QPainterPath left, right;
    left.moveTo(50, 26);
    left.cubicTo(38, 18, 18, 18, 6, 24);
    left.lineTo(6, 80);
    left.cubicTo(18, 74, 38, 74, 50, 82);
    left.closeSubpath();
    right.moveTo(50, 26);
    right.cubicTo(62, 18, 82, 18, 94, 24);
    right.lineTo(94, 80);
    right.cubicTo(82, 74, 62, 74, 50, 82);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(pen(kGold.darker(120), 3));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(16, 36 + i * 10), QPointF(42, 38 + i * 10));
        p.drawLine(QPointF(58, 38 + i * 10), QPointF(84, 36 + i * 10));
    }
}

// The banner: dawn over hills, a soft sun where the title panel sits.
void banner(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, 39);
    sky.setColorAt(0, QColor(0x2c, 0x3e, 0x6b));
    sky.setColorAt(0.7, QColor(0xd9, 0x8c, 0x4a));
    sky.setColorAt(1, QColor(0xf2, 0xc8, 0x7a));
    p.fillRect(QRectF(0, 0, 407, 39), sky);
    QRadialGradient sun(QPointF(230, 30), 60);
    sun.setColorAt(0, QColor(255, 240, 200, 220));
    sun.setColorAt(1, QColor(255, 240, 200, 0));
    // The glow fades to zero alpha at 60 units from its centre, so filling the whole banner leaves
    // the sky beyond that unchanged.
    p.fillRect(QRectF(0, 0, 407, 39), sun);
    // A fixed seed repeats the same number sequence on each run, so the specks do not move when
    // the pictures are generated again. Their centres stay above y = 14, clear of the hills, which
    // never rise above 20.
    QRandomGenerator rng(150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 180));
    for (int i = 0; i < 24; ++i)
        p.drawEllipse(QPointF(rng.bounded(407.0), rng.bounded(14.0)), 0.7, 0.7);
    QPainterPath hills;
    hills.moveTo(0, 39);
    hills.lineTo(0, 30);
    hills.cubicTo(60, 20, 110, 34, 170, 28);
    hills.cubicTo(240, 20, 300, 33, 350, 26);
    hills.cubicTo(380, 22, 400, 26, 407, 28);
    hills.lineTo(407, 39);
    hills.closeSubpath();
    p.setBrush(QColor(0x3b, 0x4a, 0x2a));
    p.drawPath(hills);
}

struct Entry {
    const char* file;
    int width, height;
    qreal boxWidth, boxHeight;
    std::function<void(QPainter&)> draw;
};

// Row order is the order in which the names are listed. Icons share a box of 100 units, so at 24
// pixels a pen of width 4 comes out just under one pixel wide.
const Entry kEntries[] = {
    {"salmos.jpg", 407, 39, 407, 39, banner},
    {"salmoanterior.ico", 24, 24, 100, 100, [](QPainter& p) { arrow(p, false); }},
    {"salmoproximo.ico", 24, 24, 100, 100, [](QPainter& p) { arrow(p, true); }},
    {"salmoinicio.ico", 24, 24, 100, 100, toStart},
    {"salmolocalizar.ico", 24, 24, 100, 100, find},
    {"salmofechar.ico", 24, 24, 100, 100, closeIcon},
    {"salmos.ico", 32, 32, 100, 100, windowIcon},
};

} // namespace

QStringList salmosPictureNames()
{
    QStringList names;
    for (const Entry& e : kEntries)
        names << QString::fromLatin1(e.file);
    return names;
}

QImage drawSalmosPicture(const QString& fileName)
{
    for (const Entry& e : kEntries) {
        // The match is exact and case-sensitive.
        if (fileName != QLatin1String(e.file))
            continue;
        const bool photo = fileName.endsWith(QLatin1String(".jpg"));
        QImage image(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it must be filled before painting; the icons
        // rely on this for their clear corners.
        image.fill(photo ? Qt::black : Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The box sizes are qreal, so this is not integer division: 24 / 100 gives 0.24, where
        // whole numbers would give 0.
        p.scale(e.width / e.boxWidth, e.height / e.boxHeight);
        e.draw(p);
        // Painting has to finish before the image is converted or returned, as the painter still
        // refers to it until then.
        p.end();
        return photo ? image.convertToFormat(QImage::Format_RGB32) : image;
    }
    return QImage();
}
