#include "platform/forms/FieldSelection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace FieldSelection {

namespace {

// Set while the field's window or a menu over it has the focus for a while.
const char* const kAway = "corvaneFocusAway";
// Set by the focus-in that ended such a while, until the next focus-in.
const char* const kBack = "corvaneFocusBack";

bool isAway(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

class Selector : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        // Application filters run before a field's own, so its own rule can ask.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (e->type() == QEvent::FocusOut) {
            widget->setProperty(kAway, isAway(reason));
            return false;
        }
        const bool comingBack = isAway(reason) && widget->property(kAway).toBool();
        widget->setProperty(kAway, false);
        widget->setProperty(kBack, comingBack);
        auto* field = qobject_cast<QLineEdit*>(widget);
        if (!field)
            return false;
        if (reason == Qt::MouseFocusReason || comingBack || field->isReadOnly())
            return false;
        if (!field->text().isEmpty() && !field->hasSelectedText())
            field->selectAll();
        return false;
    }
};

} // namespace

bool cameBack(const QWidget* field)
{
    return field && field->property(kBack).toBool();
}

void install(QApplication& app)
{
    static Selector* installed = nullptr;
    if (installed)
        return;
    installed = new Selector(&app);
    app.installEventFilter(installed);
}

}
