#include "agenda/formAgendar.h"

#include "platform/forms/FocusChain.h"
#include "platform/controls/TextBox.h"
#include "agenda/formAgenda.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Links.h"
#include "platform/forms/Dialogs.h"
#include "shared/modShared.h"
#include "platform/forms/Design.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QString kAgendar = QStringLiteral("Agendar");
const QString kEditar = QStringLiteral("Editar");
const QString kBancos = QStringLiteral("Lista de Bancos");
const QString kCartoes = QStringLiteral("Lista de Cartões");

// Writes a text into a bound box of another window, whatever its kind.
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(box))
        label->setText(text);
    else
        box->setProperty("text", text);
}

} // namespace

formAgendar::formAgendar()
{
    setObjectName(QStringLiteral("formAgendar"));
    resize(Fmt::twips(3960), Fmt::twips(2040));

    // Frame1 first: of the two frames that cover each other it lies in front.
    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(120, 60, 3720, 1170));
    Label1 = makeControl<QLabel>(Frame1, "Label1", twipsRect(150, 285, 900, 255));
    Label1->setText(QStringLiteral("Data:"));
    mskData = makeControl<MaskedField>(Frame1, "mskData", twipsRect(1080, 240, 1410, 315));
    mskData->setEditMask(QStringLiteral("99/99/9999"));
    mskData->setPromptChar(QLatin1Char('_'));
    mskData->setMaxLength(10);
    Label2 = makeControl<QLabel>(Frame1, "Label2", twipsRect(150, 705, 900, 255));
    Label2->setText(QStringLiteral("Horário:"));
    mskhorario = makeControl<MaskedField>(Frame1, "mskhorario", twipsRect(1080, 660, 780, 315));
    mskhorario->setEditMask(QStringLiteral("99:99"));
    mskhorario->setDisplayFormat(QStringLiteral("hh:mm"));
    mskhorario->setPromptChar(QLatin1Char('_'));
    mskhorario->setMaxLength(5);

    Frame2 = makeControl<QGroupBox>(this, "Frame2", twipsRect(120, 60, 3720, 1170));
    Text1 = makeControl<QLineEdit>(Frame2, "Text1", twipsRect(150, 480, 3420, 315));
    // Each frame hides the one behind it.
    Frame1->setAutoFillBackground(true);
    Frame2->setAutoFillBackground(true);
    ZOrder::asDesigned({Frame1, Frame2});

    Line1 = makeControl<Line3D>(this, "Line1", twipsRect(120, 1335, 3720, 30));
    btok = makeControl<QPushButton>(this, "btok", twipsRect(1245, 1485, 1230, 375));
    btok->setText(QStringLiteral("&Ok"));
    btCancel = makeControl<QPushButton>(this, "btCancel", twipsRect(2610, 1485, 1230, 375));
    btCancel->setText(QStringLiteral("&Cancelar"));

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    m_tabOrder = {mskData, mskhorario, Text1, btok, btCancel};
    setTabIndex(mskData, 0);

    for (QWidget* field : {static_cast<QWidget*>(mskData), static_cast<QWidget*>(mskhorario)})
        FieldKeys::enterMovesNext(field);
    mskData->installEventFilter(this);
    mskhorario->installEventFilter(this);
    // Ok is the default button: Enter in the name confirms it (moving the
    // focus to Ok left a typed space to press it with a half-typed name),
    // and Enter on a button presses that button.
    btok->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(btok), static_cast<QWidget*>(btCancel)})
        w->installEventFilter(this);
    connect(btok, &QPushButton::clicked, this, &formAgendar::btok_Click);
    connect(btCancel, &QPushButton::clicked, this, &formAgendar::btCancel_Click);
}

void formAgendar::setTabIndex(QWidget* control, int index)
{
    if (!m_tabOrder.removeOne(control))
        return;
    m_tabOrder.insert(qBound(0, index, int(m_tabOrder.size())), control);
    FocusChain::setOrder(m_tabOrder);
}

void formAgendar::Form_Load()
{
    Resize1->setEnabled(true);
    if (modShared::NewAppointmentPending) {
        if (formAgenda* agenda = Forms::loaded<formAgenda>()) {
            mskData->setSelStart(0);
            mskData->setSelLength(14);
            mskData->setSelText(agenda->txtstart->text());
        }
        mskData->setFocus();
        modShared::NewAppointmentPending = false;
    } else {
        setTabIndex(Text1, 0);
        setTabIndex(btok, 1);
        Text1->setFocus();
    }
}

void formAgendar::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
}

void formAgendar::Form_QueryUnload(bool& cancel, int unloadMode)
{
    Q_UNUSED(cancel)
    // Closing the window is its "Cancelar".
    if (unloadMode == 0)
        giveAgendaItsButtonsBack();
}

void formAgendar::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
}

