#pragma once
#include <QDate>
#include <QString>
#include <optional>

// What the record view derives from a contact's stored values.
namespace ContactRecord {

// The birth date as stored (dd/mm/yyyy); nullopt when it is incomplete or
// not a real day ("05/03/____", "31/02/1990").
std::optional<QDate> birthDate(const QString& stored);

// Whole years by calendar months: the day of the month plays no part, so
// the age goes up on the first day of the birth month. A birth date in the
// future gives a negative age. nullopt without a valid birth date.
std::optional<int> age(const QString& storedBirthDate, const QDate& today);

// The zodiac sign of a birth date by month and day (the year plays no
// part); empty without a valid birth date.
QString sign(const QString& storedBirthDate);

// A telephone or fax number as the book shows it: the number alone without
// an area code, else the area code, "-" and the number ("12-345"; an area
// code alone gives "11-").
QString shownNumber(const QString& areaCode, const QString& number);

// The icon file of a sign name, compared exactly (case and accents count);
// empty for any other text.
QString signIconFile(const QString& sign);

}
