#include "pluginhost/modPlugin.h"

#include "platform/forms/Form.h"
#include "platform/forms/Links.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/Automation.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>

namespace modPlugin {

namespace {

const QString kPattern = QStringLiteral("CrP*");
const QString kPluginMenu = QStringLiteral("mnuplugin");
const QString kBioMenu = QStringLiteral("mnuBio");
// A plug-in that came up at the end of the shared wait still gets this long to name itself.
constexpr int kIdentifyFloorMs = 1000;

bool addEntry(Form& host, const QString& menuName, const QString& caption, const QString& progId, QString* error)
{
    auto* menu = Links::member<QMenu>(host, menuName);
    if (!menu) {
        if (error)
            *error = QStringLiteral("O formulário não tem o menu %1.").arg(menuName);
        return false;
    }
    QAction* entry = menu->addAction(QString());
    entry->setText(caption);
    entry->setVisible(true);
    entry->setEnabled(true);
    entry->setData(progId);
    return true;
}

QStringList progIdsOf(const QString& pattern)
{
    QStringList progIds;
    for (const QString& file : pluginFiles(pattern))
        progIds.append(file + QStringLiteral(".clsPluginInterface"));
    return progIds;
}

bool list(Form& host, const QString& pattern, const QString& menuName, QString* error)
{
    // All started and identified at once, then taken in name order up to the
    // first that fails, so the menu is what one after the other would give.
    const QStringList progIds = progIdsOf(pattern);
    QDeadlineTimer deadline(Ipc::AutomationObject::startTimeoutMs());
    auto created = Ipc::AutomationObject::createAll(progIds, true);
    for (size_t i = 0; i < created.size(); ++i) {
        if (!created[i].object) {
            if (error)
                *error = created[i].error;
            return false;
        }
        // The identification shares the creation's wait.
        QString why;
        const auto caption = created[i].object->identify(int(qMax<qint64>(kIdentifyFloorMs, deadline.remainingTime())), &why);
        if (!caption) {
            if (error)
                *error = why;
            return false;
        }
        if (!addEntry(host, menuName, *caption, progIds[int(i)], error))
            return false;
    }
    return true;
}

} // namespace

QStringList pluginFiles(const QString& pattern)
{
    QDir dir(Paths::programFolder());
    // Name filters match without regard to letter case, as the file list did.
    const QStringList names = dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString& name : names)
        if (!name.contains(QLatin1Char('.')))
            files.append(name);
    return files;
}

void StartPlugins()
{
    Ipc::AutomationObject::prestart(progIdsOf(kPattern));
}

bool LoadPlugins(Form& host, QString* error)
{
    return list(host, kPattern, kPluginMenu, error);
}

bool LoadPluginCic(Form& host, QString* error)
{
    return list(host, QStringLiteral("CrPCic"), kPluginMenu, error);
}

bool LoadPluginAlb(Form& host, QString* error)
{
    return list(host, QStringLiteral("CrPAlb"), kPluginMenu, error);
}

bool LoadPluginBio(Form& host, QString* error)
{
    return list(host, QStringLiteral("CrPBio"), kBioMenu, error);
}

int AddPluginMenu(Form& host, const QString& caption, const QString& progId)
{
    addEntry(host, kPluginMenu, caption, progId, nullptr);
    return 0;
}

void RunPlugin(const QString& progId, Form& host, int errorStyle)
{
    QString why;
    const auto object = Ipc::AutomationObject::create(progId, &why);
    std::optional<QString> result;
    if (object)
        result = object->run(host, &why);
    if (!result) {
        Dialogs::msgBox(&host, progId + QStringLiteral(" - Erro ao executar PlugIn") + QStringLiteral("\r\n") + why, errorStyle);
        return;
    }
    if (!result->isEmpty())
        Dialogs::msgBox(&host, *result, Msg::OKOnly);
    // The object is released here; the plug-in's window stays open on its own.
}

}
