#include "platform/ipc/Endpoint.h"

#include "platform/forms/Form.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/IpcFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <unistd.h>

namespace Ipc {

namespace {

const QString kOp = QStringLiteral("op");
constexpr int maxChannels = 32;
constexpr int idleChannelMs = 30000;

class ProcessEndpoint : public QObject {
public:
    explicit ProcessEndpoint(const QString& program)
        : m_program(program)
    {
        connect(&m_server, &Server::channel, this, &ProcessEndpoint::serve);
        // Every suite process may open a channel here, and a plug-in keeps one
        // to its host: bounded, and the idle ones closed (a reader reconnects).
        m_server.setChannelLimits(maxChannels, idleChannelMs);
    }

    bool listen(QString* error)
    {
        const QString path = Ipc::path(endpointName(), error);
        return !path.isEmpty() && m_server.listenAt(path, error);
    }

    QString expose(Form& form)
    {
        for (auto it = m_forms.begin(); it != m_forms.end();) {
            if (!it.value())
                it = m_forms.erase(it);
            else if (it.value() == &form)
                return it.key();
            else
                ++it;
        }
        // Random, so a token of a closed form or of an earlier process under the same pid names nothing.
        const QString token = QString::number(QRandomGenerator::system()->generate64(), 16);
        m_forms.insert(token, QPointer<Form>(&form));
        return token;
    }

private:
    void serve(Channel* channel)
    {
        connect(channel, &Channel::closed, channel, &QObject::deleteLater);
        connect(channel, &Channel::request, this, [this, channel](const QJsonObject& message) {
            answer(channel, message);
        });
    }

    void answer(Channel* channel, const QJsonObject& message)
    {
        const QJsonValue id = message.value(QLatin1String("id"));
        const QString op = message.value(kOp).toString();
        const QString caption = message.value(QLatin1String("caption")).toString();
        if (op == QLatin1String("hello")) {
            channel->reply(id, QJsonObject {{QStringLiteral("program"), m_program},
                                            {QStringLiteral("pid"), qint64(::getpid())}});
        } else if (op == QLatin1String("captions")) {
            QJsonArray captions;
            for (QWidget* w : topLevelWindows())
                captions.append(w->windowTitle());
            channel->reply(id, captions);
        } else if (op == QLatin1String("close")) {
            channel->reply(id, postCloseLocal(caption));
        } else if (op == QLatin1String("raise")) {
            channel->reply(id, raiseLocal(caption));
        } else if (op == QLatin1String("forward")) {
            const bool minimized = message.value(QLatin1String("window")).toString() == QLatin1String("minimized");
            channel->reply(id, forwardLocal(minimized ? WindowMode::MinimizedFocus : WindowMode::Normal));
        } else if (op == QLatin1String("member")) {
            const QString token = message.value(QLatin1String("form")).toString();
            const QString name = message.value(QLatin1String("name")).toString();
            QString error;
            // Checked before the form: a plug-in learns nothing of members it may not read.
            if (!isReadableHostMember(name)) {
                channel->fail(id, QStringLiteral("O formulário hospedeiro não oferece o membro \"%1\".").arg(name));
                return;
            }
            const auto value = readHostMember(m_forms.value(token).data(), name, &error);
            if (value)
                channel->reply(id, *value);
            else
                channel->fail(id, error);
        } else {
            channel->fail(id, QStringLiteral("Pedido desconhecido: %1").arg(op));
        }
    }

    QString m_program;
    Server m_server;
    QHash<QString, QPointer<Form>> m_forms;
};

ProcessEndpoint* g_endpoint = nullptr;

// A program's main window also answers to the program's title (property
// "applicationTitle"), as the launcher closes the diary by it whatever its
// window's caption.
bool titleMatches(const QWidget* w, const QString& caption)
{
    if (caption.isEmpty())
        return false;
    if (w->windowTitle().compare(caption, Qt::CaseInsensitive) == 0)
        return true;
    const QString title = w->property("applicationTitle").toString();
    return !title.isEmpty() && title.compare(caption, Qt::CaseInsensitive) == 0;
}

} // namespace

QString endpointName(qint64 pid)
{
    return QStringLiteral("proc-%1").arg(pid);
}

QString endpointName()
{
    return endpointName(::getpid());
}

bool serveProcess(const QString& program, QString* error)
{
    if (g_endpoint)
        return true;
    auto* endpoint = new ProcessEndpoint(program);
    if (!endpoint->listen(error)) {
        delete endpoint;
        return false;
    }
    g_endpoint = endpoint;
    return true;
}

void stopServing()
{
    delete g_endpoint;
    g_endpoint = nullptr;
}

bool isServing()
{
    return g_endpoint != nullptr;
}

QList<QWidget*> topLevelWindows()
{
    QList<QWidget*> result;
    for (Form* f : FormRegistry::instance().forms())
        if (!f->isUnloading())
            result.append(f);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || !w->isVisible() || result.contains(w))
            continue;
        if (auto* f = qobject_cast<Form*>(w); f && f->isUnloading())
            continue;
        result.append(w);
    }
    return result;
}

