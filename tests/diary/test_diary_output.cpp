/*
 * Checks what the diary hands to the world outside its window: pages to the printer, an entry to
 * the mail program, and words to the spelling check. Printing is judged by the PDF the preview
 * writes, mail by a fake client or by a script standing in as the mail program, and spelling by
 * the questions put to the scripted dialogs. The mail client and the dictionary folder are
 * settings shared by the whole process, so each fixture puts back what its tests change. Answers,
 * output paths and failures are set up before the command that uses them.
 */
#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RichTextPrint.h"
#include "platform/services/Mail.h"
#include "platform/services/Spelling.h"
#include "support/ShownBoxes.h"

#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends mail to a fake client that keeps each message, so that no mail program is started unless a
// test removes the client.
class DiaryOutput : public DiaryFixture {
protected:
    void SetUp() override
    {
        DiaryFixture::SetUp();
        Mail::setClient(&mail);
    }
    void TearDown() override
    {
        // The client belongs to this fixture and dies with it, so the global pointer to it has to
        // be cleared first.
        Mail::setClient(nullptr);
        DiaryFixture::TearDown();
    }
    // Counts the page objects in the file's raw bytes. The lookahead skips "/Type /Pages", the
    // node that groups the pages and would add to the count. A file that cannot be opened gives
    // -1, which no expected count matches.
    int pdfPages(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = f.readAll();
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        return int(QString::fromLatin1(pdf).count(page));
    }
    Mail::FakeClient mail;
};

