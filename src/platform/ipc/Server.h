#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace Ipc {

class Channel;

// A listening socket of the private folder that refuses peers of another
// user. It accepts by itself rather than through QLocalServer, which stops
// listening and removes its socket at the first failed accept (a process out
// of descriptors would then never be reached again): here a failed accept
// makes room or drops that one connection, and anything worse listens afresh.
class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Listens on a full path, replacing a stale socket file; the caller holds
    // the lock that makes it the only server of that name.
    bool listenAt(const QString& path, QString* error = nullptr);
    bool isListening() const { return m_fd >= 0; }
    // Stops listening and removes the socket file (when it is still ours).
    // Open channels stay.
    void close();
    QString fullServerName() const { return m_path; }

    // Connections refused because their peer runs as another user.
    int refused() const { return m_refused; }

    // Bounds the open channels: a newcomer past maxChannels closes the one
    // quiet longest, and a channel quiet for idleMs is closed (0: never).
    // Channels handling a request are never closed. Off by default, since a
    // plug-in's channel is its object.
    void setChannelLimits(int maxChannels, int idleMs);
    int openChannels() const;
    // Times the socket was listened on afresh after a failure.
    int relistens() const { return m_relistens; }

signals:
    void channel(Ipc::Channel* channel);

private:
    void acceptPending();
    void admit(int fd);
    bool closeQuietest();
    bool shedOne();
    void listenAgain();
    void closeIdle();
    void closeSocket();
    QList<Channel*> liveChannels() const;

    QString m_path;
    int m_fd = -1;
    // Held in reserve so a full descriptor table can still take and drop a connection.
    int m_spare = -1;
    unsigned long m_inode = 0;
    // This socket's entry among those an exit or a signal removes.
    int m_record = -1;
    QSocketNotifier* m_notifier = nullptr;
    QList<QPointer<Channel>> m_channels;
    int m_maxChannels = 0;
    int m_idleMs = 0;
    QTimer m_idleSweep;
    QTimer m_retry;
    int m_refused = 0;
    int m_relistens = 0;
    bool m_wanted = false;
};

}
