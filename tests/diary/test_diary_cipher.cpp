/*
 * Takes entries through the diary's key panel and compares the stored row with what the forms
 * show. Cifrar replaces the body with cipher text and sets cript to "sim", while Decifrar opens
 * the plain text in a separate viewer and leaves the row as it was. Which button is enabled
 * depends on the key's length and on the current entry's cript. An entry whose header dialog is
 * still waiting for Ok can't be enciphered.
 */
#include "DiaryFixture.h"

#include "diary/BodyCarrier.h"
#include "cipher/frmDecipher.h"
#include "diary/formAgendar.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

using DiaryCipher = DiaryFixture;

TEST_F(DiaryCipher, TheFourthKeyCharacterEnablesTheButtonTheEntryAllows)
{
    // The later date puts this entry first in the list, so the diary opens on it. Its "sim" should
    // allow Decifrar alone.
    add(QStringLiteral("Segredo"), QDate(2004, 3, 10), QStringLiteral("cifra"), QStringLiteral("Casa"), QStringLiteral("sim"));
    add(QStringLiteral("Aberta"), QDate(2004, 3, 1), rtf(QStringLiteral("texto")));
    auto& diary = openDiary();
    QTest::mouseClick(diary.ctbCript, Qt::LeftButton);
    // The key panel and the calendar swap places: one shows while the other is hidden.
    EXPECT_TRUE(diary.Frame2->isVisible());
    EXPECT_FALSE(diary.Calend1->isVisible());
    EXPECT_EQ(diary.txtChave->echoMode(), QLineEdit::Password);
    diary.txtChave->setText(QStringLiteral("abc"));
    EXPECT_FALSE(diary.cmdCrypt->isEnabled());
    EXPECT_FALSE(diary.cmdDecrypt->isEnabled());
    diary.txtChave->setText(QStringLiteral("abcd"));
    EXPECT_FALSE(diary.cmdCrypt->isEnabled());
    EXPECT_TRUE(diary.cmdDecrypt->isEnabled());
    // Moves to the older, plain entry. The key isn't retyped, so the buttons have to be worked out
    // again when the record changes, not just when the key does.
    diary.ZazedTBButton2_Click(1);
    EXPECT_TRUE(diary.cmdCrypt->isEnabled());
    EXPECT_FALSE(diary.cmdDecrypt->isEnabled());
    // Back on the enciphered entry with the key still typed: no second encipherment.
    diary.ZazedTBButton2_Click(0);
    EXPECT_FALSE(diary.cmdCrypt->isEnabled());
    EXPECT_TRUE(diary.cmdDecrypt->isEnabled());
}

TEST_F(DiaryCipher, CifrarTakesUnsavedEditsAndDecifrarShowsThemFormatted)
{
    add(QStringLiteral("Diário"), QDate(2004, 3, 1), rtf(QStringLiteral("antes")));
    auto& diary = openDiary();
    // What the editor shows is what is enciphered, its formatting too.
    diary.rtbAstros->setPlainText(QStringLiteral("Ação secreta na praça"));
    QTextCursor bold(diary.rtbAstros->document());
    // Selects the first four characters, "Ação", which are to stay bold through the whole round
    // trip.
    bold.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat boldFormat;
    boldFormat.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(boldFormat);
    diary.ctbCript_Click();
    diary.txtChave->setText(QStringLiteral("chave"));
    QTest::mouseClick(diary.cmdCrypt, Qt::LeftButton);

    const QString stored = DiaryFixture::stored(QStringLiteral("Diário"), QStringLiteral("texto")).toString();
    EXPECT_EQ(DiaryFixture::stored(QStringLiteral("Diário"), QStringLiteral("cript")).toString(), QStringLiteral("sim"));
    // The words are looked for both as typed and as RTF escapes, where \'e7 is ç and \'e3 is ã.
    // Finding "rtf" would mean that the markup itself was left readable.
    for (const char* word : {"secreta", "praça", "pra\\'e7a", "A\\'e7\\'e3o", "rtf"})
        EXPECT_FALSE(stored.contains(QLatin1String(word))) << word;
    // After Cifrar the editor holds the cipher text just as stored, the key is gone from its box
    // and the calendar is back.
    EXPECT_EQ(diary.rtbAstros->Text(), stored);
    EXPECT_TRUE(diary.txtChave->text().isEmpty());
    EXPECT_FALSE(diary.Frame2->isVisible());
    EXPECT_TRUE(diary.Calend1->isVisible());

    // The key was cleared, so the panel is opened again and the same key typed once more.
    diary.ctbCript_Click();
    diary.txtChave->setText(QStringLiteral("chave"));
    QTest::mouseClick(diary.cmdDecrypt, Qt::LeftButton);
    auto* viewer = Forms::loaded<frmDecipher>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Text1->toPlainText(), QStringLiteral("Ação secreta na praça"));
    // It opens at its beginning.
    EXPECT_EQ(viewer->Text1->textCursor().position(), 0);
    QTextCursor c(viewer->Text1->document());
    // A cursor reports the format of the character before it, so position 1 reads the "A".
    c.setPosition(1);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    // Deciphering is for reading: the row keeps its cipher text.
    EXPECT_EQ(DiaryFixture::stored(QStringLiteral("Diário"), QStringLiteral("texto")).toString(), stored);
    EXPECT_TRUE(diary.txtChave->text().isEmpty());
}

