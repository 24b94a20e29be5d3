#include "DiaryFixture.h"

#include "platform/controls/RichTextBox.h"
#include "platform/controls/RichTextPrint.h"
#include "platform/services/Mail.h"
#include "platform/services/Spelling.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

class DiaryOutput : public DiaryFixture {
protected:
    void SetUp() override
    {
        DiaryFixture::SetUp();
        Mail::setClient(&mail);
    }
    void TearDown() override
    {
        Mail::setClient(nullptr);
        DiaryFixture::TearDown();
    }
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
    EXPECT_EQ(dialogs.shown().last().kind, QStringLiteral("preview"));
    EXPECT_EQ(pdfPages(dialogs.previewPdf), 1);

    QString longText;
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("Linha %1 da nota comprida\n").arg(i);
    diary.rtbAstros->setPlainText(longText);
    dialogs.previewPdf = file(QStringLiteral("longa.pdf"));
    diary.ctbimprime_Click();
    EXPECT_GT(pdfPages(dialogs.previewPdf), 3);
}

TEST(DiaryPrintBody, TheMarginsAreHalfAnInchFromThePapersEdges)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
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
    EXPECT_EQ(m.body, diary.rtbAstros->TextRTF());
    EXPECT_TRUE(m.body.startsWith(QLatin1String("{\\rtf")));

    // No mail program: nothing is said.
    mail.setFails(true);
    diary.ctbmail_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DiaryOutput, ABodyBeyondTheArgumentLimitIsRefusedWithAMessage)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QString(formDiario::MaxMailBody, QLatin1Char('x')));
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
        Spelling::Dictionary::setFolder(QStringLiteral("/usr/share/hunspell"));
        DiaryFixture::TearDown();
    }
};

TEST_F(DiarySpelling, ACorrectionComesBackAsPlainTextAndUndoBringsTheFormatting)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("Um dia bunito.\nOutro dia.\n"));
    diary.rtbAstros->setSel(0, 2);
    diary.rtbAstros->setSelBold(true);
    const QString formatted = diary.rtbAstros->TextRTF();
    dialogs.answerSpelling({SpellAnswer::Change, QStringLiteral("bonito")});
    diary.Tb1_ButtonClick(10);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("Um dia bonito.\nOutro dia."));
    diary.rtbAstros->setSel(0, 2);
    EXPECT_EQ(diary.rtbAstros->selBold(), std::optional<bool>(false));
    diary.Undo();
    EXPECT_EQ(diary.rtbAstros->TextRTF(), formatted);
}

TEST_F(DiarySpelling, CancelLeavesTheEditorAndAMissingDictionarySaysSo)
{
    auto& diary = openDiary();
    diary.rtbAstros->setPlainText(QStringLiteral("Um dia bunito."));
    const QString before = diary.rtbAstros->TextRTF();
    diary.CheckSpelling();
    EXPECT_EQ(dialogs.shown().last().kind, QStringLiteral("spelling"));
    EXPECT_EQ(diary.rtbAstros->TextRTF(), before);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    QTemporaryDir empty;
    Spelling::Dictionary::setFolder(empty.path());
    diary.CheckSpelling();
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Não foi possível iniciar o Corretor Ortográfico."));
    EXPECT_EQ(dialogs.lastMessage()->style, 0);
    EXPECT_EQ(diary.rtbAstros->TextRTF(), before);
}

}