TEST_F(DiaryOutput, PrintsFromThePreviewOnePageForAnEmptyEntryAndMoreForALongOne)
{
    auto& diary = openDiary();
    dialogs.previewPdf = file(QStringLiteral("vazia.pdf"));
    QTest::mouseClick(diary.ctbimprime, Qt::LeftButton);
    EXPECT_EQ(ShownBoxes::last(dialogs).kind, QStringLiteral("preview"));
    EXPECT_EQ(pdfPages(dialogs.previewPdf), 1);

    QString longText;
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("Linha %1 da nota comprida\n").arg(i);
    diary.rtbAstros->setPlainText(longText);
    dialogs.previewPdf = file(QStringLiteral("longa.pdf"));
    diary.ctbimprime_Click();
    EXPECT_GT(pdfPages(dialogs.previewPdf), 3);

    // Each line once: none drawn again, out of sight, at a page's foot.
    QProcess pdftotext;
    // The "-" makes pdftotext write to standard output. The program has to be installed, or the
    // wait below fails the test.
    pdftotext.start(QStringLiteral("pdftotext"), {dialogs.previewPdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The " da" after the number keeps the lines apart: without it "Linha 1" would also be found
    // in "Linha 10" and "Linha 199".
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(text.count(QStringLiteral("Linha %1 da").arg(i)), 1) << i;
}

TEST(DiaryPrintBody, TheMarginsAreHalfAnInchFromThePapersEdges)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // With the full page set, positions count from the paper's edge and not from the printable
    // area, which is what the half inch is measured from.
    printer.setFullPage(true);
    // Each 720 must come out as half an inch in device pixels, which at 1200 dots per inch would
    // be 600.
    const QRectF body = modApi::printBody(printer, 720, 720, 720, 720);
    const double halfInch = printer.logicalDpiX() / 2.0;
    EXPECT_DOUBLE_EQ(body.left(), halfInch);
    EXPECT_DOUBLE_EQ(body.top(), printer.logicalDpiY() / 2.0);
    EXPECT_NEAR(body.right(), printer.paperRect(QPrinter::DevicePixel).width() - halfInch, 1e-6);
}

TEST_F(DiaryOutput, MailCarriesTheTitleAndTheRawMarkupToNoOne)
{
    add(QStringLiteral("Viagem"), QDate(2004, 3, 1), rtf(QStringLiteral("praia")));
    auto& diary = openDiary();
    QTest::mouseClick(diary.ctbmail, Qt::LeftButton);
    ASSERT_EQ(mail.composed().size(), 1);
    const Mail::Message& m = mail.composed().first();
    EXPECT_TRUE(m.to.isEmpty());
    EXPECT_EQ(m.subject, QStringLiteral("Viagem"));
    // The body is the editor's RTF source as it stands, not its plain text.
    EXPECT_EQ(m.body, diary.rtbAstros->TextRTF());
    EXPECT_TRUE(m.body.startsWith(QLatin1String("{\\rtf")));

    EXPECT_TRUE(dialogs.messages().isEmpty());
    // No mail program took it: said over the diary.
    mail.setFails(true);
    diary.ctbmail_Click();
    // The failure is reported later, through the event loop, so the test waits for it. The check
    // above that no message was shown makes this one the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, Mail::notTakenText());
    EXPECT_EQ(dialogs.lastMessage()->owner, &diary);
}

TEST_F(DiaryOutput, TheRealHelperHandsTheMailProgramTheBodyByteForByte)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) << "xdg-utils is installed by scripts/setup";
    // The mail program chosen through the environment records the mailto: it gets.
    const QString recorder = file(QStringLiteral("correio"));
    const QString received = file(QStringLiteral("mailto.txt"));
    QFile script(recorder);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes under a temporary name and then renames, so once the file exists it is
    // complete. One arg call fills every %1 and leaves the %s for the shell's printf.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(received).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldMailer = qgetenv("MAILER");
    qputenv("MAILER", recorder.toLocal8Bit());
    // Takes away the fake client installed by SetUp, so the message goes through xdg-email.
    Mail::setClient(nullptr);

    // These characters are easily damaged on the way: & separates the fields of a mailto, % starts
    // an escape, quotes matter to a shell, and \c ends the output of an echo that interprets
    // backslashes.
    add(QStringLiteral("Ação \\c 100%"), QDate(2004, 3, 1), rtf(QStringLiteral("Coração, fé & \"aspas\" \\c\\f fim")));
    auto& diary = openDiary();
    // Colour, bold and a tab: \cf, \b and \tab are in the markup, and \colortbl always.
    diary.rtbAstros->setSel(0, 7);
    diary.rtbAstros->setSelColor(QColor(200, 16, 64));
    diary.rtbAstros->setSelBold(true);
    // A selection of length 0 is just a caret, here right after the seven letters of "Coração", so
    // the tab is inserted and replaces nothing.
    diary.rtbAstros->setSel(7, 0);
    diary.rtbAstros->setSelText(QStringLiteral("\t"));
    const QString body = diary.rtbAstros->TextRTF();
    ASSERT_TRUE(body.contains(QLatin1String("\\colortbl")));
    QTest::mouseClick(diary.ctbmail, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(received), 20000);
    qputenv("MAILER", oldMailer);
    // A null value means the variable was not set before. Putting it back would leave it set but
    // empty, so it is removed.
    if (oldMailer.isNull())
        qunsetenv("MAILER");

    QFile got(received);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    const QString mailto = QString::fromLatin1(got.readAll());
    ASSERT_TRUE(mailto.startsWith(QLatin1String("mailto:?"))) << mailto.toStdString();
    QString subject;
    QString sent;
    // The first 8 characters are "mailto:?". The split has to come before the decoding, because
    // the body's own & travels as %26 and would otherwise cut the field in two.
    for (const QString& field : mailto.mid(8).split(QLatin1Char('&'))) {
        const QString value = QString::fromUtf8(QByteArray::fromPercentEncoding(field.section(QLatin1Char('='), 1).toLatin1()));
        if (field.startsWith(QLatin1String("subject=")))
            subject = value;
        else if (field.startsWith(QLatin1String("body=")))
            sent = value;
    }
    EXPECT_EQ(subject, QStringLiteral("Ação \\c 100%"));
    EXPECT_EQ(sent, body);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DiaryOutput, ABodyBeyondTheArgumentLimitIsRefusedWithAMessage)
{
    auto& diary = openDiary();
    // The text alone has as many characters as the limit allows, so the markup and the percent
    // encoding take the address beyond it.
    diary.rtbAstros->setPlainText(QString(Mail::MaxUriLength, QLatin1Char('x')));
    diary.ctbmail_Click();
    EXPECT_TRUE(mail.composed().isEmpty());
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("grande demais")));
}

}

