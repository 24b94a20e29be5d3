#pragma once
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QJsonValue>
#include <QElapsedTimer>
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

    // Milliseconds since a line last went either way.
    qint64 quietMs() const { return m_lastActivity.elapsed(); }
    // Handling a request or waiting for an answer: not to be closed as idle.
    bool isBusy() const { return m_reading || m_waiting > 0; }
    // Answers received and not yet taken by their call.
    int heldAnswers() const { return int(m_answers.size()); }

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
    // Ids of the calls still waiting for their answer.
    QSet<qint64> m_pending;
    bool m_reading = false;
    bool m_closed = false;
    int m_waiting = 0;
    QElapsedTimer m_lastActivity;
};

}

// The listening side lives beside the channel it hands out.
#include "platform/ipc/Server.h"
