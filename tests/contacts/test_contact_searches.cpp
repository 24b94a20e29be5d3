// The contacts search dialog: the kinds of search over the book's list,
// the age range, cancel, and the printed listings.
#include "ContactsFixture.h"

#include "contacts/ContactSearches.h"
#include "contacts/formPesquisaContatos.h"
#include "platform/controls/SimpleCombo.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Paths.h"
#include "support/ShownBoxes.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// pdftotext writes the text to standard output because of the final "-". If the tool can't start,
// the text is empty and the checks that look for a name fail.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class ContactSearch : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        for (const char* rpt : {"pContatos1.rpt", "pContatos2.rpt", "pContatos3.rpt", "pContatos4.rpt"})
            ASSERT_TRUE(copyFromBin(QLatin1String(rpt))) << rpt;
        // The listings are read back from this one path, so a test reads the file before its next
        // print replaces it.
        dialogs.previewPdf = file(QStringLiteral("listing.pdf"));
    }

    // A few contacts that tell the searches apart.
    void addFixture()
    {
        using M = QVariantMap;
        // The stored idade doesn't follow from nascimento: Ana and Carla are both of 1970 but hold
        // 34 and 40. An age search that finds the right rows must have read the column.
        addContact(M{{"nome", "Ana"}, {"nascimento", "05/03/1970"}, {"idade", 34}, {"signo", "Peixes"},
                     {"cidade", "São João"}, {"interesses", "xadrez, d'Ávila"}, {"maladireta", 1}});
        // Bruno's city is an empty text, while Carla's row names no cidade at all. His "100%
        // médico" beside her "1000 médicos" shows whether a typed % is taken as a plain character.
        addContact(M{{"nome", "Bruno"}, {"nascimento", "31/03/2001"}, {"idade", 20}, {"signo", "Áries"},
                     {"cidade", ""}, {"profissao", "100% médico"}, {"maladireta", 0}});
        // 03/05 has March's digits in the day, so a month search that ignored the slashes would
        // pick Carla up.
        addContact(M{{"nome", "Carla"}, {"nascimento", "03/05/1970"}, {"idade", 40}, {"signo", "Leão"},
                     {"bairro", "Centro"}, {"profissao", "1000 médicos"}, {"maladireta", 1}});
        addContact(M{{"nome", "Davi"}, {"nascimento", "17/03/1990"}, {"idade", 30}, {"signo", "Peixes"},
                     {"cidade", "Recife"}, {"interesses", "pesca_rio"}});
    }

    formPesquisaContatos& openSearch(formContatos& book)
    {
        book.ctbpesquisa_Click();
        QCoreApplication::processEvents();
        return Forms::get<formPesquisaContatos>();
    }
    formPesquisaContatos& openPrint(formContatos& book)
    {
        book.ctbimprime_Click();
        QCoreApplication::processEvents();
        return Forms::get<formPesquisaContatos>();
    }
    static void chooseKind(formPesquisaContatos& d, const QString& kind)
    {
        // The combo's rows must stand in the order of kinds(), because the name is turned into its
        // index there.
        d.Combo1->choose(ContactSearches::kinds().indexOf(kind));
    }
    static bool dialogOpen() { return Forms::loaded<formPesquisaContatos>() != nullptr; }
    Database book() { return db(); }
};

