/*
 * Checks which entries the finance book lists, in what order, and what it shows around them when
 * the user changes view or period or when reminder flags are set. The window has an income view
 * and a bills view; each can show its whole history, the current month or one neighbouring month,
 * which lies in the past for income and in the future for bills. List, captions, totals and
 * buttons have to change together, so tests check several of them after one click. Dates are
 * relative to the fixture's clock, which some tests move. Amounts are in ten-thousandths, 10000
 * being R$ 1,00.
 */
#include "FinanceFixture.h"

#include "finance/FinanceViews.h"
#include "shared/modShared.h"
#include "finance/LeaderLine.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/controls/MaskedField.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace FinanceViews;

namespace {

// Empty on purpose: TEST_F names the suite after the fixture class.
class FinanceViewsTest : public FinanceFixture {};

} // namespace

// January less one must give December of the year before, and December plus one January of the
// next; a step of 0 leaves the month alone.
TEST(FinanceMonths, StepAcrossTheYearsEnd)
{
    struct Row { int year, month, step, wantYear, wantMonth; };
    const Row rows[] = {
        {2026, 1, -1, 2025, 12}, {2026, 12, 1, 2027, 1}, {2026, 5, -1, 2026, 4},
        {2026, 5, 1, 2026, 6},   {2026, 5, 0, 2026, 5},
    };
    for (const Row& r : rows)
        EXPECT_EQ(stepMonth(r.year, r.month, r.step), qMakePair(r.wantYear, r.wantMonth))
            << r.year << "/" << r.month << " step " << r.step;
    // The second date is the first day of the next month, not the last of this one, so no month
    // length has to be known. For December it falls in the next year.
    EXPECT_EQ(monthRange(2024, 12), qMakePair(QDate(2024, 12, 1), QDate(2025, 1, 1)));
}

// The five rows of reminder flags at activation: which bills are listed, and
// what the window shows around them.
TEST_F(FinanceViewsTest, ActivationShowsTheRemindedBills)
{
    struct Row {
        const char* name;
        // Copied below into the flags for payables today, receivables today and overdue bills, in
        // this order.
        bool p, r, o;
        QStringList kinds;      // listed, in order
        QString marker;         // caption of optReceita
        bool lancar;            // posting button shown
        QString totalCaption;   // Label2
        QString first;          // Label3
        bool histSelected;
    };
    // The receivables are 160000 two days ago and 480000 today, so all dates give 64,00 and the
    // overdue ones alone 16,00. With only the overdue flag, the list still runs up to today while
    // the totals stop before it. Tomorrow's payable appears in none of the lists.
    const Row rows[] = {
        {"none", false, false, false, {"Despesa", "Receita"}, "Receita", false, "Receitas", "R$  1,00", true},
        // The bills' totals under the bills' captions.
        {"payables", true, false, false, {"A Pagar"}, "A Receber", false, "A Receber", "R$  64,00", true},
        {"receivables", false, true, false, {"A Receber"}, "A Receber", false, "A Receber", "R$  64,00", true},
        {"both today", true, true, false, {"A Pagar", "A Receber"}, "A Receber", false, "A Receber", "R$  64,00",
         true},
        {"overdue", false, false, true, {"A Pagar", "A Receber", "A Pagar", "A Receber"}, "A Receber", true,
         "A Receber", "R$  16,00", true},
        {"overdue and today", true, false, true, {"A Pagar", "A Receber", "A Pagar", "A Receber"}, "A Receber", true,
         "A Receber", "R$  64,00", false},
    };
    for (const Row& r : rows) {
        clearEntries();
        add(today().addDays(-30), QStringLiteral("Despesa"), 20000);
        add(today().addDays(-20), QStringLiteral("Receita"), 10000);
        add(today().addDays(-3), QStringLiteral("A Pagar"), 80000);
        add(today().addDays(-2), QStringLiteral("A Receber"), 160000);
        add(today(), QStringLiteral("A Pagar"), 320000);
        add(today(), QStringLiteral("A Receber"), 480000);
        // A bill of tomorrow, which a reminder must not list; a range open at the end would show
        // it as a fifth row.
        add(today().addDays(1), QStringLiteral("A Pagar"), 640000);

        auto& book = openBook();
        // The flags are set after the book is open, so it is the activation below that has to act
        // on them, not the loading.
        modShared::HasPayablesToday = r.p;
        modShared::HasReceivablesToday = r.r;
        modShared::HasOverdueBills = r.o;
        activate(book);
        EXPECT_EQ(gridColumn(book, QStringLiteral("Movimentação")), r.kinds) << r.name;
        EXPECT_EQ(book.optReceita->text(), r.marker) << r.name;
        EXPECT_EQ(book.ctbLancar->isVisibleTo(&book), r.lancar) << r.name;
        EXPECT_EQ(book.Label2->text(), r.totalCaption) << r.name;
        EXPECT_EQ(book.Label3->text(), r.first) << r.name;
        EXPECT_EQ(book.OptHist->isChecked(), r.histSelected) << r.name;
        EXPECT_EQ(book.DBGrid1->caption(), r.p || r.r || r.o ? QStringLiteral("Contas a Pagar e a Receber")
                                                               : QStringLiteral("Receitas e Despesas"))
            << r.name;
        // Activation uses the flags up. Left set, they would force the reminder list back each
        // time the window comes to the front.
        EXPECT_FALSE(modShared::HasPayablesToday || modShared::HasReceivablesToday || modShared::HasOverdueBills);

        // A second activation changes nothing.
        const QString source = book.Data1->recordSource();
        // With the flags gone, a second activation must leave the reminder list as it is and not
        // fall back to the normal view.
        const QString first = book.Label3->text();
        activate(book);
        EXPECT_EQ(book.Data1->recordSource(), source) << r.name;
        EXPECT_EQ(book.Label3->text(), first) << r.name;
        // Unloaded after each row, so that the next one starts from a new window and not from the
        // view left by this one.
        book.unload();
    }
}

