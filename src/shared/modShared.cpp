/*
 * Holds what the main program's windows share: the day key for birthday queries, the reset of the
 * shared flags, the alarm sound and the shutdown request.
 */
#include "shared/modShared.h"

#include "platform/forms/Paths.h"
#include "platform/services/Shutdown.h"
#include "platform/services/Sound.h"

namespace modShared {

// Zero padding keeps the positions fixed: 5 March gives "05/03/", from which FormSol cuts the
// month at position 3.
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

void PlayAlarmSound()
{
    Sound::playWave(Paths::join(Paths::programFolder(), QStringLiteral("alarme.wav")));
}

void ShutDownSystem()
{
    SystemShutdown::Service& s = SystemShutdown::service();
    if (!s.isRunning())
        s.request();
}

}
