#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The sky panel's arithmetic: the sun sign and southern season of a day and
// the moon phase of the shown date. No widgets here, so the tables can be
// checked date by date; the agenda only shows what these return.

// Sign of the day by its ordinal in the year (not by month and day, which is
// why a leap year shifts the cusps from March on).
QString GetZodiacSign(const QDate& day);
// Sign of today on the suite's clock.
QString GetZodiacSign();

// Southern-hemisphere season of the day, by the same day ordinals as the signs.
QString GetSeason(const QDate& day);
QString GetSeason();

// The twelve sign names in zodiac order, from "Áries" to "Peixes".
const QStringList& ZodiacSigns();

// Picture file of a sign: its name in lower case without accents plus the
// extension ("Gêmeos", ".ico" -> "gemeos.ico"). Empty for any text that is
// not exactly one of the twelve names.
QString ZodiacFile(const QString& sign, const QString& extension);
inline QString ZodiacIcon(const QString& sign) { return ZodiacFile(sign, QStringLiteral(".ico")); }
inline QString ZodiacPicture(const QString& sign) { return ZodiacFile(sign, QStringLiteral(".jpg")); }

// "verao.ico" ... for a season name; empty for anything else.
QString SeasonIcon(const QString& season);
// "Estação (Sul) : " and the season.
QString SeasonHint(const QString& season);

// Neutral pictures the panel falls back to.
inline QString NeutralSeasonIcon() { return QStringLiteral("season.ico"); }
inline QString CycleIcon() { return QStringLiteral("ciclo1.ico"); }
inline QString CycleIconLit() { return QStringLiteral("ciclo2.ico"); }

// Synodic month in days.
constexpr double SynodicMonth = 29.5305888536061;
// Age 0 (a full moon) is 15/01/1900.
QDate MoonReference();

// Rounded moon age in days (0 to 30) of a date. Dates before the reference
// count by their distance from it, so they mirror the dates after it.
int MoonAge(const QDate& shown);

struct MoonPhase {
    int age = 0;
    QString caption;  // what lbllua shows, "Lua Cheia" ...
    QString holder;   // the hidden image whose picture Image1 copies, "ImgFull" ...
    QString picture;  // the file that hidden image loads, "luacheia.ico" ...
};

// The band of an age: 0-7 full, 8-15 waning, 16-22 new, 23 and more waxing.
MoonPhase MoonPhaseForAge(int age);
// What ShowMoonPhase puts on the panel for a shown date.
MoonPhase MoonPhaseOf(const QDate& shown);
// The four bands in order (full, waning, new, waxing), for loading the hidden images.
QList<MoonPhase> MoonPhases();