namespace {

class DiarySpelling : public DiaryFixture {
protected:
    void TearDown() override
    {
        // The dictionary folder is shared by the process, and a test here points it at an empty
        // one.
        Spelling::Dictionary::setFolder(QStringLiteral("/usr/share/hunspell"));
        DiaryFixture::TearDown();
    }
};

TEST_F(DiarySpelling, AReplacedWordKeepsTheFormattingAroundItAndTheQuestionMarksIt)
{
    auto& diary = openOnNewEntry();
    RichTextBox* box = diary.rtbAstros;
    box->setPlainText(QStringLiteral("Um dia bunito.\nOutro dia."));
    // Positions 3 to 12 are "dia bunito", so the misspelt word lies at the end of the bold run.
    // Position 16 is inside "Outro", which puts the alignment on the second paragraph only.
    box->setSel(3, 10);
    box->setSelBold(true);
    box->setSel(16, 3);
    box->setSelAlignment(2);
    const QString formatted = box->TextRTF();
    dialogs.answerSpelling({SpellAnswer::Change, QStringLiteral("bonito")});
    diary.Tb1_ButtonClick(10);
    ASSERT_EQ(dialogs.spellQuestions.size(), 1);
    const SpellQuestion& q = dialogs.spellQuestions[0];
    EXPECT_EQ(q.sentence, QStringLiteral("Um dia bunito."));
    // wordStart counts from the start of the sentence: 7 here, followed by the six letters of the
    // word.
    EXPECT_EQ(q.sentence.mid(q.wordStart, q.word.size()), QStringLiteral("bunito"));
    EXPECT_EQ(box->Text(), QStringLiteral("Um dia bonito.\nOutro dia."));
    // "bonito" is as long as "bunito", so the same positions still cover the same words.
    box->setSel(3, 10);
    EXPECT_EQ(box->selBold(), std::optional<bool>(true));
    box->setSel(0, 2);
    EXPECT_EQ(box->selBold(), std::optional<bool>(false));
    box->setSel(16, 3);
    EXPECT_EQ(box->selAlignment(), std::optional<int>(2));
    // One change: one Undo brings the text from before the check.
    diary.Undo();
    EXPECT_EQ(box->TextRTF(), formatted);
}

TEST_F(DiarySpelling, EveryWordIgnoredStoresTheBodyByteForByte)
{
    // Bold, sizes, alignment, raised and lowered text, and words the
    // dictionary does not know.
    const QString body = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs28 Texto \\b negritu\\b0  \\super alto\\nosupersub  e "
        "\\sub baixo\\nosupersub\\par\\ql\\fs20 xpto palavrra xpto\\par}");
    add(QStringLiteral("Formatada"), QDate(2004, 3, 1), body);
    auto& diary = openDiary();
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    // The editor writes its own markup, which may differ from what was stored, so the check for an
    // unchanged editor compares with this text and not with body.
    const QString shown = diary.rtbAstros->TextRTF();
    dialogs.answerSpelling({SpellAnswer::Ignore, {}});
    dialogs.answerSpelling({SpellAnswer::IgnoreAll, {}});
    // More answers than the text should need, so that the check does not run out of them before
    // its last question.
    for (int i = 0; i < 8; ++i)
        dialogs.answerSpelling({SpellAnswer::Ignore, {}});
    diary.Tb1_ButtonClick(10);
    EXPECT_GE(dialogs.spellQuestions.size(), 3);
    EXPECT_EQ(diary.rtbAstros->TextRTF(), shown);
    EXPECT_FALSE(diary.history().canUndo());
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    // The stored text is the original markup and not the editor's rendering of it, so saving an
    // unchanged entry does not rewrite it.
    EXPECT_EQ(stored(QStringLiteral("Formatada"), QStringLiteral("texto")).toString(), body);
}

TEST_F(DiarySpelling, CancelLeavesTheEditorAndAMissingDictionarySaysSo)
{
    auto& diary = openOnNewEntry();
    diary.rtbAstros->setPlainText(QStringLiteral("Um dia bunito."));
    const QString before = diary.rtbAstros->TextRTF();
    // No answer is queued, and the check ends with the text as it was and without a message.
    diary.CheckSpelling();
    EXPECT_EQ(ShownBoxes::last(dialogs).kind, QStringLiteral("spelling"));
    EXPECT_EQ(diary.rtbAstros->TextRTF(), before);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    QTemporaryDir empty;
    // The folder is changed between two checks in the same diary, so the second must look for its
    // dictionary again and not reuse the one already found.
    Spelling::Dictionary::setFolder(empty.path());
    diary.CheckSpelling();
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Não foi possível iniciar o Corretor Ortográfico."));
    EXPECT_EQ(dialogs.lastMessage()->style, 0);
    EXPECT_EQ(diary.rtbAstros->TextRTF(), before);
}

}
