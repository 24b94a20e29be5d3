// The editor's format bar, its font boxes and the editor's own history.
#include "diary/formDiario.h"
#include "diary/frmFind.h"
#include "diary/frmSimbolo.h"

#include "platform/controls/RichTextBox.h"
#include "platform/controls/modApi.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <utility>

namespace {

// Check and Group both make a checkable button. Only Check buttons stand alone; the one-of-three
// rule of a Group is not kept by Qt here but by Tb1_ButtonClick and syncPressedButtons, by index.
enum class Style { Plain, Check, Group, Separator };

// One row of the table below. The tip holds UTF-8 text, since it has accents, and the picture is a
// file name that buildFormatBar looks up in the program's folder.
struct BarButton {
    const char* tip;
    const char* picture;
    Style style;
};

// Index 1 to 30; a separator has no tip and no picture.
const BarButton kButtons[30] = {
    {"Selecionar Tudo", "selecionar.ico", Style::Plain},
    {"Recortar", "recortar.ico", Style::Plain},
    {"Copiar", "copiar.ico", Style::Plain},
    {"Colar", "colar.ico", Style::Plain},
    {"", "", Style::Separator},
    {"Desfazer", "desfazer.ico", Style::Plain},
    {"Refazer", "refazer.ico", Style::Plain},
    {"", "", Style::Separator},
    {"Inserir Simbolo", "simbolo.ico", Style::Plain},
    {"Corretor Ortográfico", "ortografia.ico", Style::Plain},
    {"Localizar / Substituir", "localizar.ico", Style::Plain},
    {"", "", Style::Separator},
    {"Aumentar Recuo", "aumentarrecuo.ico", Style::Plain},
    {"Diminuir Recuo", "diminuirrecuo.ico", Style::Plain},
    {"", "", Style::Separator},
    {"Alinhar à Esquerda", "esquerda.ico", Style::Group},
    {"Centralizar", "centro.ico", Style::Group},
    {"Alinhar à Direita", "direita.ico", Style::Group},
    {"", "", Style::Separator},
    {"Cor da Fonte", "corfonte.ico", Style::Plain},
    {"Negrito", "negrito.ico", Style::Check},
    {"Itálico", "italico.ico", Style::Check},
    {"Sublinhado", "sublinhado.ico", Style::Check},
    {"", "", Style::Separator},
    {"Sobrescrito", "sobrescrito.ico", Style::Plain},
    {"Normal", "normal.ico", Style::Plain},
    {"Subscrito", "subscrito.ico", Style::Plain},
    {"", "", Style::Separator},
    {"Todas Minúsculas", "minusculas.ico", Style::Plain},
    {"Todas Maiúsculas", "maiusculas.ico", Style::Plain},
};

// The buttons that change the text or its formatting.
bool changesText(int index)
{
    // The indices are those of kButtons counted from 1, so moving a row there means changing this
    // list, the switch in Tb1_ButtonClick and each fixed index passed to Tb1Button. The symbol,
    // spelling and find buttons (9, 10, 11) are left out because they open windows or checks that
    // call refuseEdit themselves before they touch the text.
    switch (index) {
    case 2: case 4: case 6: case 7: case 13: case 14: case 16: case 17: case 18: case 20: case 21: case 22: case 23:
    case 25: case 26: case 27: case 29: case 30:
        return true;
    default:
        return false;
    }
}

// One step of the indent buttons, in twips.
constexpr int IndentStep = 330;
// The character offset of raised and lowered text, in twips.
constexpr int CharOffset = 55;

} // namespace

