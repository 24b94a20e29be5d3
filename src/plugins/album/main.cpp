#include "plugins/album/CrPAlb.h"
#include "platform/controls/PictureReading.h"
#include "platform/forms/Application.h"

#include <QApplication>

namespace {

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("CrPAlb"));
    CrPAlb plugin;
    return PluginServer::exec(app, plugin);
}

}

int main(int argc, char** argv)
{
    const int code = run(argc, argv);
    // The windows are gone: a large picture still decoding is not waited for.
    PictureReading::endUnlessReading(code);
    return code;
}
