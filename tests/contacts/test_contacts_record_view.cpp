// The record view of the contacts window: bound fields, age, sign picture,
// links and photo.
#include "ContactsFixture.h"
#include "agenda/Frmastros.h"

#include "platform/controls/HyperlinkLabel.h"
#include "platform/forms/Clock.h"

#include <QTest>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// These tests add contacts, open the book and compare what its record view shows with the stored
// fields: texts, age, sign picture, links and photo. Pictures are compared as QImage, since
// QPixmap has no comparison by content. The clock, dialogs, mail program and browser are replaced
// by the fixture's own objects, so a test sets their answers before the click and reads their
// records afterwards. Where storage matters, the test also queries the database itself, because
// the window alone could show a photo that was not saved.
QImage pictureOf(const QLabel* label)
{
    return label->pixmap().toImage();
}

// Sends a mouse move without buttons straight to the widget, so the test does not depend on where
// the real pointer is. The handler has run by the time this returns, and the status text can be
// read at once.
void hover(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Builds a single-colour PNG in memory. The buffer writes straight into bytes, and the same array
// can then serve as a file's content, as a stored photo and as the expected value.
QByteArray pngOf(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

} // namespace

class ContactRecordView : public ContactsFixture {
protected:
    // Returns the full path, ready to be given as a file dialog's answer. The file is closed, and
    // so flushed, when f goes out of scope. The open is checked with EXPECT_TRUE because the
    // ASSERT macros cannot be used in a function that returns a value.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    // Loads through QPixmap and converts back, the same route a label's picture takes in
    // pictureOf, so that both sides of a comparison have gone through the same conversions.
    QImage programPicture(const QString& name) const { return QPixmap(file(name)).toImage(); }
};

TEST_F(ContactRecordView, ShowsTheCurrentContactInItsTabs)
{
    // The returned code is kept because the view shows it in Text1. The birth date gives an age of
    // 28 on 17/03/2004: 2004 - 1975 is 29, less one because August has not been reached.
    const qint64 code = addContact({{"nome", "Ana Lima"}, {"nick", "aninha"}, {"profissao", "Arquiteta"},
                             {"endereco", "Rua A, 10"}, {"bairro", "Centro"}, {"cidade", "Recife"},
                             {"uf", "PE"}, {"cep", "50000-000"}, {"país", "Brasil"}, {"Firma", "Traço"},
                             {"EnderFirma", "Av. B, 2"}, {"BairFirma", "Boa Vista"}, {"CidFirma", "Olinda"},
                             {"ufFirma", "PE"}, {"cepFirma", "53000-000"}, {"PaisFirma", "Brasil"},
                             {"uin", "1234567"}, {"interesses", "vela\nleitura"}, {"comentario", "amiga"},
                             {"signo", "Leão"}, {"nascimento", "05/08/1975"}, {"email", "ana@exemplo.com.br"},
                             {"hp", "www.exemplo.com.br"}});
    formContatos& f = openBook();
    // The mail and homepage values appear twice, since two labels show each of them.
    // HyperlinkLabel passes the cast to QLabel below, so plain and link labels share one loop.
    const QList<QPair<QWidget*, QString>> shown {
        {f.lblnick, "aninha"}, {f.lblprofissao, "Arquiteta"}, {f.lblnome, "Ana Lima"}, {f.lblendereco, "Rua A, 10"},
        {f.lblbairro, "Centro"}, {f.lblcidade, "Recife"}, {f.lbluf, "PE"}, {f.lblcep, "50000-000"},
        {f.Label4, "Brasil"}, {f.Label6, "Traço"}, {f.Label7, "Av. B, 2"}, {f.Label8, "Boa Vista"},
        {f.Label9, "Olinda"}, {f.Label10, "53000-000"}, {f.Label11, "PE"}, {f.Label12, "Brasil"},
        {f.Label2, "1234567"}, {f.hyLabel1, "ana@exemplo.com.br"}, {f.HyLabel2, "www.exemplo.com.br"},
        {f.Lblnasc, "05/08/1975"}, {f.Label1, "ana@exemplo.com.br"}, {f.lblHP, "www.exemplo.com.br"},
    };
    for (const auto& [label, text] : shown)
        EXPECT_EQ(qobject_cast<QLabel*>(label)->text(), text) << label->objectName().toStdString();
    EXPECT_EQ(f.Text1->text(), QString::number(code));
    EXPECT_EQ(f.txtsigno->text(), QStringLiteral("Leão"));
    EXPECT_EQ(f.Text2->toPlainText(), QStringLiteral("vela\nleitura"));
    EXPECT_EQ(f.txtComments->toPlainText(), QStringLiteral("amiga"));
    EXPECT_TRUE(f.Text2->isReadOnly());
    // The link is checked apart from the caption, because it is held separately and must follow
    // the contact too.
    EXPECT_EQ(f.hyLabel1->link(), QStringLiteral("ana@exemplo.com.br"));
    EXPECT_EQ(f.HyLabel2->link(), QStringLiteral("www.exemplo.com.br"));
    // The age on 17/03/2004, the sign's icon and tooltip.
    EXPECT_EQ(f.Lblidade->text(), QStringLiteral("28"));
    EXPECT_EQ(pictureOf(f.pictAstros), programPicture(QStringLiteral("leao.ico")));
    EXPECT_EQ(f.pictAstros->toolTip(), QStringLiteral("Leão: click p/Ler Signo"));
    QStringList tabs;
    for (int i = 0; i < f.SSTab1->count(); ++i)
        tabs << f.SSTab1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Endereço", "Trabalho", "Internet", "Outras Atividades", "Comentários"}));
    // ICQ number right after its caption.
    EXPECT_EQ(f.Label2->x(), f.Label15->geometry().right() + 1);
}

TEST_F(ContactRecordView, AgeAndSignFollowTheCurrentContact)
{
    addContact({{"nome", "Ana"}, {"nascimento", "25/12/1990"}, {"signo", "Capricórnio"}});
    addContact({{"nome", "Bia"}, {"nascimento", "31/02/1990"}, {"signo", "aquário"}});
    addContact({{"nome", "Caio"}, {"nascimento", "05/03/____"}});
    addContact({{"nome", "Duda"}, {"nascimento", "01/01/2030"}, {"signo", "Peixes"}});
    // The clock is set before the book opens, because the first contact's age is worked out on
    // opening. For Ana 2026 - 1990 is 36, less one because November comes before December, which
    // gives 35.
    setNow(QDateTime(QDate(2026, 11, 30), QTime(12, 0)));
    copyFromBin(QStringLiteral("capricornio.ico"));
    formContatos& f = openBook();
    EXPECT_EQ(f.Lblidade->text(), QStringLiteral("35"));
    hover(f.Lblidade);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("25/12/1990"));
    hover(f.pictAstros);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Capricórnio"));
    // Kept for the next contact, whose sign finds no icon and must leave this very picture in
    // place.
    const QImage capricorn = pictureOf(f.pictAstros);
    EXPECT_EQ(capricorn, programPicture(QStringLiteral("capricornio.ico")));

    // An impossible date: no age and no failure. A sign in the wrong case:
    // no icon, the picture stays, the tooltip names it.
    clickRow(f, 1);
    EXPECT_TRUE(f.Lblidade->text().isEmpty());
    hover(f.Lblidade);
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    EXPECT_EQ(pictureOf(f.pictAstros), capricorn);
    EXPECT_EQ(f.pictAstros->toolTip(), QStringLiteral("aquário: click p/Ler Signo"));

    // No sign: the picture is cleared, the tooltip stays, hovering shows "'".
    clickRow(f, 2);
    EXPECT_TRUE(f.Lblidade->text().isEmpty());
    EXPECT_TRUE(f.pictAstros->pixmap().isNull());
    // This text is left from the contact before. Clearing the picture does not touch the tooltip,
    // so the two can belong to different contacts.
    EXPECT_EQ(f.pictAstros->toolTip(), QStringLiteral("aquário: click p/Ler Signo"));
    hover(f.pictAstros);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("'"));

    // Born in the future: a negative age.
    clickRow(f, 3);
    // 2026 - 2030 is -4, and nothing more is taken off because January is already past in
    // November.
    EXPECT_EQ(f.Lblidade->text(), QStringLiteral("-4"));
    EXPECT_EQ(pictureOf(f.pictAstros), programPicture(QStringLiteral("peixes.ico")));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The age goes up on the first day of the birth month.
    f.unload();
    setNow(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
    // The book has to be opened anew for the changed date to count, and f must not be used after
    // the unload. The month alone decides: on 1 December the age is already 36, though the
    // birthday is the 25th.
    EXPECT_EQ(openBook().Lblidade->text(), QStringLiteral("36"));
}

