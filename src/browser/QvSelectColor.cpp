/*
 * Shows a colour and lets the user pick another by double click. The back colour of the child box
 * is the only place the colour is held: Color, setColor, the property bag and the dialog all read
 * or write it there. Changed is emitted from the double click alone, so loading properties stays
 * silent.
 */
#include "browser/QvSelectColor.h"

#include "platform/controls/PictureBox.h"
#include "platform/forms/Dialogs.h"

#include <QMouseEvent>

QvSelectColor::QvSelectColor(QWidget* parent)
    : QWidget(parent)
{
    picColor = new PictureBox(this);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setBackColor(Qt::white);
    // Double clicks on the swatch reach this control.
    picColor->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor QvSelectColor::Color() const
{
    return picColor->backColor();
}

void QvSelectColor::setColor(const QColor& colour)
{
    picColor->setBackColor(colour);
}

void QvSelectColor::writeProperties(QVariantMap& bag) const
{
    // White is not written, and readProperties falls back to white for a missing key; the two must
    // agree.
    if (Color() != QColor(Qt::white))
        bag.insert(QStringLiteral("Color"), Color());
}

void QvSelectColor::readProperties(const QVariantMap& bag)
{
    picColor->setBackColor(bag.value(QStringLiteral("Color"), QColor(Qt::white)).value<QColor>());
}

void QvSelectColor::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    // A cancel keeps the swatch, and is reported all the same.
    if (const auto chosen = Dialogs::chooseColor(this, Color(), QStringLiteral("Select Color")))
        picColor->setBackColor(*chosen);
    emit Changed();
}

void QvSelectColor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // No layout manages the box, so it is stretched over the control here.
    picColor->setGeometry(rect());
}
