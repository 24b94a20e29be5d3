/*
 * Stateless arithmetic for the size of a zoomed picture and its place in a pane.
 */
#include "browser/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace ZoomRules {

std::optional<QSize> scaled(QSize current, double factor)
{
    // A height of 51 at 1.3 gives 66.3, so 66. The limits are checked on the doubles, before the
    // casts to int.
    const double h = std::round(current.height() * factor);
    const double w = std::round(current.width() * factor);
    if (h < 1 || w < 1 || h > LargestSide || w > LargestSide)
        return std::nullopt;
    return QSize(int(w), int(h));
}

Placement place(QSize picture, QSize pane)
{
    if (picture.height() <= pane.height() && picture.width() <= pane.width())
        return {QPoint((pane.width() - picture.width()) / 2, (pane.height() - picture.height()) / 2), 0};
    return {QPoint(0, 0), 4};
}

QPoint centredWithin(QSize picture, QSize pane)
{
    return QPoint(std::max(0, (pane.width() - picture.width()) / 2), std::max(0, (pane.height() - picture.height()) / 2));
}

}
