/*
 * Lists, closes and raises windows across the suite's running processes. Other processes are found
 * by their "proc-<pid>" sockets in the private folder, and each request travels over a channel of
 * its own as a small JSON object with an "op". This process is served first by direct calls,
 * without a channel. A process that cannot be reached or gives no answer is skipped, so one stuck
 * process delays the result but does not fail it.
 */
#include "platform/ipc/WindowDirectory.h"

#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

namespace Ipc {

namespace {

// A process that does not answer in this time is passed over.
constexpr int kAnswerMs = 3000;

// The process ids of the other processes' endpoints; sockets left behind by
// ended processes are removed on the way.
QList<qint64> otherProcesses()
{
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    static const QRegularExpression name(QStringLiteral("^proc-(\\d+)$"));
    QList<qint64> pids;
    // QDir::System is needed here: Qt counts sockets as system entries, and QDir::Files alone
    // would leave them out.
    const QStringList entries = QDir(dir).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const auto m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == ::getpid())
            continue;
        if (!processAlive(pid)) {
            QFile::remove(dir + QLatin1Char('/') + entry);
            continue;
        }
        pids.append(pid);
    }
    // Directory order is arbitrary; sorting fixes the order in which processes are asked, and so
    // which one wins when two have the same caption.
    std::sort(pids.begin(), pids.end());
    return pids;
}

// The channel lives for this one request and is deleted on return. No value means the process
// could not be reached or did not answer, which callers keep apart from an answer of false.
std::optional<QJsonValue> ask(qint64 pid, const QJsonObject& request)
{
    std::unique_ptr<Channel> channel(Channel::open(endpointName(pid)));
    if (!channel)
        return std::nullopt;
    return channel->call(request, kAnswerMs, nullptr);
}

bool firstThatHas(const QString& op, const QString& caption, const std::function<bool(const QString&)>& local)
{
    if (local(caption))
        return true;
    for (qint64 pid : otherProcesses()) {
        const auto found = ask(pid, QJsonObject {{QStringLiteral("op"), op}, {QStringLiteral("caption"), caption}});
        // toBool gives false for anything but a JSON true, so an odd reply counts as "no such
        // window" and the search goes on.
        if (found && found->toBool())
            return true;
    }
    return false;
}

} // namespace

QList<ProcessWindows> listWindows()
{
    QList<ProcessWindows> result;
    ProcessWindows own;
    own.pid = ::getpid();
    own.program = QCoreApplication::applicationName();
    for (QWidget* w : topLevelWindows())
        if (!w->windowTitle().isEmpty())
            own.captions.append(w->windowTitle());
    result.append(own);
    for (qint64 pid : otherProcesses()) {
        const auto hello = ask(pid, QJsonObject {{QStringLiteral("op"), QStringLiteral("hello")}});
        const auto captions = ask(pid, QJsonObject {{QStringLiteral("op"), QStringLiteral("captions")}});
        // Both answers are needed: a process that ends between the two requests is left out rather
        // than listed half filled.
        if (!hello || !captions)
            continue;
        ProcessWindows p;
        p.pid = pid;
        p.program = hello->toObject().value(QLatin1String("program")).toString();
        for (const QJsonValue& c : captions->toArray())
            if (!c.toString().isEmpty())
                p.captions.append(c.toString());
        result.append(p);
    }
    return result;
}

bool postCloseToCaption(const QString& caption)
{
    return firstThatHas(QStringLiteral("close"), caption, postCloseLocal);
}

bool raiseCaption(const QString& caption)
{
    return firstThatHas(QStringLiteral("raise"), caption, raiseLocal);
}

}
