/*
 * Drives the agenda window's sky pictures and its key panel through simulated mouse and keyboard
 * input, then checks pictures, status line, button states and stored rows. The sky tests set the
 * clock, open the window and hover or click a picture, expecting the status text and the icon to
 * change together and to fall back when the pointer goes elsewhere. The key panel tests put
 * appointments in the database before opening the window, since the book shows a record from the
 * start. They then encipher or decipher it and compare the bound controls with what the table
 * holds.
 */
#include "AgendaFixture.h"

#include "agenda/TextBox.h"
#include "agenda/formAgendar.h"
#include "cipher/frmDecipher.h"
#include "cipher/modWheelEncryptDecypt.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "shared/modShared.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Delivers the move straight to the widget, so the test does not depend on where the real pointer
// is. sendEvent returns after the handlers have run, which lets the expectations follow at once
// without an event loop turn.
void hover(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(w->rect().center()), w->mapToGlobal(QPointF(w->rect().center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

class SkyPanel : public AgendaFixture {};

TEST_F(SkyPanel, SeasonAndCyclePicturesLightUpAndFallBack)
{
    // The clock is set before the window opens because the pictures are chosen from the current
    // date. 10 July falls in the southern winter, hence "Inverno" and inverno.ico below.
    setNow(QDateTime(QDate(2004, 7, 10), QTime(9, 0)));
    formAgenda& f = openAgenda();
    EXPECT_EQ(pictureOf(f.Image3), programPicture(QStringLiteral("season.ico")));
    EXPECT_EQ(pictureOf(f.Image5), programPicture(QStringLiteral("ciclo1.ico")));

    hover(f.Image3);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Estação (Sul) : Inverno"));
    EXPECT_EQ(pictureOf(f.Image3), programPicture(QStringLiteral("inverno.ico")));
    hover(f.Image5);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Ciclo"));
    EXPECT_EQ(pictureOf(f.Image5), programPicture(QStringLiteral("ciclo2.ico")));

    // Moving onto the neighbouring picture has to undo both highlights: Image3 and Image5 were
    // each left lit by the hovers above, with no leave event sent to either.
    hover(f.Image1);
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_EQ(pictureOf(f.Image3), programPicture(QStringLiteral("season.ico")));
    EXPECT_EQ(pictureOf(f.Image5), programPicture(QStringLiteral("ciclo1.ico")));

    // The second way back to rest is the background's own move handler, called directly here after
    // lighting the season picture again.
    hover(f.Image3);
    f.Picture1_MouseMove();
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_EQ(pictureOf(f.Image3), programPicture(QStringLiteral("season.ico")));
}

TEST_F(SkyPanel, TheSignIsTodaysAndItsClickLeavesItForTheZodiacTexts)
{
    formAgenda& f = openAgenda(); // 17/03/2004
    // 17 March lies in Pisces, so the icon picked at opening is peixes.ico.
    EXPECT_EQ(pictureOf(f.Image4), programPicture(QStringLiteral("peixes.ico")));
    hover(f.Image4);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Sol em Peixes"));
    EXPECT_EQ(f.Image4->toolTip(), QStringLiteral("Peixes: click p/Ler Signo"));

    // Past midnight into another sign: the hint follows the clock, the icon stays.
    setNow(QDateTime(QDate(2004, 6, 25), QTime(0, 5)));
    hover(f.Image4);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Sol em Câncer"));
    EXPECT_EQ(pictureOf(f.Image4), programPicture(QStringLiteral("peixes.ico")));

    // The click takes the sign from the clock, not from the icon: the picture still shows Pisces,
    // yet "Câncer" is what reaches txtSig, together with the pending flag.
    QTest::mouseClick(f.Image4, Qt::LeftButton);
    EXPECT_TRUE(modShared::SignFromAgendaPending);
    EXPECT_EQ(f.txtSig->text(), QStringLiteral("Câncer"));
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty()); // no zodiac texts window yet: nothing else
}

TEST_F(SkyPanel, TheCyclePicturePopsUpThePlugInMenu)
{
    formAgenda& f = openAgenda();
    hover(f.Image5);
    QTest::mouseClick(f.Image5, Qt::LeftButton);
    // The click itself puts the resting picture back and empties the status line. No further mouse
    // move is sent while the menu is up.
    EXPECT_EQ(pictureOf(f.Image5), programPicture(QStringLiteral("ciclo1.ico")));
    EXPECT_TRUE(f.mnuAllPlugins->isVisible());
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    // A popup left open would keep grabbing mouse and keyboard input, so it is closed before the
    // test ends.
    f.mnuAllPlugins->hide();
}

TEST_F(SkyPanel, MissingPictureFilesLeaveThePicturesEmpty)
{
    // The files go before the window opens, so neither the pictures loaded at opening nor those
    // loaded on hover can be found. The texts must still come out right, and no message box may
    // appear.
    for (const char* name : {"season.ico", "inverno.ico", "cancer.ico", "luacheia.ico", "luaminguante.ico"})
        QFile::remove(file(QLatin1String(name)));
    setNow(QDateTime(QDate(2004, 7, 10), QTime(9, 0)));
    formAgenda& f = openAgenda();
    hover(f.Image3);
    EXPECT_TRUE(f.Image3->pixmap().isNull());
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Estação (Sul) : Inverno"));
    EXPECT_TRUE(f.Image4->pixmap().isNull());
    // A range of one day, passed as equal start and end. The moon's name is worked out from the
    // date, so it appears although its picture is absent.
    f.DCalCtl1_DateRangeSelect(QDate(1900, 1, 15), QDate(1900, 1, 15));
    EXPECT_EQ(f.lbllua->text(), QStringLiteral("Lua Cheia"));
    EXPECT_TRUE(f.Image1->pixmap().isNull());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

class KeyPanelOnTheAgenda : public AgendaFixture {
protected:
    // Adds one appointment for 2 March with the given cipher flag, then opens the book. The order
    // matters: the record must exist when the window loads its list.
    formAgenda& openOn(const QString& cript)
    {
        add(QDate(2004, 3, 2), QStringLiteral("10:00"), QStringLiteral("Reunião com Ana"), QStringLiteral("Não"),
            QStringLiteral("Sala 3\nlevar relatório"), cript);
        return openAgenda();
    }
    // The calendar serves as the sign of the panel's state: in front means the key panel is
    // closed, behind means it is open.
    static bool calendarInFront(formAgenda& f) { return ZOrder::isInFront(f.DCalCtl1); }
};

TEST_F(KeyPanelOnTheAgenda, TheKeyLengthAndTheRecordChooseTheButton)
{
    // The list puts the later date first, so this 1 March record becomes row 1 although it is
    // added first, and the plain one of 2 March is shown on opening.
    add(QDate(2004, 3, 1), QStringLiteral("09:00"), QStringLiteral("x"), QStringLiteral("Não"), {}, QStringLiteral("sim"));
    formAgenda& f = openOn(QStringLiteral("nao"));
    f.ctbCript->click();
    EXPECT_FALSE(calendarInFront(f));
    // Three characters are one short of the minimum. The fourth, typed below, enables "Cifrar"
    // alone because the shown record has "nao".
    QTest::keyClicks(f.TxtChave, QStringLiteral("abc"));
    EXPECT_FALSE(f.cmdCrypt->isEnabled());
    EXPECT_FALSE(f.cmdDecrypt->isEnabled());
    QTest::keyClicks(f.TxtChave, QStringLiteral("d"));
    EXPECT_TRUE(f.cmdCrypt->isEnabled());
    EXPECT_FALSE(f.cmdDecrypt->isEnabled());
    // Another appointment, already enciphered: the buttons follow it.
    f.Data1->moveToRow(1);
    EXPECT_EQ(f.txtCript->text(), QStringLiteral("sim"));
    EXPECT_FALSE(f.cmdCrypt->isEnabled());
    EXPECT_TRUE(f.cmdDecrypt->isEnabled());
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadFpb));
    // Back from four characters to three: the length rule applies to deciphering too, so both
    // buttons go off.
    QTest::keyClick(f.TxtChave, Qt::Key_Backspace);
    EXPECT_FALSE(f.cmdCrypt->isEnabled());
    EXPECT_FALSE(f.cmdDecrypt->isEnabled());

    f.ZazedTBButton1->click();
    EXPECT_TRUE(calendarInFront(f));
    EXPECT_TRUE(f.TxtChave->text().isEmpty());
}

TEST_F(KeyPanelOnTheAgenda, NewAndEditCloseThePanelAndItStaysClosedWhileARecordWaits)
{
    formAgenda& f = openOn(QStringLiteral("nao"));
    // Index 0 is "Agendar" and 2 is "Editar"; both must close an open panel.
    for (int action : {0, 2}) {
        SCOPED_TRACE(action);
        f.ctbCript->click();
        ASSERT_FALSE(calendarInFront(f));
        f.button1(action)->click();
        EXPECT_TRUE(calendarInFront(f));
        f.ctbCript_Click(); // the button is disabled; its handler still refuses
        EXPECT_TRUE(calendarInFront(f));
        // The dialog is dismissed first, then the book's own "Cancelar" handler runs. Without
        // both, the lock button would still be disabled when the second pass clicks it.
        Forms::loaded<formAgendar>()->btCancel->click();
        f.Button1_Click(4); // back to browsing, lock button included
    }
}

TEST_F(KeyPanelOnTheAgenda, CifrarThenDecifrarShowsTheOriginal)
{
    formAgenda& f = openOn(QStringLiteral("nao"));
    // The table holds a single row, so the unfiltered select gives its key.
    const qint64 id = db().scalar(QStringLiteral("select codigo from agenda")).toLongLong();
    // Four padlocks that can be told apart, or the picture checks below say nothing.
    const QList<QImage> padlocks{pictureOf(f.imgCadApb), pictureOf(f.imgCadAC), pictureOf(f.imgCadFpb),
                                 pictureOf(f.imgCadFC)};
    for (int i = 0; i < padlocks.size(); ++i)
        for (int j = i + 1; j < padlocks.size(); ++j)
            ASSERT_NE(padlocks[i], padlocks[j]) << i << j;
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadApb));
    // The hover picture depends on the record's state: imgCadAC over a plain one here, imgCadFC
    // over an enciphered one further down.
    f.ctbCript_MouseEnter();
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadAC));
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Criptografia"));
    f.ctbCript_MouseExit();
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadApb));

    f.ctbCript->click();
    QTest::keyClicks(f.TxtChave, QStringLiteral("chave secreta"));
    f.cmdCrypt->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const QString subject = stored(id, QStringLiteral("compromisso")).toString();
    const QString details = stored(id, QStringLiteral("detalhes")).toString();
    // Enciphering the same text with the same key again must give the stored value. The next check
    // rules out a cipher that merely returns its input.
    EXPECT_EQ(subject, *modWheelEncryptDecypt::EncryptText(QStringLiteral("Reunião com Ana"), QStringLiteral("chave secreta")));
    EXPECT_NE(subject, QStringLiteral("Reunião com Ana"));
    EXPECT_EQ(stored(id, QStringLiteral("cript")).toString(), QStringLiteral("sim"));
    EXPECT_EQ(f.Text1->text(), subject);
    EXPECT_EQ(f.Text2->text(), details);
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadFpb));
    EXPECT_TRUE(f.TxtChave->text().isEmpty());
    EXPECT_TRUE(calendarInFront(f));
    f.ctbCript_MouseEnter();
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadFC));
    f.ctbCript_MouseExit();
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadFpb));

    f.ctbCript->click();
    // The key has to be typed again because enciphering emptied the box.
    QTest::keyClicks(f.TxtChave, QStringLiteral("chave secreta"));
    EXPECT_FALSE(f.cmdCrypt->isEnabled()); // never twice
    f.cmdDecrypt->click();
    auto* viewer = Forms::loaded<frmDecipher>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // The viewer joins subject and details with a blank line between them, and keeps the line
    // break inside the details.
    EXPECT_EQ(viewer->Text1->toPlainText(), QStringLiteral("Reunião com Ana\n\nSala 3\nlevar relatório"));
    EXPECT_EQ(f.Text1->text(), subject); // the book keeps the cipher text
    EXPECT_EQ(stored(id, QStringLiteral("compromisso")).toString(), subject);
    EXPECT_TRUE(f.TxtChave->text().isEmpty());
    EXPECT_TRUE(calendarInFront(f));
}

