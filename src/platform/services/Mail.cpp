#include "platform/services/Mail.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace Mail {

namespace {
Client*& current()
{
    static Client* c = nullptr;
    return c;
}

bool isMailto(const QString& text)
{
    return text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}
}

QStringList recipientsOf(const QString& to)
{
    const QString t = to.trimmed();
    if (!isMailto(t))
        return t.isEmpty() ? QStringList() : QStringList{t};
    // Only the addresses of a mailto: value; what follows them (subject,
    // body, attach, other headers) is dropped.
    QString part = t.mid(7);
    const qsizetype end = part.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        part.truncate(end);
    QStringList addresses;
    for (const QString& a : QUrl::fromPercentEncoding(part.toUtf8()).split(QLatin1Char(',')))
        if (!a.trimmed().isEmpty())
            addresses << a.trimmed();
    return addresses;
}

QString mailtoUri(const Message& message)
{
    // Every byte but the unreserved ones is %-escaped, so the helper, which
    // runs what it gets through its shell's echo (where a backslash starts
    // an escape and "\c" ends the text), passes the texts on byte for byte.
    auto encode = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QStringList to;
    // Only the addresses of a mailto: value, each escaped as a plain one, so
    // its query never adds a header or an attachment; an address that looks
    // like an option is not passed on.
    for (const QString& stored : message.to)
        for (const QString& address : recipientsOf(stored))
            if (!address.startsWith(QLatin1Char('-')) && !isMailto(address))
                to << encode(address);
    QStringList fields;
    if (!message.subject.isEmpty())
        fields << QStringLiteral("subject=") + encode(message.subject);
    if (!message.body.isEmpty())
        fields << QStringLiteral("body=") + encode(message.body);
    QString uri = QStringLiteral("mailto:") + to.join(QLatin1Char(','));
    if (!fields.isEmpty())
        uri += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return uri;
}

bool fitsHandOver(const Message& message)
{
    return mailtoUri(message).size() <= MaxUriLength;
}

QStringList XdgEmailClient::arguments(const Message& message)
{
    // The texts go as one mailto: address that is already escaped; the
    // helper adds the attachments to it.
    QStringList args{mailtoUri(message)};
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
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
    if (!fitsHandOver(message)) {
        if (error)
            *error = QStringLiteral("O e-mail é grande demais para ser passado ao programa de e-mail.");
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
