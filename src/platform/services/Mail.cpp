#include "platform/services/Mail.h"

#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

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

QString notTakenText()
{
    return QStringLiteral("Nenhum programa de e-mail aceitou a mensagem.");
}

namespace {
// Later, from the event loop, as long as `context` lives.
void answerLater(QObject* context, const Answer& answer, bool taken, const QString& error)
{
    if (!answer)
        return;
    QTimer::singleShot(0, context, [answer, taken, error] { answer(taken, error); });
}
}

void XdgEmailClient::compose(const Message& message, Answer answer)
{
    QObject* app = QCoreApplication::instance();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        answerLater(app, answer, false, QStringLiteral("Nenhum programa de e-mail foi encontrado."));
        return;
    }
    if (!fitsHandOver(message)) {
        answerLater(app, answer, false, QStringLiteral("O e-mail é grande demais para ser passado ao programa de e-mail."));
        return;
    }
    // Owned by nothing, so the end of this program never ends the helper
    // (nor the mail program it may wait on); no pipes, so neither writes
    // into one nobody reads.
    auto* helper = new QProcess;
    helper->setProgram(program);
    helper->setArguments(arguments(message));
    helper->setStandardInputFile(QProcess::nullDevice());
    helper->setStandardOutputFile(QProcess::nullDevice());
    helper->setStandardErrorFile(QProcess::nullDevice());
    auto answered = std::make_shared<bool>(false);
    auto tell = [answer, answered](bool taken, const QString& error) {
        if (*answered || !answer)
            return;
        *answered = true;
        answer(taken, error);
    };
    QObject::connect(helper, &QProcess::finished, helper, [helper, tell](int code, QProcess::ExitStatus status) {
        helper->deleteLater();
        const bool taken = status == QProcess::NormalExit && code == 0;
        tell(taken, taken ? QString() : notTakenText());
    });
    QObject::connect(helper, &QProcess::errorOccurred, helper, [helper, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        helper->deleteLater();
        tell(false, QStringLiteral("O programa de e-mail não pôde ser iniciado."));
    });
    helper->start();
}

void FakeClient::compose(const Message& message, Answer answer)
{
    if (m_fails) {
        answerLater(&m_answers, answer, false, notTakenText());
        return;
    }
    m_composed.append(message);
    answerLater(&m_answers, answer, true, QString());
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

void compose(const Message& message, Answer answer)
{
    client().compose(message, std::move(answer));
}

void composeFrom(QWidget* window, const Message& message)
{
    QPointer<QWidget> asking(window);
    compose(message, [asking](bool taken, const QString& error) {
        if (taken || !asking)
            return;
        Dialogs::msgBox(asking, error.isEmpty() ? notTakenText() : error, Msg::Exclamation);
    });
}

}
