/*
 * Drives the settings page that the browser opens from its tools button, and tells apart three
 * places where a value can live: the page, the running window and the Config row. Apply carries
 * the page to the window and to an open full-screen view, while Save writes the row, whose colours
 * a window takes up when it is next opened. The helpers read and change the row through a database
 * connection of their own, so a test sees what is really stored. The last test checks who owns the
 * dialog and what closes it.
 */
#include "BrowserFixture.h"

#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "browser/frmTelaCheia.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DialogKeys.h"
#include "support/ShownBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

class SettingsPageTest : public BrowserFixture {
protected:
    frmCopyMove& page(frmPortfolio& w)
    {
        w.ctbTools_Click();
        return Forms::get<frmCopyMove>();
    }
    QVariant stored(const QString& field)
    {
        // Opens the database anew on each call, so the value comes from the file and not from what
        // the page holds. Without a row the result is an invalid QVariant.
        Database db = Database::openInstalled(file("cadastro.mdb"));
        Recordset rs;
        rs.open(db, "Config");
        return rs.hasCurrentRecord() ? rs.value(field) : QVariant();
    }
    void store(const QString& sql)
    {
        Database db = Database::openInstalled(file("cadastro.mdb"));
        ASSERT_TRUE(db.execute(sql)) << sql.toStdString();
    }
};

TEST_F(SettingsPageTest, ThePageOpensWithTheStoredRowAndApplyFillsAnEmptyPause)
{
    auto& w = window();
    // The row changes after the window has opened, so the page must read it for itself. The
    // lowercase 'sim' does not count as yes, hence the unchecked box and "Não". Colours are
    // numbers with red in the lowest byte: 255 is pure red.
    store("UPDATE Config SET slide = 7, ativezoom = 'sim', thumbs = ' 96 x 80 - 64 x 64', fundojanela = 255");
    auto& d = page(w);
    EXPECT_EQ(d.caption(), "Configurações");
    EXPECT_EQ(d.Text2->text(), "7");
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_EQ(d.Text8->text(), "Não");
    EXPECT_EQ(d.Combo1->currentText(), " 96 x 80 - 64 x 64");
    EXPECT_EQ(d.Picture6(0)->backColor(), QColor(255, 0, 0));

    // Apply replaces an empty pause with 3 on the page and in the window. The stored 7 shows that
    // the row is left alone.
    d.Text2->clear();
    QTest::mouseClick(d.cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(d.Text2->text(), "3");
    EXPECT_EQ(w.txtSlide->text(), "3");
    EXPECT_EQ(stored("slide").toInt(), 7) << "applying stores nothing";

    // Save does not fill in the 3: an empty pause is stored as 0.
    d.Text2->clear();
    QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    EXPECT_EQ(stored("slide").toInt(), 0);
}

TEST_F(SettingsPageTest, ApplyingSwitchesTheMagnifierAndLaysOutTheCells)
{
    auto& w = window();
    auto& d = page(w);
    d.Check1->click();
    EXPECT_EQ(d.Text8->text(), "Sim");
    // The first pair, 100 x 120, is the cell size and lands in the window's two text fields.
    // Setting the index is no user choice, so the handler is called by hand.
    d.Combo1->setCurrentIndex(d.Combo1->findText("100 x 120 - 80 x 80"));
    d.Combo1_Click();
    d.cmdAplicar_Click();
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Text1->text().trimmed(), "100");
    EXPECT_EQ(w.Text2->text().trimmed(), "120");
    EXPECT_EQ(w.txtThumbs->text(), "100 x 120 - 80 x 80");

    d.Check1->click();
    d.cmdAplicar_Click();
    EXPECT_FALSE(w.Timer2->isActive());
    // Switched off, the magnifier shows its cross, and a line of it runs through the corner pixel.
    EXPECT_EQ(w.Picture4->image().pixelColor(0, 0), w.Picture4->palette().color(QPalette::WindowText));
}

TEST_F(SettingsPageTest, ColoursTakeEffectOnApplyOrAfterARestartAndCancelKeepsTheSwatch)
{
    auto& w = window();
    auto& d = page(w);
    const QColor before = d.Picture6(0)->backColor();
    // An empty answer plays a cancelled colour dialog.
    dialogs.answerColor(std::nullopt);
    d.Command1_Click(0);
    EXPECT_EQ(d.Picture6(0)->backColor(), before);

    dialogs.answerColor(QColor(0, 0, 255));
    QTest::mouseDClick(d.Picture6(1), Qt::LeftButton);
    // Blue sits in the third byte, so pure blue is 255 * 65536 = 16711680.
    EXPECT_EQ(d.Text5->text(), QString::number(255 * 65536));
    dialogs.answerColor(QColor(0, 128, 0));
    d.Command1_Click(0);
    d.cmdSave_Click();
    EXPECT_NE(w.fullScreenColor(), QColor(0, 0, 255)) << "stored only";
    // Activating the page again keeps what is on it.
    QEvent activate(QEvent::WindowActivate);
    // A page that read the row again on activation would lose edits not yet saved.
    QCoreApplication::sendEvent(&d, &activate);
    EXPECT_EQ(d.Picture6(1)->backColor(), QColor(0, 0, 255));

    // The dialog and the window must both be gone, so that window() builds a new one that reads
    // the stored colours.
    d.unload();
    w.unload();
    QCoreApplication::processEvents();
    auto& again = window();
    // Swatch 1 is the colour of the full-screen view, swatch 0 the background of the strip.
    EXPECT_EQ(again.fullScreenColor(), QColor(0, 0, 255));
    EXPECT_EQ(again.ssScroll1->content()->palette().color(QPalette::Window), QColor(0, 128, 0));
}

