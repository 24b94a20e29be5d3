/*
 * Drives the reader's find and options dialogs through their click handlers and sent key events,
 * then reads back titles, text formats, recorded messages and the prefs row. FindTest saves a
 * fixed start psalm before each test, while OptionsTest leaves the preferences to the single
 * tests. Preferences have to be written before shownReader, and a colour answer queued before the
 * click that asks for it. Closing a dialog ends its use: the tests look it up again with
 * Forms::loaded after reopening.
 */
#include "SalmosFixture.h"

#include "plugins/psalms/FrmFind.h"
#include "plugins/psalms/frmOpt.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/modApi.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>
#include <functional>

namespace {

// Joins the columns in the order setPrefs takes them, so one string compare covers the whole row.
// The leading blank of the colour numbers survives, as in "Serif|Normal|10| 0|
// 16777215|especificado|2". In SQL a null in one column would make the whole result null.
QString storedPrefs()
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    return db.scalar(QStringLiteral("select fonte || '|' || estilo || '|' || tamanho || '|' || cor || '|' || fundo || "
                                    "'|' || abertura || '|' || salmo from prefs"))
        .toString();
}

// Samples one character: charFormat describes the character before the cursor, so position 1 reads
// the first one. The result speaks for the whole text only where the format is uniform, and the
// document must not be empty.
QTextCharFormat wholeTextFormat(QTextEdit* edit)
{
    QTextCursor c(edit->document());
    c.setPosition(1);
    return c.charFormat();
}

// The name comes from the running system, so tests that need a real font carry no fixed one.
// Without fonts the result is empty.
QString anInstalledFamily()
{
    const QStringList families = modApi::fontFamilies();
    return families.isEmpty() ? QString() : families.last();
}

} // namespace

// Saves psalm 2 as the fixed start, which is why a freshly shown reader is expected at "Salmo:2:1"
// in these tests. The base SetUp goes first, since setPrefs needs to open the book.
class FindTest : public SalmosFixture {
protected:
    void SetUp() override
    {
        SalmosFixture::SetUp();
        setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 0"),
                 QStringLiteral(" 16777215"), QStringLiteral("especificado"), QStringLiteral("2"));
    }
};

