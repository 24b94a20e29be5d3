/*
 * Presses a button straight from its shortcut event, through an event filter that is a child of
 * the button and goes with it.
 */
#include "platform/controls/ButtonKeys.h"

#include <QAbstractButton>
#include <QShortcutEvent>

namespace {

class PressAtOnce : public QObject {
public:
    explicit PressAtOnce(QAbstractButton* button)
        : QObject(button)
    {
        setObjectName(QStringLiteral("corvane_pressAtOnce"));
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(e)->isAmbiguous())
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (button->isEnabled())
            button->click();
        // Consumed for a disabled button too, so QAbstractButton's own shortcut handling never
        // follows.
        return true;
    }
};

} // namespace

void ButtonKeys::pressAtOnce(QAbstractButton* button)
{
    // PressAtOnce has no Q_OBJECT, so only the object name tells it from other children.
    if (!button->findChild<PressAtOnce*>(QStringLiteral("corvane_pressAtOnce"), Qt::FindDirectChildrenOnly))
        new PressAtOnce(button);
}
