/*
 * Lets the user choose the look of the verse text and the psalm the reader starts with. Form_Load
 * fills the controls from the reader's hidden preference boxes, not from the table itself. Aplicar
 * sends the choices to the reader as a preview and only then enables Salvar, which writes them
 * into the same hidden boxes and updates the row behind them. The two colours live in members
 * beside their swatches, and setSwatch changes both together so that what is shown and what is
 * saved agree.
 */
#include "plugins/psalms/frmOpt.h"

#include "plugins/psalms/SalmosRules.h"
#include "plugins/psalms/frmSalmo.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/modApi.h"
#include "platform/db/DataControl.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QLabel* fieldLabel(QWidget* parent, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

const QString kTitle = QStringLiteral("Salmos");

} // namespace

frmOpt::frmOpt()
{
    setObjectName(QStringLiteral("frmOpt"));
    setCaption(QStringLiteral("Opções"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Fmt::twips(4680), Fmt::twips(4410));

    Frame2 = makeControl<QGroupBox>(this, "Frame2", twipsRect(120, 60, 4440, 2280));
    Frame2->setTitle(QStringLiteral("Texto:"));
    fieldLabel(Frame2, QStringLiteral("Fonte"), twipsRect(120, 330, 840, 285));
    cboFontName = makeControl<QComboBox>(Frame2, "cboFontName", twipsRect(1020, 300, 3240, 330));
    fieldLabel(Frame2, QStringLiteral("Estilo"), twipsRect(120, 750, 840, 285));
    Combo1 = makeControl<QComboBox>(Frame2, "Combo1", twipsRect(1020, 720, 1560, 330));
    Combo1->addItems({QStringLiteral("Normal"), QStringLiteral("Italico"), QStringLiteral("Negrito")});
    // Nothing is selected until Form_Load looks up the saved style.
    Combo1->setCurrentIndex(-1);
    fieldLabel(Frame2, QStringLiteral("Tamanho "), twipsRect(120, 1170, 900, 285));
    cboFontSize = makeControl<QComboBox>(Frame2, "cboFontSize", twipsRect(1020, 1140, 1080, 330));
    cboFontSize->setEditable(true);
    // The size is read from the edit text, so a typed size works without joining the list.
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    cboFontSize->setEditText(QStringLiteral("10"));
    fieldLabel(Frame2, QStringLiteral("Cor"), twipsRect(120, 1650, 600, 285));
    lblCorFonte = makeControl<QLabel>(Frame2, "lblCorFonte", twipsRect(720, 1620, 780, 330));
    fieldLabel(Frame2, QStringLiteral("Fundo"), twipsRect(2280, 1650, 720, 285));
    lblCorFundo = makeControl<QLabel>(Frame2, "lblCorFundo", twipsRect(3000, 1620, 780, 330));
    for (QLabel* swatch : {lblCorFonte, lblCorFundo}) {
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
    }
    // Gives each swatch the colour its member holds, so the two agree even if Form_Load finds no
    // usable stored colour.
    setSwatch(lblCorFonte, m_text, Qt::black);
    setSwatch(lblCorFundo, m_background, Qt::white);
    auto* textColour = makeControl<Button3D>(Frame2, "ctbCor", twipsRect(1560, 1620, 420, 330));
    auto* backColour = makeControl<Button3D>(Frame2, "ctbCor", twipsRect(3840, 1620, 420, 330));
    textColour->setCaption(QStringLiteral("..."));
    backColour->setCaption(QStringLiteral("..."));
    // The index tells ctbCor_Click which colour to change: 0 is the text, 1 the background.
    ctbCor.add(0, textColour);
    ctbCor.add(1, backColour);
    ctbCor.on(&Button3D::clicked, [this](int i) { ctbCor_Click(i); });

    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(120, 2400, 4440, 1260));
    Frame1->setTitle(QStringLiteral("Iniciar  no Salmo:"));
    Option1 = makeControl<QRadioButton>(Frame1, "Option1", twipsRect(240, 330, 1800, 300));
    Option1->setText(QStringLiteral("Aleatório"));
    Option1->setChecked(true);
    Option2 = makeControl<QRadioButton>(Frame1, "Option2", twipsRect(240, 750, 1800, 300));
    Option2->setText(QStringLiteral("Especificado:"));
    Label1 = makeControl<QLabel>(Frame1, "Label1", twipsRect(2160, 780, 720, 285));
    Label1->setText(QStringLiteral("Salmo:"));
    Text1 = makeControl<QLineEdit>(Frame1, "Text1", twipsRect(2880, 740, 1080, 330));
    Text1->setText(QStringLiteral("23"));
    // Matches the random start checked above: the number counts only for the specified start.
    Label1->setEnabled(false);
    Text1->setEnabled(false);
    FieldKeys::digitsOnly(Text1);
    // The filter sees the focus leave the box, which is when the number is checked.
    Text1->installEventFilter(this);
    // clicked is not emitted by setChecked, so Form_Load has to call Option2_Click itself after
    // checking the option in code.
    connect(Option1, &QRadioButton::clicked, this, &frmOpt::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmOpt::Option2_Click);

    auto* save = makeControl<Button3D>(this, "ctbCom", twipsRect(240, 3840, 1260, 375));
    save->setCaption(QStringLiteral("Salvar"));
    // Stays disabled until apply has run once.
    save->setEnabled(false);
    auto* apply = makeControl<Button3D>(this, "ctbCom", twipsRect(1710, 3840, 1260, 375));
    apply->setCaption(QStringLiteral("Aplicar"));
    // Enter shows the chosen look on the psalm; nothing is stored by it.
    apply->setDefault(true);
    auto* quit = makeControl<Button3D>(this, "ctbCom", twipsRect(3180, 3840, 1260, 375));
    quit->setCaption(QStringLiteral("Sair"));
    ctbCom.add(0, save);
    ctbCom.add(1, apply);
    // The indexes are 0, 1 and 3, with 2 unused; ctbCom_Click switches on these same numbers.
    ctbCom.add(3, quit);
    ctbCom.on(&Button3D::clicked, [this](int i) { ctbCom_Click(i); });
}

