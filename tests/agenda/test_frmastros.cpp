// "Signo": the sign texts opened from the agenda or a contact, browsed with
// wrapping buttons, shown formatted, and never written back.
#include "AgendaFixture.h"

#include "agenda/CalendarComputations.h"
#include "agenda/Frmastros.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Recordset.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The contacts book as the texts see it: a loaded form of that name with
// its hidden sign box.
class ContactsStandIn : public Form {
public:
    ContactsStandIn()
    {
        setObjectName(QStringLiteral("formContatos"));
        txtsigno = new QLineEdit(this);
        txtsigno->setObjectName(QStringLiteral("txtsigno"));
        txtsigno->hide();
    }
    QLineEdit* txtsigno;
};

// Every test starts from its own copies of the sign pictures, so one test may delete a picture
// without spoiling the next. The requests to show a sign travel through two flags in modShared. A
// test raises a flag, activates the window and then reads back what the window shows.
class SignTextsWindow : public AgendaFixture {
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        for (const QString& sign : ZodiacSigns())
            copyFromBin(ZodiacPicture(sign));
        copyFromBin(QStringLiteral("sair.ico"));
    }

    // Delivers the activation directly, so the window's handlers have finished when this returns
    // and the checks can follow at once. It does not depend on whether the platform really gives
    // the window the focus.
    static void activate(Form& form)
    {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &e);
    }

    // Works on the default instance, so Forms::loaded finds the same window later. Showing may
    // itself activate the window, so a flag that matters has to be raised before this call.
    Frmastros& open()
    {
        auto& texts = Forms::get<Frmastros>();
        texts.showModeless(Forms::OwnsItself);
        QCoreApplication::processEvents();
        return texts;
    }

    // Every row of the table, byte for byte.
    QByteArray tableDump()
    {
        // The dump reads the stored form and not only the shown text. hex() exposes a change of a
        // single byte, and typeof() exposes a text that came back as another storage type with
        // equal bytes. The rowid order keeps two dumps comparable, and an empty table gives an
        // empty array.
        Database d = db();
        QByteArray out;
        auto rs = d.openRecordset(QStringLiteral("select signo, hex(texto), marca, typeof(texto) from astros order by rowid"));
        for (bool more = rs->hasCurrentRecord(); more && !rs->isEOF(); more = rs->moveNext())
            for (int i = 0; i < 4; ++i)
                out += rs->value(i).toString().toUtf8() + '|';
        return out;
    }

    QImage picture(const QString& sign) const { return programPicture(ZodiacPicture(sign)); }
};

// Walks the paragraphs and, inside each, the runs of equal character format, stopping at the first
// bold run. The weight must equal Bold exactly, so a heavier or a half-bold run does not count.
bool hasBoldText(const QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                return true;
    return false;
}

} // namespace