TEST_F(FindTest, TheBoxStartsAtTheCurrentPsalmAndTakesDigitsOnly)
{
    frmSalmo& form = shownReader();
    // Button 3 of the reader opens the find dialog; button 1, used further down, steps to the next
    // verse.
    form.ctbButton_Click(3);
    FrmFind& find = *Forms::loaded<FrmFind>();
    EXPECT_EQ(find.caption(), QStringLiteral("Procurar"));
    EXPECT_EQ(find.size(), QSize(202, 107));
    EXPECT_EQ(find.Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(find.Text1->maxLength(), 3);
    EXPECT_EQ(find.ctbCom(0)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(find.ctbCom(1)->text(), QStringLiteral("Cancelar"));
    find.Text1->setFocus();
    // End puts the caret behind the 2, so the later digit gives "23" and not "32". The letter in
    // between must leave the text alone and cost exactly one beep.
    QTest::keyClick(find.Text1, Qt::Key_End);
    QTest::keyClick(find.Text1, Qt::Key_A);
    EXPECT_EQ(find.Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(dialogs.beeps(), 1);
    QTest::keyClick(find.Text1, Qt::Key_3);
    EXPECT_EQ(find.Text1->text(), QStringLiteral("23"));

    // Taking the focus selects the box's digits, ready to be typed over.
    find.Text1->setText(QStringLiteral("123"));
    find.Text1->deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(find.Text1, &in);
    // Lets a selection that is put off to the event loop happen before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(find.Text1->selectedText(), QStringLiteral("123"));

    // Its window coming back is no arrival: the caret stays where it was.
    find.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    // Focus is taken and the events run before the text and caret are set. Otherwise the selection
    // made on arrival could come late and undo the caret position this part is about.
    find.Text1->setFocus();
    QCoreApplication::processEvents();
    find.Text1->setText(QStringLiteral("12"));
    find.Text1->setCursorPosition(1);
    // A second window takes the activation away, so that the find window really loses it and gets
    // it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    find.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    QTRY_VERIFY(find.Text1->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_FALSE(find.Text1->hasSelectedText());
    // With the caret still at 1 in "12", the 4 lands between the digits and gives "142". A
    // selected text would have been replaced, leaving "4".
    QTest::keyClick(find.Text1, Qt::Key_4);
    EXPECT_EQ(find.Text1->text(), QStringLiteral("142"));

    // Opening it again only brings it forward.
    find.Text1->setText(QStringLiteral("7"));
    // The typed 7 shows that the same dialog came forward; a fresh load would have put the current
    // psalm, 2, back in the box.
    form.ctbButton_Click(3);
    EXPECT_EQ(Forms::loaded<FrmFind>(), &find);
    EXPECT_EQ(find.Text1->text(), QStringLiteral("7"));
    // Cancelling with 7 in the box must not move the reader from psalm 2.
    find.ctbCom_Click(1);
    EXPECT_EQ(Forms::loaded<FrmFind>(), nullptr);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:2:1"));
}

TEST_F(FindTest, EnterPressesOkAndCtrlASelectsTheNumber)
{
    frmSalmo& form = shownReader();
    form.ctbButton_Click(3);
    FrmFind& find = *Forms::loaded<FrmFind>();
    find.activateWindow();
    find.Text1->setFocus();
    find.Text1->setText(QStringLiteral("12"));
    find.Text1->deselect();
    // Ctrl+A must select and not count as a refused letter, hence no beeps at the end. The 5 then
    // replaces the selected "12"; without the selection it would be added to it.
    QTest::keyClick(find.Text1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(find.Text1->selectedText(), QStringLiteral("12"));
    QTest::keyClick(find.Text1, Qt::Key_5);
    EXPECT_EQ(find.Text1->text(), QStringLiteral("5"));
    QTest::keyClick(find.Text1, Qt::Key_Return);
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_EQ(Forms::loaded<FrmFind>(), nullptr);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:5:1"));

    // The number pad's Enter too, and a refusal keeps the dialog for the next try.
    form.ctbButton_Click(3);
    FrmFind& again = *Forms::loaded<FrmFind>();
    again.Text1->setText(QStringLiteral("151"));
    // Qt reports the number pad's Enter as Key_Enter, a different key from Key_Return, so it needs
    // its own check. 151 is one past the last psalm.
    QTest::keyClick(again.Text1, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Salmo Inexistente."));
    EXPECT_EQ(Forms::loaded<FrmFind>(), &again);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:5:1"));
}

TEST_F(FindTest, EscapeClosesItWithoutMoving)
{
    frmSalmo& form = shownReader();
    // From the box and from a button, with a psalm typed that would move the reader.
    for (const char* where : {"Text1", "ctbCom"}) {
        SCOPED_TRACE(where);
        // Escape closed the dialog in the pass before, so each pass opens a new one. The 9 is
        // there to show a move if Escape were taken for Ok.
        form.ctbButton_Click(3);
        FrmFind& find = *Forms::loaded<FrmFind>();
        find.activateWindow();
        find.Text1->setText(QStringLiteral("9"));
        QWidget* target = QLatin1String(where) == QLatin1String("Text1") ? static_cast<QWidget*>(find.Text1)
                                                                          : find.ctbCom(0);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(Forms::loaded<FrmFind>(), nullptr);
        EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:2:1"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
    }
}

TEST_F(FindTest, WhatEachBoxTextFinds)
{
    // The texts are bare pointers, so whatever they point to has to outlive the loop. An empty
    // title stands for the position before the search, "Salmo:2:2".
    struct Case {
        const char* text;
        const char* message;   // "" for none
        bool staysOpen;
        QString title;         // the reader's title afterwards ("" = unchanged)
    };
    const int last = lastShippedPsalm();
    // Empty text goes to psalm 1 without a message. With 0 the dialog complains and stays open,
    // yet the reader ends at psalm 1 too, while numbers past 150 leave it where it was. The last
    // row only holds a place and is overwritten below.
    const Case cases[] = {
        {"", "", false, QStringLiteral("Salmo:1:1")},
        {"0", "Versículo Não Encontrado.", true, QStringLiteral("Salmo:1:1")},
        {"151", "Salmo Inexistente.", true, QString()},
        {"999", "Salmo Inexistente.", true, QString()},
        {"", "", false, QString()},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Kept in a variable of its own because the row stores just the pointer from constData; a
    // temporary would be gone before the loop reads it.
    const QByteArray lastText = QByteArray::number(last);
    all.back() = {lastText.constData(), "", false, QStringLiteral("Salmo:%1:1").arg(last)};
    // With a book that ends at 100, for example, 150 is a valid number without verses, so it gets
    // the same message as 0. With a full book the replaced last row already covers 150.
    if (last < 150)
        all.push_back({"150", "Versículo Não Encontrado.", true, QStringLiteral("Salmo:1:1")});

    for (const Case& c : all) {
        frmSalmo& form = shownReader();
        // Moving to verse 2 first tells the outcomes apart: a found psalm shows verse 1, and a
        // refusal that leaves the reader alone still shows "Salmo:2:2".
        form.ctbButton_Click(1);   // on psalm 2, verse 2
        form.ctbButton_Click(3);
        FrmFind& find = *Forms::loaded<FrmFind>();
        // Drops the messages of earlier rows, so the count below belongs to this one.
        dialogs.clear();
        find.Text1->setText(QString::fromUtf8(c.text));
        find.ctbCom_Click(0);
        const auto messages = dialogs.messages();
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1) << c.text;
            EXPECT_EQ(messages[0].prompt, QString::fromUtf8(c.message)) << c.text;
            EXPECT_EQ(messages[0].title, QStringLiteral("Salmos"));
            EXPECT_EQ(messages[0].style, Msg::Exclamation);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << c.text;
        }
        EXPECT_EQ(Forms::loaded<FrmFind>() != nullptr, c.staysOpen) << c.text;
        EXPECT_EQ(form.lblTitulo->text(), c.title.isEmpty() ? QStringLiteral("Salmo:2:2") : c.title) << c.text;
        // Ends the reader, and with it a dialog left open by a refusal, so the next row loads at
        // psalm 2 again.
        form.unload();
    }
}

class OptionsTest : public SalmosFixture {};

TEST_F(OptionsTest, TheFontListsHoldEachFamilyOnceSortedAndTheSizes5To72)
{
    QComboBox names, sizes;
    modApi::FillFontLists(names, sizes);
    QStringList listed;
    for (int i = 0; i < names.count(); ++i)
        listed << names.itemText(i);
    ASSERT_FALSE(listed.isEmpty());
    // removeDuplicates returns how many entries it took out, so 0 means the list had no repeats.
    EXPECT_EQ(listed.removeDuplicates(), 0);
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed, sorted);
    // Each family once, whatever foundries make it ("Nimbus Sans [UKWN]", "[URW ]").
    for (const QString& family : QFontDatabase::families())
        EXPECT_TRUE(listed.contains(modApi::familyName(family), Qt::CaseInsensitive)) << family.toStdString();
    for (const QString& family : listed)
        EXPECT_FALSE(family.endsWith(u']')) << family.toStdString();
    EXPECT_EQ(modApi::familyName(QStringLiteral("Nimbus Sans [URW ]")), QStringLiteral("Nimbus Sans"));
    EXPECT_EQ(modApi::familyName(QStringLiteral("Serif")), QStringLiteral("Serif"));
    EXPECT_GE(names.currentIndex(), 0);
    // 5 to 72 with both ends counted is 72 - 5 + 1 = 68 entries, so a size sits at index size - 5.
    ASSERT_EQ(sizes.count(), 68);
    EXPECT_EQ(sizes.itemText(0), QStringLiteral("5"));
    EXPECT_EQ(sizes.itemText(67), QStringLiteral("72"));
}

TEST_F(OptionsTest, LoadSelectsTheSavedValues)
{
    const QString family = anInstalledFamily();
    setPrefs(family, QStringLiteral("Negrito"), QStringLiteral("14"), QStringLiteral(" 255"), QStringLiteral(" 65535"),
             QStringLiteral("especificado"), QStringLiteral("7"));
    shownReader().mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    EXPECT_EQ(options.caption(), QStringLiteral("Opções"));
    EXPECT_EQ(options.size(), QSize(312, 294));
    EXPECT_EQ(options.cboFontName->currentText(), family);
    EXPECT_EQ(options.cboFontSize->currentText(), QStringLiteral("14"));
    EXPECT_EQ(options.Combo1->currentText(), QStringLiteral("Negrito"));
    // The saved numbers hold red in the lowest byte and green in the next. So 255 is pure red, and
    // 65535 = 255 + 255 * 256 is red plus green, which is yellow.
    EXPECT_EQ(options.textSwatch(), QColor(255, 0, 0));
    EXPECT_EQ(options.backgroundSwatch(), QColor(255, 255, 0));
    EXPECT_EQ(options.lblCorFonte->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(options.Option2->isChecked());
    EXPECT_TRUE(options.Text1->isEnabled());
    EXPECT_TRUE(options.Label1->isEnabled());
    EXPECT_EQ(options.Text1->text(), QStringLiteral("7"));
    EXPECT_EQ(options.Text1->selectedText(), QStringLiteral("7"));
    // Button 0 saves and stays disabled until button 1 has applied a preview. The array has no
    // button 2; "Sair" is number 3.
    EXPECT_FALSE(options.ctbCom(0)->isEnabled());
    EXPECT_FALSE(options.ctbCom.contains(2));

    options.Option1->click();
    EXPECT_FALSE(options.Text1->isEnabled());
    EXPECT_FALSE(options.Label1->isEnabled());
}

TEST_F(OptionsTest, UnknownSavedValuesLeaveTheDefaults)
{
    // Each value is one its control can't match. The font falls back to the default family or the
    // first entry, the style stays unselected, and an unknown opening counts as random. The psalm
    // number is still shown, in a disabled box.
    setPrefs(QStringLiteral("Fonte Que Não Existe"), QStringLiteral("Sublinhado"), QStringLiteral("abc"),
             QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("outra"), QStringLiteral("9"));
    shownReader().mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    EXPECT_EQ(options.cboFontName->currentText().compare(modApi::defaultFontFamily(), Qt::CaseInsensitive) == 0
                  || options.cboFontName->currentIndex() == 0,
              true);
    EXPECT_GE(options.cboFontName->currentIndex(), 0);
    EXPECT_EQ(options.Combo1->currentIndex(), -1);
    EXPECT_TRUE(options.Option1->isChecked());
    EXPECT_FALSE(options.Text1->isEnabled());
    EXPECT_EQ(options.Text1->text(), QStringLiteral("9"));
}

TEST_F(OptionsTest, PreviewAppliesTheLookOnTheWholeTextAndStylesAddUp)
{
    frmSalmo& form = shownReader();
    // Taken before the first preview, to compare with after the unusable size "abc".
    const int sizeBefore = wholeTextFormat(form.rtfSalmo).font().pointSize();
    form.mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    const QString family = anInstalledFamily();
    options.cboFontName->setCurrentText(family);
    // The answer is queued before the click, because the handler asks for the colour while it
    // runs.
    dialogs.answerColor(QColor(0, 0, 255));
    options.ctbCor_Click(0);
    dialogs.answerColor(QColor(255, 255, 0));
    options.ctbCor_Click(1);
    options.cboFontSize->setEditText(QStringLiteral("abc"));
    options.Combo1->setCurrentText(QStringLiteral("Negrito"));
    options.ctbCom_Click(1);
    EXPECT_TRUE(options.ctbCom(0)->isEnabled());
    QTextCharFormat f = wholeTextFormat(form.rtfSalmo);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), family);
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(form.backgroundColour(), QColor(255, 255, 0));
    EXPECT_EQ(f.font().pointSize(), sizeBefore);   // "abc" keeps the size
    EXPECT_TRUE(f.font().bold());
    EXPECT_FALSE(form.rtfSalmo->textCursor().hasSelection());

    // The second preview asks for italic only, yet bold stays from the first one. Just "Normal"
    // takes both away again, as checked below.
    options.Combo1->setCurrentText(QStringLiteral("Italico"));
    options.cboFontSize->setEditText(QStringLiteral("20"));
    options.ctbCom_Click(1);
    f = wholeTextFormat(form.rtfSalmo);
    EXPECT_TRUE(f.font().bold());
    EXPECT_TRUE(f.font().italic());
    EXPECT_EQ(f.font().pointSize(), 20);

    // The look stays while the verses change.
    form.ctbButton_Click(1);
    f = wholeTextFormat(form.rtfSalmo);
    EXPECT_TRUE(f.font().italic());
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));

    options.Combo1->setCurrentText(QStringLiteral("Normal"));
    options.ctbCom_Click(1);
    f = wholeTextFormat(form.rtfSalmo);
    EXPECT_FALSE(f.font().bold());
    EXPECT_FALSE(f.font().italic());

    // "Sair" keeps the preview and saves nothing.
    const QString stored = storedPrefs();
    options.ctbCom_Click(3);
    EXPECT_EQ(Forms::loaded<frmOpt>(), nullptr);
    EXPECT_EQ(storedPrefs(), stored);
    EXPECT_EQ(wholeTextFormat(form.rtfSalmo).foreground().color(), QColor(0, 0, 255));
}