void frmOpt::Form_Load()
{
    // The lists are filled first, so that the saved family can be selected among their entries.
    modApi::FillFontLists(*cboFontName, *cboFontSize);
    const frmSalmo& reader = Forms::get<frmSalmo>();
    modApi::selectFontFamily(*cboFontName, reader.txtFonte->text());
    cboFontSize->setEditText(reader.txtTamanho->text());
    // MatchFixedString ignores letter case. A style that is not in the list gives -1, which leaves
    // the combo without a selection.
    Combo1->setCurrentIndex(Combo1->findText(reader.txtEstilo->text(), Qt::MatchFixedString));
    if (const auto c = Salmos::colourFromValue(Fmt::val(reader.txtCor->text())))
        setSwatch(lblCorFonte, m_text, *c);
    if (const auto c = Salmos::colourFromValue(Fmt::val(reader.txtFundo->text())))
        setSwatch(lblCorFundo, m_background, *c);
    Text1->setText(reader.txtSalmo->text());
    const QString start = reader.txtAbertura->text();
    // Any other stored text leaves the options as they stand.
    if (start == QLatin1String("aleatorio")) {
        Option1->setChecked(true);
        Text1->setEnabled(false);
    } else if (start == QLatin1String("especificado")) {
        Option2->setChecked(true);
        Option2_Click();
    }
}

void frmOpt::Option1_Click()
{
    Label1->setEnabled(false);
    Text1->setEnabled(false);
}

void frmOpt::Option2_Click()
{
    Label1->setEnabled(true);
    Text1->setEnabled(true);
    // Selects up to three characters, so typing replaces a number such as 23.
    Text1->setSelection(0, 3);
}

