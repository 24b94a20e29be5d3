/*
 * Runs the Salmos plug-in as its own program: PluginServer serves one CrPSal and its result is the
 * exit code.
 */
#include "plugins/psalms/CrPSal.h"
#include "platform/forms/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Salmos"));
    CrPSal plugin;
    return PluginServer::exec(app, plugin);
}
