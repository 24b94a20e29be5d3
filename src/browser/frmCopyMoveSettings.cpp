// The settings page of the file-operations dialog: a copy of the stored
// row that "&Salvar" stores and "&Aplicar" applies to the opening window.
#include "browser/frmCopyMove.h"

#include "platform/controls/PictureBox.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Zavadeviv");
// Text8 and the stored "ativezoom" field hold one of these two words, and the code compares them
// letter for letter, so changing a word here also changes how rows already stored are read.
const QString kYes = QStringLiteral("Sim");
const QString kNo = QStringLiteral("Não");

}

// The whole entry, padding spaces included, is what gets stored and what readSettings looks up
// with findText. Rewording an entry means stored rows holding the old text no longer match it.
QStringList frmCopyMove::thumbSizes()
{
    return {QStringLiteral(" 80 x 80 - 64 x 64"),   QStringLiteral(" 80 x 96 - 64 x 64"),
            QStringLiteral(" 96 x 80 - 64 x 64"),   QStringLiteral("100 x 100 - 80 x 80"),
            QStringLiteral("100 x 120 - 80 x 80"),  QStringLiteral("120 x 100 - 80 x 80"),
            QStringLiteral("120 x 120 - 100 x 100")};
}

void frmCopyMove::buildSettingsPage()
{
    // captions and places run in parallel: entry i of each describes label i. The fifth is the
    // unit shown beside the seconds box.
    const char* captions[] = {"Slide (Intervalo) ....................", "Thumbnails ..........................",
                              "Fundo da Imagem ( Janela )", "Fundo da Imagem (Tela Cheia )", "Segundos"};
    const QRect places[] = {twipsRect(135, 135, 2450, 240), twipsRect(135, 480, 2450, 240),
                            twipsRect(135, 870, 2450, 240), twipsRect(135, 1275, 2450, 240),
                            twipsRect(3150, 165, 900, 240)};
    for (int i = 0; i < 5; ++i) {
        auto* l = makeControl<QLabel>(Picture5, "Label9", places[i]);
        l->setText(QString::fromUtf8(captions[i]));
        Label9.add(i, l);
    }
    Text2 = makeControl<QLineEdit>(Picture5, "Text2", twipsRect(2655, 105, 450, 315));
    Text2->setMaxLength(2);
    Text2->installEventFilter(this);
    Combo1 = makeControl<QComboBox>(Picture5, "Combo1", twipsRect(2655, 480, 2250, 315));
    Combo1->addItems(thumbSizes());
    Combo1->installEventFilter(this);
    // Three characters are enough for either "Sim" or "Não".
    Text8->setMaxLength(3);
    const int tops[] = {870, 1245};
    // Swatch and button of a row share the index, 0 for the window background and 1 for the full
    // screen. That shared index lets a double click on a swatch act as its button.
    for (int i = 0; i < 2; ++i) {
        auto* swatch = makeControl<PictureBox>(Picture5, "Picture6", twipsRect(2655, tops[i], 645, 315));
        swatch->installEventFilter(this);
        Picture6.add(i, swatch);
        auto* button = makeControl<QPushButton>(Picture5, "Command1", twipsRect(3330, tops[i] + 30, 420, 270));
        button->setText(QStringLiteral("..."));
        Command1.add(i, button);
    }
    Command1.on(&QPushButton::clicked, [this](int i) { Command1_Click(i); });
    Check1 = makeControl<QCheckBox>(Picture5, "Check1", twipsRect(135, 1740, 2385, 240));
    Check1->setText(QStringLiteral("ActiveZoom"));
    cmdSave = makeControl<QPushButton>(Picture5, "cmdSave", twipsRect(120, 2520, 1005, 330));
    cmdSave->setText(QStringLiteral("&Salvar"));
    cmdSave->setDefault(true);
    cmdAplicar = makeControl<QPushButton>(Picture5, "cmdAplicar", twipsRect(2010, 2520, 1005, 330));
    cmdAplicar->setText(QStringLiteral("&Aplicar"));
    auto* sair = makeControl<QPushButton>(Picture5, "cmdsair", twipsRect(3870, 2520, 1005, 330));
    sair->setText(QStringLiteral("&Sair"));
    cmdsair.add(1, sair);

    // activated and clicked answer to the user only. readSettings can therefore select an entry or
    // set the check mark without overwriting Text6 or flipping Text8.
    connect(Combo1, &QComboBox::activated, this, &frmCopyMove::Combo1_Click);
    connect(Check1, &QCheckBox::clicked, this, &frmCopyMove::Check1_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCopyMove::cmdSave_Click);
    connect(cmdAplicar, &QPushButton::clicked, this, &frmCopyMove::cmdAplicar_Click);
}