TEST_F(OptionsTest, CancellingTheColourDialogKeepsTheSwatch)
{
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 255"),
             QStringLiteral(" 65280"), QStringLiteral("aleatorio"), QStringLiteral("23"));
    shownReader().mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    // An empty optional plays the user cancelling the colour dialog; the swatches must then keep
    // the saved red (255) and green (65280 = 255 * 256).
    dialogs.answerColor(std::nullopt);
    options.ctbCor_Click(0);
    dialogs.answerColor(std::nullopt);
    options.ctbCor_Click(1);
    EXPECT_EQ(options.textSwatch(), QColor(255, 0, 0));
    EXPECT_EQ(options.backgroundSwatch(), QColor(0, 255, 0));
}

TEST_F(OptionsTest, SaveWritesThePreferencesAndRandomKeepsTheStartPsalm)
{
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 255"),
             QStringLiteral(" 65280"), QStringLiteral("especificado"), QStringLiteral("31"));
    frmSalmo& form = shownReader();
    form.mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    const QString family = anInstalledFamily();
    options.cboFontName->setCurrentText(family);
    options.cboFontSize->setEditText(QStringLiteral("12"));
    options.Combo1->setCurrentText(QStringLiteral("Italico"));
    dialogs.answerColor(QColor(Qt::black));
    options.ctbCor_Click(0);
    dialogs.answerColor(QColor(Qt::white));
    options.ctbCor_Click(1);
    options.Option1->click();
    // The 99 goes in after the random opening is chosen. The save must then leave the stored 31
    // alone, as the expected row shows.
    options.Text1->setText(QStringLiteral("99"));
    // Apply comes before save, the order a user is held to while button 0 is disabled.
    options.ctbCom_Click(1);
    options.ctbCom_Click(0);
    EXPECT_EQ(Forms::loaded<frmOpt>(), nullptr);
    // The colours are written with a leading blank, and white is 255 + 255 * 256 + 255 * 65536 =
    // 16777215.
    EXPECT_EQ(storedPrefs(), family + QStringLiteral("|Italico|12| 0| 16777215|aleatorio|31"));

    form.mnuOpt_Click();
    frmOpt& again = *Forms::loaded<frmOpt>();
    again.Option2->click();
    again.Text1->setText(QStringLiteral("44"));
    again.ctbCom_Click(1);
    again.ctbCom_Click(0);
    EXPECT_EQ(storedPrefs(), family + QStringLiteral("|Italico|12| 0| 16777215|especificado|44"));

    // The next start shows them.
    form.unload();
    // Carries out pending deferred deletions, so no old form waiting for deletion is left when the
    // reader loads again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmSalmo& next = shownReader();
    EXPECT_EQ(next.rtfSalmo->font().family(), family);
    EXPECT_EQ(next.rtfSalmo->font().pointSize(), 12);
    EXPECT_TRUE(next.rtfSalmo->font().italic());
    EXPECT_FALSE(next.rtfSalmo->font().bold());
    EXPECT_EQ(next.textColour(), QColor(Qt::black));
    EXPECT_EQ(next.backgroundColour(), QColor(Qt::white));
    EXPECT_EQ(next.lblTitulo->text(), QStringLiteral("Salmo:44:1"));
}

