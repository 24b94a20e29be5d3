#pragma once
#include "plugins/psalms/frmSalmo.h"
#include "platform/ipc/PluginServer.h"

// The psalms reader's plug-in class: "Salmos" in the hosts' menus; Run shows
// the reader, or brings the open one forward.
class CrPSal : public PluginClassFor<frmSalmo> {
public:
    QString Identify() override { return QStringLiteral("Salmos"); }

protected:
    Form& mainForm() override;
};
