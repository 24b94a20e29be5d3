/*
 * Hands a telephone number to the installation's dial command or to the desktop's tel: handler,
 * and turns the outcome into a result code. The free requestMakeCall() checks the number and
 * passes it to dialer(), which is the object given to setDialer() or a shared DesktopDialer. Only
 * the pointer is stored, so a dialer that was set must stay alive until it is replaced.
 */
#include "platform/services/Telephony.h"

#include "platform/services/Settings.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace Telephony {

namespace {

Dialer*& current()
{
    static Dialer* d = nullptr;
    return d;
}

// Whether the desktop has a program for tel: addresses.
bool desktopHandlesTel()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")});
    // Blocks the caller for up to three seconds, then kills the query and gives it one more second
    // to end before the QProcess is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Empty output means that no default program is registered for tel:.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool isDialable(const QString& number)
{
    static const QRegularExpression allowed(QStringLiteral(R"(^[0-9 +\-().,]*[0-9][0-9 +\-().,]*$)"));
    // A leading "-" would reach a dial command as an option.
    return allowed.match(number).hasMatch() && !number.trimmed().startsWith(QLatin1Char('-'));
}

int DesktopDialer::requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                                   const QString& comment)
{
    Q_UNUSED(application)
    Q_UNUSED(calledParty)
    Q_UNUSED(comment)
    // The number is stored data: only a plain telephone number goes on.
    if (!isDialable(address))
        return InvalidAddress;
    const QString command = InstallationSettings::instance().dialCommand().trimmed();
    // A configured command is final: if it cannot be started the result is NoDialer, with no
    // second try through tel:.
    if (!command.isEmpty()) {
        QStringList args = QProcess::splitCommand(command);
        if (args.isEmpty())
            return NoDialer;
        const QString program = args.takeFirst();
        args << address;
        // Ok means only that the program was started; its exit code is not seen.
        return QProcess::startDetached(program, args) ? Ok : NoDialer;
    }
    if (!desktopHandlesTel())
        return NoDialer;
    // Encoding keeps "+" and blanks intact within the address: "+55 11" gives "tel:%2B55%2011".
    const QUrl url(QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(address)));
    return QDesktopServices::openUrl(url) ? Ok : NoDialer;
}

int FakeDialer::requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                                const QString& comment)
{
    m_calls.append({address, application, calledParty, comment});
    return m_result;
}

void setDialer(Dialer* dialer)
{
    current() = dialer;
}

Dialer& dialer()
{
    static DesktopDialer desktop;
    return current() ? *current() : desktop;
}

int requestMakeCall(const QString& address, const QString& application, const QString& calledParty,
                    const QString& comment)
{
    // Stored or pasted text never reaches a dialer unless it is a number.
    if (!isDialable(address))
        return InvalidAddress;
    return dialer().requestMakeCall(address, application, calledParty, comment);
}

}
