/*
 * Shows a grid of characters in a chosen font and inserts the picked one into the diary's editor.
 * Each cell gets its character from codeAt and characterOf; moving through the grid updates the
 * code and the preview, and a held mouse button shows an enlarged copy in Zoom. A double click
 * inserts the current cell, while the insert button takes the text of the preview. The font choice
 * is mirrored in the diary's font box while the window is open, and lblfont holds the name that
 * goes back there on closing.
 */
#include "diary/frmSimbolo.h"

#include "diary/CornerPlacement.h"
#include "diary/formDiario.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfCodePage.h"
#include "platform/controls/modApi.h"
#include "platform/forms/Design.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace Vezevu {

namespace {
// codeAt has these sizes written into its numbers, so it must change together with them.
constexpr int Rows = 12;
constexpr int Cols = 20;
}

// Eleven rows run on from 21 to 240, and the last row holds 236 to 255. Row 2, column 4 gives 20 *
// 3 + 4 + 1 = 65. The last row starts at 236 so that it ends at 255, the highest one-byte code;
// 236 to 240 therefore appear twice.
int frmSimbolo::codeAt(int row, int col)
{
    return row < 11 ? 20 * (row + 1) + col + 1 : 236 + col;
}

// The code is a byte of the RTF code page and not a Unicode value, so it has to go through the
// table. The cast needs 0 to 255, which codeAt keeps for the cells of the grid.
QChar frmSimbolo::characterOf(int code)
{
    return RtfCodePage::toUnicode(static_cast<unsigned char>(code));
}

// Builds the window and connects the grid. The cells are filled and sized later, in Form_Load.
frmSimbolo::frmSimbolo()
{
    setObjectName(QStringLiteral("frmSimbolo"));
    setCaption(QStringLiteral("Mapa de Caracteres"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(Fmt::twips(7800), Fmt::twips(5400));
    cboFontName = makeControl<QComboBox>(this, "cboFontName", twipsRect(120, 120, 3600, 315));
    cboFontName->setEditable(true);
    cboFontName->setInsertPolicy(QComboBox::NoInsert);
    // Never shown; it only stores the font name that the diary sets before opening the window.
    lblfont = makeHidden<QLabel>(this, "lblfont");
    Grid1 = makeControl<FlexGrid>(this, "Grid1", twipsRect(120, 540, 7560, 4080));
    Grid1->setRowCount(Rows);
    Grid1->setColumnCount(Cols);
    Zoom = makeHidden<QLineEdit>(this, "Zoom");
    Zoom->resize(Fmt::twips(675), Fmt::twips(615));
    Zoom->setReadOnly(true);
    Zoom->setAlignment(Qt::AlignCenter);
    lblZoom = makeControl<QLabel>(this, "lblZoom", twipsRect(3900, 30, 900, 480));
    lblZoom->setAlignment(Qt::AlignCenter);
    lblChar = makeControl<QLabel>(this, "lblChar", twipsRect(4900, 150, 1400, 255));
    static const char* const captions[] = {"&Inserir", "&Fechar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = makeControl<QPushButton>(this, "ctbsimbol", twipsRect(5040 + i * 1320, 4800, 1230, 375));
        b->setObjectName(QStringLiteral("ctbsimbol_%1").arg(i));
        b->setText(QString::fromUtf8(captions[i]));
        ctbsimbol.add(i, b);
    }
    // Enter inserts the chosen character.
    ctbsimbol(0)->setDefault(true);
    ctbsimbol.on(&QPushButton::clicked, [this](int i) { ctbsimbol_Click(i); });
    connect(cboFontName, &QComboBox::activated, this, [this] { cboFontName_Click(); });
    connect(Grid1, &FlexGrid::selChange, this, &frmSimbolo::Grid1_SelChange);
    // Press and release work as a pair: the first shows Zoom and the second hides it again.
    connect(Grid1, &FlexGrid::mouseDown, this, [this](Qt::MouseButton, const QPoint& p) { Grid1_MouseDown(p); });
    connect(Grid1, &FlexGrid::mouseUp, this, [this] { Grid1_MouseUp(); });
    connect(Grid1, &QTableWidget::cellClicked, this, [this] { Grid1_Click(); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Grid1_DblClick(); });
}

// Places the window, then fills the font list before setGridFont, because without a diary the
// family is taken from that list's box.
void frmSimbolo::Form_Load()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(bottomRightCorner(screen->geometry(), frameGeometry().size()));
    LoadSymbolFonts();
    formDiario* diary = Forms::loaded<formDiario>();
    setGridFont(diary ? diary->cboFontName->currentText() : cboFontName->currentText());
    // Never wider or taller than the grid shows inside its frame, so all
    // twenty columns and twelve rows are in sight without scrolling.
    const int inner = 2 * Grid1->frameWidth();
    // The rounded share can be too wide. For a grid of 400 with a frame of 1, 400 / 20.5 rounds to
    // 20, and twenty columns would need 400 of the 398 inside; the second value, 398 / 20 = 19,
    // wins. The row height below is worked out the same way.
    const int colWidth = std::min(int(std::lrint(Grid1->width() / 20.5)), (Grid1->width() - inner) / Cols);
    const int rowHeight = std::min(int(std::lrint(Grid1->height() / 13.5)), (Grid1->height() - inner) / Rows);
    for (int c = 0; c < Cols; ++c)
        Grid1->setColWidth(c, colWidth);
    for (int r = 0; r < Rows; ++r)
        Grid1->setRowHeight(r, rowHeight);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            Grid1->setTextMatrix(r, c, QString(characterOf(codeAt(r, c))));
}

// Puts the font name from before the window was opened back into the diary's box. cancel is left
// alone, so closing is not stopped here.
void frmSimbolo::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    if (formDiario* diary = Forms::loaded<formDiario>())
        diary->cboFontName->setEditText(lblfont->text());
}

