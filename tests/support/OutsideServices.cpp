/*
 * Puts fakes in place of the program's global services for as long as the object lives, then reads
 * what they recorded for requests that name a folder where a file belongs. The services are given
 * pointers to members of this object, so the destructor sets each one back to null before those
 * members go.
 */
#include "support/OutsideServices.h"

#include <QFileInfo>
#include <QUrl>

OutsideServices::OutsideServices()
    : media(std::make_shared<Media::Interpreter>(std::make_shared<Media::FakeBackend>()))
{
    Mail::setClient(&mail);
    Shell::setOpener(&opener);
    Programs::setRunner(&runner);
    SystemShutdown::setService(&shutdown);
    Telephony::setDialer(&dialer);
    Sound::setPlayer(&sound);
    Media::setInterpreter(media);
}

OutsideServices::~OutsideServices()
{
    Mail::setClient(nullptr);
    Shell::setOpener(nullptr);
    Programs::setRunner(nullptr);
    SystemShutdown::setService(nullptr);
    Telephony::setDialer(nullptr);
    Sound::setPlayer(nullptr);
    Media::setInterpreter(nullptr);
}

QStringList OutsideServices::foldersAsFiles() const
{
    QStringList found;
    auto isFolder = [](const QString& path) {
        // A blank path counts as a folder too, so an attachment of " " is reported like "/".
        return path.trimmed().isEmpty() || path == QLatin1String("/") || QFileInfo(path).isDir();
    };
    for (const Mail::Message& m : mail.composed())
        for (const QString& a : m.attachments)
            if (isFolder(a))
                found << QStringLiteral("anexo de correio: \"%1\"").arg(a);
    for (const QString& address : opener.opened()) {
        const QUrl url(address);
        // Addresses that are no file URL, a web page for instance, are passed over.
        if (url.isLocalFile() && isFolder(url.toLocalFile()))
            found << QStringLiteral("abrir: \"%1\"").arg(address);
    }
    for (const Programs::Command& c : runner.started())
        if (QFileInfo(c.program).isDir())
            found << QStringLiteral("executar: \"%1\"").arg(c.program);
    return found;
}
