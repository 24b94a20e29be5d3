/*
 * Drives the psalm reader window as a user would and checks what it then shows. A test writes a
 * preferences row where it needs one, gets the form from the fixture, calls its handlers or sends
 * it real Qt events, and reads the result back from the title label, the verse box, the beep count
 * or the clipboard. The title has the form "Salmo:psalm:verse", so one string tells the position
 * in the book. Preferences have to be stored before the form is shown, because the first
 * activation applies them and later ones do not.
 */
#include "SalmosFixture.h"

#include "plugins/psalms/FrmFind.h"
#include "plugins/psalms/frmOpt.h"
#include "plugins/psalms/SalmosRules.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/forms/Clock.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using ReaderTest = SalmosFixture;

namespace {

// Reads the expected text over a connection of its own, so the form's verse box is compared with
// the table and not with the form's own recordset.
QString verseText(int salmo, int verso)
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    return db.scalar(QStringLiteral("select texto from salmos where salmo = ? and verso = ?"), {salmo, verso}).toString();
}

} // namespace

TEST_F(ReaderTest, LoadsAsDesignedAndStartsTheMainProgramMinimized)
{
    frmSalmo& form = reader();
    ASSERT_TRUE(form.loadError().isEmpty()) << form.loadError().toStdString();
    EXPECT_EQ(form.caption(), QStringLiteral("Salmos"));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(409, 348));
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:1:1"));
    EXPECT_EQ(form.rtfSalmo->toPlainText(), verseText(1, 1));
    EXPECT_TRUE(form.rtfSalmo->isReadOnly());
    // The mask drops the vertical alignment bits, which would otherwise make the comparison depend
    // on more than the centring.
    EXPECT_EQ(form.rtfSalmo->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // The verse box starts right under the first bar and takes what height the two bars leave, so
    // a change to either bar's height has to move the box too.
    EXPECT_EQ(form.rtfSalmo->y(), form.ctbBar1->height());
    EXPECT_EQ(form.rtfSalmo->height(), form.height() - form.ctbBar1->height() - form.ctbBar2->height());
    // The main program runs as a separate process and writes its log when it gets to it, so the
    // check polls. The text is compared whole: exactly one line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainProgramLog() == QStringLiteral("minimized\n"); }))
        << mainProgramLog().toStdString();
    EXPECT_EQ(form.ctbButton(0)->hint(), QStringLiteral("Versículo Anterior"));
    EXPECT_EQ(form.ctbButton(3)->hint(), QStringLiteral("Localizar Salmo"));
    EXPECT_EQ(form.ZazedTBButton5->hint(), QStringLiteral("Fechar"));
}

TEST_F(ReaderTest, StartPsalmRules)
{
    struct Case {
        const char* abertura;
        const char* salmo;
        int expected;
    };
    // The saved number counts for every opening word here, even "ALEATORIO": the capitals do not
    // select the random start, so psalm 4 is expected. An empty, zero, non-numeric or too large
    // number falls back to psalm 1; 151 is one past the last psalm.
    const Case cases[] = {
        {"especificado", "3", 3}, {"", "5", 5}, {"outra", "2", 2}, {"ALEATORIO", "4", 4},
        {"especificado", "", 1}, {"especificado", "0", 1}, {"especificado", "abc", 1}, {"especificado", "151", 1},
    };
    for (const Case& c : cases) {
        setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 0"),
                 QStringLiteral(" 16777215"), QString::fromLatin1(c.abertura), QString::fromLatin1(c.salmo));
        frmSalmo& form = shownReader();
        EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:%1:1").arg(c.expected)) << c.abertura << "/" << c.salmo;
        EXPECT_FALSE(form.isFirstActivationPending());
        // Each case needs a form whose first activation is still to come; a form left loaded would
        // already have used up its one reading of the preferences.
        form.unload();
    }
}

