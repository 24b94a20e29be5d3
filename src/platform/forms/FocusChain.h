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

// Tab goes through these controls in this order: the window's reading order.
void setOrder(const QList<QWidget*>& order);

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
