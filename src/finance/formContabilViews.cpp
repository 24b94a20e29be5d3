// The finance book's views and time spans, posting a paid bill, the bank
// and card page, and the layout.
#include "finance/formContabil.h"

#include "agenda/formAgendar.h"
#include "finance/LeaderLine.h"
#include "finance/Module1.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/TabDialog.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using FinanceViews::View;

// ---- views -----------------------------------------------------------------------

void formContabil::applyViewWords(View view)
{
    // The captions double as state: ctbMudar_Click() reads the text of optReceita back to learn
    // which view is showing, so these words cannot be changed for looks alone.
    const FinanceViews::Words& w = FinanceViews::wordsOf(view);
    optReceita->setText(w.kindA);
    optDespesa->setText(w.kindB);
    OptMesAnt->setText(w.monthOption);
    ctbLancar->setVisible(view == View::Bills);
    DBGrid1->setCaption(w.gridCaption);
    Label2->setText(w.totalCaptionA);
    Label4->setText(w.totalCaptionB);
    m_totalsNamed = view;
    // The first caption sizes itself to its text.
    Label2->adjustSize();
    joinLeaderLines();
}

// Switches to the other view, loads its full history and then adds up its totals. Any caption
// other than the two tested skips the switch, but the status line and the history option are still
// reset.
void formContabil::ctbMudar_Click()
{
    const QString marker = optReceita->text();
    if (marker == QStringLiteral("Receita") || marker == QStringLiteral("A Receber")) {
        const View view = FinanceViews::otherView(FinanceViews::viewOfCaption(marker));
        applyViewWords(view);
        showList(FinanceViews::historySource(view));
        Module1::ComputeFinanceTotals();
    }
    Lblstatus->clear();
    OptHist->setChecked(true);
    if (txtRecDesp->text().isEmpty())
        Label14->clear();
}

void formContabil::ctbMudar_MouseEnter()
{
    Lblstatus->setText(FinanceViews::wordsOf(currentView()).toggleHint);
}

void formContabil::OptHist_Click()
{
    const View view = currentView();
    showList(FinanceViews::historySource(view));
    DBGrid1->setCaption(FinanceViews::wordsOf(view).gridCaption);
    Module1::ComputeFinanceTotals();
}

void formContabil::optMesAtual_Click()
{
    monthView(0);
}

void formContabil::OptMesAnt_Click()
{
    monthView(FinanceViews::wordsOf(currentView()).monthStep);
}

// Lists one month and its totals. Step 0 is the month of today's date, any other step is counted
// from it; OptMesAnt_Click() takes its step from the words of the current view.
void formContabil::monthView(int step)
{
    const View view = currentView();
    const FinanceViews::Words& w = FinanceViews::wordsOf(view);
    DBGrid1->setCaption(w.gridCaption);
    const QDate today = Clock::today();
    const auto month = FinanceViews::stepMonth(today.year(), today.month(), step);
    // The current month runs oldest first, the month before or after newest first.
    if (!showList(FinanceViews::monthSource(view, month.first, month.second, step != 0)))
        return;
    // Kept, so a save or a delete adds up this month again.
    const QString firstPattern = step == 0 ? QStringLiteral("##,##0.00") : QStringLiteral("##,###.00");
    // View, month and pattern are captured by value, because this function is kept after
    // monthView() returns: a later recount must use the month that was listed, even if the clock
    // has moved into the next one. A list that failed to load returned above, so the earlier
    // recount is still in place.
    keepTotalsRecount([this, view, month, firstPattern] {
        const FinanceViews::Words& kinds = FinanceViews::wordsOf(view);
        showTotals(FinanceTotals::monthTotals(m_connection, month.first, month.second, kinds.kindA, kinds.kindB), view,
                   firstPattern);
    });
    recountTotals();
}

// ---- posting ---------------------------------------------------------------------

