#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The arrangement rules of the agenda window, on plain rectangles in twips
// so they can be checked size by size without a window. The form reads its
// controls into Boxes, runs a rule set and writes back what changed.
//
// Keys are the controls' names; the elements of the top bar's button array
// are "button1(0)" ... "button1(4)". Positions are within each control's own
// container, as the window's design gives them.
namespace AgendaLayout {

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Box&) const = default;
};

using Boxes = QHash<QString, Box>;

QString buttonKey(int index);

// The controls the rules read or write.
QStringList controls();

// ArrangeAgendaLayout: the nine rules in order. innerHeight is the window's
// inner height. A width or height that would come out negative is not
// applied (the control keeps its value) and the next rule runs.
void arrange(Boxes& boxes, double innerHeight);
// The same in three steps, for a window that applies each before the next:
// rule 8 makes the split bars size their panes and raise their events.
void arrangeBarsAndPanes(Boxes& boxes);                 // rules 1 to 7
void fitMainSplitBar(Boxes& boxes, double innerHeight); // rule 8
void matchEntryPaneWidth(Boxes& boxes);                 // rule 9

// After the main split bar sized its panes: the grid and the view panel
// follow the grid pane's width.
void gridPaneResized(Boxes& boxes);

// After the right split bar sized its panes: subject on top, done-flag frame
// at the bottom, details between them. Widths are left alone.
void entryPaneResized(Boxes& boxes);

}
