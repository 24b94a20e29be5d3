#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/services/Settings.h"
#include "shell/FormSol.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app, QStringLiteral("Corvane"));
    app.setQuitOnLastWindowClosed(true);

    if (!InstallationSettings::instance().reportProblem())
        return 1;

    Forms::get<FormSol>().showModeless();
    return app.exec();
}