// The entries are added out of date order, so the lists come out right only if the view sorts
// them.
TEST_F(FinanceViewsTest, ToggleHistoryAndItsHoverText)
{
    add(QDate(2004, 3, 2), QStringLiteral("Receita"), 10000);
    add(QDate(2001, 1, 5), QStringLiteral("Despesa"), 20000);
    add(QDate(2004, 5, 1), QStringLiteral("A Pagar"), 40000);
    add(QDate(1999, 5, 1), QStringLiteral("A Receber"), 80000);
    auto& book = openBook();
    // Income view, oldest first.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), (QStringList{"05/01/2001", "02/03/2004"}));
    EXPECT_TRUE(book.OptHist->isChecked());
    EXPECT_FALSE(book.ctbLancar->isVisibleTo(&book));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(book.ctbMudar, &enter);
    // The hover text names the view a click would lead to, not the one on screen, so it has to
    // change with each toggle.
    EXPECT_EQ(book.Lblstatus->text(), QStringLiteral("Ver Contas A Pagar / A Receber"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(book.ctbMudar, &leave);
    EXPECT_TRUE(book.Lblstatus->text().isEmpty());

    // From "Mês Atual": the toggle leaves "Histórico" and the other view's history.
    book.optMesAtual->click();
    // Relies on the fixture's clock standing in March 2004, the month of the only entry expected
    // here.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), QStringList{"02/03/2004"});
    book.ctbMudar->click();
    // Switching the view drops the chosen period: the other view starts with its whole history,
    // here the bills of 1999 and 2004.
    EXPECT_TRUE(book.OptHist->isChecked());
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), (QStringList{"01/05/1999", "01/05/2004"}));
    EXPECT_EQ(book.DBGrid1->caption(), QStringLiteral("Contas a Pagar e a Receber"));
    EXPECT_EQ(book.OptMesAnt->text(), QStringLiteral("Próximo Mês"));
    EXPECT_TRUE(book.ctbLancar->isVisibleTo(&book));
    // In the bills view the first total is what is to be received, 80000, and the second what is
    // to be paid, 40000.
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  8,00"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  4,00"));
    QApplication::sendEvent(book.ctbMudar, &enter);
    EXPECT_EQ(book.Lblstatus->text(), QStringLiteral("Ver Receitas e Despesas"));

    // Back again: singular captions, posting hidden.
    book.ctbMudar->click();
    // The toggle writes the singular, while the book opens with the plural Receitas and Despesas.
    EXPECT_EQ(book.Label2->text(), QStringLiteral("Receita"));
    EXPECT_EQ(book.Label4->text(), QStringLiteral("Despesa"));
    EXPECT_FALSE(book.ctbLancar->isVisibleTo(&book));
    EXPECT_EQ(book.OptMesAnt->text(), QStringLiteral("Mês Anterior"));
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  1,00"));
}

// The same button steps back a month in the income view and forward in the bills view, so both
// ends of the year are crossed by moving the clock.
TEST_F(FinanceViewsTest, MonthsWrapAcrossTheYearAndSortAsTheirSpanSays)
{
    setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    add(QDate(2025, 12, 3), QStringLiteral("Receita"), 5000);
    add(QDate(2025, 12, 20), QStringLiteral("Despesa"), 2000);
    add(QDate(2026, 1, 2), QStringLiteral("Despesa"), 7000);
    add(QDate(2026, 1, 9), QStringLiteral("Receita"), 1000);
    add(QDate(2027, 1, 9), QStringLiteral("A Pagar"), 3000);
    add(QDate(2026, 2, 9), QStringLiteral("A Pagar"), 4000);
    auto& book = openBook();

    // January back: December of the year before, newest first.
    book.OptMesAnt->click();
    // The neighbouring month is listed newest first, unlike the history and the current month.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), (QStringList{"20/12/2025", "03/12/2025"}));
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  ,50"));
    // 5000 of income less 2000 of expenses leaves 3000, shown as ,30.
    EXPECT_EQ(book.Label7->text(), QStringLiteral("R$  ,30"));

    // The current month, oldest first; the first total with a zero digit.
    book.optMesAtual->click();
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), (QStringList{"02/01/2026", "09/01/2026"}));
    // Only the current month writes the first total with a zero before the comma: 1000 is 0,10
    // here, while the second total shows 7000 as ,70.
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  0,10"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  ,70"));
    EXPECT_EQ(textColour(book.Label7), QColor(255, 0, 0));

    // December forward in the bills view: January of the next year.
    setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // The clock was moved with the book already open, so the month must be worked out at the click
    // and not remembered from loading.
    book.ctbMudar->click();
    book.OptMesAnt->click();
    // The bill of February 2026 is left out, which shows that the year is compared as well as the
    // month.
    EXPECT_EQ(gridColumn(book, QStringLiteral("Data")), QStringList{"09/01/2027"});
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  ,30"));

    // A month without entries: zero, white; only "Mês Atual" writes a zero digit.
    book.optMesAtual->click();
    EXPECT_EQ(gridRows(book), 0);
    EXPECT_EQ(book.Label3->text(), QStringLiteral("R$  0,00"));
    EXPECT_EQ(book.Label5->text(), QStringLiteral("R$  ,00"));
    EXPECT_EQ(textColour(book.Label7), QColor(255, 255, 255));
    // The bills view stays although the list is empty.
    EXPECT_EQ(book.optReceita->text(), QStringLiteral("A Receber"));
}

