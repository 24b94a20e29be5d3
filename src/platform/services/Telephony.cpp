#include "platform/services/Telephony.h"

#include "platform/services/Settings.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace Telephony {

namespace {
Dialer*& current()
{
    static Dialer* d = nullptr;
    return d;
}
}

bool isDialableNumber(const QString& number)
{
    bool digit = false;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (!QStringLiteral("+-, ()").contains(c))
            return false;
    }
    return digit;
}

QStringList DesktopDialer::commandLine(const QString& command, const QString& number)
{
    QStringList line = QProcess::splitCommand(command);
    if (!line.isEmpty())
        line << number;
    return line;
}

QString DesktopDialer::telAddress(const QString& number)
{
    QString compact = number;
    compact.remove(QLatin1Char(' '));
    return QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(compact, "+-,()"));
}

int DesktopDialer::requestCall(const QString& number, const QString& app, const QString& party,
                               const QString& comment)
{
    Q_UNUSED(app) Q_UNUSED(party) Q_UNUSED(comment)
    const QStringList line = commandLine(InstallationSettings::instance().dialCommand(), number);
    if (!line.isEmpty())
        return QProcess::startDetached(line.first(), line.mid(1)) ? Ok : NoDialer;
    return QDesktopServices::openUrl(QUrl(telAddress(number), QUrl::StrictMode)) ? Ok : NoDialer;
}

void setDialer(Dialer* dialer)
{
    current() = dialer;
}

int requestCall(const QString& number, const QString& app, const QString& party, const QString& comment)
{
    if (!isDialableNumber(number))
        return InvalidNumber;
    static DesktopDialer desktop;
    Dialer& dialer = current() ? *current() : desktop;
    return dialer.requestCall(number, app, party, comment);
}

}