TEST_F(OptionsTest, AFailedSaveSaysSoAndStaysOpen)
{
    frmSalmo& form = shownReader();
    // The row is read before the trigger exists, as the state a refused save has to leave behind.
    const QString stored = storedPrefs();
    {
        // The inner block closes this connection before the dialog tries to save. The trigger
        // stays in the book and aborts each later update of a prefs row, so setPrefs would fail
        // from here on too.
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("create trigger recusa before update on prefs "
                                              "begin select raise(abort, 'gravação recusada'); end")));
    }
    form.mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    options.cboFontSize->setEditText(QStringLiteral("30"));
    options.ctbCom_Click(1);
    options.ctbCom_Click(0);
    ASSERT_NE(Forms::loaded<frmOpt>(), nullptr);
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].prompt.startsWith(QStringLiteral("Não foi possível salvar as opções."))) << messages[0].prompt.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("Salmos"));
    EXPECT_EQ(messages[0].style, Msg::Exclamation);
    EXPECT_EQ(storedPrefs(), stored);
    // The size field still shows the saved 10, though 30 was previewed before the failed save.
    EXPECT_EQ(form.txtTamanho->text(), QStringLiteral("10"));
}

TEST_F(OptionsTest, TheStartPsalmBoxTakesDigitsAndRefusesPsalmsPast150)
{
    shownReader().mnuOpt_Click();
    frmOpt& options = *Forms::loaded<frmOpt>();
    options.showModeless(Forms::OwnsItself);
    options.Option2->click();
    options.Text1->setFocus();
    QTest::keyClick(options.Text1, Qt::Key_End);
    QTest::keyClick(options.Text1, Qt::Key_X);
    EXPECT_EQ(dialogs.beeps(), 1);
    options.Text1->setText(QStringLiteral("151"));
    // Leaving the box is what sets off the range check, and sending the event by hand avoids
    // depending on the window system's focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(options.Text1, &out);
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].prompt, QStringLiteral("Salmo Inexistente."));
    EXPECT_EQ(messages[0].style, Msg::Exclamation);
    options.Text1->setText(QStringLiteral("150"));
    QApplication::sendEvent(options.Text1, &out);
    // Messages add up over the test, so a count still at 1 means that 150, the highest psalm, was
    // accepted.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// The reader's dialogs belong to it: transient for it, ended with it, and
