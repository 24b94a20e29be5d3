#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>

class QWidget;

// The proportional form resizer. While enabled it keeps the position and
// size of every control of the window in proportion to the window's client
// area as designed: after the window changes size, each control is placed at
// its designed rectangle times the window's width and height ratios, before
// the window's own resize handler runs. A control that the form's code moves
// or sizes keeps that placement, scaled from then on.
//
// The controls are those found when the design is recorded: the window's
// children and, inside plain containers (panels, frames, pictures, toolbar
// bars, split-bar panes, tab pages), theirs. Split-bar panes and tab pages
// are placed by their containers, and controls with their own inner layout
// (grids, lists, calendars, combos) keep their inside to themselves.
class FormResizer : public QObject {
    Q_OBJECT
public:
    explicit FormResizer(QWidget* form);

    // Switched on at load, off at unload. Switching on records the design
    // when it has not been recorded yet.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // Set-up, right after switching on: record the current layout as the
    // design (the window at its design size), then fit it to the window's
    // current size.
    void recordDesign();
    void applyNow();

    int trackedCount() const { return int(m_items.size()); }

    // The controls inside this split-bar pane are scaled with the pane's
    // own size instead of the window's, and placed again whenever the pane
    // is resized: a pane given less than its share of a wider window keeps
    // all of its controls in sight.
    void scaleWithPane(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        QRectF design;     // in design-size units
        QRect applied;     // what the resizer last set
    };
    void collect(QWidget* container);
    void track(QWidget* w);
    void forget();
    double sx() const;
    double sy() const;
    // The pane whose size scales the control, or nullptr for the window.
    QWidget* paneOf(const QWidget* w) const;
    // The scale of a control: its pane's or the window's; false when the
    // pane or window has no size to scale by.
    bool scaleOf(const QWidget* w, double* x, double* y) const;
    void place(Item& item, double x, double y);
    void applyPane(QWidget* pane);

    QPointer<QWidget> m_form;
    QSize m_designSize;
    QList<Item> m_items;      // parents before children
    QHash<QWidget*, int> m_index;
    QHash<QWidget*, QSize> m_paneDesign; // panes scaled by their own size
    bool m_enabled = false;
    bool m_recorded = false;
};
