/*
 * Checks the wheel cipher from whole texts down to its single steps. A key is turned into a row of
 * wheels by SetWheels, EncryptText and DecryptText send the text through them, and StepWheels
 * turns them between characters. Printable characters are replaced by printable ones, while line
 * breaks and foreign characters stay in place, so a text keeps its length. Fixed vectors guard the
 * results themselves, and round trips cover many more keys and characters.
 */
#include "cipher/modCreateTheWheels.h"
#include "cipher/modSetRotation.h"
#include "cipher/modSetWheels.h"
#include "cipher/modWheelEncryptDecypt.h"

#include <QSet>
#include <gtest/gtest.h>

using modWheelEncryptDecypt::DecryptText;
using modWheelEncryptDecypt::EncryptText;

namespace {

struct Vector {
    const char16_t* text;
    const char16_t* key;
    const char16_t* cipher;
};

// Computed once from the frozen table by an independent, plain transcription
// of the cipher: texts stored by earlier versions must keep deciphering.
const Vector kVectors[] = {
#include "cipher_vectors.inc"
};

QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// These 95 characters are the ones the cipher replaces, and a wheel is 95 characters long.
bool isPrintable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

// Every printable character, line breaks, a tab, accented letters and a
// character beyond the basic plane.
QString mixedText()
{
    QString t;
    for (char16_t c = 32; c <= 126; ++c)
        t += QChar(c);
    // The emoji takes two QChars, and both halves must come through unchanged or the character
    // breaks.
    t += QString::fromUtf16(u"\r\nAção, café, pão e Ângela\tà noite 😀\r\n\r\nfim\n");
    return t;
}

// A key of the given length that cycles through plain characters and the
// five upper code-page characters (codes 127 to 131).
QString keyOfLength(int length)
{
    // Has 18 characters. A step of 7 shares no factor with 18, so a key of 18 or more uses them
    // all, while length 4 takes positions 0, 7, 14 and 3.
    const QString source = QString::fromUtf16(u"aZ9~ \u007f!Qx\u20ac{\u0081m\u201a\"\u0192\\0");
    QString key;
    for (int i = 0; i < length; ++i)
        key += source[(i * 7) % source.size()];
    return key;
}

} // namespace

TEST(WheelCipher, FixedVectorsEncipherAndDecipher)
{
    modCreateTheWheels::CreateTheWheels();
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(q(v.key).toStdString());
        // Compared with fixed text because a changed wheel table could still pass a round trip,
        // yet leave stored texts unreadable.
        EXPECT_EQ(EncryptText(q(v.text), q(v.key)), q(v.cipher));
        EXPECT_EQ(DecryptText(q(v.cipher), q(v.key)), q(v.text));
    }
}

TEST(WheelCipher, RoundTripsEveryKeyLengthKeepingBreaksAndForeignCharacters)
{
    const QString text = mixedText();
    // Runs through odd and even lengths, which set up the wheels differently.
    for (int length = 4; length <= 40; ++length) {
        const QString key = keyOfLength(length);
        SCOPED_TRACE(length);
        const QString cipher = *EncryptText(text, key);
        // Has to hold before the loop reads both texts at the same index.
        ASSERT_EQ(cipher.size(), text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isPrintable(text[i]))
                EXPECT_TRUE(isPrintable(cipher[i])) << i;
            else
                EXPECT_EQ(cipher[i], text[i]) << i;
        }
        EXPECT_NE(cipher, text);
        EXPECT_EQ(*DecryptText(cipher, key), text);
    }
}

TEST(WheelCipher, EveryPrintableCharacterRoundTripsAlone)
{
    // The last key is made of the highest code a key may hold, so its wheels are all number 100.
    for (const QString& key : {QStringLiteral("abcd"), QStringLiteral("Senha5"), QString::fromUtf16(u"\u0192\u0192\u0192\u0192\u0192")}) {
        for (char16_t c = 32; c <= 126; ++c) {
            const QString text(QChar{c});
            const QString cipher = *EncryptText(text, key);
            ASSERT_EQ(cipher.size(), 1);
            EXPECT_TRUE(isPrintable(cipher[0]));
            EXPECT_EQ(*DecryptText(cipher, key), text);
        }
    }
}

TEST(WheelCipher, LeadingLineBreaksMoveNoWheel)
{
    const QString key = QStringLiteral("chave");
    EXPECT_EQ(EncryptText(QStringLiteral("\r\n\r\nabc"), key), QStringLiteral("\r\n\r\n") + *EncryptText(QStringLiteral("abc"), key));
    // An empty text gives an empty text, not the missing result that marks a refused key.
    EXPECT_EQ(EncryptText(QString(), key), QString());
}

TEST(WheelCipher, KeyChoosesTheResult)
{
    const QString text = QStringLiteral("aaaaaaaaaa");
    const QString a = *EncryptText(text, QStringLiteral("segredo"));
    // Wheels turn between characters: a repeated letter does not repeat.
    EXPECT_GT(QSet<QChar>(a.begin(), a.end()).size(), 1);
    // The case of the key's letters matters.
    const QString b = *EncryptText(text, QStringLiteral("SEGREDO"));
    EXPECT_NE(a, b);
    // A wrong key deciphers to other text, silently.
    const QString wrong = *DecryptText(a, QStringLiteral("segredO"));
    // Nothing in the result reveals a wrong key, so a caller can't detect one this way.
    EXPECT_EQ(wrong.size(), text.size());
    EXPECT_NE(wrong, text);
}