TEST_F(ReaderTest, RandomStartGoesToTheDrawnPsalm)
{
    // A second of the day whose draw is a psalm the book holds.
    const int last = lastShippedPsalm();
    int second = 0;
    // The book may hold fewer than 150 psalms, and a draw beyond its last one could not be shown.
    // The search takes the first second from midnight whose draw is small enough.
    while (Salmos::randomPsalm(quint32(second)) > last)
        ++second;
    // Fixing the clock makes the form draw from the same second as the test. No preferences are
    // written here, so the test relies on the book's starting row asking for a random start.
    setNow(QDateTime(QDate(2004, 3, 17), QTime(0, 0).addSecs(second)));
    const int drawn = Salmos::randomPsalm(quint32(second));
    frmSalmo& form = shownReader();
    EXPECT_EQ(form.txtRandom->text(), QString::number(drawn));
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:%1:1").arg(drawn));
}

TEST_F(ReaderTest, TheFirstActivationAppliesThePreferencesOnce)
{
    // Colours are stored as decimal text with a leading space, with red in the lowest byte and
    // green in the next: 255 is 0x0000FF and gives pure red, 65280 is 0x00FF00 and gives pure
    // green.
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Negrito"), QStringLiteral("17"), QStringLiteral(" 255"),
             QStringLiteral(" 65280"), QStringLiteral("especificado"), QStringLiteral("2"));
    frmSalmo& form = shownReader();
    EXPECT_EQ(form.rtfSalmo->font().family(), QStringLiteral("Serif"));
    EXPECT_EQ(form.rtfSalmo->font().pointSize(), 17);
    EXPECT_TRUE(form.rtfSalmo->font().bold());   // the saved style shows from the start
    EXPECT_FALSE(form.rtfSalmo->font().italic());
    EXPECT_EQ(form.textColour(), QColor(255, 0, 0));
    EXPECT_EQ(form.backgroundColour(), QColor(0, 255, 0));
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:2:1"));

    // Later activations change nothing.
    form.txtTamanho->setText(QStringLiteral("30"));
    form.txtCor->setText(QStringLiteral(" 0"));
    form.txtSalmo->setText(QStringLiteral("5"));
    // Stepping to verse 2 makes a repeated start visible: if the second activation applied the
    // preferences again, the title would go back to the first verse of a psalm instead of staying
    // at 2:2.
    form.ctbButton_Click(1);
    activate(form);
    EXPECT_EQ(form.rtfSalmo->font().pointSize(), 17);
    EXPECT_EQ(form.textColour(), QColor(255, 0, 0));
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:2:2"));
    form.Data2->updateControls();
}

TEST_F(ReaderTest, GarbagePreferencesNeitherBreakTheStartNorHideTheText)
{
    // Each field is bad in its own way. The size "abc" leaves the default size, the psalm "dois"
    // leads to psalm 1, and 99999999999 does not fit in 32 bits, so the background stays as it
    // was. That last rule matters because the text colour falls to black here, and a black
    // background would hide it.
    setPrefs(QStringLiteral("Fonte Que Não Existe"), QStringLiteral("xyz"), QStringLiteral("abc"), QStringLiteral("azul"),
             QStringLiteral("99999999999"), QStringLiteral("?"), QStringLiteral("dois"));
    // The default size depends on the platform's font, so it is taken from a fresh text box
    // instead of being written as a number.
    const int defaultSize = QTextEdit().font().pointSize();
    frmSalmo& form = shownReader();
    EXPECT_EQ(form.rtfSalmo->font().pointSize(), defaultSize);
    EXPECT_EQ(form.textColour(), QColor(Qt::black));              // "azul" counts as 0
    EXPECT_NE(form.backgroundColour(), QColor(Qt::black));        // out of range: kept
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:1:1"));
    EXPECT_FALSE(form.rtfSalmo->toPlainText().isEmpty());
}

TEST_F(ReaderTest, WithoutAPreferencesRowTheStartRowComesBack)
{
    {
        // The inner block closes this connection before the reader opens the book.
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("delete from prefs")));
    }
    frmSalmo& form = shownReader();
    EXPECT_EQ(form.txtAbertura->text(), QStringLiteral("aleatorio"));
    EXPECT_EQ(form.textColour(), QColor(Qt::black));
    EXPECT_EQ(form.backgroundColour(), QColor(Qt::white));
    // Asks the table itself, which shows that the row was really stored and is not just a set of
    // defaults in the form's boxes. Psalm 23 is only the saved number; the opening is random, so
    // the title is not checked.
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    EXPECT_EQ(db.scalar(QStringLiteral("select salmo from prefs")).toString(), QStringLiteral("23"));
}

