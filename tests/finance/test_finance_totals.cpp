/*
 * Checks the sums of the finance book twice over: as exact numbers returned by the totals
 * functions, and as the text and colours the window makes of them. Amounts are whole
 * ten-thousandths, so 10000 stands for R$ 1,00 and no rounding enters a comparison. Tests write
 * entries straight into the table, which the window does not notice; the panel follows when the
 * book is opened or when Module1::ComputeFinanceTotals is called. The later tests cover what
 * cannot be summed: missing, unreadable and overflowing amounts, and a file that cannot be read at
 * all.
 */
#include "FinanceFixture.h"

#include "finance/FinanceTotals.h"
#include "finance/LeaderLine.h"
#include "finance/Module1.h"
#include "platform/format/TextRules.h"
#include "platform/services/Settings.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>

using namespace FinanceTotals;

namespace {

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
// Used only for the leader line of a positive balance, whose amount is written in the brighter
// green. For a negative or zero balance, line and amount share one colour.
const QColor DarkGreen(0, 128, 0);
const QColor White(255, 255, 255);

// TEST_F takes the suite name from the fixture class, so this empty subclass gives the tests a
// suite of their own.
class FinanceTotalsTest : public FinanceFixture {};

} // namespace

// The colour alone tells which side is larger. 100000 against 600000 gives 500000 in red, and
// 1009000 against 1001000 gives 8000 in green.
TEST(FinanceBalance, ComparesExactlyAndNeverShowsASign)
{
    struct Row { qint64 a, b, amount; BalanceColour colour; };
    // In the last row the true difference between the largest and the smallest value does not fit
    // in 64 bits, so the amount is expected to stop at the maximum rather than wrap round.
    const Row rows[] = {
        {3000, 3000, 0, BalanceColour::White},
        {1009000, 1001000, 8000, BalanceColour::Green},
        {100000, 600000, 500000, BalanceColour::Red},
        {1, 0, 1, BalanceColour::Green},
        {0, 0, 0, BalanceColour::White},
        // Extremes do not wrap.
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
         BalanceColour::Green},
    };
    for (const Row& r : rows) {
        const Balance b = balanceOf(Db::Currency::fromRaw(r.a), Db::Currency::fromRaw(r.b));
        EXPECT_EQ(b.amount.raw, r.amount) << r.a << " against " << r.b;
        EXPECT_EQ(b.colour, r.colour) << r.a << " against " << r.b;
    }
}

