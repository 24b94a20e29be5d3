#include "platform/controls/ToolBar.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>

ToolBar::ToolBar(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
}

void ToolBar::setStatusLabel(QLabel* label)
{
    for (auto* b : findChildren<ToolButton*>())
        b->setStatusLabel(label);
}

ToolButton::ToolButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    updateStyle();
}

void ToolButton::setCaption(const QString& caption)
{
    setText(caption);
    updateStyle();
}

void ToolButton::setPicture(const QIcon& picture)
{
    setIcon(picture);
    updateStyle();
}

void ToolButton::updateStyle()
{
    if (icon().isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (text().isEmpty())
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The picture grows with the button, but leaves a caption beside it
    // its whole width.
    int side = qMax(8, qMin(width(), height()) - 8);
    if (toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const QString caption = QString(text()).remove(QLatin1Char('&'));
        const int room = width() - 2 * frame - 4 - fontMetrics().horizontalAdvance(caption);
        side = qBound(8, room, side);
    }
    setIconSize(QSize(side, side));
}

void ToolButton::resizeEvent(QResizeEvent* e)
{
    QToolButton::resizeEvent(e);
    updateStyle();
}

void ToolButton::enterEvent(QEnterEvent* e)
{
    QToolButton::enterEvent(e);
    if (!isEnabled() || m_inside)
        return;
    m_inside = true;
    m_hint.entered();
    emit mouseEnter();
}

void ToolButton::leaveEvent(QEvent* e)
{
    QToolButton::leaveEvent(e);
    // An exit follows every enter, also when the button was disabled meanwhile.
    if (!m_inside)
        return;
    m_inside = false;
    m_hint.left();
    emit mouseExit();
}

ToolSeparator::ToolSeparator(QWidget* parent)
    : QFrame(parent)
{
}

void ToolSeparator::paintEvent(QPaintEvent*)
{
    // A sunken groove down the middle, whatever the width.
    QPainter p(this);
    const int x = width() / 2;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x - 1, 2, x - 1, height() - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x, 2, x, height() - 3);
}
