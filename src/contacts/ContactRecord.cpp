/*
 * Turns the text stored for a contact into what the record view shows: age, zodiac sign, sign icon
 * and a telephone number with its area code. age() and sign() both read the date through
 * birthDate(), so a date that fails there gives no age and an empty sign. The functions keep no
 * state beyond constant tables, and signIconFile() expects the accented names that sign() returns.
 */
#include "contacts/ContactRecord.h"

#include "platform/format/TextRules.h"

#include <QRegularExpression>

namespace ContactRecord {

std::optional<QDate> birthDate(const QString& stored)
{
    // The mask gives exactly two digits, two digits and four digits.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{2}/\d{2}/\d{4}$)"));
    // The parser sees only text of the full shape, so a date with unfilled places stops here;
    // whether the day exists is left to the parser.
    if (!shape.match(stored).hasMatch())
        return std::nullopt;
    return Fmt::parseDate(stored);
}

std::optional<int> age(const QString& storedBirthDate, const QDate& today)
{
    const auto born = birthDate(storedBirthDate);
    if (!born || !today.isValid())
        return std::nullopt;
    // Born 15/03/1990 and seen on 01/03/2024 gives 12 * 34 + 0 = 408 months, so 34 years. Born one
    // month ahead gives -1, and -((1 + 11) / 12) = -1.
    const int months = 12 * (today.year() - born->year()) + (today.month() - born->month());
    // Towards minus infinity, so a future date is negative from its first month on.
    return months >= 0 ? months / 12 : -((-months + 11) / 12);
}

QString sign(const QString& storedBirthDate)
{
    const auto born = birthDate(storedBirthDate);
    if (!born)
        return {};
    // Per month: the last day of the sign that starts the month, and the two signs.
    struct Month { int lastDay; const char* early; const char* late; };
    // Rows run from January to December: 20/01 is still Capricórnio and 21/01 is Aquário. The late
    // sign of a row is the early sign of the next.
    static const Month months[] = {
        {20, "Capricórnio", "Aquário"}, {19, "Aquário", "Peixes"},      {21, "Peixes", "Áries"},
        {20, "Áries", "Touro"},         {20, "Touro", "Gêmeos"},        {20, "Gêmeos", "Câncer"},
        {21, "Câncer", "Leão"},         {22, "Leão", "Virgem"},         {22, "Virgem", "Libra"},
        {22, "Libra", "Escorpião"},     {21, "Escorpião", "Sagitário"}, {21, "Sagitário", "Capricórnio"},
    };
    // A parsed date has a month from 1 to 12, so the index stays within 0 to 11.
    const Month& m = months[born->month() - 1];
    return QString::fromUtf8(born->day() <= m.lastDay ? m.early : m.late);
}

QString shownNumber(const QString& areaCode, const QString& number)
{
    return areaCode.isEmpty() ? number : areaCode + QLatin1Char('-') + number;
}

QString signIconFile(const QString& sign)
{
    struct Icon { const char* sign; const char* file; };
    static const Icon icons[] = {
        {"Aquário", "aquario.ico"}, {"Peixes", "peixes.ico"},       {"Áries", "aries.ico"},
        {"Touro", "touro.ico"},     {"Gêmeos", "gemeos.ico"},       {"Câncer", "cancer.ico"},
        {"Leão", "leao.ico"},       {"Virgem", "virgem.ico"},       {"Libra", "libra.ico"},
        {"Escorpião", "escorpiao.ico"}, {"Sagitário", "sagitario.ico"}, {"Capricórnio", "capricornio.ico"},
    };
    for (const Icon& i : icons)
        if (sign == QString::fromUtf8(i.sign))
            return QString::fromLatin1(i.file);
    return {};
}

}
