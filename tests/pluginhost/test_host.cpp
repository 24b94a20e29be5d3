// A host program for the tests: shows a host form with the members plug-ins
// read and runs one plug-in with it.
//   corvane_testhost <caption> <progId>
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Endpoint.h"
#include "pluginhost/modPlugin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>

namespace {

class HostForm : public Form {
public:
    HostForm()
    {
        auto* status = new QLineEdit(QStringLiteral("Agora"), this);
        status->setObjectName(QStringLiteral("txtStatus"));
        auto* nick = new QLabel(this);
        nick->setObjectName(QStringLiteral("lblNick"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("testhost"));
    if (!Ipc::serveProcess(QStringLiteral("testhost")))
        return 2;
    auto& host = Forms::get<HostForm>();
    host.setCaption(app.arguments().value(1));
    host.showModeless(Forms::OwnsItself);
    modPlugin::RunPlugin(app.arguments().value(2), host);
    std::puts("ran");
    std::fflush(stdout);
    return app.exec();
}
