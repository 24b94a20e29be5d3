/*
 * Shrinks a copy of a font until the measured text fits or the size bottoms out.
 */
#include "platform/controls/FitFont.h"

#include <QFontMetrics>

QFont fontToFit(const QFont& face, const QString& text, int room, qreal smallestSize)
{
    QFont fitted = face;
    // A font sized in pixels reports -1 points, so it shrinks by pixels.
    const bool points = fitted.pointSizeF() > 0;
    const auto size = [&] { return points ? fitted.pointSizeF() : qreal(fitted.pixelSize()); };
    while (room > 0 && size() > smallestSize && QFontMetrics(fitted).horizontalAdvance(text) > room) {
        if (points)
            fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
        else
            fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    return fitted;
}
