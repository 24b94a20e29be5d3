/*
 * Starts the application as CrPTel and serves the phone plug-in until exec returns the exit code.
 */
#include "plugins/phones/TelefonesPlugin.h"
#include "platform/forms/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("CrPTel"));
    TelefonesPlugin plugin;
    return PluginServer::exec(app, plugin);
}
