/*
 * Carries JSON messages, one per line, over a local socket. Arriving lines are sorted in
 * readLines: one with "re" is kept in m_answers and wakes the waiting call through answered(),
 * while others go out as request(), to be answered with reply or fail. Since call runs an event
 * loop of its own, calls can nest and the channel can be destroyed during one, so both call and
 * readLines watch themselves through a QPointer. Errors and malformed lines end in drop, after
 * which the channel stays closed.
 */
#include "platform/ipc/Channel.h"

#include "platform/forms/CloseRequests.h"
#include "platform/ipc/IpcFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTimer>


namespace Ipc {

Channel::Channel(QLocalSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &Channel::readLines);
    connect(m_socket, &QLocalSocket::disconnected, this, &Channel::drop);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError e) {
        if (e != QLocalSocket::SocketTimeoutError)
            drop();
    });
    // A socket that is already disconnected will not signal it again, so the state is taken over
    // here.
    if (m_socket->state() != QLocalSocket::ConnectedState)
        m_closed = true;
    m_lastActivity.start();
}

Channel::~Channel() = default;

Channel* Channel::open(const QString& name, QString* error)
{
    const QString path = Ipc::path(name, error);
    if (path.isEmpty())
        return nullptr;
    auto* socket = new QLocalSocket;
    socket->connectToServer(path);
    if (!socket->waitForConnected(2000)) {
        if (error)
            *error = socket->errorString();
        delete socket;
        return nullptr;
    }
    // The new channel has no parent: the caller owns it.
    return new Channel(socket);
}

bool Channel::isOpen() const
{
    return !m_closed;
}

void Channel::close()
{
    if (m_closed)
        return;
    // Disconnecting may already run drop through the socket's signal; the second drop then returns
    // at once.
    m_socket->disconnectFromServer();
    drop();
}

void Channel::drop()
{
    if (m_closed)
        return;
    // Set before abort, whose disconnected signal leads back here; closed() is thus emitted once.
    m_closed = true;
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        m_socket->abort();
    emit closed();
}

void Channel::send(const QJsonObject& message)
{
    if (m_closed)
        return;
    m_lastActivity.start();
    // Compact JSON escapes line breaks inside strings, so the newline added below can only mean
    // the end of the message.
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    line += '\n';
    m_socket->write(line);
    m_socket->flush();
}

void Channel::readLines()
{
    // A handler may wait for another call and come back here; the outer pass
    // goes on with the remaining lines.
    if (m_reading)
        return;
    m_reading = true;
    m_lastActivity.start();
    QPointer<Channel> self(this);
    while (self && !m_closed && m_socket->canReadLine()) {
        // One byte more than maxLine leaves room for the newline: 1048576 bytes of text still
        // pass, and a longer line comes back without its newline and is dropped.
        const QByteArray line = m_socket->readLine(maxLine + 1);
        if (!line.endsWith('\n')) {
            drop();
            break;
        }
        QJsonParseError parseError {};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            drop();
            break;
        }
        const QJsonObject message = doc.object();
        if (message.contains(QLatin1String("re"))) {
            // Only an answer that a call still waits for is kept: others (a
            // late one after a time-out, or lines a peer makes up) would pile
            // up for as long as the connection lives.
            const qint64 re = message.value(QLatin1String("re")).toInteger();
            if (m_pending.contains(re) && !m_answers.contains(re)) {
                m_answers.insert(re, message);
                emit answered();
            }
        } else
            emit request(message);
    }
    if (!self)
        return;
    // An unfinished line is cut off too, or a peer that never sends a newline would fill the
    // buffer.
    if (!m_closed && !m_socket->canReadLine() && m_socket->bytesAvailable() > maxLine)
        drop();
    m_reading = false;
    // Lines that arrived while a handler waited.
    if (!m_closed && m_socket->canReadLine())
        QTimer::singleShot(0, this, &Channel::readLines);
}

std::optional<QJsonValue> Channel::call(QJsonObject request, int timeoutMs, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<QJsonValue> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (m_closed)
        return fail(QStringLiteral("A conexão com o outro programa foi encerrada."));
    const qint64 id = ++m_nextId;
    request.insert(QLatin1String("id"), id);
    // Registered before sending, because readLines discards answers whose id is not pending.
    m_pending.insert(id);
    send(request);

    QPointer<Channel> self(this);
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { timedOut = true; loop.quit(); });
    // Answers of nested calls on this channel arrive too; only ours ends the wait.
    QObject::connect(this, &Channel::answered, &loop, [&] { if (m_answers.contains(id)) loop.quit(); });
    QObject::connect(this, &Channel::closed, &loop, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The code waiting here may use a window that a close request would destroy.
    Forms::CloseHold hold;
    ++m_waiting;
    // Tested before the first wait: if send already dropped the channel, closed() was emitted
    // before the loop was connected to it.
    while (self && !m_closed && !m_answers.contains(id) && !timedOut)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (self) {
        --m_waiting;
        // From here on readLines ignores a late answer to this id.
        m_pending.remove(id);
    }
    if (!self)
        return fail(QStringLiteral("A conexão com o outro programa foi encerrada."));
    // An answer that arrived counts even when the time also ran out or the channel closed after
    // it.
    if (!m_answers.contains(id)) {
        if (timedOut)
            return fail(QStringLiteral("O outro programa não respondeu em %1.").arg(secondsText(timeoutMs)));
        return fail(QStringLiteral("A conexão com o outro programa foi encerrada."));
    }
    const QJsonObject answer = m_answers.take(id);
    // A missing "ok" reads as false, so such an answer is a failure.
    if (!answer.value(QLatin1String("ok")).toBool())
        return fail(answer.value(QLatin1String("error")).toString());
    return answer.value(QLatin1String("result"));
}

// The id goes back as it came: a request with "id" 7 is answered with "re" 7, which the peer looks
// up among its pending calls.
void Channel::reply(const QJsonValue& requestId, const QJsonValue& result)
{
    send(QJsonObject {{QStringLiteral("re"), requestId}, {QStringLiteral("ok"), true}, {QStringLiteral("result"), result}});
}

void Channel::fail(const QJsonValue& requestId, const QString& error)
{
    send(QJsonObject {{QStringLiteral("re"), requestId}, {QStringLiteral("ok"), false}, {QStringLiteral("error"), error}});
}

}