void formContabil::ctbLancar_Click()
{
    // An empty kind box means there is nothing to post, and only the status line is cleared.
    const QString kind = txtRecDesp->text();
    if (!kind.isEmpty()) {
        const int answer = Dialogs::msgBox(this, QStringLiteral("Você tem certeza de que esta conta já foi paga ?"),
                                           Msg::OKCancel | Msg::Question, QStringLiteral("Lançar Registro"));
        if (answer == Msg::OK) {
            Recordset& rs = Data1->recordset();
            // Posting changes the kind and nothing else: "A Receber" becomes "Receita", "A Pagar"
            // becomes "Despesa", and any other kind is written back unchanged.
            const QString posted = kind == QStringLiteral("A Receber") ? QStringLiteral("Receita")
                                 : kind == QStringLiteral("A Pagar")   ? QStringLiteral("Despesa")
                                                                       : kind;
            // The three calls run in this order and stop at the first that fails, so the list is
            // read again only after a completed update.
            if (rs.edit() && rs.setValue(QStringLiteral("tipo"), posted) && rs.update()) {
                refreshList();
            } else {
                // The entry stays as it was.
                const QString reason = rs.lastError();
                // The error text is taken before this call, so that undoing the edit cannot
                // replace the reason shown to the user.
                rs.cancelUpdate();
                Data1->updateControls();
                Dialogs::msgBox(this, QStringLiteral("A conta não foi lançada.\r\n") + reason, Msg::Critical);
            }
        }
        // Reached after either answer and after a failed update, so the kind box ends up read-only
        // each time a kind was present.
        txtRecDesp->setReadOnly(true);
    }
    Lblstatus->clear();
}

// ---- banks and cards -------------------------------------------------------------

void formContabil::cmdConfig_Click()
{
    Lblstatus->clear();
    ZOrder::bringToFront(Frame4);
}

void formContabil::lstBanco_Click(const QString& name)
{
    FindBank(name);
}

void formContabil::lstCartao_Click(const QString& name)
{
    FindCard(name);
}

void formContabil::FindBank(const QString& name)
{
    // The name is a bound value: quotes and wildcards in it are just letters.
    Data2->recordset().findFirst(QStringLiteral("banco = ?"), {name});
}

void formContabil::FindCard(const QString& name)
{
    Data3->recordset().findFirst(QStringLiteral("cartao = ?"), {name});
}

// Opens the shared formAgendar window to type a new list entry. The bank and card callers differ
// only in these two strings; nothing else passed here tells which list is meant.
void formContabil::openListInput(const QString& caption, const QString& frameCaption)
{
    auto& dialog = Forms::get<formAgendar>();
    ZOrder::bringToFront(dialog.Frame2);
    dialog.setCaption(caption);
    dialog.Frame2->setTitle(frameCaption);
    dialog.setTabIndex(dialog.Text1, 0);
    dialog.showModeless(this);
}

void formContabil::cmdAddB_Click()
{
    openListInput(QStringLiteral("Lista de Bancos"), QStringLiteral("Digite o banco:"));
}

void formContabil::cmdAddC_Click()
{
    openListInput(QStringLiteral("Lista de Cartões"), QStringLiteral("Digite o cartão:"));
}

void formContabil::deleteListRow(DataControl* data)
{
    // A list row goes without a question; an empty list does nothing.
    Recordset& rs = data->recordset();
    if (!rs.hasCurrentRecord())
        return;
    // The position is noted before the delete so that the row moving up into it can become
    // current. If the last of three rows (position 2) goes, position 2 cannot be set and 1 is
    // used; at position 0 there is no earlier row to try.
    const int at = rs.absolutePosition();
    if (rs.deleteRecord() && !rs.setAbsolutePosition(at) && at > 0)
        rs.setAbsolutePosition(at - 1);
    data->refresh();
}

void formContabil::cmdExcluirB_Click()
{
    deleteListRow(Data2);
}

