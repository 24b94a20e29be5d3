/*
 * Draws a label's text shortened in the middle to fit, working out the cut afresh at each paint
 * and tip request, so a resize leaves nothing stale.
 */
#include "platform/controls/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()), option.palette, isEnabled(), shownText(),
                          foregroundRole());
}

bool ElidedLabel::event(QEvent* e)
{
    // The whole text as the tip only when part of it is hidden.
    if (e->type() == QEvent::ToolTip && shownText() != text()) {
        // Set before the base class handles the event, since QWidget shows the tip from there.
        setToolTip(text());
    } else if (e->type() == QEvent::ToolTip) {
        // Clears a tip left from when the label was narrower.
        setToolTip(QString());
    }
    return QLabel::event(e);
}