// The totals panel over whole views: the exact sums, the two formats and the
// coloured balance with its leader line.
TEST_F(FinanceTotalsTest, PanelShowsExactSumsAndTheColouredBalance)
{
    struct Row {
        const char* name;
        QList<qint64> income, expenses;
        QString first, second, balance;
        QColor colour, line;
    };
    // Three times 1000 equals 3000 exactly, so the first row must be white; with binary fractions,
    // 0.1 added three times is not 0.3 and a coloured balance of zero would appear. The texts have
    // no digit before the comma below R$ 1,00: 1009000 less 1001000 is 8000, shown as ,80.
    const Row rows[] = {
        {"three dimes against thirty cents", {1000, 1000, 1000}, {3000},
         QStringLiteral("R$  ,30"), QStringLiteral("R$  ,30"), QStringLiteral("R$  ,00"), White, White},
        {"income above expenses", {1009000}, {1001000},
         QStringLiteral("R$  100,90"), QStringLiteral("R$  100,10"), QStringLiteral("R$  ,80"), Green, DarkGreen},
        {"expenses 50 higher", {100000, 150000}, {750000},
         QStringLiteral("R$  25,00"), QStringLiteral("R$  75,00"), QStringLiteral("R$  50,00"), Red, Red},
        {"empty view", {}, {}, QStringLiteral("R$  ,00"), QStringLiteral("R$  ,00"), QStringLiteral("R$  ,00"), White,
         White},
        {"thousands grouped", {12345678900}, {0},
         QStringLiteral("R$  1.234.567,89"), QStringLiteral("R$  ,00"), QStringLiteral("R$  1.234.567,89"), Green,
         DarkGreen},
    };
    // One window serves every row, so each computation must also replace the texts and colours the
    // previous row left, including the way back from red to white.
    auto& book = openBook();
    for (const Row& r : rows) {
        clearEntries();
        // Income is dated three years back and expenses forty days ahead, so a sum that applied a
        // period by mistake would miss them.
        for (qint64 v : r.income)
            add(today().addYears(-3), QStringLiteral("Receita"), v);
        for (qint64 v : r.expenses)
            add(today().addDays(40), QStringLiteral("Despesa"), v);
        // Bills never count in the income view.
        add(today(), QStringLiteral("A Receber"), 990000);
        Module1::ComputeFinanceTotals();
        EXPECT_EQ(book.Label3->text(), r.first) << r.name;
        EXPECT_EQ(book.Label5->text(), r.second) << r.name;
        EXPECT_EQ(book.Label7->text(), r.balance) << r.name;
        EXPECT_EQ(textColour(book.Label7), r.colour) << r.name;
        EXPECT_EQ(book.Line1(2)->borderColor(), r.line) << r.name;
    }
    // The designed colours of the two amounts stay.
    EXPECT_EQ(textColour(book.Label3), Green);
    // Label3 and Label5 keep these colours whatever the balance is; only Label7 and its line
    // change.
    EXPECT_EQ(textColour(book.Label5), Red);
}

// A null amount is a valid entry that adds nothing. It neither makes the totals fail nor spoils
// the other entry of the same kind, whose 25000 is the whole sum.
TEST_F(FinanceTotalsTest, AnEntryWithoutAmountCountsAsZero)
{
    add(today(), QStringLiteral("Receita"), std::nullopt);
    add(today(), QStringLiteral("Receita"), 25000);
    const Totals t = financeTotals(db(), QStringLiteral("Receita"), QStringLiteral("Despesa"));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.first.total.raw, 25000);
    EXPECT_EQ(t.second.total.raw, 0);
}

TEST_F(FinanceTotalsTest, AnOverflowingSumIsReportedAndOnlyItsLabelStaysEmpty)
{
    // Half the maximum plus one is 2 to the power 62. Each entry fits, but two of them make 2 to
    // the power 63, one more than the largest value that can be held.
    const qint64 big = std::numeric_limits<qint64>::max() / 2 + 1;
    add(today(), QStringLiteral("Despesa"), big);
    add(today(), QStringLiteral("Despesa"), big);
    add(today(), QStringLiteral("Receita"), 250000);
    const Totals t = financeTotals(db(), QStringLiteral("Receita"), QStringLiteral("Despesa"));
    // The income that fits is still read.
    EXPECT_FALSE(t.ok());
    // Each side carries its own result, so an overflow in the expenses leaves the income usable.
    // ok() on the whole is true only when neither side failed.
    ASSERT_TRUE(t.first.ok);
    EXPECT_EQ(t.first.total.raw, 250000);
    EXPECT_FALSE(t.second.ok);
    EXPECT_TRUE(t.second.overflow);
    EXPECT_FALSE(t.error().isEmpty());

    auto& book = openBook();
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  25,00"));
    EXPECT_TRUE(book.Label5->text().isEmpty());
    // A balance needs both sums, so it stays empty along with the expenses although the income is
    // shown.
    EXPECT_TRUE(book.Label7->text().isEmpty());
    // Said, not left to guess from an empty label.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("O total passa do maior valor que o programa guarda."));
}