TEST_F(ContactSearch, EachKindFindsItsContacts)
{
    addFixture();
    struct Case {
        const char* kind;
        const char* input; // the text, the sign, the month, or "min-max"
        QStringList found;
    };
    // In a typed text * stands for a run of characters and ? for one, while % and _ mean
    // themselves: 100% finds "100% médico" but not "1000 médicos", and 10?0 finds only the second.
    // Both ends of an age range count, as 20-20 shows.
    const QList<Case> cases = {
        {"Cidade", "São", {"Ana"}},
        {"Cidade", "", {"Ana", "Bruno", "Davi"}}, // an empty city is a city; none is not
        {"Interesse", "d'Ávila", {"Ana"}},
        {"Interesse", "x*z", {"Ana"}},
        {"Interesse", "pesca_rio", {"Davi"}},
        {"Profissão", "100%", {"Bruno"}},
        {"Profissão", "10?0", {"Carla"}},
        {"Bairro", "centro", {"Carla"}},
        {"Idade", "20-20", {"Bruno"}},
        {"Idade", "30-40", {"Ana", "Carla", "Davi"}},
        {"Signo", "Peixes", {"Ana", "Davi"}},
        {"Aniversariantes", "Março", {"Ana", "Bruno", "Davi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.input);
        // Each case opens its own book and unloads it at the end, so no list from the case before
        // can pass for a result.
        formContatos& f = openBook();
        formPesquisaContatos& d = openSearch(f);
        const QString kind = QString::fromUtf8(c.kind);
        const QString input = QString::fromUtf8(c.input);
        chooseKind(d, kind);
        if (kind == QLatin1String("Idade")) {
            // The maximum goes in first. Both ages start at 20, and a minimum of 30 set before it
            // would stand above the maximum for a moment, a state the dialog answers with a
            // message.
            d.txtmax->setText(input.section('-', 1));
            d.txtmin->setText(input.section('-', 0, 0));
        } else if (kind == QLatin1String("Signo")) {
            d.ComboSigno->setEditText(input);
        } else if (kind == QLatin1String("Aniversariantes")) {
            d.Combo2->setEditText(input);
        } else {
            EXPECT_TRUE(d.Text1->isEnabled());
            d.Text1->setText(input);
        }
        d.ctbok(0)->click();
        QCoreApplication::processEvents();
        QStringList got = names(f);
        got.sort();
        EXPECT_EQ(got, c.found);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_FALSE(dialogOpen());
        // ctbfechar and ctbpesquisa share one place on the bar. After a search that found rows
        // ctbfechar is in front; Cancel puts ctbpesquisa there again.
        EXPECT_TRUE(ZOrder::isInFront(f.ctbfechar));
        f.unload();
    }
}

TEST_F(ContactSearch, NamesOutsideTheListsSearchNothingAndSayNothing)
{
    addFixture();
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Signo"));
    // The lists are matched by exact text: "leão" lacks the capital and "marco" the cedilla, so OK
    // does nothing either time and the dialog stays open.
    d.ComboSigno->setEditText(QStringLiteral("leão"));
    d.ctbok(0)->click();
    chooseKind(d, QStringLiteral("Aniversariantes"));
    d.Combo2->setEditText(QStringLiteral("marco"));
    d.ctbok(0)->click();
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The source is still the plain table name the book opened with; a Cancel would have left
    // "select * from contatos".
    EXPECT_EQ(f.Data1->recordSource(), QStringLiteral("contatos"));
    EXPECT_EQ(names(f).size(), 4);
}

TEST_F(ContactSearch, AMonthWithoutBirthsSaysSoOnceAndStaysOpen)
{
    addFixture();
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Aniversariantes"));
    d.Combo2->setEditText(QStringLiteral("Dezembro"));
    d.ctbok(0)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Não foi encontrado nenhum valor correspondente !"));
    EXPECT_EQ(dialogs.messages()[0].style, Msg::Information);
    EXPECT_TRUE(dialogOpen());
    // The empty result is already the book's list although the dialog is still open; Cancel is
    // what brings the rows back.
    EXPECT_TRUE(names(f).isEmpty());
    // December becomes "/12/": the slashes on both sides tie the number to the middle of a
    // dd/mm/yyyy date.
    EXPECT_EQ(d.searchTerm(), QStringLiteral("/12/"));

    // Cancel gives the whole table back, the search button in front.
    d.ctbok(1)->click();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(names(f).size(), 4);
    EXPECT_EQ(f.Data1->recordSource(), QStringLiteral("select * from contatos"));
    EXPECT_TRUE(ZOrder::isInFront(f.ctbpesquisa));
}

TEST_F(ContactSearch, TodayWithoutBirthdaysClosesSilently)
{
    // Ana's birthday is in the current month but not on the current day, 17/03, so a search for
    // today comes up empty where one for the month would not.
    add(QStringLiteral("Ana"), {}, QStringLiteral("05/03/1970"));
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    EXPECT_EQ(d.Text2->text(), QStringLiteral("17/03/"));
    chooseKind(d, QStringLiteral("Aniversariantes"));
    d.Option2->click();
    EXPECT_FALSE(d.Combo2->isEnabled());
    // Unlike a month without births, this closes the dialog and shows no message, though the list
    // is empty too.
    d.ctbok(0)->click();
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(names(f).isEmpty());
}

TEST_F(ContactSearch, TheKindChosenEnablesExactlyItsPart)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    EXPECT_EQ(d.caption(), QStringLiteral("Pesquisar Contatos"));
    EXPECT_TRUE(ZOrder::isInFront(d.Frame1));
    EXPECT_FALSE(d.Text1->isEnabled());
    struct Case { const char* kind; bool text, niver, idade, signo; const char* prompt; };
    // Kinds with a text field alternate with the others, so each change must both enable the new
    // part and switch off the one before.
    const Case cases[] = {
        {"Interesse", true, false, false, false, "Digite o Interesse:"},
        {"Aniversariantes", false, true, false, false, ""},
        {"Profissão", true, false, false, false, "Digite a Profissão:"},
        {"Idade", false, false, true, false, ""},
        {"Cidade", true, false, false, false, "Digite a Cidade:"},
        {"Signo", false, false, false, true, ""},
        {"Bairro", true, false, false, false, "Digite o Bairro:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        chooseKind(d, QString::fromUtf8(c.kind));
        EXPECT_EQ(d.Text1->isEnabled(), c.text);
        EXPECT_EQ(d.Frameniver->isEnabled(), c.niver);
        EXPECT_EQ(d.Fraidade->isEnabled(), c.idade);
        EXPECT_EQ(d.fraSigno->isEnabled(), c.signo);
        EXPECT_EQ(d.Label2->text(), QString::fromUtf8(c.prompt));
        if (c.niver) {
            // The current month, with "Mês" set and the list open.
            EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("Março"));
            EXPECT_TRUE(d.Option1->isChecked());
            EXPECT_TRUE(d.Combo2->view()->isVisible());
            d.Combo2->hidePopup();
        }
        if (c.signo) {
            // Aquário is not the sign of the current day, which on 17 March would be Peixes.
            EXPECT_EQ(d.ComboSigno->currentText(), QStringLiteral("Aquário"));
            d.ComboSigno->hidePopup();
        }
        if (c.text) {
            // The options and the month are cleared again after Aniversariantes, so nothing of a
            // month search is left over in a text search.
            EXPECT_FALSE(d.Option1->isChecked());
            EXPECT_FALSE(d.Option2->isChecked());
            EXPECT_TRUE(d.Combo2->currentText().isEmpty());
        }
    }
}

TEST_F(ContactSearch, TheUpperArrowRaisesTheAgeAndTheLowerLowersIt)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Idade"));
    // With the maximum at 50 the minimum can move from 20 to 21 without crossing it, so no message
    // cuts into the steps.
    d.VScroll1->setValue(50);
    for (QScrollBar* bar : {d.VScroll1, d.VScroll2}) {
        const int start = bar->value();
        // A Qt scroll bar by default lowers its value at the upper arrow; here that arrow has to
        // add a year. For each bar the value goes to start + 1, to start - 1 after two clicks
        // below, back to start by key, up one by wheel and down again, which is why the fields
        // read 20 and 50 at the end.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
        EXPECT_EQ(bar->value(), start + 1) << bar->objectName().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
        EXPECT_EQ(bar->value(), start - 1) << bar->objectName().toStdString();
        // The keys and the wheel as the arrows.
        QTest::keyClick(bar, Qt::Key_Up);
        EXPECT_EQ(bar->value(), start) << bar->objectName().toStdString();
        const QPointF inside(bar->width() / 2.0, bar->height() / 2.0);
        // 120 is one notch of a wheel, and it must move one year, not the several steps a Qt
        // scroll bar usually makes of it.
        QWheelEvent up(inside, bar->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &up);
        EXPECT_EQ(bar->value(), start + 1) << bar->objectName().toStdString() << " wheel";
        QTest::keyClick(bar, Qt::Key_Down);
    }
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("20"));
    EXPECT_EQ(d.txtmax->text(), QStringLiteral("50"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactSearch, AnArrowHeldThroughTheAgeMessageTellsItOnceAtTheRelease)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Idade"));
    const QPoint lower(d.VScroll1->width() / 2, d.VScroll1->height() - 3);

    // Máxima's lower arrow held past the repeat delay: no box while it is held.
    QTest::mousePress(d.VScroll1, Qt::LeftButton, {}, lower);
    // The wait is longer than the delay before a held arrow repeats. A value below 19 proves that
    // it did: the first step alone takes 20 to 19.
    QTest::qWait(700);
    EXPECT_LT(d.VScroll1->value(), 19);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    QTest::mouseRelease(d.VScroll1, Qt::LeftButton, {}, lower);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The release ran the check: the maximum had gone below the minimum of 20 and was set back to
    // it. Waiting on shows that the repeat has stopped as well.
    const int stopped = d.VScroll1->value();
    QTest::qWait(300); // nothing steps on after the release
    EXPECT_EQ(d.VScroll1->value(), stopped);
    EXPECT_EQ(d.txtmax->text(), QStringLiteral("20"));
    EXPECT_EQ(d.VScroll1->value(), 20);

    // The arrows then step from the value shown, one at a time.
    QTest::mouseClick(d.VScroll1, Qt::LeftButton, {}, QPoint(d.VScroll1->width() / 2, 2));
    EXPECT_EQ(d.txtmax->text(), QStringLiteral("21"));
    QTest::mouseClick(d.VScroll2, Qt::LeftButton, {}, QPoint(d.VScroll2->width() / 2, d.VScroll2->height() - 3));
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("19"));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(ContactSearch, TabOutOfAnInvertedRangeTellsItOnce)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Idade"));
    d.txtmax->setText(QStringLiteral("40"));
    // The box takes the focus from the field the Tab went to, as a real one does.
    dialogs.onMsgBox = [](const FakeDialogs::Shown&) {
        // By the time the message shows, the focus is already on txtmax. A range check started
        // again by its FocusOut, while the first message is up, must not show a second one.
        if (QWidget* focused = QApplication::focusWidget()) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(focused, &out);
        }
    };
    // The focus has to be on the field before the text changes, because leaving the field by Tab
    // is what starts the check.
    d.txtmin->setFocus();
    d.txtmin->setText(QStringLiteral("50"));
    QTest::keyClick(d.txtmin, Qt::Key_Tab);
    dialogs.onMsgBox = nullptr;
    // Only the event was sent; the focus itself stayed on txtmax. The minimum of 50 was lowered to
    // the maximum, 40.
    EXPECT_TRUE(d.txtmax->hasFocus());
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("40"));
}

