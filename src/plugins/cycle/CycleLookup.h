#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class Database;

// The daily cycle without its window: which period holds at a moment, the
// text of a period, and the fixed week table the window draws.
namespace CycleLookup {

struct Period {
    QString letter;   // empty when the row has none
    QTime start;
    QTime finish;
};

// Weekday as the tables number it: 1 = Sunday ... 7 = Saturday.
int weekdayNumber(const QDate& date);

// The first row of oraculo2 whose slot holds the moment. Slots end on whole
// minutes, so the moment is compared without its seconds; both ends belong
// to the slot. nullopt (with the reason) when the query fails or no row holds.
std::optional<Period> findPeriod(const Database& db, const QTime& time, int weekday, QString* error = nullptr);

// The Texto of the first oraculo1 row whose periodo contains the letter
// (letter case ignored; the letter is data, never part of the pattern).
std::optional<QString> periodText(const Database& db, const QString& letter, QString* error = nullptr);

// The week table: slot 0-6 of weekday 1-7.
constexpr int SlotCount = 7;
QString slotCaption(int slot);               // "00:00 / 03:24"
QString weekdayCaption(int weekday);         // "Dom" ... "Sab"
QChar tableLetter(int weekday, int slot);    // 'A' ... 'G'
QTime slotStart(int slot);
QTime slotFinish(int slot);

}
