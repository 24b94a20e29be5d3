#include "platform/ipc/PluginServer.h"

#include "platform/forms/Dialogs.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>
#include <exception>

#include <fcntl.h>
#include <sys/file.h>
#include <cerrno>
#include <unistd.h>

QString clsPluginInterface::Run(const Ipc::HostRef& FormX)
{
    try {
        Form& main = mainForm();
        main.showModeless(Forms::OwnsItself);
        const QString error = extraStep(main, *FormX);
        if (!error.isEmpty())
            return error;
        keepHost(main, FormX);
        return {};
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

namespace PluginServer {

namespace {

class ClassServer : public QObject {
public:
    ClassServer(QApplication& app, clsPluginInterface& plugin, const QString& progId)
        : m_app(app)
        , m_plugin(plugin)
        , m_progId(progId)
    {
        connect(&m_server, &Ipc::Server::channel, this, &ClassServer::serve);
        connect(&m_idleCheck, &QTimer::timeout, this, &ClassServer::endWhenIdle);
        connect(&app, &QGuiApplication::lastWindowClosed, this, &ClassServer::endWhenIdle);
        m_idleCheck.start(250);
        m_started.start();
    }

    bool listen(QString* error)
    {
        const QString path = Ipc::path(m_progId.toLower(), error);
        return !path.isEmpty() && m_server.listenAt(path, error);
    }

private:
    // Each connection is one object, released when the connection ends.
    void serve(Ipc::Channel* channel)
    {
        ++m_objects;
        m_hadObject = true;
        connect(channel, &Ipc::Channel::closed, this, [this, channel] {
            --m_objects;
            channel->deleteLater();
            // After the current event: a release that comes with the window's close sees both gone.
            QTimer::singleShot(0, this, &ClassServer::endWhenIdle);
        });
        connect(channel, &Ipc::Channel::request, this, [this, channel](const QJsonObject& message) {
            answer(channel, message);
        });
    }

    void answer(Ipc::Channel* channel, const QJsonObject& message)
    {
        const QJsonValue id = message.value(QLatin1String("id"));
        const QString op = message.value(QLatin1String("op")).toString();
        if (op == QLatin1String("create")) {
            channel->reply(id, m_progId);
        } else if (op == QLatin1String("identify")) {
            channel->reply(id, m_plugin.Identify());
        } else if (op == QLatin1String("run")) {
            const QJsonObject host = message.value(QLatin1String("host")).toObject();
            auto objHost = std::make_shared<Ipc::HostForm>(host.value(QLatin1String("endpoint")).toString(),
                                                           host.value(QLatin1String("form")).toString());
            QPointer<Ipc::Channel> guard(channel);
            const QString result = m_plugin.Run(objHost);
            if (guard)
                channel->reply(id, result);
        } else {
            channel->fail(id, QStringLiteral("Operação desconhecida: %1").arg(op));
        }
    }

    bool hasWindows() const
    {
        return !Ipc::topLevelWindows().isEmpty();
    }

    void endWhenIdle()
    {
        if (m_ending || m_objects > 0 || hasWindows())
            return;
        if (!m_hadObject && m_started.elapsed() < firstObjectWaitMs)
            return;
        m_ending = true;
        // Stop listening first, so a late client starts a fresh server instead of reaching this one.
        m_server.close();
        Ipc::stopServing();
        m_app.quit();
    }

    QApplication& m_app;
    clsPluginInterface& m_plugin;
    QString m_progId;
    Ipc::Server m_server;
    QTimer m_idleCheck;
    QElapsedTimer m_started;
    int m_objects = 0;
    bool m_hadObject = false;
    bool m_ending = false;
};

// One server per class: the lock outlives nothing but its process.
bool lockClass(const QString& progId)
{
    const QString path = Ipc::path(progId.toLower() + QStringLiteral(".lock"));
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // We are started when no server answered; a holder is then one that is
    // ending, after it stopped listening: wait a little for it to go.
    for (int tries = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
        if (errno != EWOULDBLOCK || tries >= 150) {
            ::close(fd);
            return false;
        }
        ::usleep(20 * 1000);
    }
    return true;   // held until the process ends
}

} // namespace

QString startedAloneText()
{
    return QStringLiteral("Este plugin é aberto pelo Corvane: clique no botão PlugIns da barra do Corvane "
                          "e escolha-o na Lista de Plugins.");
}

int exec(QApplication& app, clsPluginInterface& plugin)
{
    // The class is named after the executable as it was started (a copy or a link keeps its own name).
    const QString name = QFileInfo(app.arguments().value(0)).fileName();
    if (!app.arguments().mid(1).contains(QLatin1String(hostArgument))) {
        // Its window needs the host that runs it; the box is this process's
        // only window, so the suite's closes and lists see it.
        Ipc::serveProcess(name);
        Dialogs::msgBox(Forms::OwnsItself, startedAloneText(), Msg::Information);
        Ipc::stopServing();
        return 0;
    }
    const QString progId = name + QStringLiteral(".clsPluginInterface");
    if (!lockClass(progId))
        return 0;
    app.setQuitOnLastWindowClosed(false);
    Ipc::serveProcess(name);
    ClassServer server(app, plugin, progId);
    if (!server.listen(nullptr))
        return 1;
    const int code = app.exec();
    Ipc::stopServing();
    return code;
}

}
