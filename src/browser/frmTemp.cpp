/*
 * Sets up and prints one picture, with a preview of the page. The handlers for paper, alignment,
 * border and colour pass their value to QvPrintPicture1 and then call DrawPreview, which asks that
 * control for a newly composed page. Writing a path into txtFileName is what loads the picture, so
 * showFor starts the whole chain with one setText. m_pictureOk records whether that load worked
 * and is checked again before printing, while m_shownError stops a lasting failure from raising
 * its message at every change.
 */
#include "browser/frmTemp.h"

#include "browser/PicturePrinter.h"
#include "browser/PictureFile.h"
#include "browser/QvPrintPicture.h"
#include "browser/QvSelectColor.h"
#include "platform/controls/PictureBox.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");

// Position and width are in twips and the height is fixed at 240. The text is decoded as UTF-8
// because captions such as "nº de Cópias:" go beyond ASCII.
QLabel* label(QWidget* parent, const char* name, int left, int top, const char* text, int width = 1600)
{
    auto* l = makeControl<QLabel>(parent, name, twipsRect(left, top, width, 240));
    l->setText(QString::fromUtf8(text));
    return l;
}

// The clamp to the 16-bit range comes before the cast to int, so a huge number cannot overflow it:
// "40000" gives 32767.
int wholeNumber(const QString& text)
{
    const double v = Fmt::val(text);
    return int(std::clamp<double>(double(Fmt::roundHalfEven(v)), -32768, 32767));
}

}

