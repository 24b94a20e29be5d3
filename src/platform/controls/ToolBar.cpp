#include "platform/controls/ToolBar.h"

#include "platform/controls/ButtonKeys.h"

#include <QCursor>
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
    setFocusPolicy(Qt::TabFocus);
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

QPoint ToolButton::popupPoint() const
{
    return m_byKeyboard ? mapToGlobal(rect().bottomLeft()) : QCursor::pos();
}

bool ToolButton::event(QEvent* e)
{
    // The Alt letter of the caption.
    if (e->type() == QEvent::Shortcut)
        m_byKeyboard = true;
    return QToolButton::event(e);
}

void ToolButton::mousePressEvent(QMouseEvent* e)
{
    m_byKeyboard = false;
    QToolButton::mousePressEvent(e);
}

void ToolButton::keyPressEvent(QKeyEvent* e)
{
    m_byKeyboard = true;
    if (ButtonKeys::isEnter(*e)) {
        click();
        return;
    }
    QToolButton::keyPressEvent(e);
}

void ToolButton::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    if (!hasFocus())
        return;
    // A flat button on a dark or pictured bar shows no focus of its own
    // style; this frame shows it on any background.
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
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
