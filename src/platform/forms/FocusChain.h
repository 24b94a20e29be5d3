#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

// Tab and Shift+Tab inside a window. Windows switch pages and boxes that
// share one place by bringing one to the front; the ones behind are still
// shown to the toolkit, so its own Tab would stop in them and the focus
// would vanish. Form passes over them.
namespace FocusChain {
// True when the control, or one of its parents inside the window, lies
// wholly under a visible sibling stacked above it.
bool isCovered(const QWidget* control);

// The window's Tab stops in reading order: each frame's controls top to
// bottom, left to right, the frame read whole where it stands; within a run
// of fields, a button that only helps the field beside it (a calendar, a
// "...") comes after the fields. Every window has this order unless it sets
// its own.
QList<QWidget*> readingOrder(QWidget* window);

// Tab goes through these controls in this order, kept over the window's
// reading order whenever it is laid again.
void setOrder(const QList<QWidget*>& order);

// Lays the window's Tab order: its reading order, then the orders it set.
void applyOrder(QWidget* window);

// While it lives, the window's covered controls are no Tab stops; the
// toolkit's own walk (groups of options, focus proxies) runs inside it.
class CoveredPassed {
public:
    explicit CoveredPassed(QWidget* window);
    ~CoveredPassed();
    CoveredPassed(const CoveredPassed&) = delete;
    CoveredPassed& operator=(const CoveredPassed&) = delete;

private:
    struct Passed {
        QPointer<QWidget> control;
        Qt::FocusPolicy before;
        Qt::FocusPolicy during;
    };
    QList<Passed> m_passed;
};
}