void formAgendar::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // The first field of the tab order as the caller left it; reached so,
    // its text shows selected (FieldSelection), and what is typed at once
    // replaces it.
    for (QWidget* w : std::as_const(m_tabOrder))
        if (w->isEnabled() && w->isVisibleTo(this) && !FocusChain::isCovered(w)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
}

bool formAgendar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == Text1 || watched == btok || watched == btCancel)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == btCancel ? btCancel : btok)->click();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && !m_checking && !isUnloading()) {
        // Switching to another window is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Nor is going to "Cancelar": cancelling checks nothing.
        const bool cancelling = QApplication::focusWidget() == btCancel;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !cancelling) {
            if (watched == mskData)
                mskData_LostFocus();
            else if (watched == mskhorario)
                mskhorario_LostFocus();
        }
    }
    return Form::eventFilter(watched, e);
}

void formAgendar::refuse(MaskedField* field, const QString& message)
{
    // Guarded: giving the focus back makes the other field lose it.
    m_checking = true;
    Dialogs::beep();
    Dialogs::msgBox(this, message, Msg::Information, Dialogs::appTitle());
    field->setFocus(Qt::OtherFocusReason);
    field->setSelText(QString());
    m_checking = false;
}

bool formAgendar::mskData_LostFocus()
{
    const QString text = mskData->text();
    if (!text.isEmpty() && !Fmt::isDate(text)) {
        refuse(mskData, QStringLiteral("Data Inválida"));
        return false;
    }
    return true;
}

bool formAgendar::mskhorario_LostFocus()
{
    const QString text = mskhorario->text();
    if (!mskhorario->formattedText().isEmpty() && !text.isEmpty() && !Fmt::parseTime(text)) {
        refuse(mskhorario, QStringLiteral("Hora Inválida"));
        return false;
    }
    return true;
}

QString formAgendar::hourText() const
{
    return mskhorario->hasInput() ? mskhorario->text() : QString();
}

void formAgendar::btok_Click()
{
    const QString mode = caption();
    if (mode == kAgendar || mode == kEditar) {
        // The shortcut Alt+O reaches OK without leaving the field being typed.
        if (!mskData_LostFocus() || !mskhorario_LostFocus())
            return;
        formAgenda* agenda = Forms::loaded<formAgenda>();
        if (agenda) {
            Recordset& rs = agenda->Data1->recordset();
            const bool started = mode == kAgendar ? rs.addNew() : rs.edit();
            if (started) {
                agenda->lbldata->setText(mskData->text());
                agenda->txthora->setText(hourText());
                agenda->txtrealizado->setText(QStringLiteral("Não"));
                if (mode == kAgendar)
                    agenda->txtCript->setText(QStringLiteral("nao"));
                // Whatever the book's buttons did meanwhile, a record is open now.
                agenda->setEntryState(true);
            } else {
                // Written without a new or edited record, the values would
                // land on the appointment that happens to be current.
                Dialogs::msgBox(this, QStringLiteral("O compromisso não pôde ser preparado.\r\n") + rs.lastError(),
                                Msg::Critical);
            }
        }
        unload();
        if (agenda)
            agenda->Text1->setFocus();
        return;
    }
    if (mode == kBancos)
        addToFinanceList(QStringLiteral("Data2"), QStringLiteral("txtBanco"), QStringLiteral("bancos"),
                         QStringLiteral("banco"));
    else if (mode == kCartoes)
        addToFinanceList(QStringLiteral("Data3"), QStringLiteral("txtCartao"), QStringLiteral("cartoes"),
                         QStringLiteral("cartao"));
    unload();
}

void formAgendar::addToFinanceList(const QString& dataName, const QString& boxName, const QString& table,
                                   const QString& field)
{
    const QString name = Text1->text();
    // The finance book may well be closed; open, it must carry both.
    Form* finance = Links::formIfLoaded(QStringLiteral("formContabil"));
    auto* data = finance ? Links::member<DataControl>(*finance, dataName) : nullptr;
    QWidget* box = finance ? Links::member<QWidget>(*finance, boxName) : nullptr;
    if (data && box) {
        // Through the book's own data control, so its list shows the new name.
        Recordset& rs = data->recordset();
        rs.addNew();
        setBoxText(box, name);
        rs.update();
        data->refresh();
        return;
    }
    // The finance book is not open: straight into its table.
    const Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    Recordset rs;
    if (rs.open(db, table) && rs.addNew() && rs.setValue(field, name))
        rs.update();
}

void formAgendar::giveAgendaItsButtonsBack()
{
    const QString mode = caption();
    if (mode == kAgendar || mode == kEditar) {
        // The five record buttons only; the lock button stays as it is.
        if (formAgenda* agenda = Forms::loaded<formAgenda>())
            agenda->setRecordButtons(false);
    }
}

void formAgendar::btCancel_Click()
{
    giveAgendaItsButtonsBack();
    unload();
}
