/*
 * Collects the names of windows reported as having no owner until takeOwnerless empties the list,
 * and finds the window another one belongs to.
 */
#include "platform/forms/Owners.h"

#include "platform/forms/Form.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcOwners, "corvane.owners", QtWarningMsg)

namespace Forms {

namespace {
QStringList& ownerless()
{
    static QStringList names;
    return names;
}
}

void noteOwnerless(const QWidget* window)
{
    QString name = window ? window->objectName() : QString();
    if (name.isEmpty())
        name = window ? QString::fromLatin1(window->metaObject()->className()) : QStringLiteral("?");
    qCWarning(lcOwners) << "shown with no owner named:" << name;
    ownerless().append(name);
}

QStringList takeOwnerless()
{
    return std::exchange(ownerless(), {});
}

QWidget* ownerOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    // A form without an owner falls through to the parent rule below.
    if (const auto* form = qobject_cast<const Form*>(window))
        if (Form* owner = form->owner())
            return owner;
    // A box whose parent is a button gets the window holding that button.
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

}