// The click and the zodiac window work together through the shared flag SignFromContactPending. It
// must be down once the window has taken the sign, and must stay down when the contact has none.
TEST_F(ContactRecordView, SignClickOpensTheZodiacTextsOnlyWithASign)
{
    addContact({{"nome", "Ana"}, {"signo", "Leão"}});
    add(QStringLiteral("Bia"));
    formContatos& f = openBook();
    QTest::mouseClick(f.pictAstros, Qt::LeftButton);
    Frmastros* texts = Forms::loaded<Frmastros>();
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(texts->isVisible());
    // The texts take the contact's sign when they are activated.
    QEvent activation(QEvent::WindowActivate);
    // The activation is sent by hand, so the sign is taken here whether or not the window system
    // really activates the window.
    QCoreApplication::sendEvent(texts, &activation);
    EXPECT_FALSE(modShared::SignFromContactPending);
    EXPECT_EQ(texts->LblNome->text(), QStringLiteral("Leão"));

    // Hidden but still loaded, so the pointer stays valid and a second click that wrongly opened
    // the texts would show up as a visible window.
    texts->hide();
    clickRow(f, 1);
    QTest::mouseClick(f.pictAstros, Qt::LeftButton);
    EXPECT_FALSE(modShared::SignFromContactPending);
    EXPECT_FALSE(texts->isVisible());
}

