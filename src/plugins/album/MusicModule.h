#pragma once
#include <QString>

#include <functional>

// Plays the album's music file through the media control strings. The
// device is known by the text of FileName alone; Play encloses it in double
// quotes, so every later command names it as one quoted file name. Return
// codes are ignored.
class MusicModule {
public:
    MusicModule();

    QString FileName;

    void Play();
    void StopPlay();

    // Where the command strings go; the process's media control unless a test sets another.
    std::function<int(const QString& command, QString* reply, int length)> send;

private:
    int tell(const QString& command);
};
