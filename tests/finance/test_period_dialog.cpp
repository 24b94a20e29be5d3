// The period dialog over the agenda and the finance book: dispatch on its
// caption, the date check, the searches, the listings and the calendar.
#include "FinanceFixture.h"

#include "agenda/AgendaPeriod.h"
#include "agenda/formAgenda.h"
#include "finance/PeriodSearches.h"
#include "finance/formPesquisas.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "shared/modShared.h"
#include "support/CalendarKeys.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

// Runs the external pdftotext with "-" as output file, so the text comes back on stdout and
// -layout keeps the page's columns. If the tool cannot start, the result is an empty string, so a
// check that a word is absent means something only beside checks that others are present.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compared with the prompt as a whole, including the bare carriage return in the middle, so a
// newline there would not match.
const QString kEmptyAgenda = QStringLiteral("Não há registro de compromissos agendados\rpara esse intervalo de datas !");

} // namespace

// Ties the agenda, the finance book and the one period dialog together for a test. The helpers
// write rows straight to the database, set the dialog's fields and read results back from the
// forms' lists, the stored views and the printed PDF.
class PeriodDialog : public FinanceFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below already use its working directory and its
        // recorder of dialogs.
        FinanceFixture::SetUp();
        // The listings print from these two definitions. ASSERT stops the set-up when one cannot
        // be copied, so no test goes on to fail for a misleading reason.
        for (const char* rpt : {"pAgenda.rpt", "pcontabil.rpt"})
            ASSERT_TRUE(copyFromBin(QLatin1String(rpt))) << rpt;
        // The preview writes its pages here, and pdfText reads them back. A later print replaces
        // an earlier one, so a test sees the last listing.
        dialogs.previewPdf = file(QStringLiteral("listing.pdf"));
        // The agenda's search and print buttons reach the dialog through this hook. It outlives a
        // single test, which is why TearDown empties it again.
        AgendaPeriod::setOpener(&formPesquisas::openForAgenda);
    }
    void TearDown() override
    {
        AgendaPeriod::setOpener({});
        FinanceFixture::TearDown();
    }

    // The day is bound as a QDate and the hour as text. A failed insert is reported with the
    // database's error but does not stop the caller.
    void addAppointment(const QDate& day, const QString& hour, const QString& subject, const QString& done)
    {
        Database d = db();
        EXPECT_TRUE(d.execute(QStringLiteral("INSERT INTO agenda (data, hora, compromisso, realizado, cript) VALUES (?, ?, ?, ?, 'nao')"),
                              {day, hour, subject, done}))
            << d.lastError().toStdString();
    }
    // Three days of appointments, the days' hours interleaved, and one on either side.
    void addAgendaFixture()
    {
        addAppointment(QDate(2004, 3, 9), QStringLiteral("10:00"), QStringLiteral("antes"), QStringLiteral("Sim"));
        addAppointment(QDate(2004, 3, 10), QStringLiteral("15:00"), QStringLiteral("dentista"), QStringLiteral("Sim"));
        addAppointment(QDate(2004, 3, 11), QStringLiteral("08:00"), QStringLiteral("banco"), QStringLiteral("Não"));
        addAppointment(QDate(2004, 3, 12), QStringLiteral("12:00"), QStringLiteral("almoço"), QStringLiteral("Sim"));
        // Dated the 10th but inserted after the 12th, so the order of insertion matches neither
        // the days nor the hours and an expected order has to come from the query.
        addAppointment(QDate(2004, 3, 10), QStringLiteral("09:30"), QStringLiteral("reunião"), QStringLiteral("Não"));
        addAppointment(QDate(2004, 3, 13), QStringLiteral("07:00"), QStringLiteral("depois"), QStringLiteral("Não"));
    }
    formAgenda& openAgenda()
    {
        auto& agenda = Forms::get<formAgenda>();
        agenda.showModeless(Forms::OwnsItself);
        // Lets pending show and paint events run, so the caller gets a form that has settled.
        QCoreApplication::processEvents();
        return agenda;
    }
    // The subjects of the agenda's list, in its order.
    static QStringList subjects(formAgenda& agenda)
    {
        QStringList out;
        // This is the form's own recordset, not a copy: the walk moves its current row and leaves
        // it past the end. An empty set is at its end at once and gives an empty list.
        Recordset& rs = agenda.Data1->recordset();
        rs.moveFirst();
        while (!rs.isEOF()) {
            out << rs.value(QStringLiteral("compromisso")).toString();
            rs.moveNext();
        }
        return out;
    }
    // Loads the dialog when it is not loaded yet, so a test can start from here without an opener.
    // Asking whether it is open has to go through loaded, which creates nothing; get would make
    // the answer always true.
    static formPesquisas& dialog() { return Forms::get<formPesquisas>(); }
    static bool dialogOpen() { return Forms::loaded<formPesquisas>() != nullptr; }
    // Takes text and not dates, so that incomplete or impossible dates can be entered too. It sets
    // the fields directly, without the key handling a user's typing goes through.
    static void setPeriod(formPesquisas& d, const QString& from, const QString& to)
    {
        d.mskinicio->setText(from);
        d.mskfinal->setText(to);
    }
    // One option of the two frames chosen, as the bills view would leave it.
    static void chooseKind(formPesquisas& d, int option)
    {
        for (QRadioButton* o : d.optRec.controls()) {
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity has
            // to be off while the button is cleared and is put back right after.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        d.optRec(option)->setChecked(true);
    }
    // A stored query is kept as a view in SQLite, so its text shows which dates were written into
    // it.
    QString viewSql(const QString& name)
    {
        return scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='view' AND name=?"), {name}).toString();
    }
};