TEST_F(ContactRecordView, MailClickComposesOneMailThroughTheMailProgramOnly)
{
    addContact({{"nome", "Ana"}, {"email", "ana@exemplo.com.br"}});
    addContact({{"nome", "Bia"}});
    addContact({{"nome", "Caio"}, {"email", "--help"}});
    addContact({{"nome", "Davi"}, {"email", "mailto:a@b.co?attach=/etc/passwd"}});
    QList<QUrl> ownOpens;
    // Takes over the link label's own way of opening addresses. The list must be empty at the end,
    // which proves that a click goes through the book's mail program and not through the label as
    // well.
    HyperlinkLabel::setOpener([&ownOpens](const QUrl& url) {
        ownOpens << url;
        return true;
    });
    formContatos& f = openBook();
    // The mail and homepage links are on the Internet tab, index 2, which has to be in front to
    // receive the clicks.
    f.SSTab1->setCurrentIndex(2);
    QTest::mouseClick(f.hyLabel1, Qt::LeftButton);
    // Checked with ASSERT because the next lines index the list. It is never cleared, so the count
    // grows by one with each click and the newest mail is the last.
    ASSERT_EQ(mail.composed().size(), 1);
    EXPECT_EQ(mail.composed()[0].to, QStringList{"ana@exemplo.com.br"});
    EXPECT_TRUE(mail.composed()[0].subject.isEmpty());

    // No address: a new mail with an empty recipient.
    clickRow(f, 1);
    QTest::mouseClick(f.hyLabel1, Qt::LeftButton);
    ASSERT_EQ(mail.composed().size(), 2);
    EXPECT_TRUE(mail.composed()[1].to.isEmpty());

    // An address that looks like an option never reaches xdg-email as one.
    clickRow(f, 2);
    QTest::mouseClick(f.hyLabel1, Qt::LeftButton);
    ASSERT_EQ(mail.composed().size(), 3);
    EXPECT_FALSE(Mail::XdgEmailClient::arguments(mail.composed()[2]).contains(QStringLiteral("--help")));

    // A mailto: value hands over its address only, escaped as a plain one:
    // no header or attachment of its query reaches the mail program.
    clickRow(f, 3);
    QTest::mouseClick(f.hyLabel1, Qt::LeftButton);
    ASSERT_EQ(mail.composed().size(), 4);
    EXPECT_EQ(Mail::XdgEmailClient::arguments(mail.composed()[3]), QStringList{QStringLiteral("mailto:a%40b.co")});
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // No mail program took it: said over the book.
    mail.setFails(true);
    QTest::mouseClick(f.hyLabel1, Qt::LeftButton);
    // The failure is reported some time after the click, so the test waits for the message instead
    // of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &f);

    EXPECT_TRUE(ownOpens.isEmpty());
    // The opener is shared by all link labels and holds a reference to the local list, so it must
    // be removed before the list is gone.
    HyperlinkLabel::setOpener({});
}