// The age that was changed gives way to the other one: a minimum of 21 over a maximum of 20 goes
// back to 20, a maximum of 15 under a minimum of 20 rises to 20, and a typed minimum of 50 over 40
// becomes 40.
TEST_F(ContactSearch, TheAgeRangeIsKeptInOrder)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openSearch(f);
    chooseKind(d, QStringLiteral("Idade"));

    // The minimum's upper arrow, from 20 to 21 with the maximum at 20.
    QTest::mouseClick(d.VScroll2, Qt::LeftButton, {}, QPoint(d.VScroll2->width() / 2, 2));
    EXPECT_EQ(d.VScroll2->value(), 20); // steps on from the value put back
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("20"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("A idade máxima não pode ser menor do que a idade mínima!"));
    EXPECT_EQ(dialogs.beeps(), 1);

    // The maximum's bar down below the minimum: the maximum takes the minimum.
    d.VScroll1->setValue(15);
    EXPECT_EQ(d.txtmax->text(), QStringLiteral("20"));
    EXPECT_EQ(dialogs.messages().size(), 2);

    // 50 typed into the minimum with the maximum at 40, then leaving it.
    d.txtmax->setText(QStringLiteral("40"));
    d.VScroll2->setValue(30); // the minimum's bar used last
    dialogs.clear();
    d.txtmin->setFocus();
    d.txtmin->clear();
    // The x is refused with a beep, so "5x0" leaves 50. That may stand above the maximum of 40
    // until the field loses the focus.
    QTest::keyClicks(d.txtmin, QStringLiteral("5x0"));
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("50"));
    EXPECT_EQ(dialogs.beeps(), 1); // the letter
    d.txtmax->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("40"));
    EXPECT_EQ(dialogs.messages().size(), 1);

    // An emptied field takes back its last whole number.
    d.txtmin->clear();
    // With nothing in the field there is no number to compare, so the check restores 40, the value
    // it last held.
    d.CheckAgeRange();
    EXPECT_EQ(d.txtmin->text(), QStringLiteral("40"));
    EXPECT_EQ(d.minimumAge(), 40);
}