TEST_F(SignTextsWindow, FromTheAgendaItOpensOnTodaysSignFormatted)
{
    // 21 March is the first day of Áries. The clock is set before the agenda opens, so that the
    // sign it works out belongs to this date and not to the day of the test run.
    setNow(QDateTime(QDate(2003, 3, 21), QTime(10, 0)));
    formAgenda& agenda = openAgenda();
    agenda.Image4_Click();
    EXPECT_EQ(agenda.txtSig->text(), QStringLiteral("Áries"));
    auto* texts = Forms::loaded<Frmastros>();
    ASSERT_NE(texts, nullptr) << "the click loads the window through its default instance";
    EXPECT_TRUE(texts->isVisible());
    EXPECT_EQ(texts->caption(), QStringLiteral("Signo"));
    // The click has raised the agenda's request, and an activation consumes it. Sending one here
    // makes the checks hold even where showing the window brought none.
    activate(*texts);

    EXPECT_EQ(texts->LblNome->text(), QStringLiteral("Áries"));
    // The zodiac glyphs follow one another in Unicode from U+2648 for Áries, so the glyph of a
    // sign is 0x2648 plus its place counted from zero.
    EXPECT_EQ(texts->Lblsimbol->text(), QString(QChar(0x2648)));
    EXPECT_EQ(pictureOf(texts->pictastros), picture(QStringLiteral("Áries")));
    EXPECT_FALSE(modShared::SignFromAgendaPending);
    // Formatted, not markup.
    const QString shown = texts->rtbastros->Text();
    EXPECT_FALSE(shown.contains(QStringLiteral("\\rtf"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Áries"))) << shown.toStdString();
    EXPECT_TRUE(hasBoldText(*texts->rtbastros->document()));
    EXPECT_TRUE(texts->rtbastros->isReadOnly());
}

TEST_F(SignTextsWindow, FromAContactItReadsTheContactsSignByName)
{
    auto& contacts = Forms::get<ContactsStandIn>();
    contacts.txtsigno->setText(QStringLiteral("Escorpião"));
    modShared::SignFromContactPending = true;
    Frmastros& texts = open();
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Escorpião"));
    // Escorpião is the eighth sign, so its offset is 7 and the glyph is U+264F.
    EXPECT_EQ(texts.Lblsimbol->text(), QString(QChar(0x2648 + 7)));
    EXPECT_EQ(pictureOf(texts.pictastros), picture(QStringLiteral("Escorpião")));
    EXPECT_FALSE(modShared::SignFromContactPending);
}

TEST_F(SignTextsWindow, WithBothRequestsPendingTheContactComesFirst)
{
    setNow(QDateTime(QDate(2003, 3, 21), QTime(10, 0)));
    formAgenda& agenda = openAgenda();
    auto& contacts = Forms::get<ContactsStandIn>();
    contacts.txtsigno->setText(QStringLiteral("Libra"));
    // The two boxes name different signs, so the name shown after each activation tells which
    // request was served.
    agenda.txtSig->setText(QStringLiteral("Áries"));
    modShared::SignFromAgendaPending = true;
    modShared::SignFromContactPending = true;
    // Loaded but not shown, so only these activations happen.
    Frmastros& texts = Forms::get<Frmastros>();
    // One activation serves one request. The first takes Libra from the contact and lowers only
    // that flag, and the second takes Áries from the agenda.
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Libra"));
    EXPECT_FALSE(modShared::SignFromContactPending);
    EXPECT_TRUE(modShared::SignFromAgendaPending) << "the agenda's request waits for the next activation";
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Áries"));
    EXPECT_FALSE(modShared::SignFromAgendaPending);
    // Nothing pending: the window stays where it is.
    texts.sfbDir_Click();
    // The window was first moved from Áries to Touro. Had it stayed on Áries, a needless second
    // reading of the agenda's box would go unnoticed.
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Touro"));
}

// The path is Áries, Touro, back to Áries, then Peixes with the first beep, and Áries again with
// the second. A beep therefore belongs to crossing an end, in either direction, and not to an
// ordinary step.
TEST_F(SignTextsWindow, BrowsingWrapsAroundWithABeep)
{
    Frmastros& texts = open();
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Áries")) << "marca 1 is current first";
    texts.sfbDir_Click();
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Touro"));
    EXPECT_EQ(dialogs.beeps(), 0);
    texts.sfbEsq_Click();
    texts.sfbEsq_Click();
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Peixes"));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(texts.Lblsimbol->text(), QString(QChar(0x2653)));
    // A text is planted in the status line to show that a browsing step clears it.
    texts.Lblstatus->setText(QStringLiteral("dica"));
    texts.sfbDir_Click();
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Áries"));
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_TRUE(texts.Lblstatus->text().isEmpty());
}

TEST_F(SignTextsWindow, ASignNotInTheTableLeavesTheWindowWhereItWas)
{
    auto& contacts = Forms::get<ContactsStandIn>();
    Frmastros& texts = open();
    // Two steps lead to Gêmeos, the third sign. A failed search that fell back to the first or the
    // last row would then show a different name.
    texts.sfbDir_Click();
    texts.sfbDir_Click();
    contacts.txtsigno->setText(QStringLiteral("Ofiúco"));
    modShared::SignFromContactPending = true;
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Gêmeos"));
    // No book loaded to ask: the same.
    contacts.unload();
    QCoreApplication::processEvents();
    modShared::SignFromContactPending = true;
    activate(texts);
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Gêmeos"));
}

TEST_F(SignTextsWindow, ANameOutsideTheTwelveKeepsPictureAndGlyph)
{
    Database d = db();
    // With marca 13 the new row sorts after the twelve, so one step left from Áries reaches it. It
    // is inserted before the window opens, to be among the rows the window reads.
    ASSERT_TRUE(d.execute(QStringLiteral("insert into astros (signo, texto, marca) values ('Ofiúco', 'sem marcação', 13)")));
    Frmastros& texts = open();
    texts.sfbEsq_Click(); // wraps to the last: the thirteenth
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Ofiúco"));
    EXPECT_EQ(texts.Lblsimbol->text(), QString(QChar(0x2648)));
    EXPECT_EQ(pictureOf(texts.pictastros), picture(QStringLiteral("Áries")));
    // A text that is no markup shows as it is.
    EXPECT_EQ(texts.rtbastros->Text(), QStringLiteral("sem marcação"));
    // A picture file that cannot be read keeps the one shown; the glyph follows.
    QFile::remove(file(QStringLiteral("touro.jpg")));
    // The first step wraps from the thirteenth row to Áries and the second reaches Touro, whose
    // file has just been deleted. The picture of Áries staying on shows that a picture is read
    // when its sign is reached.
    texts.sfbDir_Click();
    texts.sfbDir_Click();
    EXPECT_EQ(texts.LblNome->text(), QStringLiteral("Touro"));
    EXPECT_EQ(texts.Lblsimbol->text(), QString(QChar(0x2649)));
    EXPECT_EQ(pictureOf(texts.pictastros), picture(QStringLiteral("Áries")));
}

TEST_F(SignTextsWindow, AWalkOverTheTwelveLeavesTheTableByteForByte)
{
    const QByteArray before = tableDump();
    ASSERT_FALSE(before.isEmpty());
    Frmastros& texts = open();
    // Thirteen steps cross the end once and go one beyond a full turn, from Áries to Touro. The
    // thirteen steps back cross it the other way and end on Áries.
    for (int i = 0; i < 13; ++i) {
        // Even content changed under the box is not stored.
        texts.rtbastros->setText(QStringLiteral("mudado"));
        texts.sfbDir_Click();
    }
    for (int i = 0; i < 13; ++i)
        texts.sfbEsq_Click();
    // The table is compared only after the window has closed, so a write made while closing would
    // be caught as well.
    texts.cmdFechar_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::loaded<Frmastros>(), nullptr);
    EXPECT_EQ(tableDump(), before);
}

TEST_F(SignTextsWindow, TheTwelveShippedTextsAreOurMarkupInMarcaOrder)
{
    Database d = db();
    auto rs = d.openRecordset(QStringLiteral("select signo, texto, marca from astros order by marca"));
    QStringList names;
    for (bool more = rs->hasCurrentRecord(); more && !rs->isEOF(); more = rs->moveNext()) {
        names << rs->value(0).toString();
        const QString markup = rs->value(1).toString();
        EXPECT_TRUE(RtfReader::isRtf(markup)) << names.last().toStdString();
        // The stored markup must be printable ASCII, which excludes line breaks and raw accented
        // letters. The accents therefore have to be RTF escapes, and the plain text below proves
        // that they are read back properly.
        for (QChar c : markup)
            ASSERT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << names.last().toStdString();
        QTextDocument doc;
        RtfReader::read(markup, &doc);
        EXPECT_TRUE(doc.toPlainText().startsWith(names.last())) << names.last().toStdString();
        EXPECT_GE(doc.blockCount(), 3);
        EXPECT_TRUE(hasBoldText(doc));
        // The name was appended before this check, so the first row must carry marca 1, the second
        // 2 and so on, with no gap or repeat.
        EXPECT_EQ(rs->value(2).toInt(), int(names.size()));
    }
    EXPECT_EQ(names, ZodiacSigns());
}

TEST_F(SignTextsWindow, ABookMadeBeforeTheTextsGetsThemOnceWhileTheTableIsEmpty)
{
    // Changes the rows and then sets the version back, so that the next opening runs the upgrade
    // again. The database object ends with the lambda, before the book is opened anew.
    auto reopenAsVersion2 = [](const QString& change) {
        Database d = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(d.execute(change));
        ASSERT_TRUE(d.execute(QStringLiteral("PRAGMA user_version = 2")));
    };
    auto count = [] {
        Database d = Database::openBook(QStringLiteral("cadastro.mdb"));
        // This is EXPECT because ASSERT needs a function that returns nothing, and this one
        // returns the count.
        EXPECT_EQ(d.schemaVersion(), Db::bookVersion(QStringLiteral("cadastro.mdb")));
        return d.scalar(QStringLiteral("select count(*) from astros")).toInt();
    };
    // The emptied table is filled to 12 on the next opening, and a further opening leaves 12, not
    // 24. Below, one row is left, which is enough to stop the filling, so the count stays 1.
    reopenAsVersion2(QStringLiteral("delete from astros"));
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(count(), 12);
    // A table of the user's own is left alone.
    reopenAsVersion2(QStringLiteral("delete from astros where marca > 1"));
    EXPECT_EQ(count(), 1);
}

TEST_F(SignTextsWindow, ResizingPlacesTheCloseButtonAndThePicture)
{
    Frmastros& texts = open();
    // The size really changes, so positions left over from the first layout would not pass.
    texts.resize(texts.width() + 150, texts.height() + 60);
    QCoreApplication::processEvents();
    // The gap to the right edge is a seventh of the bar's height. For a bar 400 wide and 35 high
    // with a button 60 wide, x is 400 - 60 - 5 = 335. Dividing by 7.0 keeps the fraction until the
    // final rounding.
    EXPECT_EQ(texts.cmdFechar->x(),
              qRound(texts.ctbBar2->width() - texts.cmdFechar->width() - texts.ctbBar2->height() / 7.0));
    EXPECT_EQ(texts.pictastros->x(), qRound(texts.sfbDir->x() / 9.8));
}

TEST_F(SignTextsWindow, WithoutTheTableTheWindowOpensEmptyAndQuiet)
{
    Database d = db();
    // The table is gone before the window opens, so there is no current row at all. Both buttons
    // must cope with that and raise no message.
    ASSERT_TRUE(d.execute(QStringLiteral("drop table astros")));
    Frmastros& texts = open();
    EXPECT_TRUE(texts.LblNome->text().isEmpty());
    EXPECT_TRUE(texts.rtbastros->Text().isEmpty());
    texts.sfbDir_Click();
    texts.sfbEsq_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(SignTextsWindow, HintsAndTheMakersLink)
{
    Frmastros& texts = open();
    EXPECT_EQ(texts.sfbDir->hint(), QStringLiteral("Próximo Signo"));
    EXPECT_EQ(texts.sfbEsq->hint(), QStringLiteral("Signo Anterior"));
    EXPECT_EQ(texts.cmdFechar->hint(), QStringLiteral("Fechar"));
    EXPECT_EQ(texts.ZazedTBButton2->caption(), QStringLiteral("Halvorn"));
    // The address shown on hover and the one opened by the click are compared with the same
    // setting, so they cannot drift apart.
    texts.ZazedTBButton2_MouseEnter();
    EXPECT_EQ(texts.Lblstatus->text(), InstallationSettings::instance().makerAddress());
    texts.ZazedTBButton2_MouseExit();
    EXPECT_TRUE(texts.Lblstatus->text().isEmpty());
    texts.ZazedTBButton2_Click();
    EXPECT_EQ(browser.opened(), QStringList{InstallationSettings::instance().makerAddress()});
}
