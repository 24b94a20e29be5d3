#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "support/CorvaneFixture.h"

class DialogsTest : public CorvaneFixture {};

TEST_F(DialogsTest, MessageBoxesAreScriptedAndRecorded)
{
    dialogs.answerMsgBox(Msg::Cancel);
    const int answer = Dialogs::msgBox(nullptr, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                       Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(answer, Msg::Cancel);
    EXPECT_EQ(Dialogs::msgBox(nullptr, QStringLiteral("Data Inválida"), Msg::Information), Msg::OK);

    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].style, 33);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Excluir Registro"));
    // Without a title the box shows the program's title.
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(dialogs.messages()[1].style, 64);
}

TEST_F(DialogsTest, InputBoxCancelGivesEmptyTextAndBeepsAreCounted)
{
    dialogs.answerInput(QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(Dialogs::inputBox(nullptr, QStringLiteral("Nome")), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(Dialogs::inputBox(nullptr, QStringLiteral("Nome")), QString());
    Dialogs::beep();
    Dialogs::beep();
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(DialogsTest, ClockIsPinnedByTheFixture)
{
    EXPECT_EQ(Clock::today(), QDate(2004, 3, 17));
    setNow(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
    EXPECT_EQ(Clock::time(), QTime(23, 59));
}