TEST_F(PeriodDialog, DispatchFollowsTheCaption)
{
    struct Case {
        const char* caption;
        int button;
        bool staysOpen;
    };
    // An unknown caption such as "Outra" gives button 0 nothing to do, while button 1 still closes
    // the dialog. "Pesquisar Diário" keeps it open with either button. For the agenda and finance
    // captions listed, button 1 closes without searching or printing, as the empty messages and
    // previews confirm at the end.
    const Case cases[] = {
        {"Pesquisar Diário", 0, true}, {"Pesquisar Diário", 1, true}, {"Outra", 0, true},
        {"Outra", 1, false},          {"Imprimir Agenda", 1, false}, {"Imprimir Contabilidade", 1, false},
        {"Pesquisar Contabilidade", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.button));
        formPesquisas& d = dialog();
        d.setCaption(QString::fromUtf8(c.caption));
        d.show();
        d.ctbok(c.button)->click();
        EXPECT_EQ(dialogOpen(), c.staysOpen);
        if (dialogOpen())
            d.unload();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.previews().isEmpty());
}

TEST_F(PeriodDialog, BadDatesAreRefusedAndTheFlagsClearedFirst)
{
    formContabil& book = openBook();
    // Taken before any click, to show at the end that a refused search left the book's list as it
    // was.
    const QStringList before = gridColumn(book, QStringLiteral("Data"));
    struct Case {
        const char* caption;
        const char* from;
        const char* to;
        const char* message;
        bool staysOpen;
    };
    // The bad dates are an empty field, a day that does not exist (31/02/2004), a date without its
    // year (17/03) and plain letters. The message names the field at fault. A search stays open so
    // the date can be corrected, while a print closes.
    const Case cases[] = {
        {"Pesquisar Contabilidade", "", "17/03/2004", "Data Inicial Inválida!", true},
        {"Pesquisar Contabilidade", "17/03/2004", "31/02/2004", "Data Final Inválida!", true},
        {"Pesquisar Agenda", "17/03", "17/03/2004", "Data Inicial Inválida!", true},
        {"Imprimir Agenda", "17/03/2004", "xx", "Data Final Inválida!", false},
        {"Imprimir Contabilidade", "", "17/03/2004", "Data Inicial Inválida!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.from + " " + c.to);
        // All three are raised before the click, so finding them false afterwards proves that the
        // click lowered them and not that they were never set.
        modShared::HasPayablesToday = modShared::HasReceivablesToday = modShared::HasOverdueBills = true;
        // Empties the record of the previous round, so the counts of one message and one beep
        // below belong to this click alone.
        dialogs.clear();
        formPesquisas& d = dialog();
        d.setCaption(QString::fromUtf8(c.caption));
        d.show();
        setPeriod(d, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        d.ctbok(0)->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].style, Msg::Information);
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_EQ(dialogOpen(), c.staysOpen);
        EXPECT_TRUE(dialogs.previews().isEmpty());
        // The flags are asserted for the finance search only. They are down although the date was
        // refused, so the clearing comes before the date check.
        if (QString::fromUtf8(c.caption) == QLatin1String("Pesquisar Contabilidade")) {
            EXPECT_FALSE(modShared::HasPayablesToday || modShared::HasReceivablesToday || modShared::HasOverdueBills);
        }
        if (dialogOpen())
            d.unload();
    }
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), before);
    // The agenda print stores this query on its way to the preview. Its absence shows that a bad
    // date stops the print before anything is written.
    EXPECT_FALSE(db().hasQueryDef(QStringLiteral("pAgenda")));
}

