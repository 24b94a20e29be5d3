// The finance book's entry commands: new, save, edit, delete, cancel, the
// kind and payment-means options and the date check.
#include "finance/formContabil.h"

#include "platform/controls/TextBox.h"
#include "finance/Module1.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"

#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>

using FinanceViews::View;

namespace {

// These texts are both written to the bound boxes and compared with them, so a changed spelling
// leaves entries stored under the old one unmatched by kindWords and SyncMeansOptions.
const QString kReceita = QStringLiteral("Receita");
const QString kDespesa = QStringLiteral("Despesa");
const QString kAReceber = QStringLiteral("A Receber");
const QString kAPagar = QStringLiteral("A Pagar");
const QString kDinheiro = QStringLiteral("Dinheiro");
const QString kCartao = QStringLiteral("Cartão");
const QString kCheque = QStringLiteral("Cheque");

// Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so exclusivity is
// lifted around the call. This is the way to show that no option applies.
void uncheck(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

// The kind's row of the table the kind options follow.
struct KindWords {
    QString kind;
    bool first;          // optReceita, else optDespesa
    QColor colour;
    View view;
    QString agent;
};

// The match is exact, and the pointer leads into a static table, so callers may keep it. An empty
// or unknown kind gives nullptr, which SyncKindCaptions has to handle because its text comes from
// a record.
const KindWords* kindWords(const QString& kind)
{
    static const KindWords rows[] = {
        {kReceita, true, QColor(0, 255, 0), View::Income, QStringLiteral("Recebido de: ")},
        {kDespesa, false, QColor(255, 0, 0), View::Income, QStringLiteral("Pago a: ")},
        {kAReceber, true, QColor(0, 255, 0), View::Bills, QStringLiteral("Receber de: ")},
        {kAPagar, false, QColor(255, 0, 0), View::Bills, QStringLiteral("Pagar a: ")},
    };
    for (const KindWords& r : rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// Read-only is also a signal here: writeKind and the payment-means handlers test it on txtRecDesp
// and txtEspecie before they write, so locking those two boxes also stops the options from
// changing an entry.
void lock(std::initializer_list<QLineEdit*> boxes, bool locked)
{
    for (QLineEdit* b : boxes)
        b->setReadOnly(locked);
}

} // namespace

// ---- modes -----------------------------------------------------------------------

void formContabil::setBrowseMode()
{
    m_editing = false;
    // Text1 and Text2 cover the masked editors mskData and mskValor; Editar and PrepareNewEntry
    // raise the editors again.
    ZOrder::bringToFront(Text1);
    ZOrder::bringToFront(Text2);
    lock({txtBanco, txtCartao, txtReferencia, txtEspecie, txtNumero, txtRecDesp}, true);
    // The masked editors lie behind their displays: nothing typed there unseen.
    lock({mskData, mskValor}, true);
    txtdetalhes->setReadOnly(true);
    CboCartao->setLocked(true);
    CboBanco->setLocked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ctbLancar, DBGrid1, cmdConfig, Frame3, ctbMudar, ctbpesquisa})
        w->setEnabled(true);
    button1(0)->setEnabled(true);
    button1(1)->setEnabled(false);
    button1(2)->setEnabled(true);
    button1(3)->setEnabled(true);
    button1(4)->setEnabled(false);
    ZOrder::bringToFront(Frame5);
}

// Only Editar comes through here. A new entry sets its own state in newEntry and PrepareNewEntry,
// so a control added to the editing state has to be handled there too. Raising the masked editors
// and Frame2 is left to the caller.
void formContabil::setEditMode()
{
    m_editing = true;
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, ctbpesquisa, cmdConfig, Frame3, ctbMudar, ctbLancar})
        w->setEnabled(false);
    lock({txtBanco, txtCartao, txtReferencia, txtEspecie, txtNumero, txtRecDesp, mskData, mskValor}, false);
    txtdetalhes->setReadOnly(false);
    CboCartao->setLocked(false);
    CboBanco->setLocked(false);
    button1(0)->setEnabled(false);
    button1(1)->setEnabled(true);
    button1(2)->setEnabled(false);
    button1(3)->setEnabled(false);
    button1(4)->setEnabled(true);
}