// Fills the page from the stored row. When the table can't be opened or has no row, it tells the
// user and leaves the controls as they were.
void frmCopyMove::readSettings()
{
    // One connection for as long as the dialog is loaded.
    if (!SettingsDb.isOpen()) {
        SettingsDb = Database::openInstalled(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
        if (SettingsDb.isOpen())
            SettingsRs.open(SettingsDb, QStringLiteral("Config"));
    }
    if (!SettingsRs.isOpen()) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível abrir as configurações."), Msg::OKOnly, kTitle);
        return;
    }
    // The recordset stays open between calls, so it is queried again to bring in what was stored
    // since.
    SettingsRs.requery();
    SettingsRs.moveFirst();
    if (!SettingsRs.hasCurrentRecord()) {
        Dialogs::msgBox(this, QStringLiteral("Não há configurações gravadas. \"Salvar\" grava as desta página."),
                        Msg::OKOnly, kTitle);
        return;
    }
    auto text = [this](const char* field) { return SettingsRs.value(QLatin1String(field)).toString(); };
    Text2->setText(text("slide"));
    Text4->setText(text("fundojanela"));
    Text5->setText(text("fundotela"));
    Text6->setText(text("thumbs"));
    Text8->setText(text("ativezoom"));
    // Each swatch is painted from the number box just filled, so both start out showing the same
    // colour.
    Picture6(0)->setBackColor(colourFromNumber(Fmt::roundHalfEven(Fmt::val(Text4->text()))));
    Picture6(1)->setBackColor(colourFromNumber(Fmt::roundHalfEven(Fmt::val(Text5->text()))));
    // Any stored text other than "Sim", an empty one included, is turned into "Não". Check1_Click
    // flips only these two words, so the box has to hold one of them.
    const bool on = Text8->text() == kYes;
    Check1->setChecked(on);
    Text8->setText(on ? kYes : kNo);
    // findText gives -1 for a text that is not in the list, and the combo box then keeps its
    // current entry.
    const int at = Combo1->findText(Text6->text());
    if (at >= 0)
        Combo1->setCurrentIndex(at);
}

bool frmCopyMove::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == Text2 || watched == Combo1)) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = key->text();
        // Keys without text, such as the arrows, and Backspace go on to the control.
        if (typed.isEmpty() || key->key() == Qt::Key_Backspace)
            return false;
        // The seconds take digits only; the size comes from the list only.
        if (watched == Text2 && typed.size() == 1 && typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9'))
            return false;
        // Control characters such as Tab, Enter or Ctrl+C are not printable and pass as well. What
        // remains is refused: "7" is accepted in Text2 but beeps in Combo1, and "a" beeps in both.
        if (!typed[0].isPrint())
            return false;
        Dialogs::beep();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        const int index = Picture6.indexOf(watched);
        if (index >= 0) {
            Picture6_DblClick(index);
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

void frmCopyMove::Combo1_Click()
{
    // cmdSave_Click stores Text6, not the combo box, so each choice has to be copied there.
    Text6->setText(Combo1->currentText());
}

void frmCopyMove::Check1_Click()
{
    // The text is flipped without asking the check box, so the two agree only because readSettings
    // sets them together.
    if (Text8->text() == kYes)
        Text8->setText(kNo);
    else if (Text8->text() == kNo)
        Text8->setText(kYes);
}

void frmCopyMove::Command1_Click(int Index)
{
    if (Index == 0)
        PickWindowColor();
    else if (Index == 1)
        PickScreenColor();
}

void frmCopyMove::Picture6_DblClick(int Index)
{
    Command1_Click(Index);
}

// Swatch and number box must change together: cmdAplicar_Click takes the colour from the swatch,
// cmdSave_Click from the box.
void frmCopyMove::pickColour(int index, QLineEdit* number)
{
    // A cancelled choice keeps the swatch.
    const auto chosen = Dialogs::chooseColor(this, Picture6(index)->backColor());
    if (!chosen)
        return;
    Picture6(index)->setBackColor(*chosen);
    number->setText(QString::number(numberFromColour(*chosen)));
}

void frmCopyMove::PickWindowColor()
{
    pickColour(0, Text4);
}

void frmCopyMove::PickScreenColor()
{
    pickColour(1, Text5);
}

// Writes the page to the table only; the opening window is not told, as that is left to
// cmdAplicar_Click.
void frmCopyMove::cmdSave_Click()
{
    if (!SettingsRs.isOpen()) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível abrir as configurações."), Msg::OKOnly, kTitle);
        return;
    }
    // A table without its row gets one.
    const bool ok = SettingsRs.hasCurrentRecord() ? SettingsRs.edit() : SettingsRs.addNew();
    if (!ok)
        return;
    SettingsRs.setValue(QStringLiteral("slide"), qint64(Fmt::roundHalfEven(Fmt::val(Text2->text()))));
    SettingsRs.setValue(QStringLiteral("fundojanela"), qint64(Fmt::roundHalfEven(Fmt::val(Text4->text()))));
    SettingsRs.setValue(QStringLiteral("fundotela"), qint64(Fmt::roundHalfEven(Fmt::val(Text5->text()))));
    SettingsRs.setValue(QStringLiteral("thumbs"), Text6->text());
    SettingsRs.setValue(QStringLiteral("ativezoom"), Text8->text());
    if (!SettingsRs.update()) {
        // Drops the pending edit, so that a later save can begin a new one.
        SettingsRs.cancelUpdate();
        Dialogs::msgBox(this, QStringLiteral("Não foi possível gravar as configurações."), Msg::OKOnly, kTitle);
    }
}

void frmCopyMove::cmdAplicar_Click()
{
    // An empty interval becomes 3 seconds, written into the box first so that the page shows what
    // is applied. A "0" is not empty and stays.
    if (Text2->text().isEmpty())
        Text2->setText(QStringLiteral("3"));
    // The host receives the values directly and nothing is written to the table, so an applied
    // change lasts beyond the page's closing only in the host.
    if (!m_host)
        return;
    SettingsValues v;
    v.seconds = Text2->text();
    v.windowColor = Picture6(0)->backColor();
    v.screenColor = Picture6(1)->backColor();
    v.thumbs = Combo1->currentText();
    v.magnifier = Text8->text();
    m_host->applySettings(v);
}
