#include "agenda/AgendaPeriod.h"
#include "finance/formPesquisas.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ipc/StartProgram.h"
#include "platform/services/Settings.h"
#include "shell/FormSol.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));

    // A second start ends at once, and the running program shows its bar:
    // with the bar closed and only an alarm waiting, the user gets back in.
    if (SingleInstance::anotherIsRunning(QStringLiteral("Corvane"))) {
        SingleInstance::bringForward(QStringLiteral("Corvane"), Ipc::startWindowMode());
        return 0;
    }
    Ipc::serveProcess(QStringLiteral("Corvane"));
    FormSol::answerLaterStarts();

    // Without the settings the books cannot be opened; the bar starts all the same.
    InstallationSettings::instance().reportProblem();

    // The agenda's search and print buttons open the period dialog of the finance book.
    AgendaPeriod::setOpener(&formPesquisas::openForAgenda);

    // The bar is shown once its load (reminders, plug-in menu) has run.
    FormSol& bar = Forms::get<FormSol>();
    Ipc::showAsStarted(bar);
    return app.exec();
}