// ---- record buttons --------------------------------------------------------------

void formContabil::Button1_Click(int index)
{
    switch (index) {
    case 0: // Nova
        mnuNovo->popup(button1(0)->popupPoint());
        break;
    case 1: { // Salvar
        // The toolbar takes no focus, so the date may not have been left yet.
        if (m_editing && !mskData_LostFocus())
            return;
        Recordset& rs = Data1->recordset();
        if (!rs.update()) {
            const Db::ErrorCode code = rs.lastErrorCode();
            // Nothing pending is no failure; a refused write keeps the entry.
            if (code != Db::ErrorCode::UpdateWithoutEdit && code != Db::ErrorCode::NotOpen
                && code != Db::ErrorCode::NoCurrentRecord) {
                Dialogs::msgBox(this, QStringLiteral("O lançamento não foi salvo.\r\n") + rs.lastError(), Msg::Critical);
                return;
            }
        }
        // Reached after a successful write and also when there was nothing to write; a refused
        // write has returned above with the boxes still unlocked, so the user can correct the
        // entry or cancel it.
        setBrowseMode();
        // The amount may be the list's widest now; the totals keep the
        // dates they sum (a month stays that month).
        fitAmountColumn();
        recountTotals();
        break;
    }
    case 2: { // Editar
        Recordset& rs = Data1->recordset();
        if (!rs.hasCurrentRecord())
            return; // nothing to edit: an empty view stays browsing
        // The record is opened for editing before any control is unlocked, so a refusal leaves the
        // form in browse mode.
        if (!rs.edit()) {
            Dialogs::msgBox(this, QStringLiteral("O lançamento não pôde ser editado.\r\n") + rs.lastError(), Msg::Critical);
            return;
        }
        txtRecDesp->setReadOnly(false);
        ZOrder::bringToFront(mskData);
        ZOrder::bringToFront(mskValor);
        ZOrder::bringToFront(Frame2);
        setEditMode();
        break;
    }
    case 3: { // Excluir
        const int answer = Dialogs::msgBox(this, QStringLiteral("Você quer realmente Excluir este Registro?"),
                                           Msg::OKCancel | Msg::Question, QStringLiteral("Excluir Registro"));
        if (answer == Msg::OK) {
            Recordset& rs = Data1->recordset();
            // Taken before the deletion, because the place of the deleted row is needed
            // afterwards. With rows 0 to 2, deleting row 2 makes the move to 2 fail and the second
            // try lands on 1; deleting the only row, at 0, makes no second try.
            const int at = rs.absolutePosition();
            if (rs.hasCurrentRecord()) {
                if (rs.deleteRecord()) {
                    // The next row has taken the deleted one's place; past the
                    // end, the row before it.
                    if (!rs.setAbsolutePosition(at) && at > 0)
                        rs.setAbsolutePosition(at - 1);
                } else {
                    Dialogs::msgBox(this, QStringLiteral("O lançamento não foi excluído.\r\n") + rs.lastError(),
                                    Msg::Critical);
                }
            }
            // The options must follow whichever entry is current now. This also runs when the
            // deletion failed or there was no current record; an empty kind then unchecks both
            // options.
            SyncKindCaptions();
            SyncMeansOptions();
        }
        recountTotals();
        break;
    }
    case 4: // Cancelar
        DBGrid1->setEnabled(true);
        // The order matters: the pending change is dropped, the controls are reloaded from the
        // record, and only then are the options set, since both Sync methods read the text of the
        // reloaded boxes.
        Data1->recordset().cancelUpdate();
        Data1->updateControls();
        SyncKindCaptions();
        SyncMeansOptions();
        setBrowseMode();
        break;
    default:
        break;
    }
}

// ---- new entries -----------------------------------------------------------------

void formContabil::mnuReceita_Click()
{
    newEntry(kReceita);
}

void formContabil::mnuDespesa_Click()
{
    newEntry(kDespesa);
}

void formContabil::mnuReceber_Click()
{
    newEntry(kAReceber);
}

void formContabil::mnuPagar_Click()
{
    newEntry(kAPagar);
}

