#include "AgendaFixture.h"

#include "platform/controls/TextBox.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/SplitBar.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"

#include "platform/controls/MonthCalendar.h"
#include "support/TabWalk.h"
#include <QApplication>
#include <QFrame>
#include <QRadioButton>
#include <QTableView>
#include <QLabel>
#include <QResizeEvent>
#include <QTest>

namespace {

// What the arrangement promises, in pixels, give or take the rounding of
// twips to pixels.
void expectArranged(formAgenda& f)
{
    const int H = f.ctbBar->height();
    const int P = f.Panel1->height();
    const double buttonHeight = H / 1.104;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(f.button1(i)->height(), buttonHeight, 1);
        if (i > 0) {
            EXPECT_EQ(f.button1(i)->x(), f.button1(i - 1)->geometry().right() + 1);
        }
    }
    EXPECT_NEAR(f.Image2->width(), buttonHeight, 1);
    EXPECT_EQ(f.Image2->width(), f.Image2->height());
    EXPECT_NEAR(f.ctbBar->width() - f.Image2->geometry().right() - 1, H - buttonHeight, 1.5);

    EXPECT_EQ(f.mcsplitbar1->y(), H);
    EXPECT_NEAR(f.mcsplitbar1->geometry().bottom() + 1, f.ctbBar2->y(), 1);
    EXPECT_NEAR(f.DBGrid1->y(), f.Panel1->y() + P + P / 21.0, 1);
    EXPECT_NEAR(f.DBGrid1->geometry().bottom() + 1, f.PictGrid->height() - P / 7.0, 1.5);

    EXPECT_NEAR(f.Frame2->geometry().bottom() + 1, f.Picture3->height(), 1);
    EXPECT_NEAR(f.Text2->y(), f.Text1->height() * (1 + 1 / 19.2), 1);
    EXPECT_NEAR(f.Text2->geometry().bottom() + 1, f.Frame2->y(), 1.5);
    EXPECT_EQ(f.Picture3->width(), f.Picture1->width());
    EXPECT_NEAR(f.cmdFechar->geometry().right() + 1, f.ctbBar2->width() - P / 7.0, 1);
    EXPECT_EQ(f.ctbAlarme->x(), f.ZazedTBSeparator1->geometry().right() + 1);
    EXPECT_EQ(f.ctbajuda->x(), f.ctbimprime->geometry().right() + 1);
}

} // namespace

class AgendaWindow : public AgendaFixture {};

TEST_F(AgendaWindow, ArrangedAtTheDesignSizeAndLarger)
{
    formAgenda& f = openAgenda();
    EXPECT_EQ(f.size(), QSize(580, 434));
    expectArranged(f);
    f.resize(1100, 820);
    QCoreApplication::processEvents();
    expectArranged(f);
    EXPECT_GT(f.DBGrid1->width(), 300);
    EXPECT_NEAR(f.DBGrid1->width(), f.PictGrid->width() - f.Panel1->height() / 7.0, 1);
}

TEST_F(AgendaWindow, MovingEachSplitBarRefitsItsPanes)
{
    formAgenda& f = openAgenda();
    const int P = f.Panel1->height();
    f.mcsplitbar1->setSplitPercent(70);
    EXPECT_NEAR(f.DBGrid1->width(), f.PictGrid->width() - P / 7.0, 1);
    EXPECT_NEAR(f.Panel1->width(), f.PictGrid->width() - 2 * (P / 15.0), 1);

    const int text2Width = f.Text2->width();
    for (double percent : {20.0, 75.0}) {
        SCOPED_TRACE(percent);
        f.mcsplitbar2->setSplitPercent(percent);
        EXPECT_NEAR(f.Frame2->geometry().bottom() + 1, f.Picture3->height(), 1);
        EXPECT_NEAR(f.Text2->geometry().bottom() + 1, f.Frame2->y(), 1.5);
        EXPECT_EQ(f.Text2->width(), text2Width);
    }
}

TEST_F(AgendaWindow, SizesThatCannotBeAppliedAreSkippedQuietly)
{
    formAgenda& f = openAgenda();
    f.mcsplitbar1->setSplitPercent(0); // the grid pane closed
    // Which sizes the rules skip is the layout's own test; here the window
    // says nothing and comes back whole.
    f.resize(40, 30);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Back to a usable size, everything is in place again.
    f.mcsplitbar1->setSplitPercent(38);
    f.resize(700, 500);
    QCoreApplication::processEvents();
    expectArranged(f);
}

TEST_F(AgendaWindow, AMinimizedWindowIsNotRearranged)
{
    formAgenda& f = openAgenda();
    const QPoint closeAt = f.cmdFechar->pos();
    f.cmdFechar->move(0, closeAt.y());
    f.setWindowState(Qt::WindowMinimized);
    QResizeEvent shrink(QSize(200, 150), f.size());
    QCoreApplication::sendEvent(&f, &shrink);
    EXPECT_EQ(f.cmdFechar->x(), 0);
    f.setWindowState(Qt::WindowNoState);
    QCoreApplication::sendEvent(&f, &shrink);
    EXPECT_NE(f.cmdFechar->x(), 0);
}

// Tab goes through the agenda as it reads: the commands, the list's choice
// and the list, the calendar, the entry, then the bottom bar left to right.
TEST_F(AgendaFixture, TabFollowsTheReadingOrder)
{
    // An appointment shown, so the done flag takes its stop.
    add(QDate(2004, 3, 17), QStringLiteral("10:00"), QStringLiteral("Dentista"));
    formAgenda& book = openAgenda();
    book.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    book.button1(0)->setFocus();
    const QStringList stops = tabStops(17, [&book](QWidget* f) {
        if (f == book.DBGrid1->view())
            return QStringLiteral("DBGrid1");
        if (book.DCalCtl1->isAncestorOf(f))
            return QStringLiteral("DCalCtl1");
        if (f == book.Option3 || f == book.Option4)
            return QStringLiteral("Sim/Não"); // the pair takes one stop
        return f->objectName();
    });
    // Browsing: "Salvar" and "Cancelar" rest.
    EXPECT_EQ(stops, (QStringList{"button1", "button1", "button1", "Option1", "DBGrid1", "DCalCtl1", "Text1", "ctbCript",
                                  "Text2", QString::fromUtf8("Sim/Não"), "ZazedTBButton2",
                                  "ctbAlarme", "ctbmail", "ctbpesquisa", "ctbimprime", "ctbajuda", "cmdFechar"}));
}
