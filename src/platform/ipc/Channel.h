#pragma once
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <optional>

class QLocalSocket;

namespace Ipc {

// One connection between two suite processes: one JSON object per line.
// A request is {"id": n, "op": ..., ...}; its answer {"re": n, "ok": true,
// "result": ...} or {"re": n, "ok": false, "error": text}.
class Channel : public QObject {
    Q_OBJECT
public:
    // Takes the connected socket over.
    explicit Channel(QLocalSocket* socket, QObject* parent = nullptr);
    ~Channel() override;

    // Connects to a socket of the private folder; nullptr with the reason when nobody listens.
    static Channel* open(const QString& name, QString* error = nullptr);

    bool isOpen() const;
    void close();

    // Sends a request and waits for its answer. Meanwhile this process keeps
    // answering the other processes (so a peer can call back while we wait),
    // but user input waits. nullopt with the reason when the peer dies, drops
    // the line or does not answer in time; an answer with ok false gives its
    // error text.
    std::optional<QJsonValue> call(QJsonObject request, int timeoutMs, QString* error);

    void reply(const QJsonValue& requestId, const QJsonValue& result);
    void fail(const QJsonValue& requestId, const QString& error);

    // Longest line accepted; a peer that sends more is dropped.
    static constexpr qint64 maxLine = 1 << 20;

signals:
    void request(const QJsonObject& message);
    void answered();
    void closed();

private:
    void readLines();
    void send(const QJsonObject& message);
    void drop();

    QLocalSocket* m_socket;
    qint64 m_nextId = 0;
    QHash<qint64, QJsonObject> m_answers;
    bool m_reading = false;
    bool m_closed = false;
};

// A listening socket of the private folder that refuses peers of another user.
class Server : public QLocalServer {
    Q_OBJECT
public:
    using QLocalServer::QLocalServer;
    // Listens on a full path, replacing a stale socket file; the caller holds
    // the lock that makes it the only server of that name.
    bool listenAt(const QString& path, QString* error = nullptr);
    // Connections refused because their peer runs as another user.
    int refused() const { return m_refused; }

signals:
    void channel(Ipc::Channel* channel);

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    void takePending();
    int m_refused = 0;
};

}
