#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The arrangement of the contacts window after the proportional resizer has
// scaled it: the rules run on plain rectangles in twips, so they can be
// checked size by size without a window. The form reads its controls into
// Boxes, runs the rules and writes back what changed.
//
// Keys are the controls' names; the elements of the top bar's button array
// are "button1(0)" ... "button1(5)". Positions are within each control's own
// container. A control missing from the boxes is skipped.
namespace ContactsLayout {

struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const Box&) const = default;
};

using Boxes = QHash<QString, Box>;

QString buttonKey(int index);

// The controls the rules read or write.
QStringList controls();

// ArrangeContactsLayout, in single precision as the window always sized it.
void arrange(Boxes& boxes);

}