TEST_F(ContactRecordView, HomepageOpensOnlyWebAddresses)
{
    struct Case { const char* hp; const char* opened; };
    const Case cases[] = {
        {"www.exemplo.com.br", "http://www.exemplo.com.br"},
        {"https://exemplo.com.br/ana", "https://exemplo.com.br/ana"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"mailto:ana@exemplo.com.br", nullptr},
        {"", nullptr},
    };
    // The address also serves as the name. The names are not in alphabetical order, so the rows
    // match the cases by the order of adding, which the caption check in the loop confirms.
    for (const Case& c : cases)
        addContact({{"nome", QString::fromUtf8(c.hp)}, {"hp", QString::fromUtf8(c.hp)}});
    QList<QUrl> ownOpens;
    HyperlinkLabel::setOpener([&ownOpens](const QUrl& url) {
        ownOpens << url;
        return true;
    });
    formContatos& f = openBook();
    f.SSTab1->setCurrentIndex(2);
    int row = 0;
    // Grows along with the browser's whole history. After the first two cases it stays at two
    // entries, so a refused address that was opened after all would make the lists differ.
    QStringList expected;
    for (const Case& c : cases) {
        clickRow(f, row++);
        EXPECT_EQ(f.HyLabel2->caption(), QString::fromUtf8(c.hp));
        QTest::mouseClick(f.HyLabel2, Qt::LeftButton);
        if (c.opened)
            expected << QString::fromUtf8(c.opened);
        EXPECT_EQ(browser.opened(), expected) << c.hp;
    }
    EXPECT_TRUE(ownOpens.isEmpty());
    HyperlinkLabel::setOpener({});
}

TEST_F(ContactRecordView, PhotoIsStoredAndStillThereAfterARestart)
{
    add(QStringLiteral("Ana"));
    add(QStringLiteral("Bia"));
    // Twice as wide as high, so that a picture stretched to the box can be told from one that kept
    // its proportions.
    const QByteArray png = pngOf(400, 200, Qt::darkGreen);
    const QString path = writeFile(QStringLiteral("retrato.png"), png);
    formContatos& f = openBook();
    clickRow(f, 1);
    EXPECT_TRUE(f.OLE1->pixmap().isNull());

    // The answer must be waiting before the click, since the file dialog is answered while the
    // click is being handled.
    dialogs.answerFile(path);
    f.button1(1)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    Database d = db();
    // The stored photo is the file's bytes unchanged, not a picture encoded again. The query on
    // the other contact checks that the update touched just the current row.
    EXPECT_EQ(d.scalar(QStringLiteral("select foto from contatos where nome = 'Bia'")).toByteArray(), png);
    EXPECT_FALSE(d.scalar(QStringLiteral("select foto from contatos where nome = 'Ana'")).isValid());
    // Fitted into the box with the proportions kept.
    const QSize box = f.OLE1->contentsRect().size();
    const QSize shown = f.OLE1->pixmap().size();
    // The expected size comes from the same rule of scaling. In a box of 100 by 100, for example,
    // a 400 by 200 photo would show as 100 by 50.
    EXPECT_EQ(shown, QSize(400, 200).scaled(box, Qt::KeepAspectRatio));
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Bia"));

    // Moving away and back, and opening the book again.
    clickRow(f, 0);
    EXPECT_TRUE(f.OLE1->pixmap().isNull());
    f.unload();
    formContatos& again = openBook();
    clickRow(again, 1);
    // The book was closed in between, so this picture can come only from the database. The colour
    // at its centre shows that it is the photo and not just something of the right size.
    EXPECT_EQ(again.OLE1->pixmap().size(), shown);
    EXPECT_EQ(again.OLE1->pixmap().toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::darkGreen));
}