TEST_F(KeyPanelOnTheAgenda, AFailedSaveLeavesTheRecordAsItWas)
{
    formAgenda& f = openOn(QStringLiteral("nao"));
    const qint64 id = db().scalar(QStringLiteral("select codigo from agenda")).toLongLong();
    // The trigger makes each update of the table fail while reads still work. It is created after
    // the appointment was inserted and the window opened, so the save is the first thing it stops.
    ASSERT_TRUE(db().execute(QStringLiteral("create trigger recusa before update on agenda "
                                            "begin select raise(abort, 'somente leitura'); end")));
    f.ctbCript->click();
    QTest::keyClicks(f.TxtChave, QStringLiteral("chave"));
    f.cmdCrypt->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The database's own error text must reach the user, not just a general failure notice.
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("somente leitura")));
    EXPECT_EQ(stored(id, QStringLiteral("compromisso")).toString(), QStringLiteral("Reunião com Ana"));
    EXPECT_EQ(stored(id, QStringLiteral("cript")).toString(), QStringLiteral("nao"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Reunião com Ana"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("Sala 3\nlevar relatório"));
    EXPECT_EQ(f.txtCript->text(), QStringLiteral("nao"));
    EXPECT_EQ(pictureOf(f.imgCript), pictureOf(f.imgCadApb));
    // The bound boxes must be back at the old values with no edit pending, otherwise a later move
    // or close would try to store the cipher text again.
    EXPECT_FALSE(f.Data1->dataChanged());
}
