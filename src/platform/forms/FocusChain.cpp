#include "platform/forms/FocusChain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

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

// The orders a window set itself, kept with it.
class SetOrders final : public QObject {
public:
    explicit SetOrders(QWidget* window) : QObject(window) { setObjectName(QStringLiteral("FocusChainSetOrders")); }
    QList<QList<QPointer<QWidget>>> orders;

    static SetOrders* of(QWidget* window, bool make)
    {
        for (QObject* c : window->children())
            if (auto* s = dynamic_cast<SetOrders*>(c))
                return s;
        return make ? new SetOrders(window) : nullptr;
    }
};

bool isTabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// What the user fills in, as against a button that acts.
bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QRadioButton*>(w)
           || qobject_cast<const QCheckBox*>(w);
}

// A small button right beside a field of the same frame, on its line.
bool isHelper(const QWidget* w)
{
    if (!qobject_cast<const QAbstractButton*>(w) || isField(w) || !w->parentWidget())
        return false;
    const QRect b = w->geometry();
    if (b.width() > 2 * b.height())
        return false;
    for (const QObject* o : w->parentWidget()->children()) {
        const auto* f = qobject_cast<const QWidget*>(o);
        if (!f || f == w || f->isWindow() || !isField(f) || qobject_cast<const QAbstractButton*>(f))
            continue;
        const QRect r = f->geometry();
        const int gap = b.left() - r.right() - 1;
        if (gap >= -2 && gap <= 8 && b.center().y() >= r.top() && b.center().y() <= r.bottom())
            return true;
    }
    return false;
}

bool holdsTabStops(const QWidget* w)
{
    const auto inside = w->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [](const QWidget* c) { return !c->isWindow() && isTabStop(c); });
}

// The children of `parent` in reading order: lines top to bottom (a child
// whose top lies above the middle of the line's first one is on its line),
// each line left to right.
QList<QWidget*> read(const QList<QWidget*>& children)
{
    QList<QWidget*> byTop = children;
    std::stable_sort(byTop.begin(), byTop.end(), [](QWidget* a, QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < byTop.size();) {
        const int middle = byTop[i]->geometry().center().y();
        qsizetype end = i + 1;
        while (end < byTop.size() && byTop[end]->geometry().top() < middle)
            ++end;
        QList<QWidget*> line = byTop.mid(i, end - i);
        std::stable_sort(line.begin(), line.end(), [](QWidget* a, QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        out += line;
        i = end;
    }
    return out;
}

void collect(QWidget* parent, QList<QWidget*>& stops)
{
    QList<QWidget*> children;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            children.append(w);
    }
    const QList<QWidget*> ordered = read(children);
    // Helpers wait for the end of the run of fields they stand in.
    QList<QWidget*> waiting;
    auto flush = [&] {
        stops += waiting;
        waiting.clear();
    };
    for (QWidget* w : ordered) {
        const bool helper = isTabStop(w) && isHelper(w);
        if (helper) {
            waiting.append(w);
            continue;
        }
        // A button, or a frame of controls, ends the run; a caption does not.
        if (isTabStop(w) ? !isField(w) : holdsTabStops(w))
            flush();
        // A field, a row of tabs, or a control that hands its focus to a part
        // of itself (a calendar, a text line over its list) is one stop; the
        // pages of tabs are read inside, their row of tabs where it stands.
        const bool proxied = w->focusProxy() && w->isAncestorOf(w->focusProxy());
        const bool inside = !isField(w) && !qobject_cast<QTabBar*>(w) && (!proxied || qobject_cast<QTabWidget*>(w));
        if (isTabStop(w) && !(proxied && inside))
            stops.append(w);
        if (inside)
            collect(w, stops);
    }
    flush();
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

QList<QWidget*> readingOrder(QWidget* window)
{
    QList<QWidget*> stops;
    collect(window, stops);
    return stops;
}

void setOrder(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    if (order.size() < 2)
        return;
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : order)
        kept.append(w);
    // A new order of the same controls replaces the one set before.
    auto sameControls = [&order](const QList<QPointer<QWidget>>& other) {
        if (other.size() != order.size())
            return false;
        for (const QPointer<QWidget>& w : other)
            if (!order.contains(w.data()))
                return false;
        return true;
    };
    auto& orders = SetOrders::of(order.front()->window(), true)->orders;
    orders.removeIf(sameControls);
    orders.append(kept);
}

void applyOrder(QWidget* window)
{
    const QList<QWidget*> order = readingOrder(window);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    if (SetOrders* set = SetOrders::of(window, false))
        for (const auto& own : std::as_const(set->orders))
            for (qsizetype i = 1; i < own.size(); ++i)
                if (own[i - 1] && own[i])
                    QWidget::setTabOrder(own[i - 1], own[i]);
}

} // namespace FocusChain
