// The telephone and fax frames of the contacts window: which number is
// shown, the switch between the two frames, and dialing the shown number.
#include "contacts/formContatos.h"

#include "contacts/ContactRecord.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Telephony.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using ContactRecord::shownNumber;

namespace {

// Options of one frame normally keep one selected; the pickers can have none.
void clearOptions(std::initializer_list<QRadioButton*> options)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity goes off
    // around setChecked(false) and comes back at once. Without that step the last selected option
    // would stay marked.
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

} // namespace

// Runs once Data1 exists, because the hidden edits are bound to it at the end. The visible
// controls are made first: the pickers connected to those edits write to the labels and options
// built here.
void formContatos::buildPhoneFrames()
{
    // Frame1 and Frame3 share one rectangle, so stacking order alone decides which is seen. A
    // change to one rectangle has to be made to the other as well.
    Frame1 = makeControl<QFrame>(this, "Frame1", twipsRect(4470, 1320, 3420, 1320));
    Frame3 = makeControl<QFrame>(this, "Frame3", twipsRect(4470, 1320, 3420, 1320));
    Frame2 = makeControl<QFrame>(this, "Frame2", twipsRect(7890, 1320, 735, 1320));
    for (QFrame* f : {Frame1, Frame3, Frame2}) {
        f->setFrameShape(QFrame::StyledPanel);
        // Child widgets paint no background of their own by default. Without this fill, the
        // controls of the frame behind would show through the one in front.
        f->setAutoFillBackground(true);
    }

    Option3 = makeControl<QRadioButton>(Frame1, "Option3", twipsRect(120, 90, 1500, 300));
    Option3->setText(QStringLiteral("Residencial"));
    Option1 = makeControl<QRadioButton>(Frame1, "Option1", twipsRect(120, 480, 1500, 300));
    Option1->setText(QStringLiteral("Celular"));
    Option1->setToolTip(QStringLiteral("Celular"));
    Option2 = makeControl<QRadioButton>(Frame1, "Option2", twipsRect(120, 870, 1500, 300));
    Option2->setText(QStringLiteral("Trabalho"));
    Option2->setToolTip(QStringLiteral("Trabalho"));
    // Without tracking, move events arrive only while a mouse button is held. The event filter
    // needs them on plain hovering to refresh the extension in the tooltip.
    Option2->setMouseTracking(true);
    Option2->installEventFilter(this);
    // The number starts right after the widest option and runs to the
    // frame's edge, so a mobile's nine digits show whole.
    int optionsRight = 0;
    for (QRadioButton* o : {Option3, Option1, Option2})
        optionsRight = qMax(optionsRight, o->x() + o->sizeHint().width());
    // The cap keeps room for the number when a style or font makes the options wide. In twips,
    // options ending at 1200 put the number at 1260 with a width of 3360 - 1260 = 2100; options
    // ending at 1900 would give 1960, so 1700 is used and 1660 remain.
    const int numberLeft = qMin(optionsRight + Fmt::twips(60), Fmt::twips(1700));
    const int frameRight = Frame1->width() - Fmt::twips(60);
    lbltel = makeControl<QLabel>(Frame1, "lbltel", QRect(numberLeft, Fmt::twips(180), frameRight - numberLeft, Fmt::twips(420)));
    lbltel->setTextFormat(Qt::PlainText);
    QFont big = lbltel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.15);
    lbltel->setFont(big);
    cmdDial = makeControl<QPushButton>(Frame1, "cmdDial", QRect(numberLeft, Fmt::twips(780), Fmt::twips(1300), Fmt::twips(390)));
    cmdDial->setText(QStringLiteral("&Discar"));
    // Must agree with the label's empty start: setShownPhone returns early on equal text, so a
    // first contact without numbers would never switch the button off.
    cmdDial->setEnabled(false);

    // The fax options' captions are long: the number goes under them,
    // across the frame.
    optFax1 = makeControl<QRadioButton>(Frame3, "optFax1", twipsRect(120, 90, 1800, 300));
    optFax1->setText(QStringLiteral("Fax Residencial"));
    optFax2 = makeControl<QRadioButton>(Frame3, "optFax2", twipsRect(120, 480, 1800, 300));
    optFax2->setText(QStringLiteral("Fax Trabalho"));
    optFax2->setToolTip(QStringLiteral("Trabalho"));
    lblfax = makeControl<QLabel>(Frame3, "lblfax", twipsRect(120, 840, 3240, 420));
    lblfax->setTextFormat(Qt::PlainText);
    lblfax->setFont(big);

    struct Switch { QToolButton** member; const char* name; const char* caption; const char* tip; const char* picture; int top; };
    const Switch switches[] = {{&Option4, "Option4", "Tel", "telefones", "telefone.ico", 60},
                               {&Option5, "Option5", "Fax", "Fax", "fax.ico", 660}};
    for (const Switch& s : switches) {
        auto* b = makeControl<QToolButton>(Frame2, s.name, twipsRect(60, s.top, 615, 600));
        b->setText(QLatin1String(s.caption));
        b->setToolTip(QLatin1String(s.tip));
        b->setIcon(QIcon(Paths::inProgramFolder(QLatin1String(s.picture))));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        // Auto-exclusive buttons exclude each other only within the same parent. The two switches
        // share Frame2, while the telephone and fax options sit in their own frames, so each group
        // keeps its own selection.
        b->setAutoExclusive(true);
        *s.member = b;
    }
    Option4->setChecked(true);
    // The telephone frame lies in front of the fax frame.
    ZOrder::asDesigned({Frame1, Frame3});

    // The clicked signal comes from a user's click or click(), not from setChecked. The handlers
    // can therefore check their own option without calling themselves again, and the pickers have
    // to call the handler explicitly.
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(optFax1, &QRadioButton::clicked, this, [this] { optFax1_Click(); });
    connect(optFax2, &QRadioButton::clicked, this, [this] { optFax2_Click(); });
    connect(Option4, &QToolButton::clicked, this, [this] { Option4_Click(); });
    connect(Option5, &QToolButton::clicked, this, [this] { Option5_Click(); });
    connect(cmdDial, &QPushButton::clicked, this, [this] { cmdDial_Click(); });

    // The numbers, bound out of sight.
    struct Bound { QLineEdit** member; const char* name; const char* field; int kind; };
    // The kind decides which picker an edit runs when its text changes. Area codes and the
    // extension are Other and run none; they are read when a number or the tooltip is put
    // together.
    enum { Other, Phone, Fax };
    const Bound bound[] = {
        {&txtdddres, "txtdddres", "telddd", Other},       {&txttelres, "txttelres", "telresid", Phone},
        {&txtdddcel, "txtdddcel", "celddd", Other},       {&txttelcel, "txttelcel", "telcel", Phone},
        {&txtdddtrab, "txtdddtrab", "teltrabddd", Other}, {&txttelTrab, "txttelTrab", "teltrab", Phone},
        {&txtramal, "txtramal", "ramal", Other},          {&txtDFax1, "txtDFax1", "faxdddResid", Other},
        {&txtFax1, "txtFax1", "faxResid", Fax},           {&txtDFax2, "txtDFax2", "faxdddTrab", Other},
        {&txtFax2, "txtFax2", "faxTrab", Fax},
    };
    for (const Bound& b : bound) {
        QLineEdit* edit = makeHidden<QLineEdit>(this, b.name);
        *b.member = edit;
        Data1->bind(edit, QLatin1String(b.field));
        // textChanged also fires when the text is set by code, so moving to a contact with a
        // different number runs the picker without any typing.
        if (b.kind == Phone)
            connect(edit, &QLineEdit::textChanged, this, [this] {
                m_phonesChanged = true;
                ChooseShownPhone();
            });
        else if (b.kind == Fax)
            connect(edit, &QLineEdit::textChanged, this, [this] {
                m_faxesChanged = true;
                ChooseShownFax();
            });
    }
}