void formContabil::newEntry(const QString& kind)
{
    // The four menu handlers pass only kinds that are in the table, so the pointer is used without
    // a check. A new caller with another text would dereference null.
    const KindWords* words = kindWords(kind);
    const bool bill = words->view == View::Bills;
    if (!showList(bill ? FinanceViews::unorderedBillsSource() : FinanceViews::historySource(View::Income, true)))
        return;
    Module1::ComputeFinanceTotals();
    // The list and its totals are the whole history now: the time span says so.
    {
        // The blocker silences OptHist alone, so no handler connected to it answers this change;
        // the list has already been loaded above.
        const QSignalBlocker quiet(OptHist);
        OptHist->setChecked(true);
    }

    // While this box is read-only, writeKind writes nothing and only resets the options, so it is
    // unlocked before the options are set below.
    txtRecDesp->setReadOnly(false);
    if (bill)
        ctbLancar->setEnabled(false);
    DBGrid1->setEnabled(false);
    ctbpesquisa->setEnabled(false);

    Recordset& rs = Data1->recordset();
    if (!rs.addNew()) {
        // Written without a new record, the values would land on another entry.
        Dialogs::msgBox(this, QStringLiteral("O lançamento não pôde ser iniciado.\r\n") + rs.lastError(), Msg::Critical);
        // Gives back the grid, search and posting buttons disabled above and locks txtRecDesp
        // again.
        setBrowseMode();
        return;
    }
    const FinanceViews::Words& vw = FinanceViews::wordsOf(words->view);
    // The captions go first because writeKind tells bills from income by the caption of
    // optReceita. For a new "A Pagar", a leftover caption "Receita" would make optDespesa write
    // "Despesa".
    optReceita->setText(vw.kindA);
    optDespesa->setText(vw.kindB);
    txtRecDesp->setText(kind);
    (words->first ? optReceita : optDespesa)->setChecked(true);
    ZOrder::bringToFront(Frame2);
    PrepareNewEntry();
}

// Expects addNew to have succeeded, since the date and means set here belong to the new record. It
// does the work of setEditMode for a new entry, except for the controls newEntry has already
// disabled.
void formContabil::PrepareNewEntry()
{
    lock({mskData, mskValor}, false);
    ZOrder::bringToFront(mskData);
    ZOrder::bringToFront(mskValor);
    optDinheiro->setChecked(true);
    mskData->setSelStart(0);
    // Selecting ten characters from the start makes setSelText replace the date standing there
    // instead of inserting at the cursor.
    mskData->setSelLength(10);
    mskData->setSelText(Fmt::date(Clock::today()));

    m_editing = true;
    lock({txtBanco, txtCartao, txtReferencia, txtEspecie}, false);
    txtdetalhes->setReadOnly(false);
    // Written directly because txtEspecie may still have been read-only when optDinheiro was
    // checked above, and in that state its handler writes nothing.
    txtEspecie->setText(kDinheiro);
    txtNumero->setReadOnly(false);
    CboCartao->setLocked(false);
    CboBanco->setLocked(false);

    button1(0)->setEnabled(false);
    button1(1)->setEnabled(true);
    button1(2)->setEnabled(false);
    button1(3)->setEnabled(false);
    button1(4)->setEnabled(true);
    Frame3->setEnabled(false);
    cmdConfig->setEnabled(false);
    ctbMudar->setEnabled(false);
    mskData->setFocus(Qt::OtherFocusReason);
}

// ---- kind and payment means ------------------------------------------------------

void formContabil::SyncKindCaptions()
{
    // Goes from the box to the options, the reverse of writeKind. "A Pagar" checks optDespesa,
    // turns Label14 red, gives both options the captions of the bills view and sets the agent
    // label to "Pagar a: ".
    const KindWords* words = kindWords(txtRecDesp->text());
    if (!words) {
        // Only the options are cleared; Label14 and the captions keep the words of the last known
        // kind.
        uncheck({optReceita, optDespesa});
        return;
    }
    (words->first ? optReceita : optDespesa)->setChecked(true);
    Label14->setText(words->kind);
    QPalette p = Label14->palette();
    p.setColor(QPalette::WindowText, words->colour);
    Label14->setPalette(p);
    const FinanceViews::Words& vw = FinanceViews::wordsOf(words->view);
    optReceita->setText(vw.kindA);
    optDespesa->setText(vw.kindB);
    lblAgente->setText(words->agent);
    OptMesAnt->setText(vw.monthOption);
}

