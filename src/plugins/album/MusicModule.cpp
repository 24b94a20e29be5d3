/*
 * Sends close, open and play strings to the media control; StopPlay() closes by FileName, so the
 * text must still be as Play() left it.
 */
#include "plugins/album/MusicModule.h"

#include "platform/services/MediaControl.h"

MusicModule::MusicModule()
    : send([](const QString& c, QString* r, int l) { return Media::send(c, r, l); })
{
}

int MusicModule::tell(const QString& command)
{
    return send(command, nullptr, 0);
}

void MusicModule::Play()
{
    tell(QStringLiteral("close ") + FileName);
    FileName = QLatin1Char('"') + FileName.trimmed() + QLatin1Char('"');
    tell(QStringLiteral("open ") + FileName);
    tell(QStringLiteral("play ") + FileName);
}

void MusicModule::StopPlay()
{
    tell(QStringLiteral("close ") + FileName);
}
