#pragma once
#include "plugins/album/formOpen.h"
#include "platform/ipc/PluginServer.h"

// CrPAlb.clsPluginInterface: "Álbum" in the hosts' menus. Run shows the
// chooser (or brings the open one forward, restored) and puts the host's
// lblnick into its name box.
class CrPAlb : public PluginClassFor<formOpen> {
public:
    QString Identify() override { return QStringLiteral("Álbum"); }

protected:
    Form& mainForm() override;
    QString extraStep(Form& main, Ipc::HostForm& host) override;
};
