#include "plugins/album/CrPAlb.h"
#include "platform/forms/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("CrPAlb"));
    CrPAlb plugin;
    return PluginServer::exec(app, plugin);
}
