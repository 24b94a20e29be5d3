#pragma once
#include <QString>

#include <functional>

class QListWidget;
class QWidget;

// Plays one sound or music file through the media control strings. The
// device is known by the text of FileName alone; Play encloses it in double
// quotes, so every later command names it as one quoted file name. Return
// codes are ignored but by IsPlaying; failures inside a member show a
// " Error" box and give the member's default result.
class MusicModule {
public:
    MusicModule();

    QString FileName;

    void Play();
    void StopPlay();
    void Pause();
    void ResumePlay();
    bool IsPlaying();
    // TheSecond holds milliseconds afterwards.
    void ChangePosition(int& TheSecond);
    int PositioninMS();
    int PositioninSec();
    int DurationInMS();
    int DurationInSec();
    int TimeRemaininginMS();
    int TimeRemaininginSec();
    bool EndOfSong();
    QString FormatPosition();
    QString FormatDuration();
    QString FormatTimeRemaining();

    void OpenPlaylist(const QString& TheList, QListWidget* Listbox);
    void SavePlaylist(const QString& TheList, QListWidget* Listbox);
    void ListNoChar(QListWidget* List1, QListWidget* List2);
    void ListSingleNoChar(QListWidget* List1, QListWidget* List2);
    // Lets events run until the seconds have passed.
    static void TimeOut(double duration);
    // The window follows the mouse as if its title bar were dragged.
    static void FormMove(QWidget* Frm);

    // "1:05", "1:2:05", "0:00": hours only when there are any, seconds in two digits.
    static QString FormatMs(qint64 ms);
    // The whole number at the start of a reply; 0 when there is none.
    static int replyNumber(const QString& reply);
    static QString NameFromPath(const QString& path);
    static QString TextBeforeLast(const QString& text, QChar c);

    // Where the command strings go; the process's media control unless a test sets another.
    std::function<int(const QString& command, QString* reply, int length)> send;

private:
    int mci(const QString& command, QString* reply = nullptr, int length = 0);
    void error(const QString& description) const;

    QString m_positionReply;
    QString m_formatReply;
};
