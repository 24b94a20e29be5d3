/*
 * Checks the date arithmetic behind the agenda's sky panel: zodiac sign, southern season and moon
 * phase for a date, and the picture file each name leads to. Cusp tables written as calendar dates
 * go through checkCusps, once for a common year and once for a leap year, while the moon is
 * checked by its distance in days from 15/01/1900. The calls without a date read the shared Clock,
 * so a test that sets it must reset it. The last test links the names to real image files in the
 * program folder.
 */
#include "agenda/CalendarComputations.h"
#include "platform/forms/Clock.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QDate d(int day, int month, int year) { return QDate(year, month, day); }

struct Cusp {
    int day, month;
    const char* before;  // sign or season of the day before
    const char* from;    // sign or season from this day on
};

// First day of each sign, read off the calendar dates (not the day ordinals).
const Cusp SignsCommon[] = {
    {21, 1, "Capricórnio", "Aquário"}, {20, 2, "Aquário", "Peixes"}, {20, 3, "Peixes", "Áries"},
    {19, 4, "Áries", "Touro"}, {20, 5, "Touro", "Gêmeos"}, {21, 6, "Gêmeos", "Câncer"},
    {22, 7, "Câncer", "Leão"}, {22, 8, "Leão", "Virgem"}, {22, 9, "Virgem", "Libra"},
    {23, 10, "Libra", "Escorpião"}, {22, 11, "Escorpião", "Sagitário"}, {21, 12, "Sagitário", "Capricórnio"},
};
// From March on each cusp falls one date earlier than in SignsCommon, because the sign changes on
// the same day of the year: 20/03/2003 and 19/03/2004 are both day 79. The January and February
// rows lie before 29/02 and stay the same.
const Cusp SignsLeap[] = {
    {21, 1, "Capricórnio", "Aquário"}, {20, 2, "Aquário", "Peixes"}, {19, 3, "Peixes", "Áries"},
    {18, 4, "Áries", "Touro"}, {19, 5, "Touro", "Gêmeos"}, {20, 6, "Gêmeos", "Câncer"},
    {21, 7, "Câncer", "Leão"}, {21, 8, "Leão", "Virgem"}, {21, 9, "Virgem", "Libra"},
    {22, 10, "Libra", "Escorpião"}, {21, 11, "Escorpião", "Sagitário"}, {20, 12, "Sagitário", "Capricórnio"},
};
const Cusp SeasonsCommon[] = {
    {20, 3, "Verão", "Outono"}, {21, 6, "Outono", "Inverno"},
    {22, 9, "Inverno", "Primavera"}, {21, 12, "Primavera", "Verão"},
};
const Cusp SeasonsLeap[] = {
    {19, 3, "Verão", "Outono"}, {20, 6, "Outono", "Inverno"},
    {21, 9, "Inverno", "Primavera"}, {20, 12, "Primavera", "Verão"},
};

// Tests both sides of each boundary, so a cusp that is off by one day in either direction fails:
// for 20/03/2003 the 19th must still give Peixes and the 20th Áries. Taking the array by reference
// keeps its length N, which the range loop needs.
template <typename F, std::size_t N>
void checkCusps(F compute, const Cusp (&cusps)[N], int year)
{
    for (const Cusp& c : cusps) {
        const QDate first = d(c.day, c.month, year);
        SCOPED_TRACE(first.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
        EXPECT_EQ(compute(first.addDays(-1)), QString::fromUtf8(c.before));
        EXPECT_EQ(compute(first), QString::fromUtf8(c.from));
    }
}

// The functions under test are also called without a date, so these wrappers fix the one-argument
// form that checkCusps takes.
QString sign(const QDate& day) { return GetZodiacSign(day); }
QString season(const QDate& day) { return GetSeason(day); }

} // namespace

TEST(ZodiacSign, CuspsOfACommonYear) { checkCusps(sign, SignsCommon, 2003); }
TEST(ZodiacSign, CuspsOfALeapYear) { checkCusps(sign, SignsLeap, 2004); }
TEST(Season, CuspsOfACommonYear) { checkCusps(season, SeasonsCommon, 2003); }
TEST(Season, CuspsOfALeapYear) { checkCusps(season, SeasonsLeap, 2004); }

TEST(ZodiacSign, EndsOfTheYear)
{
    // Capricórnio spans the year's end, from 21/12 to 20/01 in a common year, so both ends must
    // give it.
    EXPECT_EQ(GetZodiacSign(d(1, 1, 2003)), QStringLiteral("Capricórnio"));
    EXPECT_EQ(GetZodiacSign(d(31, 12, 2003)), QStringLiteral("Capricórnio"));
    // Day 366.
    EXPECT_EQ(GetZodiacSign(d(31, 12, 2004)), QStringLiteral("Capricórnio"));
    EXPECT_EQ(GetSeason(d(31, 12, 2004)), QStringLiteral("Verão"));
    EXPECT_EQ(GetZodiacSign(d(29, 2, 2004)), QStringLiteral("Peixes"));
    EXPECT_EQ(GetSeason(d(29, 2, 2004)), QStringLiteral("Verão"));
}

