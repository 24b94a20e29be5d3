/*
 * Reuses a loaded formOpen instead of getting another, then fills its Combo1 from the host's
 * lblnick, returning the reason if that read fails.
 */
#include "plugins/album/CrPAlb.h"

#include <QComboBox>

Form& CrPAlb::mainForm()
{
    if (formOpen* open = Forms::loaded<formOpen>()) {
        open->bringToFront();
        return *open;
    }
    return usable(Forms::get<formOpen>());
}

QString CrPAlb::extraStep(Form& main, Ipc::HostForm& host)
{
    QString why;
    const auto nick = host.read(QStringLiteral("lblnick"), &why);
    if (!nick)
        return why;
    static_cast<formOpen&>(main).Combo1->setEditText(*nick);
    return {};
}
