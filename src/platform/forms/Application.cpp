/*
 * Prepares a program at its start and gives it one way to end. Setup hands the names and locale to
 * Qt first, then adds the translations, the message boxes' title and the focus and selection
 * helpers. Ending goes through a replaceable handler that both end functions reach through one
 * shared static.
 */
#include "platform/forms/Application.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/FieldSelection.h"
#include "platform/forms/FocusCue.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

void installToolkitTranslations(QApplication& app)
{
    // The toolkit's own buttons and dialogs speak Portuguese whatever the
    // session's language; without the file they stay as they are.
    static QTranslator* installed = nullptr;
    // A second setup call must not stack another translator.
    if (installed)
        return;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

}

void setupApplication(QApplication& app, const QString& title)
{
    app.setApplicationName(title);
    app.setOrganizationName(QStringLiteral("Corvane"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installToolkitTranslations(app);
    Dialogs::setAppTitle(title);
    FocusCue::install(app);
    FieldSelection::install(app);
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
    // An empty handler counts as none, so setting one brings back the plain exit, which only tells
    // the event loop to leave.
    if (endHandler())
        endHandler()(code);
    else
        QCoreApplication::exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}
