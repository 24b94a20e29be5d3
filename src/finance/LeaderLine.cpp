/*
 * Draws the line and takes its direction from the box: at least as wide as high is horizontal,
 * otherwise vertical.
 */
#include "finance/LeaderLine.h"

#include <QPainter>

LeaderLine::LeaderLine(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LeaderLine::setBorderColor(const QColor& colour)
{
    m_colour = colour;
    update();
}

void LeaderLine::join(const QPoint& from, const QPoint& to)
{
    const int left = qMin(from.x(), to.x());
    const int top = qMin(from.y(), to.y());
    // Neither side may be 0: (10,20) to (110,20) gives a box of 100 by 1.
    setGeometry(left, top, qMax(1, qAbs(to.x() - from.x())), qMax(1, qAbs(to.y() - from.y())));
}

void LeaderLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(m_colour, 1));
    if (width() >= height())
        p.drawLine(0, height() / 2, width(), height() / 2);
    else
        p.drawLine(width() / 2, 0, width() / 2, height());
}
