/*
 * Finds and replaces text in the diary's editor. The editor's selection is the shared state: a
 * search selects its match, a replace overwrites the selection, and the next search goes on from
 * its end. The caption of cmdFind tells whether the next search starts at the top or goes on, and
 * firstSearchState returns to the start once a search runs out. Both replace actions ask refused()
 * before they change anything.
 */
#include "diary/frmFind.h"

#include "diary/CornerPlacement.h"
#include "diary/formDiario.h"
#include "platform/controls/RichTextBox.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FocusChain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace Vezevu {

namespace {
// These captions are also the state of the search: cmdFind_Click compares the button's text with
// kFirst, so the button must only be given one of these two.
const QString kFirst = QStringLiteral("&Localizar");
const QString kNext = QStringLiteral("&Localizar Próxima");
}

// Builds the window with the find and replace buttons disabled; they become usable through the
// texts typed here or through a first match.
frmFind::frmFind()
{
    setObjectName(QStringLiteral("frmFind"));
    setCaption(QStringLiteral("Substituir"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(Fmt::twips(6060), Fmt::twips(2100));
    lblFind = makeControl<QLabel>(this, "lblFind", twipsRect(120, 165, 1170, 255));
    lblFind->setText(QStringLiteral("Localizar:"));
    cboFind = makeControl<QComboBox>(this, "cboFind", twipsRect(1320, 120, 2760, 315));
    // Text can be typed freely, and NoInsert keeps Enter from adding it to the list.
    cboFind->setEditable(true);
    cboFind->setInsertPolicy(QComboBox::NoInsert);
    lblReplace = makeControl<QLabel>(this, "lblReplace", twipsRect(120, 585, 1170, 255));
    lblReplace->setText(QStringLiteral("Substituir:    "));
    cboReplace = makeControl<QComboBox>(this, "cboReplace", twipsRect(1320, 540, 2760, 315));
    cboReplace->setEditable(true);
    cboReplace->setInsertPolicy(QComboBox::NoInsert);
    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(120, 960, 3960, 1020));
    Frame1->setTitle(QStringLiteral("Opções:"));
    chkMatchCase = makeControl<QCheckBox>(Frame1, "chkMatchCase", twipsRect(120, 300, 3500, 285));
    chkMatchCase->setText(QStringLiteral("Coincidir maiúsc/minúsc."));
    chkWholeWord = makeControl<QCheckBox>(Frame1, "chkWholeWord", twipsRect(120, 630, 3500, 285));
    chkWholeWord->setText(QStringLiteral("Palavra Inteira"));
    cmdFind = makeControl<QPushButton>(this, "cmdFind", twipsRect(4200, 120, 1740, 375));
    cmdFind->setText(kFirst);
    cmdFind->setEnabled(false);
    cmdFind->setDefault(true);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", twipsRect(4200, 540, 1740, 375));
    cmdCancel->setText(QStringLiteral("Cancelar"));
    cmdReplace = makeControl<QPushButton>(this, "cmdReplace", twipsRect(4200, 960, 1740, 375));
    cmdReplace->setText(QStringLiteral("&Substituir"));
    cmdReplace->setEnabled(false);
    cmdReplaceAll = makeControl<QPushButton>(this, "cmdReplaceAll", twipsRect(4200, 1380, 1740, 375));
    cmdReplaceAll->setText(QStringLiteral("Substituir &Todas"));
    cmdReplaceAll->setEnabled(false);

    // Tab reads the two texts first, then the options, then the buttons:
    // the buttons beside the texts would come between them in reading order.
    FocusChain::setOrder({cboFind, cboReplace, chkMatchCase, chkWholeWord, cmdFind, cmdCancel, cmdReplace,
                          cmdReplaceAll});

    // An empty search text disables the button, which keeps cmdFind_Click from running without
    // one.
    connect(cboFind, &QComboBox::editTextChanged, this, [this] { cmdFind->setEnabled(!cboFind->currentText().isEmpty()); });
    connect(cboFind, &QComboBox::activated, this, [this] { cmdFind->setEnabled(true); });
    // Only a change of the replacement text is watched here, and both texts must be filled. The
    // other way to enable the two buttons is a first match in cmdFind_Click.
    connect(cboReplace, &QComboBox::editTextChanged, this, [this] {
        const bool both = !cboFind->currentText().isEmpty() && !cboReplace->currentText().isEmpty();
        cmdReplace->setEnabled(both);
        cmdReplaceAll->setEnabled(both);
    });
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFind::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFind::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

// Takes the text selected in the editor as the search text. The handler connected to cboFind then
// enables the find button if that text is not empty.
void frmFind::Form_Load()
{
    if (RichTextBox* box = editor()) {
        const QString selected = box->selText();
        cboFind->addItem(selected);
        cboFind->setEditText(selected);
    }
    // The size with the window frame is used, so the border and title bar count in the placement
    // too.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(bottomRightCorner(screen->geometry(), frameGeometry().size()));
    cboFind->setFocus();
}

// The editor is looked up at every use and no pointer is kept, because the diary can be closed
// while this window is still open. Null means there is no diary.
RichTextBox* frmFind::editor() const
{
    formDiario* diary = Forms::loaded<formDiario>();
    return diary ? diary->rtbAstros : nullptr;
}

// The two flags are combined bit by bit, so either, both or neither (0) can be passed to find.
int frmFind::options() const
{
    return (chkWholeWord->isChecked() ? RichTextBox::WholeWord : 0) | (chkMatchCase->isChecked() ? RichTextBox::MatchCase : 0);
}

// Makes the next search start at the top again and disables the replace buttons until there is a
// match.
void frmFind::firstSearchState()
{
    cmdFind->setText(kFirst);
    cmdReplace->setEnabled(false);
    cmdReplaceAll->setEnabled(false);
}

// The first search starts at position 0 and a later one behind the current selection. A match
// gives the focus to the editor, while this window stays on top.
void frmFind::cmdFind_Click()
{
    RichTextBox* box = editor();
    if (!box)
        return;
    const int opts = options();
    const QString text = cboFind->currentText();
    if (cmdFind->text() == kFirst) {
        if (box->find(text, 0, opts) >= 0) {
            box->setFocus();
            // With a match selected there is something to replace, so both buttons are enabled,
            // whatever the replacement text is.
            cmdReplace->setEnabled(true);
            cmdReplaceAll->setEnabled(true);
            cmdFind->setText(kNext);
        } else {
            Dialogs::msgBox(this, QStringLiteral("Valor não encontrado!"), Msg::OKOnly);
        }
        return;
    }
    // With a match at 10 that is 4 long, the search goes on at 14 and does not find the same place
    // again.
    if (box->find(text, box->selStart() + box->selLength(), opts) >= 0) {
        box->setFocus();
    } else {
        Dialogs::msgBox(this, QStringLiteral("O documento já foi pesquisado!"), Msg::OKOnly);
        firstSearchState();
    }
}

bool frmFind::refused() const
{
    // A text that takes no edit (partly shown, enciphered in edit) takes no
    // replace: said at once, nothing searched.
    formDiario* diary = Forms::loaded<formDiario>();
    // False without a diary; the callers have already left by then, as their editor is null.
    return diary && diary->refuseEdit();
}

// Replaces the current selection, which the last search made, then selects the next match.
// Pressing the button again therefore steps through the text one match at a time.
void frmFind::cmdReplace_Click()
{
    RichTextBox* box = editor();
    if (!box || refused())
        return;
    const int opts = options();
    box->setSelText(cboReplace->currentText());
    // The start is worked out after the replacement, because the new text may be longer or shorter
    // than the match.
    if (box->find(cboFind->currentText(), box->selStart() + box->selLength(), opts) >= 0) {
        box->setFocus();
    } else {
        Dialogs::msgBox(this, QStringLiteral("Valor não encontrado!"), Msg::OKOnly);
        firstSearchState();
    }
}

// Goes through the whole text from the top, whatever is selected. refused() is asked last, so a
// refusal is told only when there is an editor and a text to search for.
void frmFind::cmdReplaceAll_Click()
{
    RichTextBox* box = editor();
    const QString text = cboFind->currentText();
    // Without a search text there is nothing to replace (and no end to it).
    if (!box || text.isEmpty() || refused())
        return;
    const int opts = options();
    const QString replacement = cboReplace->currentText();
    int start = 0;
    int count = 0;
    for (;;) {
        const int at = box->find(text, start, opts);
        if (at < 0)
            break;
        // This depends on find having selected its match; setSelText then overwrites just that
        // part.
        box->setSelText(replacement);
        ++count;
        // The next search starts behind the inserted text, not inside it. Replacing "sol" with
        // "solar" at 10 goes on at 15, so the "sol" in the new word is not found again and the
        // loop comes to an end.
        start = at + int(replacement.size());
    }
    if (count > 0)
        Dialogs::msgBox(this, QStringLiteral("O documento já foi pesquisado!"), Msg::OKOnly);
    // The pass has reached the end of the text, so the next search has to start from the top.
    firstSearchState();
}

}
