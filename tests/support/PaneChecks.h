#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

// Pixels of a grab that are close to a colour, outside a rectangle the check
// leaves out (the cells of a strip, which show the picture small).
inline int pixelsNear(const QImage& grab, const QColor& colour, const QRect& leftOut = {})
{
    int found = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            if (leftOut.contains(x, y))
                continue;
            const QColor c = grab.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24
                && std::abs(c.blue() - colour.blue()) <= 24)
                ++found;
        }
    return found;
}