// A refused key gives no result at all, so it can't be mistaken for an empty text. The keys cover
// an empty one, accented letters, a control character, a letter beyond code 131 and an emoji.
TEST(WheelCipher, RefusesKeysTheWheelsCannotTake)
{
    for (const QString& key : {QString(), QString::fromUtf16(u"coração"), QStringLiteral("tab\tkey"),
                              QString::fromUtf16(u"\u0152\u0152\u0152\u0152"), QString::fromUtf16(u"😀😀")}) {
        EXPECT_FALSE(modSetWheels::isUsableKey(key));
        EXPECT_EQ(EncryptText(QStringLiteral("texto"), key), std::nullopt);
        EXPECT_EQ(DecryptText(QStringLiteral("texto"), key), std::nullopt);
    }
}

TEST(WheelCipher, KeyCodesFollowCodePage1252)
{
    // Codes 128 to 131 belong to the characters that code page 1252 puts there, not to the Unicode
    // values of the same number: the euro sign is 128, but U+0080 has no code.
    const struct {
        char16_t ch;
        int code;
    } cases[] = {
        {u' ', 32}, {u'~', 126}, {0x7F, 127}, {0x20AC, 128}, {0x81, 129}, {0x201A, 130}, {0x192, 131},
        {0x1F, -1}, {0x80, -1}, {0x82, -1}, {0x83, -1}, {0x2026, -1}, {u'é', -1}, {0xA0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modSetWheels::keyCode(QChar(c.ch)), c.code) << int(c.ch);
}

TEST(WheelCipher, SetWheelsPairsKeyWheelsWithParityFlags)
{
    // The flag is 1 when the key length and the character code differ in parity: 5 with 98 gives
    // 1, 4 with 98 gives 0.
    EXPECT_EQ(modSetRotation::RotationFlag(5, 98), 1);
    EXPECT_EQ(modSetRotation::RotationFlag(5, 97), 0);
    EXPECT_EQ(modSetRotation::RotationFlag(4, 98), 0);

    // Odd length: its own wheels in key order, then wheel 100 turning toward its start.
    const auto odd = *modSetWheels::SetWheels(QStringLiteral("abcde"));
    ASSERT_EQ(odd.size(), 6u);
    // A wheel's number is the character code less 31, so "a", code 97, selects 66. The
    // five-character key gets a sixth wheel, which makes the count even.
    const int oddWheels[] = {66, 67, 68, 69, 70, 100};
    const int oddFlags[] = {0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(odd[i].wheel, oddWheels[i]);
        EXPECT_EQ(odd[i].rotation, oddFlags[i]);
    }
    // Upper code page characters select wheels 96 to 100; even length flips the flags.
    const auto high = *modSetWheels::SetWheels(QString::fromUtf16(u"\u007f\u20ac\u0081\u201a\u0192a"));
    ASSERT_EQ(high.size(), 6u);
    // Six characters are already even, so no wheel is added.
    const int highWheels[] = {96, 97, 98, 99, 100, 66};
    const int highFlags[] = {1, 0, 1, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(high[i].wheel, highWheels[i]);
        EXPECT_EQ(high[i].rotation, highFlags[i]);
    }
}

TEST(WheelCipher, StepWheelsTurnsEachWayAndStopsAtAFullTurn)
{
    using modSetWheels::ActiveWheel;
    // The first wheel has rotation 1 and turns the other way from the three with 0.
    std::vector<ActiveWheel> wheels = {{1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    const QString w1 = wheels[0].current();
    const QString w2 = wheels[1].current();
    const QString w3 = wheels[2].current();
    const QString w4 = wheels[3].current();

    modWheelEncryptDecypt::StepWheels(wheels, {3, 5, 7, 9});
    EXPECT_EQ(wheels[0].current(), w1.right(3) + w1.left(92)); // last three to the front
    EXPECT_EQ(wheels[1].current(), w2.mid(5) + w2.left(5));    // first five to the end

    const QString turned1 = wheels[0].current();
    const QString turned3 = wheels[2].current();
    const QString turned4 = wheels[3].current();
    // A step of 95 halts this wheel and every later one.
    modWheelEncryptDecypt::StepWheels(wheels, {2, 95, 4, 6});
    // The wheel before the halted one still turns, by 2.
    EXPECT_EQ(wheels[0].current(), turned1.right(2) + turned1.left(93));
    EXPECT_EQ(wheels[1].current(), w2.mid(5) + w2.left(5));
    // Its own step of 4 is an ordinary one, so standing still shows that stepping ended at the 95
    // and didn't just skip that wheel.
    EXPECT_EQ(wheels[2].current(), turned3);
    EXPECT_EQ(wheels[3].current(), turned4);
    // Confirms that wheels three and four did move in the first call, so their standing still in
    // the second means something.
    EXPECT_EQ(turned3, w3.mid(7) + w3.left(7));
    EXPECT_EQ(turned4, w4.mid(9) + w4.left(9));
}