TEST_F(ContactSearch, CancelInPrintModeGivesTheWholeTable)
{
    addFixture();
    formContatos& f = openBook();
    // Sorting first gives Cancel something to undo: with the start marks, Nome sorts downwards,
    // Davi first, while the order expected at the end is that of entry.
    f.mnuNome_Click();
    formPesquisaContatos& d = openPrint(f);
    EXPECT_EQ(d.caption(), QStringLiteral("Imprimir..."));
    EXPECT_TRUE(ZOrder::isInFront(d.Frame2));
    d.ctbok(1)->click();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(f.Data1->recordSource(), QStringLiteral("select * from contatos"));
    EXPECT_EQ(names(f), (QStringList{"Ana", "Bruno", "Carla", "Davi"}));
}

TEST_F(ContactSearch, PrintOptionsAndTheMonthList)
{
    formContatos& f = openBook();
    formPesquisaContatos& d = openPrint(f);
    EXPECT_TRUE(d.Optprint(0)->isChecked());
    EXPECT_EQ(d.Optprint(0)->text(), QStringLiteral("Dossiê  "));
    EXPECT_FALSE(d.Combo3->isEnabled());
    // A month typed before option 3 is chosen doesn't survive: choosing the option sets Janeiro,
    // and leaving it clears the field.
    d.Combo3->setEditText(QStringLiteral("Maio"));
    d.Optprint(3)->click();
    EXPECT_TRUE(d.Combo3->isEnabled());
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("Janeiro"));
    d.Combo3->hidePopup();
    d.Optprint(1)->click();
    EXPECT_FALSE(d.Combo3->isEnabled());
    EXPECT_TRUE(d.Combo3->currentText().isEmpty());
    d.Optprint(3)->click();
    d.Combo3->hidePopup();
    // The dialog is unloaded with option 3 still chosen, so anything kept over the unload would
    // show in the second one.
    d.unload();
    formPesquisaContatos& again = openPrint(f);
    EXPECT_TRUE(again.Optprint(0)->isChecked());
    EXPECT_FALSE(again.Combo3->isEnabled());
    EXPECT_TRUE(again.Combo3->currentText().isEmpty());
}

