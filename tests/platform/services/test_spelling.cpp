/*
 * Checks how text is cut into words, how unknown words are found and suggestions made from the
 * installed Portuguese dictionary, and how the correction dialog's answers are applied. The dialog
 * tests queue their answers in the fixture first, then run checkText and compare the text it
 * returns and the questions it asked. The dictionary folder is shared by the whole process, so the
 * fixture sets it back after each test.
 */
#include "platform/services/Spelling.h"
#include "support/CorvaneFixture.h"

#include <QTemporaryDir>

namespace {

// Turns the spans back into text, so that a wrong start or length shows up as a wrong word.
QStringList cut(const QString& text)
{
    QStringList out;
    for (const Spelling::WordSpan& w : Spelling::words(text))
        out << text.mid(w.start, w.length);
    return out;
}

class SpellingTest : public CorvaneFixture {
protected:
    void TearDown() override
    {
        Spelling::Dictionary::setFolder(QStringLiteral("/usr/share/hunspell"));
        CorvaneFixture::TearDown();
    }
};

}

TEST(SpellingWords, CutAsTheHunspellToolCuts)
{
    // Hyphens and apostrophes belong to a word only between letters, and digits end one, so 3x
    // leaves just x.
    const std::pair<const char*, QStringList> cases[] = {
        {"Ação, coração!", {"Ação", "coração"}},
        {"guarda-chuva d'água", {"guarda-chuva", "d'água"}},
        {"-borda- 'aspas' fim-", {"borda", "aspas", "fim"}},
        {"ano 2004 e 3x", {"ano", "e", "x"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(cut(QString::fromUtf8(text)), expected) << text;
}

TEST_F(SpellingTest, FindsTheUnknownWordsOfAPortugueseText)
{
    auto& d = Spelling::Dictionary::instance();
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.unknownWords(QStringLiteral("A ação do coração é boa, mas a casa tem um erru.")),
              QStringList({QStringLiteral("erru")}));
    EXPECT_TRUE(d.suggest(QStringLiteral("coracao")).contains(QStringLiteral("coração")));
}

TEST_F(SpellingTest, TheDialogsAnswersCorrectIgnoreAndCancel)
{
    const QString text = QStringLiteral("O gatu e o gatu. Um cachorru.\nFim do dia");
    // Two answers suffice for three unknown words: the first covers both places of gatu, the
    // second leaves its word as it stands.
    dialogs.answerSpelling({SpellAnswer::ChangeAll, QStringLiteral("gato")});
    dialogs.answerSpelling({SpellAnswer::Ignore, {}});
    QString out;
    QWidget asking;
    EXPECT_EQ(Spelling::checkText(&asking, text, &out), Spelling::Outcome::Corrected);
    EXPECT_EQ(out, QStringLiteral("O gato e o gato. Um cachorru.\nFim do dia"));
    ASSERT_EQ(dialogs.spellQuestions.size(), 2);
    EXPECT_EQ(dialogs.spellQuestions[0].word, QStringLiteral("gatu"));
    EXPECT_EQ(dialogs.spellQuestions[0].sentence, QStringLiteral("O gatu e o gatu."));
    EXPECT_TRUE(dialogs.spellQuestions[0].suggestions.contains(QStringLiteral("gato")));

    out.clear();
    // Both queued answers are used up, so the first question is now cancelled and the output stays
    // untouched.
    EXPECT_EQ(Spelling::checkText(&asking, text, &out), Spelling::Outcome::Cancelled);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(SpellingTest, AMissingDictionaryFailsWithItsReason)
{
    QTemporaryDir empty;
    Spelling::Dictionary::setFolder(empty.path());
    QString out, error;
    // No parent window is needed, as the check fails before it has anything to ask.
    EXPECT_EQ(Spelling::checkText(nullptr, QStringLiteral("texto"), &out, &error), Spelling::Outcome::Failed);
    EXPECT_TRUE(error.contains(empty.path()));
}
