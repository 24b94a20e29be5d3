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
