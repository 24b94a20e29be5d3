#include "platform/ipc/Automation.h"

#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFolder.h"
#include "platform/ipc/StartProgram.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

namespace Ipc {

namespace {

const QString kSuffix = QStringLiteral(".clsPluginInterface");
int g_startTimeoutMs = 10000;
// Identify is quick; Run shows a window, whose load may open a database.
constexpr int kIdentifyMs = 10000;
constexpr int kRunMs = 60000;
constexpr int kMemberMs = 5000;

QString cannotCreate(const QString& progId, const QString& why)
{
    return QStringLiteral("Não foi possível criar o objeto %1: %2").arg(progId, why);
}

// Lets this process answer others for a moment without taking user input.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The handshake: the server names its class, so a socket of another kind is not taken for it.
bool handshake(Channel& channel, const QString& progId, QString* error)
{
    const auto answer = channel.call(QJsonObject {{QStringLiteral("op"), QStringLiteral("create")}}, kIdentifyMs, error);
    if (!answer)
        return false;
    if (answer->toString().compare(progId, Qt::CaseInsensitive) != 0) {
        if (error)
            *error = QStringLiteral("o servidor atende outra classe (%1).").arg(answer->toString());
        return false;
    }
    return true;
}

} // namespace

QString pluginExecutableName(const QString& progId)
{
    if (!progId.endsWith(kSuffix, Qt::CaseInsensitive))
        return {};
    const QString base = progId.left(progId.size() - kSuffix.size());
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.startsWith(QLatin1Char('.')) || base.contains(QChar(0)))
        return {};
    return base;
}

AutomationObject::AutomationObject(const QString& progId, Channel* channel)
    : m_progId(progId)
    , m_channel(channel)
{
}

AutomationObject::~AutomationObject() = default;

void AutomationObject::setStartTimeout(int ms)
{
    g_startTimeoutMs = ms;
}

int AutomationObject::startTimeoutMs()
{
    return g_startTimeoutMs;
}

std::unique_ptr<AutomationObject> AutomationObject::create(const QString& progId, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<AutomationObject> {
        if (error)
            *error = cannotCreate(progId, why);
        return nullptr;
    };
    const QString base = pluginExecutableName(progId);
    if (base.isEmpty())
        return fail(QStringLiteral("identificador inválido."));
    const QString socket = progId.toLower();
    QString why;
    if (Ipc::path(socket, &why).isEmpty())
        return fail(why);

    // A server that is ending may drop the first connection: then start afresh once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (std::unique_ptr<Channel> channel {Channel::open(socket)}) {
            if (handshake(*channel, progId, &why))
                return std::unique_ptr<AutomationObject>(new AutomationObject(progId, channel.release()));
            if (channel->isOpen())
                return fail(why);
            continue;
        }
        const QString file = programFile(base);
        if (file.isEmpty())
            return fail(QStringLiteral("o arquivo %1 não existe.").arg(Paths::inProgramFolder(base)));
        if (!QFileInfo(file).isExecutable())
            return fail(QStringLiteral("o arquivo %1 não é um programa.").arg(file));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_FOLDER"), Paths::programFolder());
        env.remove(QStringLiteral("CORVANE_WINDOW"));
        process.setProgram(file);
        process.setWorkingDirectory(Paths::programFolder());
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        if (!process.startDetached(&pid))
            return fail(QStringLiteral("o programa %1 não pôde ser iniciado (%2).").arg(file, process.errorString()));

        QElapsedTimer waited;
        waited.start();
        int step = 2;
        std::unique_ptr<Channel> channel;
        while (!(channel = std::unique_ptr<Channel>(Channel::open(socket)))) {
            if (!processAlive(pid)) {
                // Another process of the plug-in may have served the class and let this one end.
                channel.reset(Channel::open(socket));
                if (channel)
                    break;
                return fail(QStringLiteral("o programa %1 terminou sem atender.").arg(file));
            }
            if (waited.elapsed() >= g_startTimeoutMs) {
                // Started for this object and never served it: do not leave it behind.
                ::kill(pid_t(pid), SIGTERM);
                return fail(QStringLiteral("o programa %1 não respondeu em %2.").arg(file, secondsText(g_startTimeoutMs)));
            }
            pause(step);
            step = qMin(step * 2, 20);
        }
        if (handshake(*channel, progId, &why))
            return std::unique_ptr<AutomationObject>(new AutomationObject(progId, channel.release()));
        if (channel->isOpen())
            return fail(why);
    }
    return fail(why);
}

std::optional<QString> AutomationObject::callText(const QString& op, const QJsonObject& arguments, int timeoutMs,
                                                  QString* error)
{
    QJsonObject request = arguments;
    request.insert(QStringLiteral("op"), op);
    QString why;
    const auto answer = m_channel->call(request, timeoutMs, &why);
    if (!answer) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    return answer->toString();
}

std::optional<QString> AutomationObject::identify(QString* error)
{
    return callText(QStringLiteral("identify"), {}, kIdentifyMs, error);
}

std::optional<QString> AutomationObject::run(Form& host, QString* error)
{
    const QString token = exposeForm(host);
    if (token.isEmpty()) {
        if (error)
            *error = QStringLiteral("O formulário hospedeiro não pode ser oferecido ao plug-in.");
        return std::nullopt;
    }
    const QJsonObject hostAddress {{QStringLiteral("endpoint"), endpointName()}, {QStringLiteral("form"), token}};
    return callText(QStringLiteral("run"), QJsonObject {{QStringLiteral("host"), hostAddress}}, kRunMs, error);
}

HostForm::HostForm(QString endpoint, QString token)
    : m_endpoint(std::move(endpoint))
    , m_token(std::move(token))
{
}

HostForm::~HostForm() = default;

std::optional<QString> HostForm::caption(QString* error)
{
    return read(QStringLiteral("Caption"), error);
}

std::optional<QString> HostForm::read(const QString& member, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<QString> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // Only names the host's endpoint could have given: never a path.
    static const QRegularExpression endpointPattern(QStringLiteral("^proc-\\d+$"));
    if (!endpointPattern.match(m_endpoint).hasMatch())
        return fail(QStringLiteral("Endereço do hospedeiro inválido."));
    if (!isReadableHostMember(member))
        return fail(QStringLiteral("O formulário hospedeiro não oferece o membro \"%1\".").arg(member));
    const QJsonObject request {{QStringLiteral("op"), QStringLiteral("member")},
                               {QStringLiteral("form"), m_token},
                               {QStringLiteral("name"), member}};
    // The host closes channels left idle: a closed one is opened afresh, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_channel || !m_channel->isOpen()) {
            m_channel.reset(Channel::open(m_endpoint));
            if (!m_channel)
                return fail(QStringLiteral("O programa hospedeiro não está mais em execução."));
        }
        QString why;
        const auto answer = m_channel->call(request, kMemberMs, &why);
        if (answer)
            return answer->toString();
        if (m_channel->isOpen())
            return fail(why);
    }
    return fail(QStringLiteral("O programa hospedeiro não está mais em execução."));
}

}
