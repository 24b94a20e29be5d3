#pragma once
#include "plugins/cycle/Form1.h"
#include "platform/ipc/PluginServer.h"

#include <QLineEdit>

// CrPCic.clsPluginInterface: shows Form1 and keeps the host's caption in its
// txtStatus, so the next activation of the window takes the host's mode.
class CiclosPlugin : public PluginClassFor<Form1> {
public:
    QString Identify() override { return QStringLiteral("Ciclo Diário"); }

protected:
    QString extraStep(Form& main, Ipc::HostForm& host) override
    {
        QString why;
        const auto caption = host.caption(&why);
        if (!caption)
            return why;
        static_cast<Form1&>(main).txtStatus->setText(*caption);
        return {};
    }
    void keepHost(Form& main, const Ipc::HostRef& host) override
    {
        PluginClassFor<Form1>::keepHost(main, host);
        static_cast<Form1&>(main).hostStored();
    }
};
