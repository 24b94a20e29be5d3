/*
 * Checks printing at three levels: the page arithmetic alone, the print control, and the dialog
 * that the browser opens around that control. A recording printer takes the place of the real one,
 * so a print call ends as page sizes in a list that a test can count. The fixture installs it
 * before the test body and removes it afterwards, while the PDF test removes it early to get a
 * real document. The dialog tests fill the window's path label first, because the dialog finds its
 * picture there.
 */
#include "BrowserFixture.h"

#include "browser/PicturePrinter.h"
#include "browser/PrintLayout.h"
#include "browser/QvPrintPicture.h"
#include "browser/QvSelectColor.h"
#include "browser/frmPortfolio.h"
#include "browser/frmTemp.h"
#include "platform/controls/PictureBox.h"
#include "platform/files/FileListBox.h"
#include "support/ShownBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(PrintLayout, AlignmentPlacesThePictureOnThePage)
{
    const QSize page(101, 51);
    const QSize pic(20, 10);
    // The numbers 0 to 8 run row by row from the top left; 9 and -1 lie outside and give the top
    // left corner. Halves round down: (101 - 20) / 2 is 40.5 and gives 40. That holds below zero
    // too: (100 - 131) / 2 is -15.5 and gives -16, where plain integer division would give -15.
    const QList<QPair<int, QPoint>> table{{0, {0, 0}},   {1, {40, 0}},  {2, {81, 0}},   {3, {0, 20}},
                                          {4, {40, 20}}, {5, {81, 20}}, {6, {0, 41}},   {7, {40, 41}},
                                          {8, {81, 41}}, {9, {0, 0}},   {-1, {0, 0}}};
    for (const auto& [align, at] : table)
        EXPECT_EQ(PrintLayout::origin(align, page, pic), at) << align;
    // Larger than the page: negative, cut off on every side.
    EXPECT_EQ(PrintLayout::origin(4, {100, 100}, {131, 141}), QPoint(-16, -21));
}

TEST(PrintLayout, PapersAndPages)
{
    // Paper 0 takes its size from the two arguments, paper 3 ignores them, and an unknown number
    // yields no size instead of a default.
    EXPECT_EQ(PrintLayout::paperMm(3, 0, 0), QSizeF(297, 420));
    EXPECT_EQ(PrintLayout::paperMm(0, 100, 50), QSizeF(100, 50));
    EXPECT_EQ(PrintLayout::paperMm(7, 0, 0), std::nullopt);
    // 254 mm are ten inches, so 960 pixels at 96 dpi. The first and third margins narrow the
    // width, four units to a pixel: (40 + 40) / 4 is 20.
    EXPECT_EQ(PrintLayout::page({254, 254}, {40, 0, 40, 0}, 96), QSize(960 - 20, 960));
    // A page without room must come out empty, not negative. In the second case 1 mm is under 4
    // pixels, while margins of 100 + 100 ask for 50.
    EXPECT_TRUE(PrintLayout::page({0, 297}, {}, 96).isEmpty());
    EXPECT_TRUE(PrintLayout::page({1, 1}, {100, 100, 100, 100}, 96).isEmpty());
}

// Records what would reach a printer.
class RecordingPrinter : public PicturePrinter {
public:
    QStringList printers() override { return names; }
    QString current() override { return now; }
    void select(const QString& name) override
    {
        if (names.contains(name))
            now = name;
    }
    // The four margins handed back all differ, so a caller that swaps two of them is noticed.
    bool prepare(PrintLayout::Paper paper, QSizeF mm, PrintLayout::Margins* m, QString* error) override
    {
        // An empty name list plays a machine without printers; the call then fails before it
        // records anything or sets the margins.
        if (names.isEmpty()) {
            *error = "Impressora indisponível.";
            return false;
        }
        ++prepared;
        papers << paper;
        lastMm = mm;
        *m = {100, 80, 60, 40};
        return true;
    }
    bool print(QWidget*, const QImage& page, double, int copies, QString*) override
    {
        // One entry for each copy, so a job count equals the copies asked for.
        for (int i = 0; i < copies; ++i)
            jobs << page.size();
        return true;
    }
    QStringList names{"Laser", "Arquivo PDF"};
    QString now = "Laser";
    QList<int> papers;
    QSizeF lastMm;
    QList<QSize> jobs;
    int prepared = 0;
};

class PrintingTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        PicturePrinter::setInstance(&printer);
    }
    void TearDown() override
    {
        // The base fixture tears down while this printer is still installed. The pointer must be
        // cleared before the fixture object goes, since the printer is its member.
        BrowserFixture::TearDown();
        PicturePrinter::setInstance(nullptr);
    }
    RecordingPrinter printer;
};

TEST_F(PrintingTest, CopiesAreJobsAndA3SelectsA3)
{
    QvPrintPicture c;
    c.setPicture(QImage(30, 20, QImage::Format_RGB32));
    QSignalSpy margins(&c, &QvPrintPicture::MarginReaded);
    c.setCopies(3);
    EXPECT_TRUE(c.PrintPicture());
    EXPECT_EQ(printer.jobs.size(), 3);
    EXPECT_EQ(margins.count(), 1);
    EXPECT_EQ(margins.first(), (QList<QVariant>{100, 80, 60, 40}));
    // Zero copies count as success and add no job, while 101 are refused with a message.
    c.setCopies(0);
    EXPECT_TRUE(c.PrintPicture());
    EXPECT_EQ(printer.jobs.size(), 3);
    c.setCopies(101);
    EXPECT_FALSE(c.PrintPicture());
    EXPECT_EQ(c.lastError(), "Número de cópias inválido");

    c.setPaperSize(PrintLayout::A3);
    const QImage page = c.GetPreview();
    EXPECT_EQ(printer.papers.last(), PrintLayout::A3);
    EXPECT_EQ(printer.lastMm, QSizeF(297, 420));
    // The margins 100 and 60 take 160 / 4 = 40 pixels off the width. At 96 dpi that is 1122.5 -
    // 40, cut to 1082.
    EXPECT_EQ(page.width(), int(297 / 25.4 * c.screenDpi() - 40));

    c.setPaperSize(PrintLayout::Manual);
    // Manual paper uses the control's own width, and zero gives a null image and an error, not an
    // empty page.
    c.setPaperWidth(0);
    EXPECT_TRUE(c.GetPreview().isNull());
    EXPECT_EQ(c.lastError(), "Tamanho de papel inválido");
}

TEST_F(PrintingTest, StretchFillsThePageAndTheFrameGoesRoundIt)
{
    QvPrintPicture c;
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    c.setPicture(red);
    c.setBorderColor(Qt::blue);
    c.setStretch(true);
    // Unstretched, this alignment would put the 10 x 10 picture in the bottom right corner; red in
    // the middle of the page shows that stretching wins over it.
    c.setAlign(8);
    const QImage page = c.GetPreview();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(0, page.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(page.width() - 1, 5), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::red));
}

TEST_F(PrintingTest, DefaultsAreNotWrittenToTheBag)
{
    QvPrintPicture c;
    QVariantMap bag;
    c.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    c.setCopies(2);
    c.setAlign(4);
    c.setDefultPrinter("Laser");
    c.writeProperties(bag);
    // Align 4 is the default and so stays out of the bag. The printer name stays out as well,
    // although it is reported as changed.
    EXPECT_EQ(bag.keys(), QStringList{"Copies"});
    EXPECT_TRUE(c.changedProperties().contains("DefultPrinter"));
    QvPrintPicture d;
    d.readProperties(bag);
    EXPECT_EQ(d.Copies(), 2);
    EXPECT_EQ(d.Align(), 4);
}

TEST_F(PrintingTest, ACancelledColourStillRaisesChanged)
{
    QvSelectColor s;
    QSignalSpy changed(&s, &QvSelectColor::Changed);
    s.setColor(Qt::green);
    EXPECT_EQ(changed.count(), 0);
    // An empty answer plays Cancel. Changed follows the closing of the dialog, not a new colour,
    // so it comes once here although the colour stays green.
    dialogs.answerColor(std::nullopt);
    QTest::mouseDClick(&s, Qt::LeftButton);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Select Color"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s.Color(), QColor(Qt::green));
}

