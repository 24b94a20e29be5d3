#pragma once
#include <QDate>
#include <QString>

class Database;

// The four start-up reminder counts of the main book, shared by the launcher
// and the reminders window.
namespace Reminders {
enum class Query { Birthdays, PayablesToday, ReceivablesToday, Overdue };

// Rows of the reminder query, for a key as modShared::todayKey builds it;
// 0 when there are none, -1 when it cannot run
// (no database, a damaged file).
int count(Database& db, Query query, const QString& todayKey, const QDate& today);
}
