/*
 * Turns a date into a sign, a season or a moon phase, and those names into picture files. Sign and
 * season share one search over tables of day ordinals, while the moon phase comes from the
 * distance to a reference date, reduced to an age and then to a band. Names link the steps: the
 * lookups compare them letter for letter, accents included, so a name changed in one table must
 * change in the others.
 */
#include "agenda/CalendarComputations.h"

#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"

#include <array>

namespace {

// A band starts the day after the previous one ends, so tables must be in ascending order of
// lastDay.
struct Band {
    int lastDay;  // last day ordinal of the band, inclusive
    const char* name;
};

// Day ordinals are fixed, so the calendar dates of the cusps move by one day
// from March on in a leap year.
constexpr std::array<Band, 13> SignBands{{
    {20, "Capricórnio"}, {50, "Aquário"}, {78, "Peixes"}, {108, "Áries"},
    {139, "Touro"}, {171, "Gêmeos"}, {202, "Câncer"}, {233, "Leão"},
    {264, "Virgem"}, {295, "Libra"}, {325, "Escorpião"}, {354, "Sagitário"},
    {366, "Capricórnio"},
}};

// Summer spans the turn of the year and therefore has two entries, as Capricórnio has among the
// signs.
constexpr std::array<Band, 5> SeasonBands{{
    {78, "Verão"}, {171, "Outono"}, {264, "Inverno"}, {354, "Primavera"}, {366, "Verão"},
}};

// The first band whose last day is not before the day wins. Ordinal 79 is past 78 and gives
// "Áries": that is 20 March in a common year but 19 March in a leap year.
template <std::size_t N>
QString bandOf(const std::array<Band, N>& bands, const QDate& day)
{
    const int n = day.dayOfYear();
    for (const Band& b : bands) {
        if (n <= b.lastDay)
            return QString::fromUtf8(b.name);
    }
    return QString(); // invalid date
}

} // namespace

QString GetZodiacSign(const QDate& day)
{
    return bandOf(SignBands, day);
}

QString GetZodiacSign()
{
    return GetZodiacSign(Clock::today());
}

QString GetSeason(const QDate& day)
{
    return bandOf(SeasonBands, day);
}

QString GetSeason()
{
    return GetSeason(Clock::today());
}

// The order matters beyond display: ZodiacFile uses the index to pick a file stem and
// Frmastros::glyphOf adds it to a code point.
const QStringList& ZodiacSigns()
{
    static const QStringList names{
        QStringLiteral("Áries"), QStringLiteral("Touro"), QStringLiteral("Gêmeos"),
        QStringLiteral("Câncer"), QStringLiteral("Leão"), QStringLiteral("Virgem"),
        QStringLiteral("Libra"), QStringLiteral("Escorpião"), QStringLiteral("Sagitário"),
        QStringLiteral("Capricórnio"), QStringLiteral("Aquário"), QStringLiteral("Peixes"),
    };
    return names;
}

// stems runs parallel to ZodiacSigns: "Gêmeos" is at index 2 in one and "gemeos" at index 2 in the
// other.
QString ZodiacFile(const QString& sign, const QString& extension)
{
    static const QStringList stems{
        QStringLiteral("aries"), QStringLiteral("touro"), QStringLiteral("gemeos"),
        QStringLiteral("cancer"), QStringLiteral("leao"), QStringLiteral("virgem"),
        QStringLiteral("libra"), QStringLiteral("escorpiao"), QStringLiteral("sagitario"),
        QStringLiteral("capricornio"), QStringLiteral("aquario"), QStringLiteral("peixes"),
    };
    // Exact match: a stored "aquário" in lower case names no picture.
    const qsizetype i = ZodiacSigns().indexOf(sign);
    return i < 0 ? QString() : stems.at(i) + extension;
}

QString SeasonIcon(const QString& season)
{
    if (season == QStringLiteral("Verão"))
        return QStringLiteral("verao.ico");
    if (season == QStringLiteral("Outono"))
        return QStringLiteral("outono.ico");
    if (season == QStringLiteral("Inverno"))
        return QStringLiteral("inverno.ico");
    if (season == QStringLiteral("Primavera"))
        return QStringLiteral("primavera.ico");
    return QString();
}

QString SeasonHint(const QString& season)
{
    return QStringLiteral("Estação (Sul) : ") + season;
}

QDate MoonReference()
{
    return QDate(1900, 1, 15);
}

// 16 March 1900 is 60 days from the reference; two months off leave about 0.94, so its age is 1.
// An invalid date has distance 0 and so gets age 0.
int MoonAge(const QDate& shown)
{
    // Distance in whole days, either side of the reference.
    double x = double(qAbs(MoonReference().daysTo(shown)));
    // Whole months off, one at a time; x ends between 0 and one month.
    while (x > SynodicMonth)
        x -= SynodicMonth;
    return int(Fmt::roundHalfEven(x));
}

// The tests run upwards, so each band needs only its upper limit; any age above 22 falls to the
// last.
MoonPhase MoonPhaseForAge(int age)
{
    MoonPhase m;
    m.age = age;
    if (age <= 7) {
        m.caption = QStringLiteral("Lua Cheia");
        m.holder = QStringLiteral("ImgFull");
        m.picture = QStringLiteral("luacheia.ico");
    } else if (age <= 15) {
        m.caption = QStringLiteral("Lua Minguante");
        m.holder = QStringLiteral("ImgMing");
        m.picture = QStringLiteral("luaminguante.ico");
    } else if (age <= 22) {
        m.caption = QStringLiteral("Lua Nova");
        m.holder = QStringLiteral("ImgNova");
        m.picture = QStringLiteral("luanova.ico");
    } else {
        m.caption = QStringLiteral("Lua Crescente");
        m.holder = QStringLiteral("ImgCresc");
        m.picture = QStringLiteral("luacrescente.ico");
    }
    return m;
}

MoonPhase MoonPhaseOf(const QDate& shown)
{
    return MoonPhaseForAge(MoonAge(shown));
}

// Each argument is the first age of its band and must move with the limits in MoonPhaseForAge.
// formAgenda pairs this list with its four hidden images by index, so the order is fixed.
QList<MoonPhase> MoonPhases()
{
    return {MoonPhaseForAge(0), MoonPhaseForAge(8), MoonPhaseForAge(16), MoonPhaseForAge(23)};
}
