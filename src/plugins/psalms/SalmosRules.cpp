/*
 * Conversions shared by the reader and its dialogs, none of which touch the database. A colour or
 * size that cannot be used comes back as an empty optional, which leaves the fallback to the
 * caller. colourValue and colourText together write the form that colourFromValue reads once the
 * text is a number again.
 */
#include "plugins/psalms/SalmosRules.h"

#include "platform/format/TextRules.h"

#include <QApplication>
#include <QPalette>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Salmos {

Prefs seedPrefs()
{
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 0"),
            QStringLiteral(" 16777215"), QStringLiteral("aleatorio"), QStringLiteral("23")};
}

quint32 randomSeed(const QTime& now)
{
    // 00:01:30.500 is 90500 ms and gives 90; an invalid time gives 0.
    return quint32(now.isValid() ? now.msecsSinceStartOfDay() / 1000 : 0);
}

int randomPsalm(quint32 seed)
{
    QRandomGenerator generator(seed);
    // bounded yields 0 to 149, hence the 1 added.
    return int(generator.bounded(PsalmCount)) + 1;
}

std::optional<QColor> colourFromValue(double value)
{
    // Checked before the cast, because converting a double outside the range of the integer type
    // is undefined.
    if (!std::isfinite(value) || value < double(std::numeric_limits<qint32>::min())
        || value > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    const qint32 n = qint32(value);
    if (n >= 0) {
        if (n > 0xFFFFFF)
            return std::nullopt;
        // 65280 is 0x00FF00: red 0, green 255, blue 0.
        return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
    }
    // The desktop's colours, by system colour number (0x80000000 + index).
    if ((quint32(n) & 0xFFFFFF00u) != 0x80000000u)
        return std::nullopt;
    // -2147483643 is 0x80000005, so its low byte 5 picks the Base colour.
    const QPalette palette = QApplication::palette();
    switch (quint32(n) & 0xFF) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 18: return palette.color(QPalette::ButtonText);
    default: return std::nullopt;
    }
}

qint64 colourValue(const QColor& colour)
{
    // Red 10, green 20, blue 30 give 10 + 5120 + 1966080 = 1971210.
    return qint64(colour.red()) + 256 * qint64(colour.green()) + 65536 * qint64(colour.blue());
}

QString colourText(qint64 value)
{
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}

std::optional<int> usableSize(const QString& text)
{
    const double size = Fmt::val(text);
    if (!std::isfinite(size) || size < 1 || size > 400)
        return std::nullopt;
    // Fractions are cut off: 10.5 becomes 10.
    return int(size);
}

Style styleFromText(const QString& text)
{
    if (text.compare(QLatin1String("Negrito"), Qt::CaseInsensitive) == 0)
        return Style::Bold;
    if (text.compare(QLatin1String("Italico"), Qt::CaseInsensitive) == 0)
        return Style::Italic;
    return Style::Normal;
}

int findTarget(const QString& text)
{
    if (text.isEmpty())
        return 1;
    // Any run of digits past the book is "past 150"; it only has to stay an int.
    const double n = Fmt::val(text);
    // Negative numbers become 0, and the cap of 1e9 still fits an int.
    return n <= 0 ? 0 : int(std::min(n, 1e9));
}

}