TEST_F(PeriodDialog, TheAgendaPeriodByHourForEachDoneOption)
{
    addAgendaFixture();
    formAgenda& agenda = openAgenda();
    struct Case {
        // A pointer to member, because the dialog closes after each search and the button has to
        // be looked up in the one opened for the current round.
        QRadioButton* formPesquisas::*option;
        QStringList found;
    };
    // The order is by hour across the days: "banco" at 08:00 on the 11th stands before "reunião"
    // at 09:30 on the 10th. Both end days belong to the period, as the rows of the 10th and the
    // 12th are found and those of the 9th and the 13th are not.
    const Case cases[] = {
        {&formPesquisas::Opttodos, {"banco", "reunião", "almoço", "dentista"}},
        {&formPesquisas::Optirealizados, {"almoço", "dentista"}},
        {&formPesquisas::Optinaorealizados, {"banco", "reunião"}},
    };
    for (const Case& c : cases) {
        // Checked anew in each round, so that the last expectation of the loop shows the search
        // itself unchecking it.
        agenda.Option1->setChecked(true);
        agenda.ctbpesquisa->click();
        formPesquisas& d = dialog();
        EXPECT_EQ(d.caption(), QStringLiteral("Pesquisar Agenda"));
        // The agenda's captions bring the frame with the done options to the front; the two
        // finance frames have no meaning here.
        EXPECT_TRUE(ZOrder::isInFront(d.Framostra));
        (d.*c.option)->setChecked(true);
        setPeriod(d, QStringLiteral("10/03/2004"), QStringLiteral("12/03/2004"));
        d.ctbok(0)->click();
        EXPECT_FALSE(dialogOpen());
        EXPECT_EQ(subjects(agenda), c.found);
        EXPECT_FALSE(agenda.Option1->isChecked());
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PeriodDialog, AnEmptyAgendaPeriodSaysSoAndSairRestoresTheList)
{
    addAgendaFixture();
    formAgenda& agenda = openAgenda();
    agenda.ctbpesquisa->click();
    formPesquisas& d = dialog();
    // Both dates are valid, so the date check lets them through, but no day is on or after the
    // 12th and also on or before the 10th.
    setPeriod(d, QStringLiteral("12/03/2004"), QStringLiteral("10/03/2004"));
    d.ctbok(0)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, kEmptyAgenda);
    EXPECT_TRUE(dialogOpen());
    // The empty result is already in the agenda's list while the dialog is still open, which is
    // why leaving has to bring the full list back.
    EXPECT_TRUE(subjects(agenda).isEmpty());

    // Leaving reloads the whole agenda, newest day first: six rows again, with "depois" of the
    // 13th at the top.
    d.ctbok(1)->click();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(agenda.Data1->recordSource(), QStringLiteral("select * from agenda order by data desc"));
    ASSERT_EQ(subjects(agenda).size(), 6);
    EXPECT_EQ(subjects(agenda).first(), QStringLiteral("depois"));
}

