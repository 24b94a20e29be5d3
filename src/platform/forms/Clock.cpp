/*
 * Answers date and time questions through one lookup, which returns the pinned moment while one is
 * set and the system's local time otherwise.
 */
#include "platform/forms/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime>& pinned()
{
    static std::optional<QDateTime> value;
    return value;
}
}

namespace Clock {

QDateTime now()
{
    return pinned() ? *pinned() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

void set(const QDateTime& moment)
{
    pinned() = moment;
}

void reset()
{
    pinned().reset();
}

} // namespace Clock