namespace {

QString& comingTitle()
{
    static QString title;
    return title;
}

bool titleMatchesComing(const QString& caption)
{
    return !comingTitle().isEmpty() && comingTitle().compare(caption, Qt::CaseInsensitive) == 0;
}

// A message, input or file box: it waits for the user's answer, which no
// request from outside gives in the user's place.
bool isBox(const QWidget* w)
{
    return qobject_cast<const QDialog*>(w) != nullptr;
}

QWidget* windowCalled(const QString& caption)
{
    for (QWidget* w : topLevelWindows())
        if (!isBox(w) && titleMatches(w, caption))
            return w;
    return nullptr;
}

bool boxCalled(const QString& caption)
{
    for (QWidget* w : topLevelWindows())
        if (isBox(w) && w->isVisible() && titleMatches(w, caption))
            return true;
    return false;
}

} // namespace

void setComingWindowTitle(const QString& title)
{
    comingTitle() = title;
}

bool postCloseLocal(const QString& caption)
{
    if (QWidget* w = windowCalled(caption)) {
        // Not at once: a load or a call of this program may be waiting on the stack.
        Forms::postClose(w);
        return true;
    }
    // A box under that caption before the window is there (a start-up
    // warning under the program's title): the request is for the window
    // the program opens after the user's answer, when that window answers
    // to the caption; else nothing would close and the request is refused.
    if (boxCalled(caption) && titleMatchesComing(caption)) {
        Forms::whenClosesMayRun([caption] {
            if (QWidget* w = windowCalled(caption))
                Forms::postClose(w);
        });
        return true;
    }
    return false;
}

namespace {
// False when the window stays hidden: a hidden window that is not a
// program's main window comes back only through its opener, which names
// its owner.
bool bringForward(QWidget* w)
{
    if (auto* f = qobject_cast<Form*>(w)) {
        if (f->bringToFront())
            return true;
        if (!f->isMainWindow())
            return false;
        f->showModeless(Forms::OwnsItself);
        return true;
    }
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}
}

bool raiseLocal(const QString& caption)
{
    for (QWidget* w : topLevelWindows())
        if (titleMatches(w, caption) && bringForward(w))
            return true;
    return false;
}

namespace {
std::function<bool(WindowMode)>& forwardHandler()
{
    static std::function<bool(WindowMode)> handler;
    return handler;
}
}

void setForwardHandler(std::function<bool(WindowMode)> handler)
{
    forwardHandler() = std::move(handler);
}

bool forwardLocal(WindowMode mode)
{
    if (const auto handler = forwardHandler())
        return handler(mode);
    for (QWidget* w : topLevelWindows())
        if (w->isVisible()) {
            bringForward(w);
            return true;
        }
    return false;
}

QString exposeForm(Form& form)
{
    if (!g_endpoint)
        serveProcess(QCoreApplication::applicationName());
    return g_endpoint ? g_endpoint->expose(form) : QString();
}

bool isReadableHostMember(const QString& name)
{
    static const QSet<QString> readable {QStringLiteral("caption"), QStringLiteral("lblnick"),
                                         QStringLiteral("txtstatus"), QStringLiteral("lbldata"),
                                         QStringLiteral("txthora")};
    return readable.contains(name.toLower());
}

std::optional<QString> readHostMember(Form* form, const QString& name, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<QString> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!isReadableHostMember(name))
        return fail(QStringLiteral("O formulário hospedeiro não oferece o membro \"%1\".").arg(name));
    if (!form || form->isUnloading())
        return fail(QStringLiteral("O formulário hospedeiro foi fechado."));
    if (name.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0)
        return form->caption();
    // The name comes from a plug-in: one the form lacks is the plug-in's
    // error to hear, not a link of this program.
    QObject* member = form->member(name);
    if (auto* label = qobject_cast<QLabel*>(member))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(member))
        return edit->text();
    if (member) {
        const QVariant text = member->property("text");
        if (text.isValid())
            return text.toString();
        const QVariant plain = member->property("plainText");
        if (plain.isValid())
            return plain.toString();
    }
    return fail(QStringLiteral("O formulário hospedeiro não tem o membro \"%1\".").arg(name));
}

}