TEST_F(FinanceTotalsTest, AnUnreadableStoredAmountIsLeftOutAndNamedOnce)
{
    add(QDate(2004, 3, 5), QStringLiteral("Receita"), 100000);
    // These two readable entries fix the expected sums at 100000 and 30000; anything else would
    // mean that part of a damaged amount was counted.
    add(QDate(2004, 3, 6), QStringLiteral("Despesa"), 30000);
    {
        // As an outside tool would leave them: a word and a fraction.
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo) "
                                             "values ('2004-03-07', 'Aluguel', 'doze reais', 'Despesa')")));
        // Amounts are stored as whole ten-thousandths, so 12.5 is no valid value and must not be
        // rounded to 12 or 13.
        ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo) "
                                             "values ('2004-03-08', 'Salário', 12.5, 'Receita')")));
    }
    const Totals t = financeTotals(db(), QStringLiteral("Receita"), QStringLiteral("Despesa"));
    // Unreadable entries do not make the totals fail. They are left out of the sums and listed
    // beside them, with date and reference, so that the user can find them.
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.first.total.raw, 100000);
    EXPECT_EQ(t.second.total.raw, 30000);
    ASSERT_EQ(t.unreadable.size(), 2);
    EXPECT_EQ(t.unreadable[0].reference, QStringLiteral("Aluguel"));

    auto& book = openBook();
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  10,00"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  3,00"));
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  7,00"));
    // Both entries are named in a single message, not in one message each.
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString told = dialogs.messages()[0].prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("07/03/2004 \"Aluguel\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("08/03/2004 \"Salário\""))) << told.toStdString();
    // Shown again, the totals do not repeat it.
    Module1::ComputeFinanceTotals();
    // The second computation finds the same two entries again and must stay silent, or the message
    // would return each time the totals are refreshed.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  10,00"));
}

// The two problems must not hide each other: an overflow in the expenses may not end the reading
// before the unreadable entry is noted.
TEST_F(FinanceTotalsTest, AnOverflowingTotalStillNamesTheUnreadableAmounts)
{
    const qint64 big = std::numeric_limits<qint64>::max() / 2 + 1;
    add(today(), QStringLiteral("Despesa"), big);
    add(today(), QStringLiteral("Despesa"), big);
    add(today(), QStringLiteral("Receita"), 250000);
    Database d = db();
    ASSERT_TRUE(d.execute(QStringLiteral("insert into contabilidade (data, referencia, valor, tipo) "
                                         "values ('2004-03-07', 'Aluguel', 'doze reais', 'Despesa')")));
    const Totals t = financeTotals(db(), QStringLiteral("Receita"), QStringLiteral("Despesa"));
    EXPECT_TRUE(t.second.overflow);
    EXPECT_EQ(t.first.total.raw, 250000);
    ASSERT_EQ(t.unreadable.size(), 1);

    openBook();
    // The overflow is told first and the unreadable entry second, so the indexes below depend on
    // that order.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("O total passa do maior valor que o programa guarda."));
    EXPECT_TRUE(dialogs.messages()[1].prompt.contains(QStringLiteral("07/03/2004 \"Aluguel\"")));
}

