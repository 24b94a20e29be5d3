#include "platform/services/Mail.h"

#include <QProcess>
#include <QStandardPaths>

namespace Mail {

namespace {
Client*& current()
{
    static Client* c = nullptr;
    return c;
}
}

QStringList XdgEmailClient::arguments(const Message& message)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
    // Addresses last, as xdg-email reads them; an address that looks like an
    // option is not passed on.
    for (const QString& to : message.to)
        if (!to.isEmpty() && !to.startsWith(QLatin1Char('-')))
            args << to;
    return args;
}

bool XdgEmailClient::compose(const Message& message, QString* error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nenhum programa de e-mail foi encontrado.");
        return false;
    }
    if (!QProcess::startDetached(program, arguments(message))) {
        if (error)
            *error = QStringLiteral("O programa de e-mail não pôde ser iniciado.");
        return false;
    }
    return true;
}

bool FakeClient::compose(const Message& message, QString* error)
{
    if (m_fails) {
        if (error)
            *error = QStringLiteral("Nenhum programa de e-mail foi encontrado.");
        return false;
    }
    m_composed.append(message);
    return true;
}

void setClient(Client* client)
{
    current() = client;
}

Client& client()
{
    static XdgEmailClient real;
    return current() ? *current() : real;
}

bool compose(const Message& message, QString* error)
{
    return client().compose(message, error);
}

}
