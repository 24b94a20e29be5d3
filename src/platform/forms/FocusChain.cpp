#include "platform/forms/FocusChain.h"

#include <QLabel>

namespace {

// A sibling above that hides the control: a plain label draws only its
// text, so it hides nothing.
bool hides(const QWidget* above, const QWidget* control)
{
    if (above->isWindow() || !above->isVisibleTo(control->parentWidget()))
        return false;
    if (qobject_cast<const QLabel*>(above) && !above->autoFillBackground())
        return false;
    return above->geometry().contains(control->geometry());
}

} // namespace

namespace FocusChain {

bool isCovered(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        // Children are kept bottom to top.
        const QObjectList& siblings = parent->children();
        const qsizetype at = siblings.indexOf(const_cast<QWidget*>(w));
        for (qsizetype i = at + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && hides(above, w))
                return true;
        }
    }
    return false;
}

CoveredPassed::CoveredPassed(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const Qt::FocusPolicy policy = w->focusPolicy();
        if ((policy & Qt::TabFocus) && w->window() == window && w->isVisible() && isCovered(w)) {
            const auto during = Qt::FocusPolicy(policy & ~Qt::TabFocus);
            m_passed.append({w, policy, during});
            w->setFocusPolicy(during);
        }
    }
}

CoveredPassed::~CoveredPassed()
{
    // A control the window changed meanwhile (on the focus it got) keeps its new rule.
    for (const Passed& p : std::as_const(m_passed))
        if (p.control && p.control->focusPolicy() == p.during)
            p.control->setFocusPolicy(p.before);
}

void setOrder(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace FocusChain