TEST_F(SettingsPageTest, ApplyingReachesAnOpenFullScreenView)
{
    auto& w = window();
    // The view opens before the page, so the colour has to reach a window that already exists.
    w.ctbTela_Click();
    auto& d = page(w);
    dialogs.answerColor(QColor(9, 9, 9));
    d.Command1_Click(1);
    d.cmdAplicar_Click();
    ASSERT_TRUE(Forms::loaded<frmTelaCheia>());
    EXPECT_EQ(Forms::loaded<frmTelaCheia>()->palette().color(QPalette::Window), QColor(9, 9, 9));
}

TEST_F(SettingsPageTest, LettersAreRefusedWithABeep)
{
    auto& d = page(window());
    d.Text2->clear();
    d.Text2->setFocus();
    // The field holds two digits. 4 and 9 go in, a and x each beep, and 7 is dropped without a
    // sound.
    QTest::keyClicks(d.Text2, "4a9x7");
    EXPECT_EQ(d.Text2->text(), "49");
    EXPECT_EQ(dialogs.beeps(), 2) << "the third digit is over the length, not a wrong key";
    const QString size = d.Combo1->currentText();
    // The list of sizes takes no typing at all, so even a digit beeps.
    QTest::keyClicks(d.Combo1, "1");
    EXPECT_EQ(d.Combo1->currentText(), size);
    EXPECT_EQ(dialogs.beeps(), 3);
}

TEST_F(SettingsPageTest, AMissingRowIsSaidAndSavingAddsIt)
{
    auto& w = window();
    // The row goes after the window has opened, so it is the page that finds it missing.
    store("DELETE FROM Config");
    auto& d = page(w);
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, "Não há configurações gravadas. \"Salvar\" grava as desta página.");
    d.Text2->setText("5");
    d.Text8->setText("Sim");
    d.Text6->setText("100 x 100 - 80 x 80");
    // There is no row to update, so Save has to insert one.
    d.cmdSave_Click();
    EXPECT_EQ(stored("slide").toInt(), 5);
    EXPECT_EQ(stored("ativezoom").toString(), "Sim");
}

}

// The browser's copy, move, rename and settings dialog belongs to the
// browser: transient for it, closed by Escape as "Sair" does, ended with it.
TEST_F(SettingsPageTest, TheDialogBelongsToTheBrowserAndClosesWithEscape)
{
    struct Row {
        const char* name;
        std::function<void(frmPortfolio&)> open;
        const char* defaultButton;
    };
    const Row rows[] = {
        {"Configurações", [](frmPortfolio& w) { w.ctbTools_Click(); }, "cmdSave"},
        {"Copiar para", [](frmPortfolio& w) { w.ctbCopyTo_Click(); }, "cmdCopy"},
        {"Mover para", [](frmPortfolio& w) { w.ctbMoveTo_Click(); }, "cmdCopy"},
        {"Renomear", [](frmPortfolio& w) { w.ctbRename_Click(); }, "cmdCopy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmPortfolio& w = window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(2, 2));
        row.open(w);
        frmCopyMove* d = Forms::loaded<frmCopyMove>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->owner(), &w);
        // A widget has no window handle until its native window exists, and the transient parent
        // is set on that handle.
        ASSERT_NE(d->windowHandle(), nullptr);
        EXPECT_EQ(d->windowHandle()->transientParent(), w.windowHandle());
        ASSERT_NE(d->focusWidget(), nullptr);
        // The key goes to the focused field, as a real key press would, and has to find its way
        // from there to the dialog.
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(Forms::loaded<frmCopyMove>(), nullptr);
        EXPECT_TRUE(w.isVisible());

        // Opened a second time, the dialog is left alone and the browser is closed, which must
        // take the dialog with it.
        row.open(w);
        ASSERT_NE(Forms::loaded<frmCopyMove>(), nullptr);
        EXPECT_TRUE(w.unload());
        EXPECT_EQ(Forms::loaded<frmCopyMove>(), nullptr);
        // Objects given to deleteLater wait for this event. Sending it now finishes the old window
        // before the next one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Enter in its first field does its action.
        if (!row.defaultButton)
            continue;
        frmPortfolio& again = window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        row.open(again);
        ASSERT_NE(Forms::loaded<frmCopyMove>(), nullptr);
        expectDialogKeys(*Forms::loaded<frmCopyMove>(), {}, row.defaultButton);
        // Enter has run the button's action, and boxes it may have shown must not carry over into
        // the next row.
        dialogs.clear();
        EXPECT_TRUE(again.unload());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
