/*
 * Drives the small dialog in which a diary entry gets its place (text1) and title (Text2) before
 * it is written or edited. The diary's command 0 opens it for a new entry and command 2 for the
 * one shown; a passed Ok unloads the dialog and puts the diary in edit, and command 1 then stores
 * the entry. A refused Ok keeps the dialog loaded and the diary out of edit. The tests take the
 * dialog from the Forms registry, so it has to be open before they fetch it, and they read
 * messages from the scripted dialogs and rows from the database.
 */
#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "platform/services/Settings.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using DiaryHeader = DiaryFixture;
using Vezevu::formAgendar;

TEST(DiaryHeaderWeekday, NamesEachDayWithItsComma)
{
    // 2004-03-14 was a Sunday.
    const char* const names[] = {"Domingo,", "Segunda-Feira,", "Terça-Feira,", "Quarta-Feira,",
                                 "Quinta-Feira,", "Sexta-Feira,", "Sábado,"};
    // Adding i days walks from Sunday to Saturday: i = 0 gives "Domingo," and i = 6, which is
    // 2004-03-20, gives "Sábado,". The names are narrow literals with accents, hence the UTF-8
    // conversion before comparing.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(formAgendar::weekdayText(QDate(2004, 3, 14).addDays(i)), QString::fromUtf8(names[i]));
}

TEST_F(DiaryHeader, BothBoxesEmptyAsksForThePlaceFirstThenTheTitle)
{
    auto& diary = openDiary();
    diary.button1_Click(0);
    auto& header = Forms::get<formAgendar>();
    // Only the place is cleared here. The title is still blank in a newly opened header, and the
    // second message below depends on that.
    header.text1->clear();
    header.btok_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("É necessário digitar um Local para o Registro !"));
    EXPECT_EQ(dialogs.lastMessage()->style, 64);
    // The refusal fills the box with the configured place and selects it. The second Ok therefore
    // passes the place check and gets as far as the title.
    EXPECT_EQ(header.text1->text(), InstallationSettings::instance().diaryPlace());
    EXPECT_EQ(header.text1->selectedText(), header.text1->text());
    header.btok_Click();
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("É necessário digitar um Título para o Registro !"));
    EXPECT_EQ(header.Text2->text(), QStringLiteral("Idéias, Diário, Notas..."));
    EXPECT_EQ(header.Text2->selectedText(), header.Text2->text());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("formAgendar")));
    EXPECT_EQ(storedCount(), 0);
}

TEST_F(DiaryHeader, ANewEntryOnSundayAndSaturdayTakesTheClock)
{
    // Both ends of the week are tried, since an index that is off by one would show at one of
    // them.
    for (const auto& [day, name] : {std::pair{QDate(2004, 3, 14), "Domingo,"}, std::pair{QDate(2004, 3, 20), "Sábado,"}}) {
        // The clock is set before the entry is made because the date, weekday and time labels are
        // read from it. The single digits in 9:05:07 check the zero padding.
        setNow(QDateTime(day, QTime(9, 5, 7)));
        auto& diary = openDiary();
        newEntry(diary, QStringLiteral("Nota"), QStringLiteral("Casa"));
        EXPECT_EQ(diary.Label3->text(), QString::fromUtf8(name));
        EXPECT_EQ(diary.Label5->text(), day.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(diary.Label4->text(), QStringLiteral("09:05:07"));
        EXPECT_EQ(diary.txtCript->text(), QStringLiteral("nao"));
        // Leaves the entry being written, so that the next pass can start a new one from the
        // browse state.
        diary.button1_Click(4);
    }
}

TEST_F(DiaryHeader, EditingKeepsDateAndTimeAndAllowsAnEmptyPlace)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), {}, QStringLiteral("Casa"));
    auto& diary = openDiary();
    diary.button1_Click(2);
    auto& header = Forms::get<formAgendar>();
    EXPECT_EQ(header.caption(), QStringLiteral("Editar Diário"));
    EXPECT_EQ(header.Text2->text(), QStringLiteral("Antiga"));
    header.Text2->setText(QStringLiteral("Renomeada"));
    header.text1->clear();
    header.btok_Click();
    diary.button1_Click(1);
    // The clock plays no part here: the date is the one given to add, and the time is the one the
    // fixture writes when none is given.
    EXPECT_EQ(stored(QStringLiteral("Renomeada"), QStringLiteral("data")).toString(), QStringLiteral("2004-03-01"));
    EXPECT_EQ(stored(QStringLiteral("Renomeada"), QStringLiteral("hora")).toString(), QStringLiteral("10:00:00"));
    // An emptied place is stored as null, not as an empty string. The two lookups above find the
    // row under the same title, so this null cannot come from a missing row.
    EXPECT_TRUE(stored(QStringLiteral("Renomeada"), QStringLiteral("local")).isNull());
}

