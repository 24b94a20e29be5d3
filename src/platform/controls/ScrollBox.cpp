/*
 * Keeps a plain content widget as large as the controls on it need, and at least as large as the
 * viewport. An event filter on that widget and its direct child widgets turns their moves,
 * resizes, shows and hides into calls of refresh(), which measures the visible ones again. The
 * box's own resizes and changes of scroll mode lead to the same measuring.
 */
#include "platform/controls/ScrollBox.h"

#include <QChildEvent>
#include <QEvent>

ScrollBox::ScrollBox(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    auto* area = new QWidget;
    setWidget(area);
    area->installEventFilter(this);
    setScrollMode(4);
}

void ScrollBox::setScrollMode(int mode)
{
    m_mode = mode;
    const auto policy = mode == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    refresh();
}

void ScrollBox::refresh()
{
    // Starts null, so with no visible control right() + 1 is 0 and the viewport's size wins. A
    // control at x 300, 50 wide, has right() 349 and asks for 350.
    QRect bounds(0, 0, 0, 0);
    for (QObject* o : content()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isVisibleTo() also counts controls while the box itself is still hidden.
        if (w && !w->isWindow() && w->isVisibleTo(content()))
            bounds = bounds.united(w->geometry());
    }
    const QSize size(qMax(bounds.right() + 1, viewport()->width()), qMax(bounds.bottom() + 1, viewport()->height()));
    if (content()->size() != size)
        content()->resize(size);
}

bool ScrollBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == content()) {
        if (e->type() == QEvent::ChildAdded) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
                w->installEventFilter(this);
        } else if (e->type() == QEvent::ChildRemoved) {
            refresh();
        }
        // The scroll area watches the scrolled area's size for its scroll
        // ranges; without this the bars keep the first range they had.
        return QScrollArea::eventFilter(watched, e);
    }
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        refresh();
        break;
    default:
        break;
    }
    return false;
}

void ScrollBox::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    refresh();
}
