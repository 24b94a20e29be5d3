#include "shared/modShared.h"

namespace modShared {

void resetAll()
{
    HasBirthdaysToday = HasPayablesToday = HasReceivablesToday = HasOverdueBills = false;
    RemindersAutoShown = AboutOpenedFromBook = NewAppointmentPending = false;
    SignFromAgendaPending = SignFromContactPending = false;
}

}