TEST_F(DiaryHeader, EditingWithAnEmptyTitleIsRefused)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    diary.button1_Click(2);
    auto& header = Forms::get<formAgendar>();
    header.Text2->clear();
    header.btok_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("É necessário digitar um Título para o Registro !"));
    // As with the place, the suggested text comes in selected, so that the first key typed
    // replaces it.
    EXPECT_EQ(header.Text2->selectedText(), QStringLiteral("Idéias, Diário, Notas..."));
    EXPECT_FALSE(diary.isEditing());
}

TEST_F(DiaryHeader, CancelInEitherModeLeavesTheBrowseStates)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1));
    auto& diary = openDiary();
    for (int command : {0, 2}) {
        diary.button1_Click(command);
        // Button 1 is already enabled while the header is open. Its return to disabled below is
        // what shows that Cancel restored the browse states.
        EXPECT_TRUE(diary.button1(1)->isEnabled());
        QTest::mouseClick(Forms::get<formAgendar>().btCancel, Qt::LeftButton);
        // Indexed by command: with an entry in the list 0, 2 and 3 can be used, while 1 and 4 wait
        // for an entry in edit.
        const bool expected[] = {true, false, true, true, false};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(diary.button1(i)->isEnabled(), expected[i]) << command << " " << i;
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
    }
    EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("local")).toString(), QStringLiteral("Casa"));
}

TEST_F(DiaryHeader, ThePlaceTakesAtMostTwentyFiveCharacters)
{
    auto& diary = openDiary();
    diary.button1_Click(0);
    auto& header = Forms::get<formAgendar>();
    header.text1->clear();
    header.text1->setFocus();
    // Thirty keys are sent and the last five must leave no trace.
    QTest::keyClicks(header.text1, QString(30, QLatin1Char('a')));
    EXPECT_EQ(header.text1->text().size(), 25);
}

// The header's own load selects the place by whole characters: an emoji
// at the limit is taken whole, never half of it.
TEST_F(DiaryHeader, ThePlaceIsSelectedByWholeCharactersWhenTheHeaderLoads)
{
    // Makes Form_Load callable on a header built by the test, without the diary opening one.
    struct Loaded : formAgendar {
        using formAgendar::Form_Load;
    };
    // One character in four UTF-8 bytes, which QString holds as two UTF-16 units. Counting units
    // and counting characters therefore give different results.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The second place has 24 + 1 = 25 characters but 26 units, so a selection of 25 units would
    // end inside the emoji. The last has 25 characters in 50 units, of which 25 units would cover
    // only twelve emoji and a half.
    const QString places[] = {QString(25, QLatin1Char('a')), QString(24, QLatin1Char('a')) + emoji,
                              QStringLiteral("Praça ") + emoji + QStringLiteral(" da Sé"), emoji.repeated(25)};
    for (const QString& place : places) {
        SCOPED_TRACE(place.toStdString());
        Loaded header;
        // The text goes in before the load, because the load is what selects it.
        header.text1->setText(place);
        header.Form_Load();
        EXPECT_EQ(header.text1->selectedText(), place);
    }
}

TEST_F(DiaryHeader, AfterEachMessageTypingGoesIntoTheBoxItNamesAndEnterIsOk)
{
    auto& diary = openDiary();
    diary.button1_Click(0);
    auto& header = Forms::get<formAgendar>();
    header.activateWindow();
    header.text1->clear();
    header.Text2->clear();
    // As the user found it: Ok with the keyboard, then typing on.
    header.btok->setFocus();
    // Space presses the focused button, so the message comes up with the focus on Ok and the
    // dialog itself has to move it to the box.
    QTest::keyClick(header.btok, Qt::Key_Space);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(header.focusWidget(), header.text1);
    QTest::keyClicks(header.focusWidget(), QStringLiteral("Sitio"));
    // The whole text is "Sitio" because the suggested place was selected and the typing replaced
    // it. Without the selection the two would be joined.
    EXPECT_EQ(header.text1->text(), QStringLiteral("Sitio"));
    EXPECT_EQ(storedCount(), 0);
    EXPECT_FALSE(diary.isEditing());

    QTest::keyClick(header.text1, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("É necessário digitar um Título para o Registro !"));
    EXPECT_EQ(header.focusWidget(), header.Text2);
    QTest::keyClicks(header.focusWidget(), QStringLiteral("Ferias"));
    EXPECT_EQ(header.Text2->text(), QStringLiteral("Ferias"));
    // Key_Enter is the keypad's key and Key_Return, used above, the main one; either has to act as
    // Ok.
    QTest::keyClick(header.Text2, Qt::Key_Enter);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
    EXPECT_TRUE(diary.isEditing());
    EXPECT_EQ(diary.Label1->text(), QStringLiteral("Sitio"));
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Ferias"));
}