// kept is the member behind the swatch, passed by reference so that the stored colour and the
// painted one change in one step. The swatches fill their own background, which is why the Window
// role is the one to set.
void frmOpt::setSwatch(QLabel* swatch, QColor& kept, const QColor& colour)
{
    kept = colour;
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
}

void frmOpt::ctbCor_Click(int index)
{
    // A cancelled dialog leaves the swatch as it was.
    const auto chosen = Dialogs::chooseColor(this, m_dialogColour);
    if (!chosen)
        return;
    // Shared by both buttons: a colour chosen for the text is also where the next background
    // dialog opens.
    m_dialogColour = *chosen;
    if (index == 0)
        setSwatch(lblCorFonte, m_text, *chosen);
    else
        setSwatch(lblCorFundo, m_background, *chosen);
}

void frmOpt::ctbCom_Click(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        apply();
        break;
    case 3:
        unload();
        break;
    default:
        break;
    }
}

// Hands the current choices to the reader without storing them. A size text outside 1 to 400
// travels as an empty optional, and the reader then keeps the size it has. Enabling Salvar here is
// what makes a preview come before the first save.
void frmOpt::apply()
{
    Forms::get<frmSalmo>().applyPreview({cboFontName->currentText(), m_text, m_background,
                                         Salmos::usableSize(cboFontSize->currentText()), Combo1->currentText()});
    ctbCom(0)->setEnabled(true);
}

// Saves through the reader's boxes that are bound to the preferences row, reading the dialog's
// controls afresh and not the last preview. edit() has to succeed before any box is changed; if it
// or update() fails, the row's stored values are put back and the dialog stays open with the
// user's choices.
void frmOpt::save()
{
    frmSalmo& reader = Forms::get<frmSalmo>();
    Recordset& prefs = reader.Data2->recordset();
    bool saved = prefs.edit();
    if (saved) {
        reader.txtFonte->setText(cboFontName->currentText());
        reader.txtTamanho->setText(cboFontSize->currentText());
        reader.txtEstilo->setText(Combo1->currentText());
        // Pure red becomes " 255", with the leading blank that colourText puts before values of 0
        // and above.
        reader.txtCor->setText(Salmos::colourText(Salmos::colourValue(m_text)));
        reader.txtFundo->setText(Salmos::colourText(Salmos::colourValue(m_background)));
        // The two options are one group: one of them is always chosen.
        if (Option1->isChecked()) {
            reader.txtAbertura->setText(QStringLiteral("aleatorio"));
        } else {
            // The number is written only with this option; a random start leaves the stored psalm
            // as it was.
            reader.txtAbertura->setText(QStringLiteral("especificado"));
            reader.txtSalmo->setText(Text1->text());
        }
        saved = prefs.update();
    }
    if (!saved) {
        // Nothing half-written stays behind: the boxes show the row as stored.
        const QString why = prefs.lastError();
        // The reason has already been read, so the message does not depend on what cancelling does
        // to the last error.
        prefs.cancelUpdate();
        reader.Data2->updateControls();
        Dialogs::msgBox(this, QStringLiteral("Não foi possível salvar as opções.\n") + why, Msg::Exclamation, kTitle);
        return;
    }
    unload();
}

// Complains when the number is past the book: 150 passes, 151 does not. Showing the message and
// setting the focus can move the focus again, and m_checking keeps such a change from opening a
// second message.
void frmOpt::checkStartPsalm()
{
    if (m_checking || Fmt::val(Text1->text()) <= Salmos::PsalmCount)
        return;
    m_checking = true;
    Dialogs::msgBox(this, QStringLiteral("Salmo Inexistente."), Msg::Exclamation, kTitle);
    Text1->setFocus();
    m_checking = false;
}

bool frmOpt::eventFilter(QObject* watched, QEvent* e)
{
    // The event is only observed: it still goes to the base class, and the box handles its loss of
    // focus as usual.
    if (watched == Text1 && e->type() == QEvent::FocusOut) {
        // Switching windows is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkStartPsalm();
    }
    return Form::eventFilter(watched, e);
}
