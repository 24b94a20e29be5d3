#include "platform/forms/FieldSelection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace FieldSelection {

namespace {

// Set while the field's window or a menu over it has the focus for a while.
const char* const kAway = "corvaneFocusAway";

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
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (e->type() == QEvent::FocusOut) {
            field->setProperty(kAway, isAway(reason));
            return false;
        }
        const bool comingBack = isAway(reason) && field->property(kAway).toBool();
        field->setProperty(kAway, false);
        if (reason == Qt::MouseFocusReason || comingBack || field->isReadOnly())
            return false;
        if (!field->text().isEmpty() && !field->hasSelectedText())
            field->selectAll();
        return false;
    }
};

} // namespace

void install(QApplication& app)
{
    static Selector* installed = nullptr;
    if (installed)
        return;
    installed = new Selector(&app);
    app.installEventFilter(installed);
}

}
