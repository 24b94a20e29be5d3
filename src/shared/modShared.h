#pragma once
#include <QDate>
#include <QString>

// Flags the main program's windows pass to each other: the start-up reminders
// travel from the launcher and the reminders window to the books, which read
// and reset them when they are activated.
namespace modShared {
inline bool HasBirthdaysToday = false;
inline bool HasPayablesToday = false;
inline bool HasReceivablesToday = false;
inline bool HasOverdueBills = false;
inline bool RemindersAutoShown = false;
inline bool AboutOpenedFromBook = false;
inline bool NewAppointmentPending = false;
inline bool SignFromAgendaPending = false;
inline bool SignFromContactPending = false;

// Today's day and month, two digits each, each followed by "/" ("05/03/"):
// the pattern of every birthday query.
QString todayKey(const QDate& today);

// All back to their start values (a new start of the program, or a test).
void resetAll();

// The alarm's sound: "alarme.wav" of the program folder, without waiting;
// a new call cuts the last; a missing file beeps.
void PlayAlarmSound();
// Asks the system to shut down with the installation's command, unless a
// request is still running. Failures reach SystemShutdown::service().failed.
void ShutDownSystem();
}
