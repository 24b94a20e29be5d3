/*
 * Starts the Qt application, sets it up and serves CiclosPlugin until exec returns.
 */
#include "plugins/cycle/CiclosPlugin.h"
#include "platform/forms/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("CrPCic"));
    CiclosPlugin plugin;
    return PluginServer::exec(app, plugin);
}