void formContabil::cmdExcluirC_Click()
{
    deleteListRow(Data3);
}

// Leaving the page only brings Frame1 back over Frame4; nothing is saved or undone here.
void formContabil::cmdSairB_Click()
{
    ZOrder::bringToFront(Frame1);
}

void formContabil::cmdSairC_Click()
{
    ZOrder::bringToFront(Frame1);
}

// ---- layout ----------------------------------------------------------------------

void formContabil::ArrangeFinanceLayout()
{
    // Button heights follow the bar: a bar 53 high gives 53 / 1.104, rounded to 48. The five
    // buttons are then packed edge to edge from where the first one stands, keeping their widths.
    const double barHeight = ctbBar->height();
    const int buttonHeight = qRound(barHeight / 1.104);
    int left = button1(0)->x();
    for (int i = 0; i < 5; ++i) {
        ToolButton* b = button1(i);
        b->setGeometry(left, b->y(), b->width(), buttonHeight);
        left += b->width();
    }
    // A square that starts one bar height before the right end: with a bar of 800 by 53 it stands
    // at 747 and is 48 wide, leaving 5 free.
    Image2->setGeometry(ctbBar->width() - ctbBar->height(), Image2->y(), buttonHeight, buttonHeight);

    ctbBar3->setGeometry(ctbBar2->x(), ctbBar->height(), ctbBar2->width(), ctbBar2->height());

    // Each control starts where the one before it ends, so the order of this list is the order on
    // screen.
    int x = ZazedTBButton2->x() + ZazedTBButton2->width();
    for (QWidget* w : std::initializer_list<QWidget*>{ZazedTBSeparator1, ctbCalc, ZazedTBSeparator2, ctbpesquisa,
                                                      ctbimprime, ctbajuda}) {
        w->move(x, w->y());
        x += w->width();
    }
    cmdFechar->move(ctbBar2->width() - cmdFechar->width() - qRound(ctbBar2->height() / 7.0), cmdFechar->y());

    // Picture2 begins right after ctbMudar, and Frame2, Frame5 and Label14 take its width, so it
    // must be sized before them.
    const int stripLeft = ctbMudar->x() + ctbMudar->width();
    Picture2->setGeometry(stripLeft, Picture2->y(), qRound(ctbBar3->width() / 2.25), Picture2->height());
    Frame2->resize(Picture2->width(), Frame2->height());
    Frame5->resize(Picture2->width(), Frame5->height());
    Label14->resize(Frame2->width(), Label14->height());
    const int gap = qRound(ctbMudar->height() / 6.0);
    const int optionsLeft = Picture2->x() + Picture2->width() + gap;
    // Picture1 gets what is left between two gaps. With ctbBar3 900 wide and ctbMudar ending at 60
    // and 30 high, the gap is 5, Picture2 covers 400 from 60, and Picture1 starts at 465 with
    // width 430. In a narrow window the width stops at 1 instead of turning negative.
    Picture1->setGeometry(optionsLeft, Picture1->y(), qMax(1, ctbBar3->width() - gap - optionsLeft),
                          Picture1->height());

    joinLeaderLines();
    Label2->adjustSize();
}

// Draws a level line from the middle of each caption to the middle of its value, paired by index.
// A caption at (10, 20) sized 80 by 16 starts its line at (50, 28). The ends come from the current
// geometry, so call this again after captions or values move or change size.
void formContabil::joinLeaderLines()
{
    const QLabel* captions[] = {Label2, Label4, Label6};
    const QLabel* values[] = {Label3, Label5, Label7};
    for (int i = 0; i < 3; ++i) {
        const QRect c = captions[i]->geometry();
        const QRect v = values[i]->geometry();
        const int y = c.y() + c.height() / 2;
        Line1(i)->join(QPoint(c.x() + c.width() / 2, y), QPoint(v.x() + v.width() / 2, y));
    }
}