TEST_F(PeriodDialog, FinancePeriodsByKindWithTheirTotals)
{
    const QDate from(2004, 3, 1), to(2004, 3, 31);
    // Amounts are stored as whole numbers of ten-thousandths, so 1000000 is shown as 100,00. The
    // first two entries lie exactly on the ends of the period, which must be included, and the one
    // of 1 April lies a day past it.
    add(from, QStringLiteral("Receita"), 1000000, QStringLiteral("salário"));
    add(to, QStringLiteral("Despesa"), 250000, QStringLiteral("aluguel"));
    add(QDate(2004, 3, 15), QStringLiteral("A Pagar"), 400000, QStringLiteral("luz"));
    add(QDate(2004, 3, 16), QStringLiteral("A Receber"), 100000, QStringLiteral("venda"));
    add(QDate(2004, 4, 1), QStringLiteral("Receita"), 9990000, QStringLiteral("fora"));
    struct Case {
        int option;
        QStringList found;
        const char* a;
        const char* b;
        const char* balance;
        QColor colour;
    };
    const QColor green(0, 255, 0), red(255, 0, 0), white(255, 255, 255);
    // Options 3, 4 and 5 take income, expenses or both; 1 takes the bills to pay and 2 both kinds
    // of bills. The balance shows the difference without a sign and leaves its direction to the
    // colour: for option 2, 10,00 less 40,00 is written as 30,00 in red. Zero is written without a
    // digit before the comma.
    const QList<Case> cases = {
        {3, {"salário"}, "R$  100,00", "R$  ,00", "R$  100,00", green},
        {4, {"aluguel"}, "R$  ,00", "R$  25,00", "R$  25,00", red},
        {5, {"salário", "aluguel"}, "R$  100,00", "R$  25,00", "R$  75,00", green},
        {1, {"luz"}, "R$  ,00", "R$  40,00", "R$  40,00", red},
        {2, {"luz", "venda"}, "R$  10,00", "R$  40,00", "R$  30,00", red},
    };
    formContabil& book = openBook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Puts a view option back on, because each search unchecks all three and the last
        // expectation of the round would otherwise hold already.
        book.OptHist->click();
        book.ctbpesquisa_Click();
        formPesquisas& d = dialog();
        EXPECT_EQ(d.caption(), QStringLiteral("Pesquisar Contabilidade"));
        // The view of the contact shown decides the default kind.
        EXPECT_TRUE(d.optRec(5)->isChecked() || d.optRec(2)->isChecked());
        chooseKind(d, c.option);
        setPeriod(d, QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"));
        d.ctbok(0)->click();
        EXPECT_FALSE(dialogOpen());
        QStringList refs = gridColumn(book, QStringLiteral("Referência"));
        QStringList expected = c.found;
        // Both lists are sorted because this test is about which entries are found, not about the
        // order of the rows.
        refs.sort();
        expected.sort();
        EXPECT_EQ(refs, expected);
        EXPECT_EQ(book.Label3->text(), QString::fromUtf8(c.a));
        EXPECT_EQ(book.Label5->text(), QString::fromUtf8(c.b));
        EXPECT_EQ(book.Label7->text(), QString::fromUtf8(c.balance));
        EXPECT_EQ(textColour(book.Label7), c.colour);
        EXPECT_FALSE(book.OptHist->isChecked() || book.OptMesAnt->isChecked() || book.optMesAtual->isChecked());
    }
    // A start after the end: an empty list, zero totals, white balance.
    book.ctbpesquisa_Click();
    // No kind is chosen here, so the dialog's default applies; with no day in the period the
    // outcome does not depend on it.
    setPeriod(dialog(), QStringLiteral("31/03/2004"), QStringLiteral("01/03/2004"));
    dialog().ctbok(0)->click();
    EXPECT_EQ(gridRows(book), 0);
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  ,00"));
    EXPECT_EQ(textColour(book.Label7), white);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// While the book shows a period, deleting an entry adds up that period
// again, under the captions of the kinds it sums.
TEST_F(PeriodDialog, AFinancePeriodKeepsItsTotalsAfterADelete)
{
    add(QDate(2004, 3, 1), QStringLiteral("Receita"), 1000000, QStringLiteral("salário"));
    add(QDate(2004, 3, 31), QStringLiteral("Despesa"), 250000, QStringLiteral("aluguel"));
    add(QDate(2004, 4, 1), QStringLiteral("Receita"), 9990000, QStringLiteral("fora"));
    add(QDate(2004, 3, 15), QStringLiteral("A Pagar"), 400000, QStringLiteral("luz"));
    formContabil& book = openBook();
    book.ctbpesquisa_Click();
    setPeriod(dialog(), QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"));
    dialog().ctbok(0)->click();
    // The default kinds here are income and expenses, so the bill "luz" is left out although it
    // falls within the period, and "fora" is left out by its date.
    ASSERT_EQ(gridRows(book), 2);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  100,00"));
    const int rent = gridColumn(book, QStringLiteral("Referência")).indexOf(QStringLiteral("aluguel"));
    // indexOf gives -1 when the row is missing, and that must not reach clickRow.
    ASSERT_GE(rent, 0);
    clickRow(book, rent);
    // The delete asks for confirmation during the click, so the answer has to be waiting
    // beforehand.
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    // Had the totals been added up over the whole book, the April entry would bring this to 1099
    // instead of 100. The expenses fall from 25,00 to nothing because the deleted rent was the
    // only one in the period.
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  100,00"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  ,00"));
    EXPECT_EQ(book.Label2->text(), QStringLiteral("Receitas"));

    // The bills of the period from the income view: their captions.
    book.ctbpesquisa_Click();
    formPesquisas& d = dialog();
    chooseKind(d, 2);
    setPeriod(d, QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"));
    d.ctbok(0)->click();
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  40,00"));
    // The same labels serve both pairs of kinds, so the captions must change together with the
    // totals when the search moves from income and expenses to bills.
    EXPECT_EQ(book.Label2->text(), QStringLiteral("A Receber"));
    EXPECT_EQ(book.Label4->text(), QStringLiteral("A Pagar"));
}

// A stored amount that is not a whole money value leaves the search's
// totals to the readable rows; the rows of a kind it adds up are named once.
TEST_F(PeriodDialog, AnUnreadableAmountIsLeftOutOfThePeriodTotalsAndNamedOnce)
{
    add(QDate(2004, 3, 1), QStringLiteral("Receita"), 1000000, QStringLiteral("salário"));
    add(QDate(2004, 3, 31), QStringLiteral("Despesa"), 250000, QStringLiteral("aluguel"));
    // The amount is pasted into the statement as an SQL literal instead of being bound, so that it
    // is stored with its own type: 'doze reais' as text and 12.5 as a fraction. The other values
    // are bound.
    const auto addRaw = [this](const char* day, const char* reference, const char* amount, const char* kind) {
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo) values "
                                             "(?, ?, %1, ?)").arg(QLatin1String(amount)),
                              {QLatin1String(day), QString::fromUtf8(reference), QLatin1String(kind)}));
    };
    // Written after the book shows its totals, so only the search can name them.
    formContabil& book = openBook();
    addRaw("2004-03-07", "condomínio", "'doze reais'", "Despesa");
    addRaw("2004-03-08", "bônus", "12.5", "Receita");
    // Unreadable as well but outside the period, so no search may name it.
    addRaw("2004-04-02", "abril", "'x'", "Receita");
    // Runs one search from button to OK. The messages are not cleared between calls, so the counts
    // below grow over the whole test.
    const auto search = [&](int option) {
        book.ctbpesquisa_Click();
        formPesquisas& d = dialog();
        chooseKind(d, option);
        setPeriod(d, QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"));
        d.ctbok(0)->click();
    };
    // The form in which a message names an entry: its day, then its reference in quotes.
    const QString bonus = QStringLiteral("08/03/2004 \"bônus\""), fee = QStringLiteral("07/03/2004 \"condomínio\"");

    // Income only: the expense's unreadable amount is none of its totals.
    search(3);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  100,00"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    QString told = dialogs.messages()[0].prompt;
    EXPECT_TRUE(told.startsWith(QStringLiteral("O valor guardado destes lançamentos não pôde ser lido")));
    EXPECT_TRUE(told.contains(bonus)) << told.toStdString();
    EXPECT_FALSE(told.contains(fee) || told.contains(QStringLiteral("abril"))) << told.toStdString();

    // Both kinds: the readable totals, the list, and only the entry not named yet.
    search(5);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  100,00"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  25,00"));
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  75,00"));
    // Four rows and not two: the unreadable entries are missing from the totals but stay in the
    // list.
    EXPECT_EQ(gridRows(book), 4);
    ASSERT_EQ(dialogs.messages().size(), 2);
    told = dialogs.messages()[1].prompt;
    EXPECT_TRUE(told.contains(fee) && !told.contains(bonus)) << told.toStdString();
    // The same search again adds no message, since both entries have been named by now.
    search(5);
    EXPECT_EQ(dialogs.messages().size(), 2);

    // A total past the range still fails the search, and a new unreadable entry is named too.
    const qint64 big = std::numeric_limits<qint64>::max() / 2 + 1;
    add(QDate(2004, 3, 2), QStringLiteral("Despesa"), big);
    add(QDate(2004, 3, 3), QStringLiteral("Despesa"), big);
    addRaw("2004-03-09", "gás", "'sete'", "Despesa");
    search(5);
    // Two messages from before, then the failed search, then the new entry. The sum failing does
    // not swallow the notice about "gás".
    ASSERT_EQ(dialogs.messages().size(), 4);
    EXPECT_TRUE(dialogs.messages()[2].prompt.startsWith(QStringLiteral("Não foi possível pesquisar a contabilidade.")));
    EXPECT_TRUE(dialogs.messages()[3].prompt.contains(QStringLiteral("09/03/2004 \"gás\"")));
}