void formContabil::SyncMeansOptions()
{
    // A text that is neither empty nor one of the three means matches no branch and leaves the
    // options as they were.
    const QString means = txtEspecie->text();
    if (means == kDinheiro) {
        optDinheiro->setChecked(true);
    } else if (means == kCartao) {
        optCartao->setChecked(true);
    } else if (means == kCheque) {
        optCheque->setChecked(true);
    } else if (means.isEmpty()) {
        uncheck({optDinheiro, optCheque, optCartao});
        // Only a record being written loses its means data: a stored entry
        // shown in browse mode keeps what it holds.
        if (!txtEspecie->isReadOnly()) {
            txtNumero->clear();
            CboCartao->setEditText(QString());
            CboBanco->setEditText(QString());
        }
    }
}

void formContabil::writeKind(QRadioButton* option)
{
    if (txtRecDesp->isReadOnly()) {
        // Nothing is written while locked; the options show the entry again.
        SyncKindCaptions();
        return;
    }
    // The caption supplies the view and the option supplies the side: under "A Receber",
    // optDespesa writes "A Pagar"; under any other caption it writes "Despesa".
    const bool bills = optReceita->text() == kAReceber;
    if (option == optReceita)
        txtRecDesp->setText(bills ? kAReceber : kReceita);
    else
        txtRecDesp->setText(bills ? kAPagar : kDespesa);
}

void formContabil::optReceita_Click()
{
    writeKind(optReceita);
}

void formContabil::optDespesa_Click()
{
    writeKind(optDespesa);
}

void formContabil::optDinheiro_Click()
{
    // Tested before anything is cleared, so that a click in browse mode cannot empty the card,
    // bank and number of the entry shown.
    if (txtEspecie->isReadOnly()) {
        SyncMeansOptions();
        return;
    }
    txtEspecie->setText(kDinheiro);
    CboCartao->setEditText(QString());
    CboCartao->setEnabled(false);
    CboBanco->setEditText(QString());
    CboBanco->setEnabled(false);
    txtNumero->clear();
    txtNumero->setEnabled(false);
}

void formContabil::optCartao_Click()
{
    if (txtEspecie->isReadOnly()) {
        SyncMeansOptions();
        return;
    }
    txtEspecie->setText(kCartao);
    // The card box is enabled but not cleared, so a card already chosen survives; the bank and
    // number, which belong to a cheque, are emptied.
    CboCartao->setEnabled(true);
    CboBanco->setEditText(QString());
    CboBanco->setEnabled(false);
    txtNumero->clear();
    txtNumero->setEnabled(false);
}

void formContabil::optCheque_Click()
{
    if (txtEspecie->isReadOnly()) {
        SyncMeansOptions();
        return;
    }
    txtEspecie->setText(kCheque);
    CboCartao->setEditText(QString());
    CboCartao->setEnabled(false);
    // Bank and number keep their contents for the same reason as the card in optCartao_Click; only
    // the card is emptied.
    CboBanco->setEnabled(true);
    txtNumero->setEnabled(true);
}

// ---- input checks ----------------------------------------------------------------

bool formContabil::mskData_LostFocus()
{
    // A call made while the message is open returns true at once, so a single wrong date is not
    // reported twice.
    if (m_checkingDate || Fmt::isDate(mskData->text()))
        return true;
    // Guarded: giving the focus back makes another field lose it.
    m_checkingDate = true;
    Dialogs::beep();
    Dialogs::msgBox(this, QStringLiteral("Data Inválida"), Msg::Information, Dialogs::appTitle());
    mskData->setFocus(Qt::OtherFocusReason);
    // Empties only what is selected in the field; the entry stays in edit mode.
    mskData->setSelText(QString());
    m_checkingDate = false;
    // Makes Salvar stop before the record is written.
    return false;
}