// Lays the bar out from kButtons and wires each button to Tb1_ButtonClick with its index. It must
// run once: m_tb1 is only appended to, and Tb1Button would go on returning the first set. The bar
// and the font frame are both left hidden.
void formDiario::buildFormatBar()
{
    Tb1 = makeControl<ToolBar>(this, "Tb1", twipsRect(0, 615, 9600, 420));
    int left = 60;
    for (int i = 1; i <= 30; ++i) {
        const BarButton& design = kButtons[i - 1];
        if (design.style == Style::Separator) {
            auto* sep = makeControl<ToolSeparator>(Tb1, "Tb1Separator", twipsRect(left, 30, 60, 360));
            sep->setObjectName(QStringLiteral("Tb1_%1").arg(i));
            // The empty place keeps position i - 1 in m_tb1 equal to index i, which Tb1Button
            // relies on.
            m_tb1 << nullptr;
            left += 90;
            continue;
        }
        auto* b = makeControl<ToolButton>(Tb1, "Tb1", twipsRect(left, 30, 360, 360));
        b->setObjectName(QStringLiteral("Tb1_%1").arg(i));
        b->setPicture(QIcon(Paths::inProgramFolder(QString::fromLatin1(design.picture))));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QString::fromUtf8(design.tip));
        b->setCheckable(design.style != Style::Plain);
        b->setProperty("Index", i);
        connect(b, &ToolButton::clicked, this, [this, i] { Tb1_ButtonClick(i); });
        m_tb1 << b;
        // Each button takes 375 twips and each separator 90. Four buttons and a separator from 60
        // put button 6 at 60 + 4 * 375 + 90 = 1650.
        left += 375;
    }
    // Cut, copy, paste and redo start disabled. SyncFormatBar later sets the first three from the
    // selection and the clipboard, while redo follows the history.
    for (int i : {2, 3, 4, 7})
        Tb1Button(i)->setEnabled(false);
    Tb1->hide();

    // The font boxes sit on ctbBar, not on Tb1, so they are shown and hidden apart from the
    // buttons.
    Frame1 = makeControl<QFrame>(ctbBar, "Frame1", twipsRect(5400, 60, 3000, 420));
    cboFontName = makeControl<QComboBox>(Frame1, "cboFontName", twipsRect(0, 0, 2100, 420));
    cboFontName->setEditable(true);
    cboFontName->setInsertPolicy(QComboBox::NoInsert);
    cboFontSize = makeControl<QComboBox>(Frame1, "cboFontSize", twipsRect(2100, 0, 660, 420));
    cboFontSize->setEditable(true);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    Frame1->hide();
    // Only a choice from the list acts; typing a name or a size does nothing.
    connect(cboFontName, &QComboBox::activated, this, [this] { cboFontName_Click(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
}

// Gives null for an index outside the bar, for a separator, and for every index while the bar is
// not built. Callers that use the result unchecked therefore test m_tb1.isEmpty() first or run
// from the bar itself.
ToolButton* formDiario::Tb1Button(int index) const
{
    if (index < 1 || index > m_tb1.size())
        return nullptr;
    return m_tb1.at(index - 1);
}

// Fills the two boxes and shows the default font and size 8. Setting the edit text does not emit
// activated, so the editor's text keeps its own font.
void formDiario::LoadFontCombos()
{
    cboFontName->clear();
    for (const QString& family : modApi::fontFamilies())
        modApi::EnumFontFamProc(family, *cboFontName);
    for (int size = 5; size <= 72; ++size)
        cboFontSize->addItem(QString::number(size));
    cboFontName->setEditText(modApi::defaultFontFamily());
    cboFontSize->setEditText(QStringLiteral("8"));
}

void formDiario::cboFontName_Click()
{
    // When the edit is refused, the box already shows the new choice, so SyncFormatBar sets it
    // back to the font the text really has.
    if (refuseEdit()) {
        SyncFormatBar();
        return;
    }
    rtbAstros->setSelFontName(cboFontName->currentText());
}

void formDiario::cboFontSize_Click()
{
    bool ok = false;
    if (refuseEdit()) {
        SyncFormatBar();
        return;
    }
    // The size is read from the shown text; one that is not a number leaves the selection's size
    // alone.
    const double size = cboFontSize->currentText().toDouble(&ok);
    if (ok)
        rtbAstros->setSelFontSize(size);
}

// The single entry for the bar's actions, reached by a click and by the undo and redo keys through
// historyKey. It first turns away changes the editor does not take, then runs the action, and last
// sets the alignment group so that exactly one of its buttons is pressed.
void formDiario::Tb1_ButtonClick(int index)
{
    ToolButton* b = Tb1Button(index);
    if (changesText(index) && !rtbAstros->takesEdits()) {
        // A pressed button shows what the text is, not the click.
        syncPressedButtons();
        refuseEdit();
        return;
    }
    switch (index) {
    case 1:
        rtbAstros->setSel(0, int(rtbAstros->Text().size()));
        break;
    case 2: rtbAstros->cut(); break;
    case 3: rtbAstros->copy(); break;
    case 4: rtbAstros->paste(); break;
    case 6: Undo(); break;
    case 7: Redo(); break;
    case 9: {
        // lblfont remembers the font name shown now. The symbol window changes cboFontName while
        // it is open, and its Form_Unload writes this name back.
        auto& map = Forms::get<Vezevu::frmSimbolo>();
        map.lblfont->setText(cboFontName->currentText());
        map.showModeless(this);
        break;
    }
    case 10: CheckSpelling(); break;
    case 11: Forms::get<Vezevu::frmFind>().showModeless(this); break;
    // With 20 twips to a point, one step is 330 / 20 = 16.5 points; the minus sign in the next
    // case takes the same step back.
    case 13: rtbAstros->changeSelIndent(IndentStep); break;
    case 14: rtbAstros->changeSelIndent(-IndentStep); break;
    // The alignment codes do not follow the order of the buttons: 0 is left, 1 is right and 2 is
    // centre. syncPressedButtons holds the reverse mapping and must change together with these
    // three cases.
    case 16: rtbAstros->setSelAlignment(0); break;
    case 17: rtbAstros->setSelAlignment(2); break;
    case 18: rtbAstros->setSelAlignment(1); break;
    case 20: {
        // Cancelling applies the colour the dialog held.
        if (const auto chosen = Dialogs::chooseColor(this, m_lastColour))
            m_lastColour = *chosen;
        rtbAstros->setFocus();
        rtbAstros->setSelColor(m_lastColour);
        rtbAstros->viewport()->update();
        break;
    }
    case 21:
    case 22:
    case 23: {
        // The state may hold no value. That counts as not set, so the first click turns the format
        // on for the whole selection and a second one turns it off.
        const auto state = index == 21 ? rtbAstros->selBold() : index == 22 ? rtbAstros->selItalic() : rtbAstros->selUnderline();
        const bool on = !(state && *state);
        if (index == 21)
            rtbAstros->setSelBold(on);
        else if (index == 22)
            rtbAstros->setSelItalic(on);
        else
            rtbAstros->setSelUnderline(on);
        // Qt has already toggled the button on a click, so its state is set again from the format
        // just applied, not from the toggle.
        b->setChecked(on);
        break;
    }
    // 55 twips are 2.75 points, up here and down for button 27; button 26 returns the text to the
    // line.
    case 25: rtbAstros->setSelCharOffset(CharOffset); break;
    case 26: rtbAstros->setSelCharOffset(0); break;
    case 27: rtbAstros->setSelCharOffset(-CharOffset); break;
    case 29:
    case 30:
        if (rtbAstros->selLength() > 0) {
            const int start = rtbAstros->selStart();
            // Changing case can change the length: "straße" has 6 characters and "STRASSE" 7. The
            // new selection is therefore measured on the converted text, from a start read before
            // the replacement.
            const QString text = index == 29 ? rtbAstros->selText().toLower() : rtbAstros->selText().toUpper();
            rtbAstros->setSelText(text);
            // The changed words stay selected for the next button.
            rtbAstros->setSel(start, int(text.size()));
        }
        break;
    default:
        break;
    }
    // A group button releases the others of its group.
    if (index >= 16 && index <= 18)
        for (int i = 16; i <= 18; ++i)
            Tb1Button(i)->setChecked(i == index);
}

// Brings the boxes and buttons in line with the selection. If the font name or the size has no
// single value, it stops there, and everything set further down keeps its last state.
void formDiario::SyncFormatBar()
{
    if (m_tb1.isEmpty())
        return;
    const auto name = rtbAstros->selFontName();
    if (!name)
        return;
    cboFontName->setEditText(*name);
    const auto size = rtbAstros->selFontSize();
    if (!size)
        return;
    cboFontSize->setEditText(QString::number(*size));
    Tb1Button(6)->setEnabled(m_history.canUndo());
    const bool selected = rtbAstros->selLength() != 0;
    Tb1Button(2)->setEnabled(selected);
    Tb1Button(3)->setEnabled(selected);
    // Paste is offered only for a clipboard that holds text.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    Tb1Button(4)->setEnabled(clip && clip->hasText());
    syncPressedButtons();
}

// Shows the format of the selection on the checkable buttons. It uses setChecked, which does not
// emit clicked, so Tb1_ButtonClick is not run and the text is not changed.
void formDiario::syncPressedButtons()
{
    if (const auto align = rtbAstros->selAlignment()) {
        // Turns the alignment code into a button: 0 gives 16, 2 gives 17 and the remaining code 1
        // gives 18. Without a value the three buttons stay as they are.
        const int pressed = *align == 0 ? 16 : *align == 2 ? 17 : 18;
        for (int i = 16; i <= 18; ++i)
            Tb1Button(i)->setChecked(i == pressed);
    }
    const auto bold = rtbAstros->selBold();
    const auto italic = rtbAstros->selItalic();
    const auto underline = rtbAstros->selUnderline();
    // A format without a value shows as released, which matches the next click turning it on.
    Tb1Button(21)->setChecked(bold && *bold);
    Tb1Button(22)->setChecked(italic && *italic);
    Tb1Button(23)->setChecked(underline && *underline);
}

// Records the whole text as RTF after each change. Changes made by loadBody and loadIntoEditor
// arrive here as well, and m_replaying keeps them out; without it, an undo would be recorded as a
// new edit.
void formDiario::rtbAstros_Change()
{
    if (m_replaying)
        return;
    m_history.record(rtbAstros->TextRTF());
    if (m_tb1.isEmpty())
        return;
    Tb1Button(6)->setEnabled(true);
    Tb1Button(7)->setEnabled(m_history.canRedo());
}

// Puts a stored text into the editor as a fresh start. The flag covers only the load itself, and
// the history restarts afterwards, so Undo cannot lead back to the text shown before.
void formDiario::loadBody(const QString& markup)
{
    m_replaying = true;
    rtbAstros->setTextRTF(markup);
    m_replaying = false;
    startHistory();
}

void formDiario::startHistory()
{
    // The markup is read back from the editor, not taken from what was loaded, so the first step
    // has the same form as those rtbAstros_Change records.
    m_loadedRtf = rtbAstros->TextRTF();
    m_history.reset(m_loadedRtf);
    if (m_tb1.isEmpty())
        return;
    Tb1Button(6)->setEnabled(false);
    Tb1Button(7)->setEnabled(false);
}

// Handles the undo and redo keys in the two stages Qt sends them: a ShortcutOverride is only
// claimed, and the KeyPress that follows does the work. True means the event is used up, even when
// the button is disabled and nothing happens.
bool formDiario::historyKey(QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Ctrl+Y is tested apart because the platform's standard redo key may be another one. The
    // keypad flag is masked out, so it does not spoil the comparison.
    const bool ctrlY = key->key() == Qt::Key_Y
                       && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const int button = key->matches(QKeySequence::Undo)                 ? 6
                       : key->matches(QKeySequence::Redo) || ctrlY ? 7
                                                                    : 0;
    if (button == 0)
        return false;
    // The editor takes the keys, so no shortcut of the window does.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    // As a click on the button would, refusals included.
    if (Tb1Button(button)->isEnabled())
        Tb1_ButtonClick(button);
    return true;
}

// Catches keys that would change a text that takes no edits. True swallows the key; arrows,
// copying and other keys that leave the text alone return false and work as usual.
bool formDiario::refusedKey(QEvent* e)
{
    if (e->type() != QEvent::KeyPress || rtbAstros->takesEdits())
        return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    const QString text = key->text();
    // A letter counts, with or without Shift, since its text is printable. An arrow key has no
    // text, and a combination with Ctrl, Alt or Meta is left to the tests that follow.
    const bool typesText = !text.isEmpty() && text.at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool changesText = typesText || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                             || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                             || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
    if (!changesText)
        return false;
    // Said on the status line, where the next key cannot answer it as it
    // would a box; once for a run of keys, each of which beeps.
    if (!std::exchange(m_typingTold, true)) {
        m_typingNotice = whyNoEdit();
        lblStatus->setText(m_typingNotice);
    }
    Dialogs::beep();
    return true;
}

// Shared last part of Undo and Redo: it swaps the document, then places the caret. The old text
// and caret must be read before setTextRTF, which replaces them.
void formDiario::loadIntoEditor(const QString& snapshot)
{
    // A step reloads the whole document; the caret goes where the change
    // was, so the writer goes on from there and the view of a long entry
    // stays on those lines instead of following a caret to the first one.
    const QString before = rtbAstros->toPlainText();
    // Numbers, not a cursor: a cursor would follow the reload to its end.
    const int anchor = rtbAstros->textCursor().anchor();
    const int position = rtbAstros->textCursor().position();
    m_replaying = true;
    rtbAstros->setTextRTF(snapshot);
    m_replaying = false;
    const QString after = rtbAstros->toPlainText();
    QTextCursor caret(rtbAstros->document());
    // A value means the characters differ and gives the place for the caret. The positions kept in
    // the other branch are cut to the new length, as setPosition needs one inside the document: 4
    // to 9 in a text of 6 becomes 4 to 6.
    if (const auto end = EditHistory::changeEnd(before, after)) {
        caret.setPosition(int(*end));
    } else {
        // Only the format changed: the selection it was applied to stays.
        caret.setPosition(std::min(anchor, int(after.size())));
        caret.setPosition(std::min(position, int(after.size())), QTextCursor::KeepAnchor);
    }
    rtbAstros->setTextCursor(caret);
    showPartlyLine();
    // Needed here because rtbAstros_Change returned early during the reload and left the redo
    // button as it was.
    Tb1Button(7)->setEnabled(m_history.canRedo());
}

void formDiario::Undo()
{
    // A step would stand for the whole of a partly shown body.
    if (!rtbAstros->takesEdits())
        return;
    // The history moves its own position and returns the text to show; with no step left it
    // returns nothing, and the editor is not touched.
    if (const auto snapshot = m_history.undo())
        loadIntoEditor(*snapshot);
}

// Mirrors Undo, with the same test first, so the history does not move while its snapshot could
// not be shown.
void formDiario::Redo()
{
    if (!rtbAstros->takesEdits())
        return;
    if (const auto snapshot = m_history.redo())
        loadIntoEditor(*snapshot);
}