TEST_F(PeriodDialog, ListingsStoreThePeriodAndPrintIt)
{
    addAgendaFixture();
    formAgenda& agenda = openAgenda();
    // Opttodos comes last because the PDF read after the loop is that of the last print, and the
    // words looked for belong to appointments both done and not done.
    for (QRadioButton* formPesquisas::*option :
         {&formPesquisas::Optirealizados, &formPesquisas::Optinaorealizados, &formPesquisas::Opttodos}) {
        agenda.ctbimprime->click();
        formPesquisas& d = dialog();
        EXPECT_EQ(d.caption(), QStringLiteral("Imprimir Agenda"));
        // The start date opens selected, so the first key typed replaces it.
        EXPECT_EQ(d.mskinicio->selectedText(), QStringLiteral("17/03/2004"));
        (d.*option)->setChecked(true);
        setPeriod(d, QStringLiteral("10/03/2004"), QStringLiteral("12/03/2004"));
        d.ctbok(0)->click();
        EXPECT_FALSE(dialogOpen());
        // The view takes the same days whatever the option.
        EXPECT_TRUE(viewSql(QStringLiteral("pAgenda")).contains(QStringLiteral("data >= '2004-03-10' AND data <= '2004-03-12'")));
    }
    // The four appointments from the 10th to the 12th; those of the 9th and the 13th stay outside
    // the view.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pAgenda")).toInt(), 4);
    EXPECT_EQ(ShownBoxes::lastPreview(dialogs).title, QStringLiteral("Compromissos"));
    QString text = pdfText(file(QStringLiteral("listing.pdf")));
    for (const char* s : {"10/03/2004", "12/03/2004", "reunião", "almoço", "Realizado"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("depois")));
    // Sorted by day then hour in print.
    EXPECT_LT(text.indexOf(QStringLiteral("reunião")), text.indexOf(QStringLiteral("dentista")));
    // "banco" is at 08:00 but on the 11th, so it follows "dentista" at 15:00 on the 10th. In the
    // agenda search, ordered by hour alone, it comes first.
    EXPECT_LT(text.indexOf(QStringLiteral("dentista")), text.indexOf(QStringLiteral("banco")));

    // The finance listing fills the book first.
    add(QDate(2004, 3, 5), QStringLiteral("Receita"), 1234500, QStringLiteral("salário"));
    add(QDate(2004, 3, 6), QStringLiteral("Despesa"), 10000, QStringLiteral("pão"));
    formContabil& book = openBook();
    book.ctbimprime_Click();
    formPesquisas& d = dialog();
    EXPECT_EQ(d.caption(), QStringLiteral("Imprimir Contabilidade"));
    setPeriod(d, QStringLiteral("01/03/2004"), QStringLiteral("31/03/2004"));
    d.ctbok(0)->click();
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(gridRows(book), 2);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  123,45"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pContabil")).toInt(), 2);
    text = pdfText(file(QStringLiteral("listing.pdf")));
    // pdftotext may close the two blanks after "R$" up.
    for (const char* s : {"Contabilidade", "salário", "pão", "123,45", "1,00", "R$", "Movimentação"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PeriodDialog, ADateTypedAtOnceReplacesTheStartAndIsThePeriodUsed)
{
    addAgendaFixture();
    formAgenda& agenda = openAgenda();
    struct Case {
        const char* opener;
        // Captures by reference, so it must not outlive the test's local agenda. The book is
        // opened when its case runs, not while the table is built.
        std::function<void()> open;
        const char* view;    // the stored query the print fills; none for a search
    };
    const Case cases[] = {
        {"Imprimir Agenda", [&] { agenda.ctbimprime->click(); }, "pAgenda"},
        {"Pesquisar Agenda", [&] { agenda.ctbpesquisa->click(); }, nullptr},
        {"Imprimir Contabilidade", [&] { openBook().ctbimprime_Click(); }, "pContabil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        c.open();
        formPesquisas& d = dialog();
        ASSERT_EQ(d.caption(), QString::fromLatin1(c.opener));
        // A dialog counts as active with the window it belongs to: wait until
        // the keys reach the dialog itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == d.windowHandle(); }));
        ASSERT_EQ(QApplication::focusWidget(), d.mskinicio);
        // Sent key by key and not with setText, because the point is that the selected start date
        // gives way to the typing instead of mixing with it.
        QTest::keyClicks(d.mskinicio, QStringLiteral("10/03/2004"));
        EXPECT_EQ(d.mskinicio->text(), QStringLiteral("10/03/2004"));
        // One Tab goes on to the end date in every mode, never to the
        // calendar button beside the start date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.mskfinal);
        QTest::keyClicks(d.mskfinal, QStringLiteral("12/03/2004"));
        EXPECT_EQ(d.mskfinal->text(), QStringLiteral("12/03/2004"));
        d.ctbok(0)->click();
        // The dates are typed day first and stored year first, so 10/03/2004 must turn up as
        // '2004-03-10'. A search stores no view and is checked after the loop.
        if (c.view) {
            const QString sql = viewSql(QString::fromLatin1(c.view));
            EXPECT_TRUE(sql.contains(QStringLiteral("'2004-03-10'")));
            EXPECT_TRUE(sql.contains(QStringLiteral("'2004-03-12'"))) << sql.toStdString();
        }
        if (dialogOpen())
            dialog().unload();
    }
    // The search found the typed period.
    EXPECT_EQ(subjects(agenda), (QStringList{"banco", "reunião", "almoço", "dentista"}));
}

TEST_F(PeriodDialog, AMissingDefinitionIsToldAndTheDialogCloses)
{
    addAgendaFixture();
    // Takes away the copy that SetUp made, so the print has dates it can use but no definition to
    // print from.
    QFile::remove(file(QStringLiteral("pAgenda.rpt")));
    formAgenda& agenda = openAgenda();
    agenda.ctbimprime->click();
    setPeriod(dialog(), QStringLiteral("10/03/2004"), QStringLiteral("12/03/2004"));
    dialog().ctbok(0)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("O relatório \"pAgenda.rpt\" não foi encontrado.")));
    // A failed print closes the dialog just as a successful one does, though the message has been
    // shown.
    EXPECT_FALSE(dialogOpen());
    // Closing the preview is no failure.
    ASSERT_TRUE(copyFromBin(QStringLiteral("pAgenda.rpt")));
    // Drops the message of the first half, so the counts below belong to the second print.
    dialogs.clear();
    dialogs.answerPreview(PreviewResult::Closed);
    agenda.ctbimprime->click();
    setPeriod(dialog(), QStringLiteral("10/03/2004"), QStringLiteral("12/03/2004"));
    dialog().ctbok(0)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.previews().size(), 1);
}

