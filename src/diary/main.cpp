#include "diary/formDiario.h"
#include "platform/forms/Application.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/StartProgram.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Vezevu"));

    // A second start ends at once, silently.
    if (SingleInstance::anotherIsRunning(QStringLiteral("diario")))
        return 0;
    Ipc::serveProcess(QStringLiteral("diario"));
    // The launcher closes the diary by the program's title, even while a start-up box waits.
    Ipc::setComingWindowTitle(QStringLiteral("Vezevu"));
    // Read before starting another program, which must not inherit it.
    Ipc::startWindowMode();
    // The main program comes up too, minimized, at every start; not awaited.
    Ipc::startProgram(QStringLiteral("Corvane"), Ipc::WindowMode::MinimizedFocus);
    Help::installF1Handler();

    bool ended = false;
    int code = 0;
    setEndProgramHandler([&](int c) {
        ended = true;
        code = c;
        QCoreApplication::exit(c);
    });
    if (!InstallationSettings::instance().reportProblem())
        return 1;
    formDiario& window = Forms::get<formDiario>();
    if (ended)
        return code;
    // Closing the window by its close box unloads every form, then the program ends.
    QObject::connect(&window, &Form::unloaded, &app, [] { endProgram(0); }, Qt::QueuedConnection);
    Ipc::showAsStarted(window);
    return app.exec();
}
