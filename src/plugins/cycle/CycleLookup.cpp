/*
 * Finds the period of the daily cycle that holds at a moment, fetches its text, and works out the
 * fixed week table. The two lookups query the database; the captions, slot times and letters come
 * from constants here. A date goes through weekdayNumber to findPeriod, whose letter can then be
 * given to periodText. Nothing is kept between calls.
 */
#include "plugins/cycle/CycleLookup.h"

#include "platform/db/Database.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Recordset.h"

namespace CycleLookup {

namespace {

struct Slot {
    int startMinutes;
    int finishMinutes;
};
// Both ends belong to a slot and the next one starts a minute later, so the seven cover 00:00 to
// 23:59 without gap or overlap.
constexpr Slot kSlots[SlotCount] = {
    {0 * 60 + 0, 3 * 60 + 24},    {3 * 60 + 25, 6 * 60 + 50},   {6 * 60 + 51, 10 * 60 + 16},
    {10 * 60 + 17, 13 * 60 + 40}, {13 * 60 + 41, 17 * 60 + 7}, {17 * 60 + 8, 20 * 60 + 33},
    {20 * 60 + 34, 23 * 60 + 59},
};

QTime fromMinutes(int minutes)
{
    return QTime(minutes / 60, minutes % 60);
}

// The text as a LIKE pattern, every letter of it taken literally.
QString containsPattern(const QString& text)
{
    return Db::likePattern(text, Db::Wildcards::Literal);
}

} // namespace

int weekdayNumber(const QDate& date)
{
    // Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;   // Qt: Monday 1 ... Sunday 7
}

std::optional<Period> findPeriod(const Database& db, const QTime& time, int weekday, QString* error)
{
    if (!time.isValid()) {
        if (error)
            *error = QStringLiteral("hora inválida");
        return std::nullopt;
    }
    // 03:24:30 becomes 03:24 and so still matches a row that finishes at 03:24.
    const QTime minute(time.hour(), time.minute());
    auto rs = db.openRecordset(QStringLiteral("select periodo, start, finish from oraculo2 "
                                              "where start <= ? and finish >= ? and dayweek = ?"),
                               {minute, minute, weekday});
    if (!rs->isOpen() || rs->isEOF()) {
        if (error)
            *error = rs->isOpen() ? QStringLiteral("nenhum período") : rs->lastError();
        return std::nullopt;
    }
    Period p;
    const QVariant letter = rs->value(QStringLiteral("periodo"));
    p.letter = letter.isNull() ? QString() : letter.toString();
    p.start = rs->value(QStringLiteral("start")).toTime();
    p.finish = rs->value(QStringLiteral("finish")).toTime();
    return p;
}

std::optional<QString> periodText(const Database& db, const QString& letter, QString* error)
{
    auto rs = db.openRecordset(QStringLiteral("select Texto from oraculo1 where periodo like '%' || ? || '%' escape '\\'"),
                               {containsPattern(letter)});
    if (!rs->isOpen() || rs->isEOF()) {
        if (error)
            *error = rs->isOpen() ? QStringLiteral("nenhum texto") : rs->lastError();
        return std::nullopt;
    }
    // A null Texto comes back as an empty string, not as nullopt.
    return rs->value(QStringLiteral("Texto")).toString();
}

// A slot outside 0-6 has invalid times, which print as nothing and leave just the separator.
QString slotCaption(int slot)
{
    return slotStart(slot).toString(QStringLiteral("HH:mm")) + QStringLiteral(" / ")
           + slotFinish(slot).toString(QStringLiteral("HH:mm"));
}

QString weekdayCaption(int weekday)
{
    static const char* const names[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(names[weekday - 1]) : QString();
}

// Monday (2) at slot 0 gives (6 + 3 + 0) % 7 = 2, the letter C, and slot 1 gives D. Expects
// weekday 1-7 and slot 0-6.
QChar tableLetter(int weekday, int slot)
{
    // Sunday starts at G; each weekday three letters after the one before.
    return QChar(u'A' + (6 + 3 * (weekday - 1) + slot) % 7);
}

QTime slotStart(int slot)
{
    return slot >= 0 && slot < SlotCount ? fromMinutes(kSlots[slot].startMinutes) : QTime();
}

QTime slotFinish(int slot)
{
    return slot >= 0 && slot < SlotCount ? fromMinutes(kSlots[slot].finishMinutes) : QTime();
}

}
