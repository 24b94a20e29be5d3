#include "platform/forms/Owners.h"

#include "platform/forms/Form.h"

namespace Forms {

QWidget* ownerOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    if (const auto* form = qobject_cast<const Form*>(window))
        if (Form* owner = form->owner())
            return owner;
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

}