// Whatever writes the totals, their captions name the kinds summed, and a
// save or a delete adds up the same dates again.
TEST_F(FinanceViewsTest, TheTotalsNameTheirSumsAndKeepTheChosenPeriod)
{
    setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    add(QDate(2025, 12, 20), QStringLiteral("Receita"), 50000, QStringLiteral("dezembro"));
    add(QDate(2026, 1, 2), QStringLiteral("Receita"), 10000, QStringLiteral("janeiro"));
    add(QDate(2026, 1, 5), QStringLiteral("Despesa"), 3000, QStringLiteral("pão"));
    add(QDate(2026, 1, 9), QStringLiteral("Despesa"), 2000, QStringLiteral("leite"));
    add(QDate(2026, 1, 10), QStringLiteral("A Pagar"), 7000, QStringLiteral("luz"));
    auto& book = openBook();
    // Captions and amounts are compared as one list, so a sum under the wrong caption fails even
    // when the number is right.
    const auto totals = [&] {
        return QStringList{book.Label2->text(), book.Label3->text(), book.Label4->text(), book.Label5->text()};
    };
    // On opening, all dates count: 50000 and 10000 make 6,00 of income, 3000 and 2000 make ,50 of
    // expenses.
    EXPECT_EQ(totals(), (QStringList{"Receitas", "R$  6,00", "Despesas", "R$  ,50"}));

    // From the bills view, a new income entry and its cancelling: the income sums, named so.
    book.ctbMudar->click();
    EXPECT_EQ(totals(), (QStringList{"A Receber", "R$  ,00", "A Pagar", "R$  ,70"}));
    // A new income entry belongs to the income view, so starting it from the bills must change the
    // sums and their captions together.
    book.mnuReceita->trigger();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  6,00", "Despesa", "R$  ,50"}));
    // Cancelling does not lead back to the bills view; the income sums stay.
    book.button1(4)->click();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  6,00", "Despesa", "R$  ,50"}));
    EXPECT_TRUE(book.OptHist->isChecked());

    // "Mês Atual": deleting and saving keep the month's sums.
    book.optMesAtual->click();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  1,00", "Despesa", "R$  ,50"}));
    // Row 1 is the second entry of January in date order. The check on the next line stops the
    // test if another entry would be deleted.
    clickRow(book, 1);
    ASSERT_EQ(book.txtReferencia->text(), QStringLiteral("pão"));
    // Deleting an entry asks first, so the answer has to be waiting before the click.
    dialogs.answerMsgBox(Msg::OK);
    book.button1(3)->click();
    EXPECT_EQ(count(QStringLiteral("contabilidade"), QStringLiteral("referencia = 'pão'")), 0);
    // Only the 2000 of the other expense is left. Had the delete gone back to the whole history,
    // the income would read 6,00 instead of 1,00.
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  1,00", "Despesa", "R$  ,20"}));
    EXPECT_TRUE(book.optMesAtual->isChecked());
    // No row is clicked after the delete, so the edit falls on the entry that became current. The
    // expected sum shows that it is the remaining expense, raised from 2000 to 5000.
    book.button1(2)->click();
    book.mskValor->setText(QStringLiteral("0,50"));
    book.button1(1)->click();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  1,00", "Despesa", "R$  ,50"}));

    // "Mês Anterior" likewise: December's sums after a save.
    book.OptMesAnt->click();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  5,00", "Despesa", "R$  ,00"}));
    book.button1(2)->click();
    // Typed without decimals, 6 means R$ 6,00. December has a single entry, so its sum goes from
    // 5,00 to 6,00, and January's income stays out of it.
    book.mskValor->setText(QStringLiteral("6"));
    book.button1(1)->click();
    EXPECT_EQ(totals(), (QStringList{"Receita", "R$  6,00", "Despesa", "R$  ,00"}));
}
