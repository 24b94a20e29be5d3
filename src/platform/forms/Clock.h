#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// The one source of "now" and "today"; tests pin it.
namespace Clock {
QDateTime now();
QDate today();
QTime time();
// Freezes the clock at the given moment (tests).
void set(const QDateTime& moment);
// Back to the system clock.
void reset();
}