// Lists the installed families and starts from the font shown in the diary.
void frmSimbolo::LoadSymbolFonts()
{
    cboFontName->clear();
    for (const QString& family : modApi::fontFamilies())
        modApi::EnumFontFamProc(family, *cboFontName);
    if (formDiario* diary = Forms::loaded<formDiario>()) {
        cboFontName->setEditable(true);
        cboFontName->setEditText(diary->cboFontName->currentText());
    }
}

// Gives the grid, the enlarged copy and the preview the same family, each in its own size. The
// grid's font is copied first so that only its family changes.
void frmSimbolo::setGridFont(const QString& family)
{
    QFont grid = Grid1->font();
    grid.setFamily(family);
    Grid1->setFont(grid);
    QFont zoom(family);
    zoom.setPointSize(24);
    zoom.setBold(true);
    Zoom->setFont(zoom);
    QFont preview(family);
    // setPointSizeF is needed for the half point, since setPointSize takes whole numbers only.
    preview.setPointSizeF(19.5);
    lblZoom->setFont(preview);
}

// Empty while no cell is current, so callers need not test the row themselves.
QString frmSimbolo::selectedCharacter() const
{
    return Grid1->currentRow() < 0 ? QString() : Grid1->text();
}

void frmSimbolo::cboFontName_Click()
{
    const QString family = cboFontName->currentText();
    setGridFont(family);
    Grid1->viewport()->update();
    // Only the text of the diary's box changes. setEditText does not emit activated, so the font
    // of the diary's text is not touched.
    if (formDiario* diary = Forms::loaded<formDiario>())
        diary->cboFontName->setEditText(family);
}

// Runs whenever the current cell changes, by mouse or by keyboard. A negative row or column means
// no cell is current.
void frmSimbolo::Grid1_SelChange()
{
    const int row = Grid1->currentRow();
    const int col = Grid1->currentColumn();
    if (row < 0 || col < 0)
        return;
    lblChar->setText(QStringLiteral("Alt + %1").arg(codeAt(row, col)));
    // While the mouse button is held, Zoom shows the character and the small preview stays empty;
    // Grid1_MouseUp fills it again.
    if (Zoom->isHidden()) {
        QFont f = lblZoom->font();
        f.setFamily(cboFontName->currentText());
        lblZoom->setFont(f);
        lblZoom->setText(selectedCharacter());
    } else {
        lblZoom->clear();
    }
}

// Opens the enlarged copy at the mouse position, above the grid, and empties the preview
// meanwhile.
void frmSimbolo::Grid1_MouseDown(const QPoint& pos)
{
    Zoom->move(pos);
    Zoom->show();
    QFont f = Zoom->font();
    f.setFamily(Grid1->font().family());
    Zoom->setFont(f);
    Zoom->setText(selectedCharacter());
    Zoom->raise();
    // The focus goes to the grid, so the arrow keys keep moving through the cells.
    Grid1->setFocus();
    lblZoom->clear();
}

// Ends what Grid1_MouseDown began. The preview is filled here because Grid1_SelChange leaves it
// empty as long as Zoom is shown.
void frmSimbolo::Grid1_MouseUp()
{
    Zoom->hide();
    QFont f = lblZoom->font();
    f.setFamily(cboFontName->currentText());
    lblZoom->setFont(f);
    lblZoom->setText(selectedCharacter());
}

void frmSimbolo::Grid1_Click()
{
    if (formDiario* diary = Forms::loaded<formDiario>())
        diary->cboFontName->setEditText(cboFontName->currentText());
}

// Inserts the current cell straight into the text, after asking the diary whether an edit is
// allowed.
void frmSimbolo::Grid1_DblClick()
{
    formDiario* diary = Forms::loaded<formDiario>();
    if (!diary || diary->refuseEdit())
        return;
    // The character goes in with the font chosen here.
    QTextCursor c = diary->rtbAstros->textCursor();
    // Starting from the format at the caret keeps its size, weight and colour; only the family is
    // replaced.
    QTextCharFormat f = c.charFormat();
    f.setFontFamilies({cboFontName->currentText()});
    c.insertText(selectedCharacter(), f);
    // textCursor() returned a copy, so the editor's own caret follows the insertion only when the
    // copy is handed back.
    diary->rtbAstros->setTextCursor(c);
}

// Index 0 inserts and keeps the window open for more characters; index 1 closes it.
void frmSimbolo::ctbsimbol_Click(int index)
{
    if (index == 0) {
        formDiario* diary = Forms::loaded<formDiario>();
        if (!diary || diary->refuseEdit())
            return;
        QFont base = diary->rtbAstros->document()->defaultFont();
        base.setFamily(Grid1->font().family());
        diary->rtbAstros->document()->setDefaultFont(base);
        // The character comes from the preview, which Grid1_SelChange and Grid1_MouseUp keep in
        // step with the current cell.
        diary->rtbAstros->setSelText(lblZoom->text());
    } else if (index == 1) {
        unload();
    }
}

}