TEST(ZodiacSign, TodayComesFromTheClock)
{
    // The last second of 19/03/2004 still counts as that day; the same date in 2003 is one day
    // short of the cusp.
    Clock::set(QDateTime(d(19, 3, 2004), QTime(23, 59, 59)));
    EXPECT_EQ(GetZodiacSign(), QStringLiteral("Áries"));
    EXPECT_EQ(GetSeason(), QStringLiteral("Outono"));
    Clock::set(QDateTime(d(19, 3, 2003), QTime(0, 0)));
    EXPECT_EQ(GetZodiacSign(), QStringLiteral("Peixes"));
    EXPECT_EQ(GetSeason(), QStringLiteral("Verão"));
    Clock::reset();
}

TEST(ZodiacSign, PictureFilesFollowTheExactName)
{
    EXPECT_EQ(ZodiacIcon(QStringLiteral("Áries")), QStringLiteral("aries.ico"));
    EXPECT_EQ(ZodiacIcon(QStringLiteral("Escorpião")), QStringLiteral("escorpiao.ico"));
    EXPECT_EQ(ZodiacPicture(QStringLiteral("Capricórnio")), QStringLiteral("capricornio.jpg"));
    // The match is case-sensitive; an unknown or null name gives an empty file name instead of an
    // error.
    EXPECT_EQ(ZodiacIcon(QStringLiteral("aquário")), QString());
    EXPECT_EQ(ZodiacIcon(QString()), QString());
    // Every sign the day table gives has a picture.
    for (QDate day = d(1, 1, 2004); day.year() == 2004; day = day.addDays(1))
        ASSERT_FALSE(ZodiacIcon(GetZodiacSign(day)).isEmpty()) << day.dayOfYear();
}

TEST(Season, IconAndHint)
{
    EXPECT_EQ(SeasonIcon(QStringLiteral("Inverno")), QStringLiteral("inverno.ico"));
    EXPECT_EQ(SeasonIcon(QStringLiteral("Verão")), QStringLiteral("verao.ico"));
    EXPECT_EQ(SeasonHint(QStringLiteral("Inverno")), QStringLiteral("Estação (Sul) : Inverno"));
}

TEST(MoonPhase, AgesAndBands)
{
    // Ages are the distance from this date less whole lunar months of about 29.53 days, rounded:
    // 60 - 59.06 = 0.94 gives 1. The rows put the band edges at 7/8, 15/16 and 22/23.
    const QDate ref = d(15, 1, 1900);
    struct Row {
        int offset;  // days from 15/01/1900
        int age;
        const char* caption;
        const char* holder;
    } rows[] = {
        {0, 0, "Lua Cheia", "ImgFull"},
        {7, 7, "Lua Cheia", "ImgFull"},
        {8, 8, "Lua Minguante", "ImgMing"},
        {15, 15, "Lua Minguante", "ImgMing"},
        {16, 16, "Lua Nova", "ImgNova"},
        {22, 22, "Lua Nova", "ImgNova"},
        {23, 23, "Lua Crescente", "ImgCresc"},
        {29, 29, "Lua Crescente", "ImgCresc"},  // under one month: nothing taken off
        {30, 0, "Lua Cheia", "ImgFull"},
        {60, 1, "Lua Cheia", "ImgFull"},
        {67, 8, "Lua Minguante", "ImgMing"},    // 7.94 rounds up, into the next band
        {-8, 8, "Lua Minguante", "ImgMing"},    // before the reference: by distance
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offset);
        const MoonPhase m = MoonPhaseOf(ref.addDays(r.offset));
        EXPECT_EQ(m.age, r.age);
        EXPECT_EQ(m.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(m.holder, QString::fromUtf8(r.holder));
    }
}

TEST(MoonPhase, FollowsTheRealMoonOfMarch2004)
{
    // Full 6th, last quarter 13th, new 20th, first quarter 28th.
    EXPECT_EQ(MoonPhaseOf(d(6, 3, 2004)).caption, QStringLiteral("Lua Cheia"));
    EXPECT_EQ(MoonPhaseOf(d(13, 3, 2004)).caption, QStringLiteral("Lua Minguante"));
    // The 21st, not the 20th: with a mean month of 29.53059 days, 20/03/2004 is 38050 days from
    // the reference, 14.6 days into a cycle, which rounds to 15 and is still Minguante.
    EXPECT_EQ(MoonPhaseOf(d(21, 3, 2004)).caption, QStringLiteral("Lua Nova"));
    EXPECT_EQ(MoonPhaseOf(d(28, 3, 2004)).caption, QStringLiteral("Lua Crescente"));
}

// The build draws the installation's pictures into the program folder; every
// name the panel asks for must be there and readable.
TEST(SkyPanelPictures, EveryNamedFileIsInTheProgramFolder)
{
    QStringList names{NeutralSeasonIcon(), CycleIcon(), CycleIconLit()};
    for (const QString& s : ZodiacSigns())
        names << ZodiacIcon(s) << ZodiacPicture(s);
    for (const char* s : {"Verão", "Outono", "Inverno", "Primavera"})
        names << SeasonIcon(QString::fromUtf8(s));
    for (const MoonPhase& m : MoonPhases())
        names << m.picture;

    const QDir bin(QStringLiteral(CORVANE_BIN_DIR));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // QImage comes back null both for a missing file and for one it cannot decode, so the
        // assertion covers both.
        const QImage image(bin.filePath(name));
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 16);
    }
}