TEST_F(PeriodDialog, TheCalendarFillsOnlyItsFieldAndRestoresTheHeight)
{
    formPesquisas& d = dialog();
    d.setCaption(QStringLiteral("Pesquisar Agenda"));
    d.show();
    const int height = d.height();
    const int outer = d.frameGeometry().height();
    EXPECT_EQ(d.mskinicio->text(), QStringLiteral("17/03/2004"));
    d.ctbDataI->click();
    EXPECT_TRUE(d.calend1->isVisible());
    // While the calendar is open for one field, the other field's button is disabled, so a picked
    // day cannot go to the wrong one.
    EXPECT_FALSE(d.ctbDataF->isEnabled());
    // The window grows to 1.7 times its outer height, frame included; one pixel either way allows
    // for rounding.
    EXPECT_NEAR(d.frameGeometry().height(), outer * 1.7, 1);
    // The calendar's own date and the range in the signal differ on purpose. The field ends up
    // with 29 February, so it is filled from the calendar and the signal only says that a day was
    // picked.
    d.calend1->setDDate(QDate(2004, 2, 29));
    emit d.calend1->dateRangeSelect(QDate(2004, 1, 1), QDate(2004, 1, 1));
    EXPECT_EQ(d.mskinicio->text(), QStringLiteral("29/02/2004"));
    EXPECT_EQ(d.mskfinal->text(), QStringLiteral("17/03/2004"));
    EXPECT_TRUE(d.ctbDataI->isEnabled() && d.ctbDataF->isEnabled());
    EXPECT_FALSE(d.calend1->isVisible());
    EXPECT_EQ(d.height(), height);

    // The second opening is for the end date. The start date must keep the 29 February picked
    // before, and the height must come back again instead of adding up.
    d.ctbDataF->click();
    EXPECT_FALSE(d.ctbDataI->isEnabled());
    d.calend1->setDDate(QDate(2004, 4, 2));
    emit d.calend1->dateRangeSelect(QDate(2004, 4, 2), QDate(2004, 4, 2));
    EXPECT_EQ(d.mskinicio->text(), QStringLiteral("29/02/2004"));
    EXPECT_EQ(d.mskfinal->text(), QStringLiteral("02/04/2004"));
    EXPECT_EQ(d.height(), height);
}

