#include "calculator/CalcKey.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

void CalcKey::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    setDown(false);
    update();
}

bool CalcKey::hitButton(const QPoint& pos) const
{
    return m_available && QPushButton::hitButton(pos);
}

namespace {
bool pressesButton(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Select;
}
}

void CalcKey::keyPressEvent(QKeyEvent* e)
{
    if (!m_available && pressesButton(e)) {
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void CalcKey::keyReleaseEvent(QKeyEvent* e)
{
    if (!m_available && pressesButton(e)) {
        e->accept();
        return;
    }
    QPushButton::keyReleaseEvent(e);
}

void CalcKey::paintEvent(QPaintEvent* e)
{
    if (m_available) {
        QPushButton::paintEvent(e);
        return;
    }
    // Drawn as the style draws a disabled key, with the focus frame kept.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver);
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    // The focus frame in the colour of an available key's: a greyed one
    // would leave Tab on this key with nothing to show.
    option.palette.setColor(QPalette::Disabled, QPalette::Highlight, palette().color(QPalette::Active, QPalette::Highlight));
    p.drawControl(QStyle::CE_PushButton, option);
}