frmTemp::frmTemp()
{
    setObjectName(QStringLiteral("frmTemp"));
    setCaption(QStringLiteral("Imprimir Imagem"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    buildControls();
}

// Starting values are set before the connect calls at the end, so they run no handler while some
// controls do not exist yet. The combo boxes stay empty until Form_Load.
void frmTemp::buildControls()
{
    setFixedSize(Fmt::twips(5325), Fmt::twips(6300));
    // The window was laid out for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    Label1 = makeControl<QLabel>(this, "Label1", twipsRect(60, 75, 5100, 315));
    // Copied after the form's font is set, so the heading keeps the 8-point size and differs only
    // in weight.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    picPreview = makeControl<PictureBox>(this, "picPreview", twipsRect(1890, 480, 1395, 1755));
    picPreview->setBackColor(Qt::white);
    // This control composes and prints the page but stays hidden; what the user sees is the image
    // DrawPreview puts into picPreview around it.
    QvPrintPicture1 = makeControl<QvPrintPicture>(picPreview, "QvPrintPicture1");
    QvPrintPicture1->hide();
    chkPreview = makeControl<QCheckBox>(this, "chkPreview", twipsRect(1935, 2310, 1665, 240));
    chkPreview->setText(QStringLiteral("Visualização"));
    chkPreview->setChecked(true);
    lblPaperWidth = label(this, "lblPaperWidth", 105, 2595, "Largura:");
    txtWidth = makeControl<QLineEdit>(this, "txtWidth", twipsRect(75, 2850, 795, 285));
    // Three characters limit a typed side to 999.
    txtWidth->setMaxLength(3);
    chkStretch = makeControl<QCheckBox>(this, "chkStretch", twipsRect(1935, 2895, 1815, 240));
    chkStretch->setText(QStringLiteral("Preencher Página"));
    lblPaperHeight = label(this, "lblPaperHeight", 105, 3210, "Altura:");
    txtHeight = makeControl<QLineEdit>(this, "txtHeight", twipsRect(75, 3450, 795, 285));
    txtHeight->setMaxLength(3);
    Label2 = label(this, "Label2", 4185, 3195, "Cor da Borda:", 1100);
    QvSelectColor2 = makeControl<QvSelectColor>(this, "QvSelectColor2", twipsRect(4215, 3465, 975, 315));
    QvSelectColor2->readProperties({{QStringLiteral("Color"), QColor(Qt::black)}});
    chkShowBorder = makeControl<QCheckBox>(this, "chkShowBorder", twipsRect(1935, 3525, 1800, 240));
    chkShowBorder->setText(QStringLiteral("Inserir Borda"));
    chkShowBorder->setChecked(true);
    for (int top : {3900, 5700}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(twipsRect(0, top, 5325, 30));
    }
    lblAlign = label(this, "lblAlign", 150, 4095, "Alinhamento:");
    cmbAlign = makeControl<QComboBox>(this, "cmbAlign", twipsRect(120, 4320, 2475, 315));
    lblPaperSize = label(this, "lblPaperSize", 2670, 4065, "Tamanho do Papel", 2475);
    cmbPaperSize = makeControl<QComboBox>(this, "cmbPaperSize", twipsRect(2685, 4320, 2475, 315));
    lblPrinter = label(this, "lblPrinter", 120, 4980, "Impressora:");
    cmbPrinter = makeControl<QComboBox>(this, "cmbPrinter", twipsRect(120, 5220, 2475, 315));
    lblCopies = label(this, "lblCopies", 2955, 4980, "nº de Cópias:");
    txtCopies = makeControl<QLineEdit>(this, "txtCopies", twipsRect(3000, 5220, 570, 285));
    txtCopies->setText(QStringLiteral("1"));
    // The upper arrow raises the number: 1 .. 100 with the bar drawn upside down.
    VScroll1 = makeControl<QScrollBar>(this, "VScroll1", twipsRect(3555, 5220, 270, 285));
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(1, QvPrintPicture::MaxCopies);
    VScroll1->setInvertedAppearance(true);
    VScroll1->setValue(1);
    cmdPrint = makeControl<QPushButton>(this, "cmdPrint", twipsRect(210, 5820, 1890, 360));
    cmdPrint->setText(QStringLiteral("Imprimir"));
    cmdPrint->setDefault(true);
    cmdExit = makeControl<QPushButton>(this, "cmdExit", twipsRect(3225, 5820, 1890, 360));
    cmdExit->setText(QStringLiteral("Sair"));

    // From here on the controls lie far to the right of the 5325-twip window, so the user does not
    // see them. They still work as holders: the margin fields take what MarginReaded reports, and
    // txtFileName triggers the load.
    fraMargins = makeControl<QFrame>(this, "fraMargins", twipsRect(20370, 0, 1800, 1800));
    txtLeft = makeControl<QLineEdit>(fraMargins, "txtLeft", twipsRect(700, 200, 900, 285));
    txtTop = makeControl<QLineEdit>(fraMargins, "txtTop", twipsRect(700, 550, 900, 285));
    txtRight = makeControl<QLineEdit>(fraMargins, "txtRight", twipsRect(700, 900, 900, 285));
    txtBottom = makeControl<QLineEdit>(fraMargins, "txtBottom", twipsRect(700, 1250, 900, 285));
    for (QLineEdit* t : {txtLeft, txtTop, txtRight, txtBottom})
        t->setReadOnly(true);
    fraColors = makeControl<QFrame>(this, "fraColors", twipsRect(27450, 0, 1800, 1200));
    QvSelectColor1 = makeControl<QvSelectColor>(fraColors, "QvSelectColor1", twipsRect(700, 200, 975, 315));
    txtFileName = makeControl<QLineEdit>(this, "txtFileName", twipsRect(27600, 1500, 1800, 285));

    // These fields need single keys handled before the line edit sees them; eventFilter does that.
    txtWidth->installEventFilter(this);
    txtHeight->installEventFilter(this);
    txtCopies->installEventFilter(this);

    // activated and clicked report the user's action, not a change made by setCurrentIndex or
    // setChecked. Code that sets a choice must therefore call the handler itself, as Form_Load
    // does.
    connect(txtFileName, &QLineEdit::textChanged, this, &frmTemp::txtFileName_Change);
    connect(cmbPrinter, &QComboBox::activated, this, &frmTemp::cmbPrinter_Click);
    connect(cmbPaperSize, &QComboBox::activated, this, &frmTemp::cmbPaperSize_Click);
    connect(cmbAlign, &QComboBox::activated, this, &frmTemp::cmbAlign_Click);
    connect(chkStretch, &QCheckBox::clicked, this, &frmTemp::chkStretch_Click);
    connect(chkShowBorder, &QCheckBox::clicked, this, &frmTemp::chkShowBorder_Click);
    connect(chkPreview, &QCheckBox::clicked, this, &frmTemp::chkPreview_Click);
    connect(QvSelectColor1, &QvSelectColor::Changed, this, [this] {
        QvPrintPicture1->setBackColor(QvSelectColor1->Color());
        DrawPreview();
    });
    connect(QvSelectColor2, &QvSelectColor::Changed, this, [this] {
        QvPrintPicture1->setBorderColor(QvSelectColor2->Color());
        DrawPreview();
    });
    // The margins travel from the print control to the form only; the fields are read-only and
    // nothing is sent back.
    connect(QvPrintPicture1, &QvPrintPicture::MarginReaded, this, [this](int l, int t, int r, int b) {
        txtLeft->setText(QString::number(l));
        txtTop->setText(QString::number(t));
        txtRight->setText(QString::number(r));
        txtBottom->setText(QString::number(b));
    });
    connect(txtCopies, &QLineEdit::textChanged, this, &frmTemp::txtCopies_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmTemp::VScroll1_Change);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTemp::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
}

// The lists must be filled before an index is chosen, and each choice is then pushed to the print
// control by calling its handler directly.
void frmTemp::Form_Load()
{
    static const char* const aligns[] = {"Superior Esquerdo",   "Superior Centralizado", "Superior Direito",
                                         "Centralizado Esquerda", "Centralizado",        "Centralizado Direita",
                                         "Inferior Esquerdo",   "Inferior Centralizado", "Inferior Direito"};
    for (const char* a : aligns)
        cmbAlign->addItem(QString::fromUtf8(a));
    // Index 4 is "Centralizado", the middle of the nine positions. The index itself goes to
    // setAlign, so the order of the list is part of its meaning.
    cmbAlign->setCurrentIndex(4);
    cmbAlign_Click();
    // The index is handed to setPaperSize as the paper code, so an entry moved or inserted here
    // would select another paper. Index 2, the starting choice, is A4.
    cmbPaperSize->addItems({QStringLiteral("Manual ->"), QStringLiteral("A5"), QStringLiteral("A4"), QStringLiteral("A3")});
    cmbPaperSize->setCurrentIndex(2);
    cmbPaperSize_Click();
    // The installed printers and, last, a PDF file, so printing works without a printer.
    PicturePrinter& printers = PicturePrinter::instance();
    cmbPrinter->addItems(printers.printers());
    // With no entry to print to, the button stays off; txtFileName_Change applies the same test
    // after a good load.
    cmdPrint->setEnabled(cmbPrinter->count() > 0);
    DrawPreview();
    // The list is not editable, so this selects the entry with that text and leaves the selection
    // alone when none matches.
    cmbPrinter->setCurrentText(printers.current());
}

// The path is loaded inside setText, before the window is shown, so a message about an unreadable
// file comes first. Writing the path already there emits no textChanged and keeps the loaded
// picture.
void frmTemp::showFor(Form* opener, const QString& path, const QString& name)
{
    txtFileName->setText(path);
    Label1->setText(name);
    showModeless(opener);
}

// Only the last text is remembered: A, A, B, A shows three messages. A preview that succeeds
// clears the memory, so the same failure is reported again if it returns later.
void frmTemp::showError(const QString& text)
{
    // Each failure once while it lasts: a preview is composed at every change.
    if (text.isEmpty() || text == m_shownError)
        return;
    // Stored before the box opens, so a preview redrawn while the box is up does not raise the
    // same message again.
    m_shownError = text;
    Dialogs::msgBox(this, text, Msg::OKOnly | Msg::Exclamation, kTitle);
}

// With the preview switched off this returns before composing anything, so changes to the settings
// cost nothing until chkPreview_Click turns it on again.
void frmTemp::DrawPreview()
{
    if (!chkPreview->isChecked())
        return;
    // The old page goes first, so a failure leaves an empty box and not a page that no longer
    // matches the settings.
    picPreview->setPicture(QImage());
    // Counts attempts, including those that end without a page.
    ++m_previews;
    const QImage page = QvPrintPicture1->GetPreview();
    if (page.isNull()) {
        showError(QvPrintPicture1->lastError());
        return;
    }
    m_shownError.clear();
    // The page is stretched to fill the whole box, whatever the proportions of the paper.
    picPreview->setPicture(page.scaled(picPreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Runs at every change of the path and reads the file on the calling thread. Both outcomes update
// m_pictureOk, the print control's picture and the Print button, then redraw the preview.
void frmTemp::txtFileName_Change()
{
    // With the cursor at the end, a long path shows its file name and not its first folders.
    txtFileName->setCursorPosition(int(txtFileName->text().size()));
    const QImage picture = PictureFile::load(txtFileName->text());
    m_pictureOk = !picture.isNull();
    if (!m_pictureOk) {
        // Nothing to print: the page stays without a picture.
        QvPrintPicture1->setPicture(QImage());
        // The button and the picture are reset before the message opens, so nothing can be printed
        // from the earlier picture while it is on screen.
        cmdPrint->setEnabled(false);
        Dialogs::msgBox(this, PictureFile::notShownMessage(txtFileName->text()), Msg::OKOnly, kTitle);
        DrawPreview();
        return;
    }
    QvPrintPicture1->setPicture(picture);
    cmdPrint->setEnabled(cmbPrinter->count() > 0);
    DrawPreview();
}

void frmTemp::cmbPrinter_Click()
{
    QvPrintPicture1->setDefultPrinter(cmbPrinter->currentText());
    DrawPreview();
}

// The fields follow the paper: a fixed size fills them from GetPaperWH and locks them, while
// "Manual ->" shows the size the print control holds and opens them for typing.
void frmTemp::cmbPaperSize_Click()
{
    // Set before the sizes are read, because GetPaperWH takes no paper argument and has to answer
    // for the new choice.
    QvPrintPicture1->setPaperSize(cmbPaperSize->currentIndex());
    const bool manual = cmbPaperSize->currentIndex() == PrintLayout::Manual;
    short w = 0;
    short h = 0;
    if (manual) {
        w = short(QvPrintPicture1->PaperWidth());
        h = short(QvPrintPicture1->PaperHeight());
    } else {
        QvPrintPicture1->GetPaperWH(w, h);
    }
    txtWidth->setText(QString::number(w));
    txtHeight->setText(QString::number(h));
    txtWidth->setEnabled(manual);
    txtHeight->setEnabled(manual);
    DrawPreview();
}

void frmTemp::cmbAlign_Click()
{
    QvPrintPicture1->setAlign(cmbAlign->currentIndex());
    DrawPreview();
}

// A picture that fills the page has no free room to be aligned in, so the alignment list is
// disabled. Its choice is kept and applies again when the box is cleared.
void frmTemp::chkStretch_Click()
{
    const bool on = chkStretch->isChecked();
    QvPrintPicture1->setStretch(on);
    cmbAlign->setEnabled(!on);
    DrawPreview();
}

void frmTemp::chkShowBorder_Click()
{
    // The half-checked state is neither yes nor no, so the border setting stays as it was.
    if (chkShowBorder->checkState() == Qt::PartiallyChecked)
        return;
    QvPrintPicture1->setShowBorder(chkShowBorder->isChecked());
    DrawPreview();
}

void frmTemp::chkPreview_Click()
{
    if (chkPreview->isChecked())
        DrawPreview();
    else
        picPreview->setPicture(QImage());
}

// A field without a positive number, such as one emptied for retyping, leaves the last count in
// force.
void frmTemp::txtCopies_Change()
{
    const double v = Fmt::val(txtCopies->text());
    if (v > 0)
        QvPrintPicture1->setCopies(wholeNumber(txtCopies->text()));
}

// The bar does not set the copies itself: writing the text runs txtCopies_Change, which passes the
// number on, so typed and scrolled values take the same road.
void frmTemp::VScroll1_Change()
{
    txtCopies->setText(QString::number(VScroll1->value()));
}

// The printer is checked before the picture, so when both are missing only the printer message
// appears.
void frmTemp::cmdPrint_Click()
{
    if (cmbPrinter->currentText().isEmpty()) {
        Dialogs::msgBox(this, QStringLiteral("Por favor, selecione uma Impressora !"), Msg::OKOnly | Msg::Critical, kTitle);
        return;
    }
    if (!m_pictureOk) {
        Dialogs::msgBox(this, QStringLiteral("Arquivo Inválido !"), Msg::OKOnly, kTitle);
        return;
    }
    // A print that returns false without an error text ends silently.
    if (!QvPrintPicture1->PrintPicture() && !QvPrintPicture1->lastError().isEmpty())
        Dialogs::msgBox(this, QvPrintPicture1->lastError(), Msg::OKOnly | Msg::Exclamation, kTitle);
}

// Returning true swallows a key, returning false lets the field handle it. Keys and fields not
// treated here go to the base class.
bool frmTemp::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // A typed paper side takes effect on Enter, not at each digit, so "210" does not first
        // compose pages for 2 and 21. The key is consumed, so it cannot go on to the default Print
        // button.
        if ((watched == txtWidth || watched == txtHeight)
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            const int v = wholeNumber(static_cast<QLineEdit*>(watched)->text());
            if (watched == txtWidth)
                QvPrintPicture1->setPaperWidth(v);
            else
                QvPrintPicture1->setPaperHeight(v);
            DrawPreview();
            return true;
        }
        if (watched == txtCopies) {
            const QString typed = key->text();
            // Arrows, Backspace and control characters carry no printable text and must pass, or
            // the field could not be edited.
            if (typed.isEmpty() || key->key() == Qt::Key_Backspace || !typed[0].isPrint())
                return false;
            // Only the digits 0 to 9 get through; a letter, sign or decimal point is met with a
            // beep and dropped.
            if (typed.size() == 1 && typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9'))
                return false;
            Dialogs::beep();
            return true;
        }
    }
    // Leaving the field empty puts 1 back, and through txtCopies_Change that becomes the copy
    // count too. The event still continues to the base class, so the field loses focus as usual.
    if (e->type() == QEvent::FocusOut && watched == txtCopies && txtCopies->text().isEmpty())
        txtCopies->setText(QStringLiteral("1"));
    return Form::eventFilter(watched, e);
}
