#include "calculator/frmCalc.h"
#include "platform/forms/Application.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/StartProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Calculadora"));
    // Several calculators may run at once; each answers the launcher's close.
    Ipc::serveProcess(QStringLiteral("Calculadora"));
    frmCalc& window = Forms::get<frmCalc>();
    Ipc::showAsStarted(window);
    return app.exec();
}
