/*
 * Gives a push button Enter, a hint and paired mouse signals, and draws an engraved line and a
 * framed panel. The button's enter and leave handlers share m_inside, which lets an exit be told
 * only after an entry.
 */
#include "platform/controls/Controls3D.h"

#include "platform/controls/ButtonKeys.h"

#include <QEnterEvent>
#include <QPainter>

Button3D::Button3D(QWidget* parent)
    : QPushButton(parent)
{
}

Button3D::Button3D(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
}

void Button3D::keyPressEvent(QKeyEvent* e)
{
    if (ButtonKeys::isEnter(*e)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void Button3D::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    // An entry while disabled goes unrecorded, so its leave stays silent too; a button disabled
    // with the mouse already inside still reports the exit.
    if (!isEnabled() || m_inside)
        return;
    m_inside = true;
    m_hint.entered();
    emit mouseEnter();
}

void Button3D::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    if (!m_inside)
        return;
    m_inside = false;
    m_hint.left();
    emit mouseExit();
}

Line3D::Line3D(QWidget* parent)
    : QFrame(parent)
{
}

void Line3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // A square counts as horizontal. With height 10 the dark line lies at y 4 and the light one
    // directly below at y 5.
    if (width() >= height()) {
        const int y = height() / 2;
        p.setPen(dark);
        p.drawLine(0, y - 1, width() - 1, y - 1);
        p.setPen(light);
        p.drawLine(0, y, width() - 1, y);
    } else {
        const int x = width() / 2;
        p.setPen(dark);
        p.drawLine(x - 1, 0, x - 1, height() - 1);
        p.setPen(light);
        p.drawLine(x, 0, x, height() - 1);
    }
}

Panel3D::Panel3D(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void Panel3D::setInset(bool inset)
{
    setFrameShadow(inset ? QFrame::Sunken : QFrame::Raised);
}