void formContatos::setShownPhone(const QString& text)
{
    if (lbltel->text() == text)
        return;
    lbltel->setText(text);
    // The change of lbltel: dialing needs something to dial.
    cmdDial->setEnabled(!text.trimmed().isEmpty());
}

// The first filled number wins, in the order home, mobile, work. With home empty and both others
// filled, the mobile is shown. An option the user picked earlier is not kept when this runs.
void formContatos::ChooseShownPhone()
{
    if (!txttelres->text().isEmpty()) {
        Option3->setChecked(true);
        Option3_Click();
    } else if (!txttelcel->text().isEmpty()) {
        Option1->setChecked(true);
        Option1_Click();
    } else if (!txttelTrab->text().isEmpty()) {
        Option2->setChecked(true);
        Option2_Click();
    } else {
        // With no number at all, both the label and the selection are emptied, so that no option
        // seems to own a blank number.
        setShownPhone(QString());
        clearOptions({Option3, Option1, Option2});
    }
}

void formContatos::ChooseShownFax()
{
    if (!txtFax1->text().isEmpty()) {
        optFax1->setChecked(true);
        optFax1_Click();
    } else {
        // Work is the fallback even when its number is empty too: unlike the telephones, one fax
        // option stays selected, and its handler blanks the label.
        optFax2->setChecked(true);
        optFax2_Click();
    }
}

