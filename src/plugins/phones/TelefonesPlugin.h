#pragma once
#include "plugins/phones/formUteis.h"
#include "platform/ipc/PluginServer.h"

// CrPTel.clsPluginInterface: shows formUteis; nothing is read of the host.
class TelefonesPlugin : public PluginClassFor<formUteis> {
public:
    QString Identify() override { return QStringLiteral("Telefones Úteis"); }
};