TEST_F(ReaderTest, OneBeepAtEachEndOfTheBook)
{
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 0"),
             QStringLiteral(" 16777215"), QStringLiteral("especificado"), QStringLiteral("1"));
    frmSalmo& form = shownReader();
    // A marker text, so that the empty label below proves that the button cleared it, even when
    // the move was refused.
    form.lblStatus->setText(QStringLiteral("x"));
    form.ctbButton_Click(0);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:1:1"));
    EXPECT_TRUE(form.lblStatus->text().isEmpty());

    form.ctbButton_Click(1);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:1:2"));
    EXPECT_EQ(form.rtfSalmo->toPlainText(), verseText(1, 2));
    EXPECT_EQ(dialogs.beeps(), 1);

    const int last = lastShippedPsalm();
    // The list of verse counts is zero-based: psalm n is at n - 1.
    const int lastVerse = sourceVerseCounts().at(last - 1);
    // Moves the recordset directly, as stepping there verse by verse would take a click for each
    // verse of the book.
    form.Data1->recordset().moveLast();
    form.ctbButton_Click(1);
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:%1:%2").arg(last).arg(lastVerse));
    // One step back must land on the verse before the last. Had the refused move left the
    // recordset beyond its end, this step would only have returned to the last verse.
    form.ctbButton_Click(0);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:%1:%2").arg(last).arg(lastVerse - 1));

    form.ctbButton_Click(2);
    EXPECT_EQ(form.lblTitulo->text(), QStringLiteral("Salmo:1:1"));
    EXPECT_EQ(dialogs.beeps(), 2);

    form.ctbButton_Click(3);
    ASSERT_NE(Forms::loaded<FrmFind>(), nullptr);
    EXPECT_TRUE(Forms::loaded<FrmFind>()->isVisible());
}

TEST_F(ReaderTest, ArrowsAndPageKeysStepThroughTheVerses)
{
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Normal"), QStringLiteral("10"), QStringLiteral(" 0"),
             QStringLiteral(" 16777215"), QStringLiteral("especificado"), QStringLiteral("1"));
    frmSalmo& form = shownReader();
    form.activateWindow();
    // Key events and focus depend on the window being active, which the window system grants with
    // a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.rtfSalmo->setFocus();
    // Keys to the verse box, then to the window from a bar button (Page keys) and the box again.
    struct Case {
        QWidget* to;
        Qt::Key key;
        const char* title;
    };
    // The cases form one walk and must stay in this order, since each title depends on the step
    // before: forward to verses 2, 3 and 4, back to 3, 2 and 1, then once forward and back from
    // the bar button.
    const Case cases[] = {
        {form.rtfSalmo, Qt::Key_Right, "Salmo:1:2"},   {form.rtfSalmo, Qt::Key_Down, "Salmo:1:3"},
        {form.rtfSalmo, Qt::Key_PageDown, "Salmo:1:4"}, {form.rtfSalmo, Qt::Key_Left, "Salmo:1:3"},
        {form.rtfSalmo, Qt::Key_Up, "Salmo:1:2"},       {form.rtfSalmo, Qt::Key_PageUp, "Salmo:1:1"},
        {form.ctbButton(3), Qt::Key_PageDown, "Salmo:1:2"}, {form.ctbButton(3), Qt::Key_PageUp, "Salmo:1:1"},
        // Before the first verse: the beep of the button, no move.
        {form.rtfSalmo, Qt::Key_Up, "Salmo:1:1"},
    };
    for (const Case& c : cases) {
        c.to->setFocus();
        QTest::keyClick(c.to, c.key);
        EXPECT_EQ(form.lblTitulo->text(), QString::fromLatin1(c.title)) << c.key;
    }
    EXPECT_EQ(form.rtfSalmo->toPlainText(), verseText(1, 1));
    // The single beep belongs to the last case; the eight real moves are silent.
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(ReaderTest, CopyTakesTheVerseAndLeavesTheCaretAtTheStart)
{
    frmSalmo& form = shownReader();
    // A known text on the clipboard shows whether the copy replaced it.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    form.mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), form.rtfSalmo->toPlainText());
    EXPECT_FALSE(form.rtfSalmo->textCursor().hasSelection());
    EXPECT_EQ(form.rtfSalmo->textCursor().position(), 0);

    QApplication::clipboard()->setText(QStringLiteral("antes"));
    // With an empty verse box there is nothing to copy, and the clipboard must keep what it had.
    form.rtfSalmo->clear();
    form.mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    EXPECT_EQ(form.rtfSalmo->textCursor().position(), 0);
}

