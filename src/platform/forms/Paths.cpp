/*
 * Settles the program folder from the environment, the executable's place or the working
 * directory, and joins file names to it as plain text.
 */
#include "platform/forms/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

QString programFolder()
{
    const QByteArray env = qgetenv("CORVANE_FOLDER");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    // Qt knows the executable's folder only once an application object exists.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString inProgramFolder(const QString& name)
{
    return join(programFolder(), name);
}

} // namespace Paths
