#include "platform/forms/Application.h"

#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QLocale>

void setupApplication(QApplication& app, const QString& title)
{
    app.setApplicationName(title);
    app.setOrganizationName(QStringLiteral("Corvane"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Dialogs::setAppTitle(title);
}

namespace {
std::function<void(int)>& endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
}

void endProgram(int code)
{
    if (endHandler())
        endHandler()(code);
    else
        QCoreApplication::exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}