TEST_F(ContactSearch, ListingsStoreTheirQueryAndPrintTheRows)
{
    addFixture();
    formContatos& f = openBook();
    f.mnuNome_Click();
    f.mnuAsc_Click();
    clickRow(f, 1);
    ASSERT_EQ(f.lblnome->text(), QStringLiteral("Bruno"));
    const QString key = f.Text1->text();
    ASSERT_FALSE(key.isEmpty());

    // Birthdays of March, twice: one query, the second statement.
    for (const char* month : {"Abril", "Março"}) {
        // The second round has to replace the view the first one stored; keeping the existing one
        // would leave April's pattern in it.
        formPesquisaContatos& d = openPrint(f);
        d.Optprint(3)->click();
        d.Combo3->hidePopup();
        d.Combo3->setEditText(QString::fromUtf8(month));
        d.ctbok(0)->click();
        EXPECT_FALSE(dialogOpen());
    }
    Database b = book();
    EXPECT_EQ(b.scalar(QStringLiteral("select count(*) from sqlite_master where type='view' and name='pContatos4'")).toInt(), 1);
    // The pattern has a slash on each side of the month, so 03/05/1970 stays out.
    EXPECT_TRUE(b.scalar(QStringLiteral("select sql from sqlite_master where name='pContatos4'")).toString().contains(QStringLiteral("'%/03/%'")));
    QString text = pdfText(file(QStringLiteral("listing.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("05/03/1970")));
    EXPECT_TRUE(text.contains(QStringLiteral("31/03/2001")));
    EXPECT_FALSE(text.contains(QStringLiteral("03/05/1970")));
    EXPECT_EQ(ShownBoxes::lastPreview(dialogs).title, QStringLiteral("Aniversariantes do Mês"));

    // The mailing list leaves out those who asked for no mail.
    formPesquisaContatos& mail = openPrint(f);
    // maladireta is 1 for Ana and Carla and 0 for Bruno. Davi has none stored, and the test makes
    // no claim about him.
    mail.Optprint(2)->click();
    mail.ctbok(0)->click();
    text = pdfText(file(QStringLiteral("listing.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ana")));
    EXPECT_TRUE(text.contains(QStringLiteral("Carla")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bruno")));

    // The dossier of the current contact, one page.
    formPesquisaContatos& dossier = openPrint(f);
    dossier.ctbok(0)->click();
    // The view's text holds the codigo itself, read from Text1 before the printing began, so the
    // dossier is tied to Bruno and not to a row number.
    EXPECT_EQ(b.scalar(QStringLiteral("select sql from sqlite_master where name='pContatos1'")).toString(),
              QStringLiteral("CREATE VIEW \"pContatos1\" AS SELECT * FROM contatos where codigo= ") + key);
    EXPECT_EQ(ShownBoxes::lastPreview(dialogs).style, 1);
    text = pdfText(file(QStringLiteral("listing.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bruno")));
    EXPECT_TRUE(text.contains(QStringLiteral("100% médico")));

    // The book keeps its list and its contact.
    EXPECT_EQ(f.Text1->text(), key);
    EXPECT_EQ(names(f).size(), 4);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactSearch, AFailedListingSaysWhyAndStaysOpen)
{
    formContatos& f = openBook();
    // No contact: no dossier, nothing stored.
    formPesquisaContatos& d = openPrint(f);
    // The table is empty, so there is no current contact, and the refusal must come before a view
    // is stored or a preview opened.
    d.ctbok(0)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Nenhum contato selecionado."));
    EXPECT_TRUE(dialogOpen());
    EXPECT_FALSE(book().hasQueryDef(QStringLiteral("pContatos1")));
    EXPECT_TRUE(dialogs.previews().isEmpty());

    // A typed month that is none of the twelve.
    d.Optprint(3)->click();
    d.Combo3->hidePopup();
    d.Combo3->setEditText(QStringLiteral("Marco"));
    d.ctbok(0)->click();
    EXPECT_EQ(dialogs.messages().last().prompt, QStringLiteral("Escolha um mês da lista."));
    EXPECT_TRUE(dialogOpen());

    // A missing report file.
    QFile::remove(file(QStringLiteral("pContatos2.rpt")));
    // Option 1 prints pContatos2, whose file was just removed. The failure is shown as Critical
    // and the dialog stays open, so the same one can be used again below.
    d.Optprint(1)->click();
    d.ctbok(0)->click();
    EXPECT_TRUE(dialogs.messages().last().prompt.contains(QStringLiteral("O relatório \"pContatos2.rpt\" não foi encontrado.")));
    EXPECT_EQ(dialogs.messages().last().style, Msg::Critical);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(dialogs.previews().isEmpty());

    // Closing the preview without printing is no failure: the dialog goes.
    ASSERT_TRUE(copyFromBin(QStringLiteral("pContatos2.rpt")));
    dialogs.answerPreview(PreviewResult::Closed);
    // Messages from the failures above are still in the list, so the count before OK is kept and
    // compared.
    const int shown = int(dialogs.messages().size());
    d.ctbok(0)->click();
    EXPECT_EQ(dialogs.messages().size(), shown);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(ContactSearch, TheStatementsFindTheirRowsWhateverIsTyped)
{
    addFixture();
    // An _ read as a wildcard would match pescaXrio when pesca_rio is searched, and Eva would
    // appear beside Davi.
    addContact(QVariantMap{{"nome", "Eva"}, {"interesses", "pescaXrio, c:\\fotos"}, {"idade", 41}});
    // The names a statement finds, sorted.
    auto found = [&](const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        auto rs = book().openRecordset(sql, params);
        EXPECT_TRUE(rs->isOpen()) << rs->lastError().toStdString();
        for (bool more = rs->hasCurrentRecord(); more && !rs->isEOF(); more = rs->moveNext())
            out << rs->value(QStringLiteral("nome")).toString();
        out.sort();
        return out;
    };
    auto search = [&](const ContactSources::Source& s) { return found(s.sql, s.params); };
    using ContactSearches::byAge;
    using ContactSearches::byText;

    // _ and the backslash are letters of the term.
    EXPECT_EQ(search(byText(QStringLiteral("interesses"), QStringLiteral("pesca_rio"))), QStringList{"Davi"});
    EXPECT_EQ(search(byText(QStringLiteral("interesses"), QStringLiteral(":\\fotos"))), QStringList{"Eva"});
    // An age range typed the wrong way round finds the same rows.
    const QStringList thirtiesToForty{"Ana", "Carla", "Davi"};
    // The smaller number serves as the lower end whichever comes first; a plain "from 40 to 30"
    // would match no row.
    EXPECT_EQ(search(byAge(40, 30)), thirtiesToForty);
    EXPECT_EQ(search(byAge(30, 40)), thirtiesToForty);
    // Months by their whole name only.
    const auto march = ContactSearches::monthPattern(QStringLiteral("Março"));
    ASSERT_TRUE(march);
    EXPECT_EQ(search(ContactSearches::byBirth(*march)), (QStringList{"Ana", "Bruno", "Davi"}));
    EXPECT_EQ(search(ContactSearches::byBirth(*ContactSearches::monthPattern(QStringLiteral("Maio")))), QStringList{"Carla"});
    EXPECT_FALSE(ContactSearches::monthPattern(QStringLiteral("março")));
    // The listings' statements.
    EXPECT_EQ(found(ContactSearches::birthdaysStatement(*march)), (QStringList{"Ana", "Bruno", "Davi"}));
    EXPECT_EQ(found(ContactSearches::phonesStatement()), (QStringList{"Ana", "Bruno", "Carla", "Davi", "Eva"}));
}
