/*
 * Remembers the rectangle of each tracked control and multiplies it by the ratio of current to
 * recorded size. recordDesign fills a flat list through collect and track and installs the event
 * filters; after that a resize of the window runs applyNow, a resize of a registered pane runs
 * applyPane, and both end in place. The same filter watches the controls: a geometry other than
 * the one last applied counts as the form's own and is turned back into design units. Nothing is
 * recorded or placed while the resizer is off.
 */
#include "platform/controls/FormResizer.h"

#include "platform/controls/SplitBar.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <cmath>

namespace {

// Containers whose children the resizer scales too.
bool isPlainContainer(const QWidget* w)
{
    if (w->layout())
        return false;
    return !(qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
             || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w)
             || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w)
             || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QMenuBar*>(w)
             || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QStackedWidget*>(w));
}

// Child dialogs are windows with a place of their own, and Qt gives names starting with qt_ to its
// internal helper widgets.
bool isOwnControl(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// A control that has since been handed to a split bar as a pane, or to a
// layout (a tab page), is placed there and no longer by the resizer.
bool placedByItsContainer(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return true;
    if (const auto* split = qobject_cast<const SplitBar*>(parent))
        return split->isPane(w);
    return parent->layout() != nullptr;
}

// Rounds the edges, not the width, so controls that touch keep touching. At 1.5, left 5 and width
// 5 give edges 8 and 15; a width rounded by itself would be 8 and overlap a neighbour whose left
// goes from 10 to 15.
QRect scaled(const QRectF& r, double sx, double sy)
{
    const int left = int(std::lround(r.left() * sx));
    const int top = int(std::lround(r.top() * sy));
    const int right = int(std::lround(r.right() * sx));
    const int bottom = int(std::lround(r.bottom() * sy));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

FormResizer::FormResizer(QWidget* form)
    : QObject(form), m_form(form)
{
}

void FormResizer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on) {
        forget();
        m_recorded = false;
        return;
    }
    recordDesign();
}

void FormResizer::scaleWithPane(QWidget* pane)
{
    if (!pane || m_paneDesign.contains(pane))
        return;
    m_paneDesign.insert(pane, pane->size());
    pane->installEventFilter(this);
}

// The search starts at the parent, so a pane is not scaled by itself, and with nested panes the
// nearest one wins.
QWidget* FormResizer::paneOf(const QWidget* w) const
{
    for (QWidget* p = w->parentWidget(); p && p != m_form; p = p->parentWidget())
        if (m_paneDesign.contains(p))
            return p;
    return nullptr;
}

bool FormResizer::scaleOf(const QWidget* w, double* x, double* y) const
{
    if (QWidget* pane = paneOf(w)) {
        const QSize design = m_paneDesign.value(pane);
        if (design.width() <= 0 || design.height() <= 0)
            return false;
        *x = double(pane->width()) / design.width();
        *y = double(pane->height()) / design.height();
    } else {
        *x = sx();
        *y = sy();
    }
    // Refusing a zero scale also guards the divisions in eventFilter.
    return *x > 0 && *y > 0;
}

void FormResizer::place(Item& item, double x, double y)
{
    const QRect target = scaled(item.design, x, y);
    // Set before setGeometry, which can send Move and Resize at once: eventFilter must find them
    // equal, or rounding would creep into the design. A width of 101 from left 0 at 0.5 becomes
    // 51, which would be read back as 102.
    item.applied = target;
    if (item.widget->geometry() != target)
        item.widget->setGeometry(target);
}

void FormResizer::applyPane(QWidget* pane)
{
    if (!m_enabled || !m_form || m_form->isMinimized())
        return;
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        Item& item = m_items[i];
        if (!item.widget || placedByItsContainer(item.widget) || paneOf(item.widget) != pane)
            continue;
        double x = 0, y = 0;
        // A closed pane keeps its controls as they were, to come back whole.
        if (scaleOf(item.widget, &x, &y))
            place(item, x, y);
    }
}