// Escape closes each as its "Sair" / "Cancelar" does.
TEST_F(OptionsTest, TheReadersDialogsBelongToItAndCloseWithEscape)
{
    // Pairs a form's name with the way to open it, so both dialogs go through the same checks.
    struct Row {
        const char* name;
        std::function<void(frmSalmo&)> open;
    };
    const Row rows[] = {
        {"frmOpt", [](frmSalmo& r) { r.mnuOpt_Click(); }},
        {"FrmFind", [](frmSalmo& r) { r.ctbButton_Click(3); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmSalmo& reader = shownReader();
        const QString shown = reader.lblTitulo->text();
        row.open(reader);
        Form* dialog = FormRegistry::instance().byName(QLatin1String(row.name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->owner(), &reader);
        // A widget has no window handle until its native window exists, so this is checked before
        // the handle is used.
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), reader.windowHandle());
        ASSERT_NE(dialog->focusWidget(), nullptr);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(Forms::isLoaded(QLatin1String(row.name)));
        EXPECT_EQ(reader.lblTitulo->text(), shown);

        // Escape ended the first dialog, so it is opened again for the second way out: unloading
        // the reader must take its dialog along.
        row.open(reader);
        ASSERT_TRUE(Forms::isLoaded(QLatin1String(row.name)));
        EXPECT_TRUE(reader.unload());
        EXPECT_FALSE(Forms::isLoaded(QLatin1String(row.name)));
        // Clears pending deletions, so the next row starts with a new reader.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
