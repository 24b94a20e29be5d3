#include "browser/frmPortfolio.h"
#include "effects/frmEfeitos.h"
#include "platform/controls/PictureReading.h"
#include "platform/forms/Application.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/StartProgram.h"

#include <QApplication>

namespace {

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Zavadeviv"));

    // A second start ends at once, silently, before anything else.
    if (SingleInstance::anotherIsRunning(QStringLiteral("portfolio")))
        return 0;
    Ipc::serveProcess(QStringLiteral("portfolio"));

    frmEfeitos::install();
    frmPortfolio& window = Forms::get<frmPortfolio>();
    // Closing the main window ends the program, whichever way it was closed.
    QObject::connect(&window, &Form::unloaded, &app, [] { endProgram(0); }, Qt::QueuedConnection);
    Ipc::showAsStarted(window);
    return app.exec();
}

}

int main(int argc, char** argv)
{
    const int code = run(argc, argv);
    // The windows are gone: a large picture still decoding is not waited for.
    PictureReading::endUnlessReading(code);
    return code;
}
