#pragma once

class QAbstractScrollArea;
class QApplication;

// A list or a grid that takes the keyboard draws its focus on the current
// row; an empty one, or one with no current row, draws nothing, so Tab
// would seem to have gone nowhere. Such a view gets a focus frame around
// its rows' area while it has the keyboard; so does a scrolled picture or
// panel, which shows nothing of its own either. A read-only text box keeps
// its caret for the same reason.
namespace FocusCue {

// Once per program: every list, grid and text box of it, now and later.
void install(QApplication& app);

// The frame is up on this view (for tests).
bool isShown(const QAbstractScrollArea* view);

}
