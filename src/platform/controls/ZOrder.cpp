/*
 * Restacks sibling widgets with Qt's raise() and lower(), and reads the parent's child order to
 * tell whether a control is covered.
 */
#include "platform/controls/ZOrder.h"

#include <QWidget>
#include <vector>

namespace ZOrder {

void bringToFront(QWidget* control)
{
    if (control)
        control->raise();
}

void sendToBack(QWidget* control)
{
    if (control)
        control->lower();
}

void asDesigned(std::initializer_list<QWidget*> controls)
{
    std::vector<QWidget*> list(controls);
    // Raised from last to first: for A, B, C the calls go C, B, A, which leaves A on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        bringToFront(*it);
}

bool isInFront(const QWidget* control)
{
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return control != nullptr;
    // Children are kept bottom to top.
    const QObjectList& siblings = parent->children();
    // Siblings met before the control lie beneath it, so only those after it are tested for
    // overlap.
    bool above = false;
    for (const QObject* o : siblings) {
        if (o == control) {
            above = true;
            continue;
        }
        const auto* w = qobject_cast<const QWidget*>(o);
        if (above && w && !w->isWindow() && w->isVisibleTo(parent)
            && w->geometry().intersects(control->geometry()))
            return false;
    }
    return true;
}

} // namespace ZOrder