TEST_F(FinanceTotalsTest, TheLargestTotalsShowEveryDigit)
{
    // 900.000.000.003.885,01 of expenses: nothing cut on the left.
    add(today(), QStringLiteral("Despesa"), 9000000000000000000LL);
    // The sum is 9000000000038850100, still below the 64-bit maximum of about 9.22 times 10 to the
    // power 18, so it must be shown in full and not reported as an overflow.
    add(today(), QStringLiteral("Despesa"), 38850100);
    auto& book = openBook();
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  900.000.000.003.885,01"));
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  900.000.000.003.885,01"));
    // The text is measured at the window's own width and at nine tenths of it, because a label
    // that shrinks with the window could cut the amount only at the smaller size.
    for (int width : {book.width(), book.width() * 9 / 10}) {
        book.resize(width, book.height());
        for (const QLabel* amount : {book.Label5, book.Label7})
            EXPECT_LE(QFontMetrics(amount->font()).horizontalAdvance(amount->text()), amount->contentsRect().width())
                << amount->objectName().toStdString() << " at width " << width;
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Each amount is double the one before, so a sum shows which entries went into it.
TEST_F(FinanceTotalsTest, BillTotalsTakeEveryDateAndOverdueTotalsStopBeforeToday)
{
    add(today().addYears(-2), QStringLiteral("A Receber"), 10000);
    add(today().addDays(-1), QStringLiteral("A Receber"), 20000);
    add(today(), QStringLiteral("A Receber"), 40000);
    add(today().addYears(1), QStringLiteral("A Pagar"), 80000);
    add(today().addDays(-1), QStringLiteral("A Pagar"), 160000);

    const Totals all = financeTotals(db(), QStringLiteral("A Receber"), QStringLiteral("A Pagar"));
    EXPECT_EQ(all.first.total.raw, 70000);
    EXPECT_EQ(all.second.total.raw, 240000);

    const Totals overdue = overdueTotals(db(), today());
    // Only the days before today count: 10000 plus 20000 to receive, without today's 40000, and
    // 160000 to pay, without next year's 80000. The balance is 130000 in red because more is owed
    // than expected.
    EXPECT_EQ(overdue.first.total.raw, 30000);
    EXPECT_EQ(overdue.second.total.raw, 160000);
    EXPECT_EQ(overdue.balance().amount.raw, 130000);
    EXPECT_EQ(overdue.balance().colour, BalanceColour::Red);
}

// The entries of 29 February and 1 April lie one day outside the month on either side. March holds
// 20000 and 40000, which makes 60000; letter case does not matter, but Despesas is another kind
// than Despesa.
TEST_F(FinanceTotalsTest, MonthTotalsTakeOnlyThatMonthAndExactKinds)
{
    add(QDate(2004, 2, 29), QStringLiteral("Receita"), 10000);
    add(QDate(2004, 3, 1), QStringLiteral("Receita"), 20000);
    add(QDate(2004, 3, 31), QStringLiteral("receita"), 40000); // letter case ignored
    add(QDate(2004, 4, 1), QStringLiteral("Receita"), 80000);
    add(QDate(2004, 3, 10), QStringLiteral("Despesas"), 160000); // not the exact kind
    const Totals t = monthTotals(db(), 2004, 3, QStringLiteral("Receita"), QStringLiteral("Despesa"));
    EXPECT_EQ(t.first.total.raw, 60000);
    EXPECT_EQ(t.second.total.raw, 0);
}

TEST_F(FinanceTotalsTest, ADamagedBookOpensEmptyWithOneMessageAndTheFileUntouched)
{
    QFile f(file(QStringLiteral("cadastro.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // The bytes are read before the book touches the file, for the comparison at the end.
    const QByteArray before = [&] { QFile r(f.fileName()); r.open(QIODevice::ReadOnly); return r.readAll(); }();

    auto& book = openBook();
    // Activated again after opening, to show that one failure is told once and not once per event.
    activate(book);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("Não foi possível ler os lançamentos")));
    // The text of a database error may carry connection details, so the message is checked for the
    // password.
    EXPECT_FALSE(dialogs.messages()[0].prompt.contains(InstallationSettings::instance().password()));
    EXPECT_FALSE(book.loadError().isEmpty());
    EXPECT_TRUE(book.Label3->text().isEmpty());
    EXPECT_TRUE(book.Label7->text().isEmpty());
    EXPECT_EQ(gridRows(book), 0);
    // Still usable: the view switch changes the view and tells the reason once.
    book.ctbMudar_Click();
    EXPECT_EQ(book.optReceita->text(), QStringLiteral("A Receber"));
    EXPECT_EQ(dialogs.messages().size(), 2);
    // The book is unloaded before the file is read again, so that anything written on closing
    // would be caught too.
    book.unload();

    QFile r(f.fileName());
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), before);
}