TEST_F(PrintingTest, TheDialogOpensReadyAndTakesItsInputs)
{
    writePicture("p.bmp", 40, 30);
    auto& w = window();
    w.lblPath->setText(file("p.bmp"));
    w.lblNome->setText("p.bmp");
    w.ctbimprime_Click();
    auto* d = Forms::loaded<frmTemp>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->caption(), "Imprimir Imagem");
    EXPECT_EQ(d->cmbAlign->currentText(), "Centralizado");
    EXPECT_EQ(d->cmbPaperSize->currentText(), "A4");
    EXPECT_EQ(d->txtWidth->text(), "210");
    EXPECT_EQ(d->txtHeight->text(), "297");
    EXPECT_FALSE(d->txtWidth->isEnabled());
    EXPECT_TRUE(d->chkPreview->isChecked());
    EXPECT_TRUE(d->chkShowBorder->isChecked());
    EXPECT_FALSE(d->chkStretch->isChecked());
    EXPECT_EQ(d->txtCopies->text(), "1");
    EXPECT_EQ(d->cmbPrinter->currentText(), "Laser");
    EXPECT_EQ(d->Label1->text(), "p.bmp");
    // This is the first margin of the recording printer, so opening the dialog has already
    // prepared the printer.
    EXPECT_EQ(d->txtLeft->text(), "100");
    EXPECT_FALSE(d->picPreview->picture().isNull());
    EXPECT_EQ(d->QvPrintPicture1->Picture().size(), QSize(40, 30));

    // Entry 0 is the manual size. Qt sends no activated signal for an index set in code, so the
    // handler is called directly.
    d->cmbPaperSize->setCurrentIndex(0);
    d->cmbPaperSize_Click();
    EXPECT_TRUE(d->txtWidth->isEnabled());
    d->txtWidth->setText("150");
    EXPECT_EQ(d->QvPrintPicture1->PaperWidth(), 210) << "nothing until Enter";
    QTest::keyClick(d->txtWidth, Qt::Key_Return);
    EXPECT_EQ(d->QvPrintPicture1->PaperWidth(), 150);

    // A stretched picture fills the page, which leaves the alignment nothing to decide.
    d->chkStretch->click();
    EXPECT_FALSE(d->cmbAlign->isEnabled());
    d->chkPreview->click();
    // The count is taken after the preview is switched off, so that switch itself cannot disturb
    // the comparison.
    const int drawn = d->previews();
    d->cmbAlign_Click();
    EXPECT_EQ(d->previews(), drawn) << "no preview while it is off";

    // The letter is refused, so the text is still 1 when the scroll bar adds one.
    QTest::keyClicks(d->txtCopies, "x");
    EXPECT_EQ(dialogs.beeps(), 1);
    d->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d->txtCopies->text(), "2");
    EXPECT_EQ(d->QvPrintPicture1->Copies(), 2);
    // An empty field is a moment of typing, not a number: the control keeps its last count.
    d->txtCopies->clear();
    EXPECT_EQ(d->QvPrintPicture1->Copies(), 2);
    d->txtCopies->setText("3");
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printer.jobs.size(), 3);
}

TEST_F(PrintingTest, AnUnloadablePathTurnsPrintingOff)
{
    auto& w = window();
    // No such file was written. The recording printer is available, so the disabled button comes
    // from the path.
    w.lblPath->setText(file("none.jpg"));
    w.ctbimprime_Click();
    auto* d = Forms::loaded<frmTemp>();
    ASSERT_TRUE(d);
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, "Arquivo Inválido !");
    EXPECT_FALSE(d->cmdPrint->isEnabled());
}

TEST_F(PrintingTest, WithoutAnyPrinterTheDialogStillOpensAndSaysSoOnce)
{
    printer.names.clear();
    printer.now.clear();
    writePicture("p.bmp", 40, 30);
    auto& w = window();
    w.lblPath->setText(file("p.bmp"));
    w.ctbimprime_Click();
    auto* d = Forms::loaded<frmTemp>();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->cmdPrint->isEnabled());
    int said = 0;
    // Counts through the whole list instead of looking at the last box, because a second identical
    // message is what must not happen.
    for (const auto& m : dialogs.messages())
        said += m.prompt == "Impressora indisponível.";
    EXPECT_EQ(said, 1);
}

TEST_F(PrintingTest, ThePdfEntryWritesOnePageACopy)
{
    // Without the recording printer the program's own one answers, and it offers the PDF entry
    // last.
    PicturePrinter::setInstance(nullptr);
    writePicture("p.bmp", 40, 30);
    auto& w = window();
    w.lblPath->setText(file("p.bmp"));
    w.ctbimprime_Click();
    auto* d = Forms::loaded<frmTemp>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cmbPrinter->itemText(d->cmbPrinter->count() - 1), "Arquivo PDF");
    d->cmbPrinter->setCurrentText("Arquivo PDF");
    d->cmbPrinter_Click();
    d->txtCopies->setText("2");
    // The file name is asked for during printing, so the answer has to be queued before the click.
    dialogs.answerFile(file("saida.pdf"));
    d->cmdPrint_Click();
    QFile pdf(file("saida.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The character after the word keeps the page tree, "/Type /Pages", out of the count.
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 2);
}

}
