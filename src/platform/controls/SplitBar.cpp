/*
 * Splits its area between two panes around a draggable bar. The position is kept as a percentage,
 * so a resize of the container keeps the proportion. Setters, drags and resizes all end in
 * arrange(), which asks barRect() for the bar's place, fits the panes around it and then emits
 * resized().
 */
#include "platform/controls/SplitBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bar itself: its own widget, so only it shows the split pointer.
class SplitHandle : public QWidget {
public:
    explicit SplitHandle(SplitBar* bar)
        : QWidget(bar), m_bar(bar)
    {
        setObjectName(QStringLiteral("qt_splithandle"));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { m_dragging = e->button() == Qt::LeftButton; }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // The handle moves during the drag, so the point is passed on in the container's
        // coordinates, which stay put.
        if (m_dragging)
            m_bar->dragTo(mapToParent(e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
    }

private:
    SplitBar* m_bar;
    bool m_dragging = false;
};

} // namespace

SplitBar::SplitBar(QWidget* parent)
    : QWidget(parent), m_handle(new SplitHandle(this))
{
    m_handle->setCursor(Qt::SplitHCursor);
}

void SplitBar::setPanes(QWidget* first, QWidget* second)
{
    m_first = first;
    m_second = second;
    for (QWidget* p : {first, second})
        if (p && p->parentWidget() != this) {
            // setParent() hides a widget, hence the show(). A pane that is already a child keeps
            // its visibility.
            p->setParent(this);
            p->show();
        }
    arrange();
}

void SplitBar::setSplitPercent(double percent)
{
    m_percent = qBound(0.0, percent, 100.0);
    arrange();
}

void SplitBar::setSplitterWidth(int pixels)
{
    m_barWidth = qMax(0, pixels);
    arrange();
}

void SplitBar::setOrientation(int orientation)
{
    // Any value but Stacked counts as side by side.
    m_orientation = orientation == Stacked ? Stacked : SideBySide;
    m_handle->setCursor(m_orientation == Stacked ? Qt::SplitVCursor : Qt::SplitHCursor);
    arrange();
}

int SplitBar::span() const
{
    const int whole = m_orientation == Stacked ? height() : width();
    return qMax(0, whole - m_barWidth);
}

QRect SplitBar::barRect() const
{
    int at = int(std::lround(span() * m_percent / 100.0));
    // Neither pane is made smaller than its minimum size; where the space
    // holds only one, the first keeps its own.
    const bool stacked = m_orientation == Stacked;
    const int firstMin = m_first ? (stacked ? m_first->minimumHeight() : m_first->minimumWidth()) : 0;
    const int secondMin = m_second ? (stacked ? m_second->minimumHeight() : m_second->minimumWidth()) : 0;
    // The outer max lets the first pane win. With a span of 400 at 25 percent, at is 100; a second
    // minimum of 350 pulls it to 50, and a first minimum of 80 puts it back to 80. The stored
    // percentage is untouched, so the wanted share returns when there is space again.
    at = std::max(firstMin, std::min(at, span() - secondMin));
    return m_orientation == Stacked ? QRect(0, at, width(), m_barWidth) : QRect(at, 0, m_barWidth, height());
}

void SplitBar::arrange()
{
    const QRect bar = barRect();
    if (m_orientation == Stacked) {
        if (m_first)
            m_first->setGeometry(0, 0, width(), bar.top());
        if (m_second)
            m_second->setGeometry(0, bar.bottom() + 1, width(), height() - bar.bottom() - 1);
    } else {
        if (m_first)
            m_first->setGeometry(0, 0, bar.left(), height());
        if (m_second)
            m_second->setGeometry(bar.right() + 1, 0, width() - bar.right() - 1, height());
    }
    m_handle->setGeometry(bar);
    // Panes that became children after the handle would otherwise lie above it.
    m_handle->raise();
    emit resized();
}

void SplitBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    arrange();
}

void SplitBar::dragTo(const QPoint& pos)
{
    // Without space beside the bar the division below would be by zero.
    if (span() <= 0)
        return;
    // Puts the bar's middle under the pointer: x 102 with a bar of 4 gives 100, which is 25
    // percent of a span of 400.
    const double at = (m_orientation == Stacked ? pos.y() : pos.x()) - m_barWidth / 2.0;
    setSplitPercent(at * 100.0 / span());
}