// The number is not tested: an area code alone shows as the code and "-".
void formContatos::Option3_Click()
{
    // Redundant after a real click, but needed when the handler is called directly, so that the
    // selection matches the number shown.
    Option3->setChecked(true);
    setShownPhone(shownNumber(txtdddres->text(), txttelres->text()));
}

void formContatos::Option1_Click()
{
    Option1->setChecked(true);
    setShownPhone(shownNumber(txtdddcel->text(), txttelcel->text()));
}

void formContatos::Option2_Click()
{
    Option2->setChecked(true);
    setShownPhone(shownNumber(txtdddtrab->text(), txttelTrab->text()));
}

// The extension is read at hover time, so it belongs to the contact current at that moment. A
// ramal of 204 gives "Trabalho. Ramal  204"; an empty one leaves just the word.
void formContatos::Option2_MouseMove()
{
    const QString extension = txtramal->text();
    Option2->setToolTip(extension.isEmpty() ? QStringLiteral("trabalho")
                                            : QStringLiteral("Trabalho. Ramal  ") + extension);
}

void formContatos::optFax1_Click()
{
    optFax1->setChecked(true);
    // Here the number is tested: an area code of 11 with no fax number shows nothing, not a code
    // with a dash.
    lblfax->setText(txtFax1->text().isEmpty() ? QString() : shownNumber(txtDFax1->text(), txtFax1->text()));
}

void formContatos::optFax2_Click()
{
    optFax2->setChecked(true);
    lblfax->setText(txtFax2->text().isEmpty() ? QString() : shownNumber(txtDFax2->text(), txtFax2->text()));
}

void formContatos::Option4_Click()
{
    ZOrder::bringToFront(Frame1);
    // raise() reorders only the children of Frame1, so it has no effect on which frame is in
    // front.
    cmdDial->raise();
}

void formContatos::Option5_Click()
{
    ZOrder::bringToFront(Frame3);
    // Moves the keyboard into the frame now in front. Taking focus this way does not check
    // optFax1, so the selected fax and its number stay.
    optFax1->setFocus();
}

void formContatos::cmdDial_Click()
{
    // Dials the text on display, area code included, so the call follows whichever option is
    // selected.
    const QString number = lbltel->text().trimmed();
    const int result = Telephony::requestMakeCall(number, caption(), QStringLiteral("Corvane"), QString());
    if (result == Telephony::Ok)
        return;
    QString why;
    switch (result) {
    case Telephony::InvalidAddress: why = QStringLiteral("Este número de telefone não é válido."); break;
    case Telephony::QueueFull: why = QStringLiteral("The queue of pending telephony dialing requests is full."); break;
    case Telephony::NoDialer:
        why = QStringLiteral("No telephony dialing application is running and none could be started.");
        break;
    // Catches every other result code, so the message always ends with a reason.
    default: why = QStringLiteral("Unknown error."); break;
    }
    Dialogs::msgBox(this, QStringLiteral("Erro na discagem do número! : ") + why, Msg::OKOnly);
}