TEST_F(PeriodDialog, ADateTypedIntoTheCalendarFillsItsField)
{
    formPesquisas& d = dialog();
    d.setCaption(QStringLiteral("Pesquisar Agenda"));
    d.show();
    d.ctbDataF->click();
    ASSERT_TRUE(d.calend1->isVisible());
    // Escape drops what is typed, not the dialog.
    typeIntoCalendar(d.calend1, QStringLiteral("05/0"), Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.calend1->isVisible());
    // Given no key of its own, the helper finishes the entry, which fills the end date and closes
    // the calendar but leaves the dialog open.
    typeIntoCalendar(d.calend1, QStringLiteral("05/09/2026"));
    EXPECT_EQ(d.mskinicio->text(), QStringLiteral("17/03/2004"));
    EXPECT_EQ(d.mskfinal->text(), QStringLiteral("05/09/2026"));
    EXPECT_FALSE(d.calend1->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PeriodDialog, TheOpenCalendarShowsWholeAboveTheButtonsAndClosesBackToTheSameDialog)
{
    formPesquisas& d = dialog();
    d.setCaption(QStringLiteral("Pesquisar Contabilidade"));
    d.show();
    // Positions and mouse clicks count only once the window is on screen, so the sizes are taken
    // after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QSize size = d.size();
    QList<QRect> places;
    // A sample from both sides of the calendar: the buttons it pushes down, the frames and the
    // start field. Their places are kept in this order and compared by index at the end.
    const QList<QWidget*> controls{d.ctbok(0), d.ctbok(1), d.Frame2, d.Frame3, d.mskinicio, d.FraRecDesp};
    for (QWidget* w : controls)
        places.append(w->geometry());

    QTest::mouseClick(d.ctbDataI, Qt::LeftButton);
    ASSERT_TRUE(d.calend1->isVisible());
    // Every week row of the month is inside the calendar, the buttons below it
    // and inside the window.
    auto* days = d.calend1->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QAbstractItemModel* model = days->model();
    // The last cell is the bottom right one. If it lies within the viewport, the rows above it are
    // not cut off at the bottom either.
    const QRect lastCell = days->visualRect(model->index(model->rowCount() - 1, model->columnCount() - 1));
    EXPECT_TRUE(days->viewport()->rect().contains(lastCell));
    // Mapped into the dialog's coordinates, so that it can be compared with the places of the
    // buttons.
    const QRect calendar(d.calend1->mapTo(&d, QPoint(0, 0)), d.calend1->size());
    EXPECT_TRUE(d.rect().contains(calendar));
    for (int i : {0, 1}) {
        EXPECT_GE(d.ctbok(i)->y(), calendar.bottom()) << i;
        EXPECT_TRUE(d.rect().contains(d.ctbok(i)->geometry())) << i;
        EXPECT_TRUE(ZOrder::isInFront(d.ctbok(i))) << i;
    }

    // The 28th of the month shown, clicked.
    QModelIndex day28;
    // A leading day of the month before can also read 28, so the top three rows are skipped. The
    // 28th of the month shown needs four weeks of seven days and cannot lie above the fourth row.
    // The inner break leaves one row, and the valid index then ends the outer loop.
    for (int row = 3; row < model->rowCount() && !day28.isValid(); ++row)
        for (int col = 0; col < model->columnCount(); ++col)
            if (model->index(row, col).data().toString() == QStringLiteral("28")) {
                day28 = model->index(row, col);
                break;
            }
    ASSERT_TRUE(day28.isValid());
    // Built from the month the calendar shows, so the expected text does not depend on which month
    // it opened with. Each month has a 28th.
    const QDate picked(d.calend1->yearShown(), d.calend1->monthShown(), 28);
    // The cell's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the table.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day28).center());
    EXPECT_EQ(d.mskinicio->text(), picked.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(d.mskfinal->text(), QStringLiteral("17/03/2004"));
    EXPECT_FALSE(d.calend1->isVisible());
    EXPECT_EQ(d.size(), size);
    for (int i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), places[i]) << controls[i]->objectName().toStdString();
}

// Needs no fixture: these functions turn dates and options into text and numbers without a form or
// a database.
TEST(PeriodStatements, ListingsAreWrittenFromParsedDates)
{
    using namespace PeriodSearches;
    EXPECT_EQ(agendaListing(Done::NotDone, QDate(2004, 3, 10), QDate(2004, 3, 12)),
              QStringLiteral("SELECT * FROM agenda WHERE realizado='Não' and data >= '2004-03-10' AND data <= '2004-03-12'"));
    // The kinds stand in parentheses because AND binds tighter than OR in SQL. Without them the
    // second kind would match on any date.
    EXPECT_EQ(financeListing({QStringLiteral("A Receber"), QStringLiteral("A Pagar")}, QDate(2004, 3, 1), QDate(2004, 3, 31)),
              QStringLiteral("SELECT * FROM contabilidade WHERE data >= '2004-03-01' AND data <= '2004-03-31' "
                             "and (tipo like 'A Receber' or tipo like 'A Pagar')"));
    // With an option checked in each frame, the list follows the bills: {5, 1} gives 1 and {2, 5}
    // gives 2. The sums go the other way, and {2, 4} gives 4. With nothing checked there is no
    // option at all.
    EXPECT_EQ(listOption({5, 1}), 1);
    EXPECT_EQ(listOption({2, 5}), 2);
    EXPECT_EQ(sumOption({2, 4}), 4);
    EXPECT_FALSE(listOption({}));
}