// Registered panes stay in m_paneDesign, so they survive switching off and on; recordDesign takes
// their sizes afresh.
void FormResizer::forget()
{
    if (m_form)
        m_form->removeEventFilter(this);
    for (const Item& item : m_items)
        if (item.widget)
            item.widget->removeEventFilter(this);
    m_items.clear();
    m_index.clear();
}

void FormResizer::recordDesign()
{
    if (!m_enabled || !m_form)
        return;
    // The old entries must go first, since track skips a control it already knows and would keep
    // its former rectangle.
    forget();
    m_designSize = m_form->size();
    for (auto it = m_paneDesign.begin(); it != m_paneDesign.end(); ++it)
        if (it.key())
            it.value() = it.key()->size();
    collect(m_form);
    m_form->installEventFilter(this);
    m_recorded = true;
}

void FormResizer::collect(QWidget* container)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        // Pages are placed by the tab control; their controls are ours.
        for (int i = 0; i < tabs->count(); ++i)
            collect(tabs->widget(i));
        return;
    }
    auto* split = qobject_cast<SplitBar*>(container);
    for (QObject* o : container->children()) {
        if (!isOwnControl(o))
            continue;
        auto* w = static_cast<QWidget*>(o);
        // Panes are not tracked, but their contents are still collected below. A control is added
        // before its children, which the backward loops rely on.
        if (!(split && split->isPane(w)))
            track(w);
        if (isPlainContainer(w) || qobject_cast<QTabWidget*>(w))
            collect(w);
    }
}

void FormResizer::track(QWidget* w)
{
    if (m_index.contains(w))
        return;
    const QRect g = w->geometry();
    // The index stays valid because items are only appended, or cleared together with it.
    m_index.insert(w, int(m_items.size()));
    m_items.append({w, QRectF(g), g});
    w->installEventFilter(this);
}

double FormResizer::sx() const
{
    return m_designSize.width() > 0 ? double(m_form->width()) / m_designSize.width() : 1.0;
}

double FormResizer::sy() const
{
    return m_designSize.height() > 0 ? double(m_form->height()) / m_designSize.height() : 1.0;
}

void FormResizer::applyNow()
{
    if (!m_enabled || !m_form || m_form->width() <= 0 || m_form->height() <= 0
        || m_form->isMinimized())
        return;
    // Children first: a container sized last (a split bar) then places its
    // panes and raises its resize event, whose handler has the last word.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        Item& item = m_items[i];
        if (!item.widget || placedByItsContainer(item.widget))
            continue;
        double x = 0, y = 0;
        // Controls in a registered pane use the pane's present size here; if sizing the split bar
        // then resizes that pane, applyPane places them again.
        if (scaleOf(item.widget, &x, &y))
            place(item, x, y);
    }
}

bool FormResizer::eventFilter(QObject* watched, QEvent* e)
{
    if (!m_enabled)
        return false;
    if (watched == m_form) {
        if (e->type() == QEvent::Resize)
            applyNow();
        return false;
    }
    if (e->type() == QEvent::Resize && m_paneDesign.contains(static_cast<QWidget*>(watched))) {
        applyPane(static_cast<QWidget*>(watched));
        return false;
    }
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    const auto it = m_index.constFind(w);
    if (it == m_index.constEnd())
        return false;
    Item& item = m_items[*it];
    const QRect g = w->geometry();
    // Placed by the form's code: keep that placement in design units.
    if (g != item.applied) {
        double x = 0, y = 0;
        if (scaleOf(w, &x, &y)) {
            // Dividing by the scale undoes it: a left of 300 set by the form at scale 1.5 is kept
            // as 200, and goes to 400 at scale 2.
            item.design = QRectF(g.left() / x, g.top() / y, g.width() / x, g.height() / y);
            item.applied = g;
        }
    }
    return false;
}
