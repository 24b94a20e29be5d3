/*
 * Checks the plain functions behind the psalms reader without opening a window: the random pick
 * from the time of day, stored colour numbers in both directions, and typed text for size, style
 * and psalm number. Unusable colours and sizes come back as an empty optional, an unknown style as
 * Normal, and a wrong psalm number as one psalmExists refuses. The tests share no state.
 */
#include "plugins/psalms/SalmosRules.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <vector>

using namespace Salmos;

TEST(SalmosRules, RandomStartsOverADayReachEveryPsalmAboutEvenly)
{
    // One slot more than there are psalms, so a psalm's number is its index and slot 0 stays
    // unused.
    std::vector<int> seen(PsalmCount + 1, 0);
    const int seconds = 24 * 60 * 60;
    for (int s = 0; s < seconds; ++s) {
        const int n = randomPsalm(quint32(s));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, PsalmCount);
        ++seen[n];
    }
    const double mean = double(seconds) / PsalmCount;
    for (int n = 1; n <= PsalmCount; ++n) {
        EXPECT_GT(seen[n], mean * 0.8) << n;
        EXPECT_LT(seen[n], mean * 1.2) << n;
    }
    EXPECT_EQ(randomPsalm(4711), randomPsalm(4711));
    // 3600 + 120 + 3 = 3723: the milliseconds are dropped, not rounded.
    EXPECT_EQ(randomSeed(QTime(1, 2, 3, 900)), 3723u);
}

TEST(SalmosRules, StoredColourNumbers)
{
    struct Case {
        double value;
        std::optional<QColor> colour;
    };
    const QPalette palette = QApplication::palette();
    // Red is the lowest byte, so 16711680 (255 * 65536) is blue, and 16777216 is one past white.
    // The values from 0x80000000 up carry a palette index in the low byte; 0x63 has no colour.
    const Case cases[] = {
        {0, QColor(Qt::black)},
        {16777215, QColor(Qt::white)},
        {255, QColor(255, 0, 0)},
        {65280, QColor(0, 255, 0)},
        {16711680, QColor(0, 0, 255)},
        {16777216, std::nullopt},
        {1e12, std::nullopt},
        {-1, std::nullopt},
        {double(qint32(0x80000005)), palette.color(QPalette::Base)},
        {double(qint32(0x80000008)), palette.color(QPalette::Text)},
        {double(qint32(0x80000063)), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourFromValue(c.value), c.colour) << c.value;
    EXPECT_EQ(colourValue(QColor(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(colourText(0), QStringLiteral(" 0"));
    EXPECT_EQ(colourText(16777215), QStringLiteral(" 16777215"));
    EXPECT_EQ(colourText(-2147483643), QStringLiteral("-2147483643"));
}

TEST(SalmosRules, OnlyUsableSizesAreTaken)
{
    // Reading stops at the first character after the leading whole number, so "72,5" gives 72; 1
    // and 400 are both still accepted.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"10", 10}, {" 12abc", 12}, {"1", 1}, {"400", 400}, {"72,5", 72},
        {"abc", std::nullopt}, {"", std::nullopt}, {"0", std::nullopt}, {"401", std::nullopt},
        {"9999", std::nullopt}, {"-3", std::nullopt},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(usableSize(QString::fromLatin1(text)), size) << text;
}

TEST(SalmosRules, StylesAndFindTargets)
{
    EXPECT_EQ(styleFromText(QStringLiteral("Negrito")), Style::Bold);
    EXPECT_EQ(styleFromText(QStringLiteral("italico")), Style::Italic);
    EXPECT_EQ(styleFromText(QStringLiteral("Normal")), Style::Normal);
    EXPECT_EQ(styleFromText(QStringLiteral("Sublinhado")), Style::Normal);

    EXPECT_EQ(findTarget(QString()), 1);
    EXPECT_EQ(findTarget(QStringLiteral("0")), 0);
    EXPECT_EQ(findTarget(QStringLiteral("150")), 150);
    EXPECT_TRUE(psalmExists(150));
    EXPECT_FALSE(psalmExists(findTarget(QStringLiteral("151"))));
    EXPECT_FALSE(psalmExists(findTarget(QStringLiteral("999"))));
    // Too large for an int: it must not wrap round to a psalm that exists.
    EXPECT_FALSE(psalmExists(findTarget(QStringLiteral("99999999999999"))));
}