TEST_F(DiaryHeader, AnEditThatCannotStartSaysWhyAndLeavesTheLabelsAndTheListAlone)
{
    // The header's Ok in edit mode with no entry to edit (the list emptied
    // while the dialog stood open).
    auto& diary = openDiary();
    auto& header = Forms::get<formAgendar>();
    // The caption is what tells Ok that this is an edit. It is set by hand, since command 2 is not
    // used to open the header here.
    header.setCaption(formAgendar::EditCaption());
    header.Text2->setText(QStringLiteral("Título"));
    header.text1->setText(QStringLiteral("Casa"));
    header.showModeless(Forms::OwnsItself);
    header.btok_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Only the opening sentence is compared, as the reason that follows it may vary.
    EXPECT_TRUE(dialogs.lastMessage()->prompt.startsWith(QStringLiteral("Não foi possível editar a nota.")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("formAgendar")));
    EXPECT_FALSE(diary.isEditing());
    EXPECT_TRUE(diary.Label2->text().isEmpty());
    // With an empty list only a new entry can be started: there is nothing to edit and nothing to
    // save.
    EXPECT_TRUE(diary.button1(0)->isEnabled());
    EXPECT_FALSE(diary.button1(1)->isEnabled());
    EXPECT_FALSE(diary.button1(2)->isEnabled());
    // The list still reads, and a new entry is stored.
    diary.ctbRefresh_Click();
    // Still the one message from before, so the refresh raised none of its own.
    EXPECT_EQ(dialogs.messages().size(), 1);
    newEntry(diary, QStringLiteral("Depois"), QStringLiteral("Casa"));
    diary.button1_Click(1);
    EXPECT_EQ(storedCount(), 1);
}

// The header is one line: line breaks pasted into the title or the place
// become blanks, in the box and in the entry stored.
TEST_F(DiaryHeader, ATitlePastedWithLineBreaksIsOneLine)
{
    auto& diary = openDiary();
    diary.button1_Click(0);
    auto& header = Forms::get<formAgendar>();
    struct Case { const char* pasted; const char* line; };
    // A CR LF pair counts as one break and gives one blank, and a break at the end leaves a
    // trailing blank. U+2029, the Unicode paragraph separator, is treated like the others.
    const Case cases[] = {
        {"Dia\nde sol", "Dia de sol"},
        {"Dia\r\nde sol\r\n", "Dia de sol "},
        {"Dia\rde\u2029sol", "Dia de sol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        for (QLineEdit* box : {header.Text2, header.text1}) {
            box->clear();
            box->setFocus();
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.line));
            // The caret stays after what was pasted, so typing goes on from there.
            QTest::keyClick(box, Qt::Key_Exclam);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.line) + u'!');
        }
    }
    header.Text2->clear();
    header.Text2->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Primeira\nSegunda"));
    QTest::keyClick(header.Text2, Qt::Key_V, Qt::ControlModifier);
    // The loop left its last pasted text in both boxes, so the place is set afresh before Ok.
    header.text1->setText(QStringLiteral("Casa"));
    QTest::mouseClick(header.btok, Qt::LeftButton);
    EXPECT_EQ(diary.Label2->text(), QStringLiteral("Primeira Segunda"));
    diary.button1_Click(1);
    EXPECT_EQ(stored(QStringLiteral("Primeira Segunda"), QStringLiteral("assunto")).toString(),
              QStringLiteral("Primeira Segunda"));
    // The clipboard is shared by the whole test program, and text left on it could be pasted by a
    // later test.
    QApplication::clipboard()->clear();
}