TEST_F(DiaryCipher, AWrongKeyShowsUnreadableTextAndStoresNothing)
{
    add(QStringLiteral("Diário"), QDate(2004, 3, 1), rtf(QStringLiteral("texto claro")));
    auto& diary = openDiary();
    // The slots are called directly here, without opening the key panel first; the key box and the
    // current entry are all they need.
    diary.txtChave->setText(QStringLiteral("certa"));
    diary.cmdCrypt_Click();
    const QString stored = DiaryFixture::stored(QStringLiteral("Diário"), QStringLiteral("texto")).toString();
    diary.txtChave->setText(QStringLiteral("errada"));
    diary.cmdDecrypt_Click();
    auto* viewer = Forms::loaded<frmDecipher>();
    ASSERT_NE(viewer, nullptr);
    // A wrong key isn't reported as an error. The viewer opens all the same, with other text in
    // it.
    EXPECT_NE(viewer->Text1->toPlainText(), QStringLiteral("texto claro"));
    EXPECT_EQ(DiaryFixture::stored(QStringLiteral("Diário"), QStringLiteral("texto")).toString(), stored);
    // The viewer only shows: typing there would go nowhere.
    const QString shown = viewer->Text1->toPlainText();
    viewer->Text1->setFocus();
    QTest::keyClicks(viewer->Text1, QStringLiteral("xyz"));
    EXPECT_EQ(viewer->Text1->toPlainText(), shown);
}

TEST_F(DiaryCipher, CifrarBeforeTheHeadersOkStoresNothingAndKeepsWhatWasTyped)
{
    add(QStringLiteral("Antiga"), QDate(2004, 3, 1), rtf(QStringLiteral("nota antiga")));
    auto& diary = openDiary();
    // Kept to compare with after each refused attempt, and again once another note has been
    // enciphered.
    const QString oldBody = stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString();
    const QString refusal = QStringLiteral("Não foi possível cifrar o registro.\r\n"
                                           "O Local e o Título da nota ainda não foram confirmados com \"Ok\".\r\n"
                                           "Confirme-os antes de cifrar, ou use \"Cancelar\".");
    // "Editar" (2), then "Nova" (0): typing, then the key panel while the header waits.
    for (int button : {2, 0}) {
        SCOPED_TRACE(button);
        // Cleared each turn, so the single message expected below belongs to this turn.
        dialogs.clear();
        QTest::mouseClick(diary.button1(button), Qt::LeftButton);
        auto& header = Forms::get<Vezevu::formAgendar>();
        diary.rtbAstros->moveCursor(QTextCursor::End);
        QTest::keyClicks(diary.rtbAstros, QStringLiteral(" texto novo"));
        QTest::mouseClick(diary.ctbCript, Qt::LeftButton);
        QTest::keyClicks(diary.txtChave, QStringLiteral("chave"));
        // The waiting header doesn't disable the button; the refusal comes on the click, as a
        // message.
        ASSERT_TRUE(diary.cmdCrypt->isEnabled());
        QTest::mouseClick(diary.cmdCrypt, Qt::LeftButton);

        // Still one row: a "Nova" whose header is unconfirmed has put nothing in the table.
        EXPECT_EQ(storedCount(), 1);
        EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString(), oldBody);
        EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("cript")).toString(), QStringLiteral("nao"));
        EXPECT_EQ(dialogs.messages().size(), 1);
        // A failed EXPECT doesn't stop the test, so the message may be null here.
        if (const auto* shown = dialogs.lastMessage()) {
            EXPECT_EQ(shown->prompt, refusal);
        }
        EXPECT_TRUE(diary.rtbAstros->toPlainText().contains(QStringLiteral("texto novo")));
        // The refusal must leave the form as it stood: the typed text, the save button and the
        // open header all remain. isEditing is still false because the header hasn't had its Ok.
        EXPECT_TRUE(diary.button1(1)->isEnabled());
        EXPECT_FALSE(diary.isEditing());
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("formAgendar")));
        EXPECT_TRUE(header.isVisible());
        // The "Editar" turn is cancelled to free the form for "Nova". The header of "Nova", the
        // last turn, stays open for the steps after the loop, so the order {2, 0} matters.
        if (button == 2)
            QTest::mouseClick(header.btCancel, Qt::LeftButton);
    }

    // The waiting "Nova" goes on as usual: Ok keeps the typed text for the new
    // note, and that note enciphers once saved.
    auto& header = Forms::get<Vezevu::formAgendar>();
    header.text1->setText(QStringLiteral("Casa"));
    header.Text2->setText(QStringLiteral("Nova"));
    QTest::mouseClick(header.btok, Qt::LeftButton);
    // Ok in the header confirms place and title, and this button then saves the note, which makes
    // the second row.
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString(), oldBody);
    // The body is stored as markup, so the test looks for the typed words inside it and not for an
    // equal string.
    EXPECT_TRUE(stored(QStringLiteral("Nova"), QStringLiteral("texto")).toString().contains(QStringLiteral("texto novo")));
    diary.ctbCript_Click();
    diary.txtChave->setText(QStringLiteral("chave"));
    // The click refused before now works, as the header is confirmed and the note saved. "Antiga"
    // is checked again because the cipher text must land in the new row, not in the one that was
    // current before it.
    QTest::mouseClick(diary.cmdCrypt, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("Nova"), QStringLiteral("cript")).toString(), QStringLiteral("sim"));
    EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("texto")).toString(), oldBody);
    EXPECT_EQ(stored(QStringLiteral("Antiga"), QStringLiteral("cript")).toString(), QStringLiteral("nao"));
}
