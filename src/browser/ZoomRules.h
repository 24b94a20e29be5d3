#pragma once
#include <QPoint>
#include <QSize>
#include <optional>

// Sizes and places of a zoomed picture in the browser's and the album's picture panes.
namespace ZoomRules {

constexpr double Step = 1.3;
// Beyond this a side cannot be laid out or painted; below 1 pixel nothing shows.
constexpr int LargestSide = 32767;

// The size after multiplying by factor (height first, then width, each
// rounded); nullopt when a side would leave 1 .. LargestSide, so the
// picture keeps its size.
std::optional<QSize> scaled(QSize current, double factor);

struct Placement {
    QPoint topLeft;
    int scrollMode = 0;   // 0 fits, 4 scrolls
};
// Centred when it fits in both directions (equal fits), else at the corner
// with the scroll bars on.
Placement place(QSize picture, QSize pane);

// Centred on each axis where it fits, at the pane's edge where it is larger,
// so the scroll bars reach both of its ends.
QPoint centredWithin(QSize picture, QSize pane);

}