TEST_F(ContactRecordView, PhotoRefusalsChangeNothing)
{
    const QByteArray png = pngOf(40, 40, Qt::blue);
    addContact({{"nome", "Ana"}, {"foto", png}});
    formContatos& f = openBook();
    // Without a photo on show at the start, the later checks that it stays would prove nothing.
    ASSERT_FALSE(f.OLE1->pixmap().isNull());

    // Cancelled dialog: nothing asked, nothing stored.
    f.button1(1)->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A text file is no picture.
    dialogs.answerFile(writeFile(QStringLiteral("notas.txt"), "lista de compras\n"));
    f.button1(1)->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("O arquivo escolhido não é uma imagem."));
    EXPECT_EQ(db().scalar(QStringLiteral("select foto from contatos")).toByteArray(), png);

    // A refused update: the reason, the stored photo and the contact stay.
    {
        // The trigger makes SQLite abort any update of the table while reads still work. The block
        // ends the test's own Database object before the book tries to write.
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("create trigger guarda before update on contatos "
                                             "begin select raise(abort, 'somente leitura'); end")));
    }
    dialogs.answerFile(writeFile(QStringLiteral("outra.png"), pngOf(50, 50, Qt::red)));
    f.button1(1)->click();
    // The message about the text file is still in the list, so this refusal is the second one, at
    // index 1.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].prompt.startsWith(QStringLiteral("A foto não foi guardada.\r\n")));
    EXPECT_TRUE(dialogs.messages()[1].prompt.contains(QStringLiteral("somente leitura")));
    EXPECT_EQ(db().scalar(QStringLiteral("select foto from contatos")).toByteArray(), png);
    // The blue pixel shows that the refused red photo did not stay on the screen while the
    // database kept the old one.
    EXPECT_EQ(f.OLE1->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Ana"));
    // The failed update must also end the edit, or the recordset would still be in the middle of
    // changing this contact.
    EXPECT_EQ(f.Data1->recordset().editMode(), EditMode::None);
}

TEST_F(ContactRecordView, ADamagedPhotoShowsNoneAndSaysNothing)
{
    // The bytes start with the PNG signature but no image data follows, so the format is
    // recognised and decoding still fails.
    addContact({{"nome", "Ana"}, {"foto", QByteArray("\x89PNG\r\n\x1a\n-damaged", 17)}});
    addContact({{"nome", "Bia"}, {"foto", pngOf(20, 20, Qt::red)}});
    formContatos& f = openBook();
    EXPECT_TRUE(f.OLE1->pixmap().isNull());
    clickRow(f, 1);
    EXPECT_FALSE(f.OLE1->pixmap().isNull());
    // Coming back from a contact with a good photo shows that the damaged one clears the box and
    // does not leave the former picture there.
    clickRow(f, 0);
    EXPECT_TRUE(f.OLE1->pixmap().isNull());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactRecordView, APalettePhotoIsShownInItsColours)
{
    // 300×400, 1 bit a pixel: the left half in red on one contact and in
    // green on another, the rest white.
    struct Case {
        QColor ink;
    };
    // Two inks are used so that the colours have to come from each photo's own palette. A fixed or
    // remembered palette could match one contact but not both.
    const Case cases[] {{QColor(200, 0, 0)}, {QColor(0, 160, 0)}};
    for (const Case& c : cases) {
        QImage mono(300, 400, QImage::Format_Mono);
        // Index 0 is white and index 1 the ink. The fill with 0 therefore makes the whole image
        // white before the loop sets columns 0 to 149.
        mono.setColorTable({qRgb(255, 255, 255), c.ink.rgb()});
        mono.fill(0);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 150; ++x)
                mono.setPixel(x, y, 1);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "png").write(mono));
        buffer.close();
        QImage written;
        // The PNG is read back to make sure that it still has one bit a pixel. Had the writer
        // widened it to full colour, the test would pass without touching the palette case.
        ASSERT_TRUE(written.loadFromData(png));
        ASSERT_EQ(written.depth(), 1); // stored as a 1-bit palette

        addContact({{"nome", c.ink.name()}, {"foto", png}});
    }
    formContatos& f = openBook();
    for (int row = 0; row < 2; ++row) {
        clickRow(f, row);
        const QImage shown = pictureOf(f.OLE1);
        ASSERT_FALSE(shown.isNull());
        // The photo must be shown smaller than its 400 rows, because the test is about colours
        // that survive the scaling.
        ASSERT_LT(shown.height(), 400) << "shown at a reduced size";
        // Every pixel of the left half is the ink, every one of the right half white.
        const QColor ink = cases[row].ink;
        // Samples every seventh row, keeping two rows away from the top and bottom. The columns
        // lie at a quarter and three quarters of the width, for example 30 and 90 of 120, well
        // away from the middle, where scaling may blend ink and white.
        for (int y = 2; y < shown.height() - 2; y += 7) {
            EXPECT_EQ(shown.pixelColor(shown.width() / 4, y), ink) << row << " y " << y;
            EXPECT_EQ(shown.pixelColor(shown.width() * 3 / 4, y), QColor(Qt::white)) << row << " y " << y;
        }
    }
}
