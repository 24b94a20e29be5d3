#include "shared/modShared.h"

namespace modShared {

QString todayKey(const QDate& today)
{
    return QStringLiteral("%1/%2/").arg(today.day(), 2, 10, QLatin1Char('0')).arg(today.month(), 2, 10, QLatin1Char('0'));
}

void resetAll()
{
    HasBirthdaysToday = HasPayablesToday = HasReceivablesToday = HasOverdueBills = false;
    RemindersAutoShown = AboutOpenedFromBook = NewAppointmentPending = false;
    SignFromAgendaPending = SignFromContactPending = false;
}

}