TEST_F(ReaderTest, TheRightButtonOverTheTextShowsThePopUp)
{
    frmSalmo& form = shownReader();
    // A text box gets its mouse events through its viewport, so they are sent there. The left
    // button must not open the menu; the right one opens it on the press, before any release.
    QTest::mousePress(form.rtfSalmo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(form.mnupop->isVisible());
    QTest::mouseRelease(form.rtfSalmo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(form.rtfSalmo->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(form.mnupop->isVisible());
    QStringList items;
    for (QAction* a : form.mnupop->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("&Copiar"), QStringLiteral("-"), QStringLiteral("&Opções")}));

    // The system's request for a menu that follows the click opens no second one over it.
    QStringList others;
    // A second menu run with exec() would hold up the sendEvent call below in its own event loop.
    // The timer still fires inside that loop, notes the foreign menu and closes it, so the test
    // fails with a name instead of hanging.
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible() && w != form.mnupop)
                others << w->objectName();
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != form.mnupop)
            popup->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20),
                              form.rtfSalmo->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(form.rtfSalmo->viewport(), &request);
    // Has to outlast the 300 ms timer: its lambda writes to locals of this test by reference, and
    // the list is read right after.
    QTest::qWait(400);
    EXPECT_TRUE(others.isEmpty()) << others.join(u',').toStdString();
    EXPECT_TRUE(form.mnupop->isVisible());
    form.mnupop->hide();
}

TEST_F(ReaderTest, DraggingTheTitleMovesTheWindowWithAnyButton)
{
    frmSalmo& form = shownReader();
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Taken anew for each button, as the first drag leaves the window 20 pixels to the right
        // and 10 down.
        const QPoint before = form.pos();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), form.lblTitulo->mapToGlobal(QPointF(5, 5)), button,
                          button, {});
        QApplication::sendEvent(form.lblTitulo, &press);
        EXPECT_TRUE(form.isDragging());
        EXPECT_EQ(form.Picture2->palette().color(QPalette::Window), highlight);
        // For a move event the changed button is none and the held one goes in the buttons
        // argument. From (5, 5) to (25, 15) the pointer travels (20, 10), and the window must
        // follow by just that.
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), form.lblTitulo->mapToGlobal(QPointF(25, 15)), Qt::NoButton,
                         button, {});
        QApplication::sendEvent(form.lblTitulo, &move);
        EXPECT_EQ(form.pos(), before + QPoint(20, 10));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 15), form.lblTitulo->mapToGlobal(QPointF(25, 15)),
                            button, Qt::NoButton, {});
        QApplication::sendEvent(form.lblTitulo, &release);
        EXPECT_FALSE(form.isDragging());
        EXPECT_EQ(form.Picture2->palette().color(QPalette::Window), buttonText);
    }
}

TEST_F(ReaderTest, CloseEndsTheProgramAndUnloadTakesTheDialogsAlong)
{
    frmSalmo& form = shownReader();
    // The fixture records the request to end, with its exit code 0, and the process goes on, so
    // the same form can be used for the unload check.
    form.ZazedTBButton5_Click();
    EXPECT_EQ(endRequests, QList<int>{0});
    // Opens the find and options dialogs, so that the unload has both to take along.
    form.ctbButton_Click(3);
    form.mnuOpt_Click();
    ASSERT_TRUE(form.unload());
    EXPECT_EQ(Forms::loaded<FrmFind>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmOpt>(), nullptr);
}
