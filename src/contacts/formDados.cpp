/*
 * Builds the contact entry form and carries one row of contatos through an edit. startNew or
 * startEdit puts the recordset of Data1 into a pending add or edit, setEditing opens the fields,
 * and save or cancel ends the edit and returns the form to idle. Controls are made from a table in
 * buildControls and bound to their columns there, so the rest of the code works on control text
 * and leaves the column values to Data1. Sign and age are derived from the birth date, both when
 * the focus leaves it and just before a save. Closing goes through settlePending or cancelDialog,
 * which deal with a pending row first.
 */
#include "contacts/formDados.h"

#include "contacts/ContactRecord.h"
#include "contacts/formContatos.h"
#include "platform/forms/FocusChain.h"
#include "platform/controls/ButtonKeys.h"
#include "platform/controls/FieldInput.h"
#include "platform/controls/FieldKeys.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/TabDialog.h"
#include "platform/controls/TextBox.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FieldSelection.h"
#include "platform/forms/Paths.h"
#include "platform/format/TextRules.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace {

// Bit flags, tested one at a time in buildControls: Enter | Digits is 3 and turns both rules on. A
// further flag would have to be 4, not 3.
enum Keys { Plain = 0, Enter = 1, Digits = 2 };

// The caption starts 30 below the top it is given and is 285 high, so it ends at top + 315, level
// with the foot of a field placed at the same top.
QLabel* fieldCaption(QWidget* page, const QString& text, int left, int top, int width = 1150)
{
    auto* l = new QLabel(text, page);
    l->setGeometry(twipsRect(left, top + 30, width, 285));
    return l;
}

// A multi-line box keeps to the field's width in characters, counted and
// cut as the book counts them.
void limitText(QPlainTextEdit* box, int limit)
{
    // setPlainText raises textChanged again from inside this handler. The second pass finds the
    // text within the limit and returns at the first test, so the recursion stops there.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString text = box->toPlainText();
        if (Fmt::charCount(text) <= limit)
            return;
        QTextCursor at = box->textCursor();
        const QString kept = Fmt::leftChars(text, limit);
        // setPlainText puts the cursor back at the start, so the old position is restored, but no
        // further than the end of the kept text. With 255 characters kept and the cursor at 260
        // after a paste, it lands on 255.
        const int pos = std::min<int>(at.position(), int(kept.size()));
        box->setPlainText(kept);
        at = box->textCursor();
        at.setPosition(pos);
        box->setTextCursor(at);
    });
}

// Only the ASCII digits pass: "(11) 2345-67" gives "11234567". QChar::isDigit would also let
// through digits of other scripts.
QString digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// Pasted text keeps only its digits: from the keyboard (taken here before
// the key rule, which refuses the paste key) and from the context menu.
class DigitsPaste : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
            // A read-only field takes nothing, yet the key is still consumed below, so it goes no
            // further in either case.
            if (!edit->isReadOnly())
                edit->insert(digitsOf(QGuiApplication::clipboard()->text()));
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

// For plain line edits with the Digits flag. The filter object is a child of the edit and is
// destroyed with it.
void keepDigitsOfPastes(QLineEdit* edit, int limit)
{
    // Installed after the key rule, so it sees the key first.
    edit->installEventFilter(new DigitsPaste(edit));
    // The field's length is kept here, so a pasted text is cut after its digits are taken.
    edit->setMaxLength(32767);
    // Digits are taken first and the length is cut second: with a limit of 9, "11 98765-4321"
    // becomes "11987654321" and then "119876543". Cutting first would spend places on the space
    // and the hyphen. setText does not emit textEdited, so the correction does not call this
    // handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
        const QString digits = digitsOf(text).left(limit);
        if (digits != text) {
            const int at = std::min<int>(edit->cursorPosition(), int(digits.size()));
            edit->setText(digits);
            edit->setCursorPosition(at);
        }
    });
}

} // namespace

// Only the controls are made here; the database is opened and the record source set in Form_Load.
formDados::formDados()
{
    setObjectName(QStringLiteral("formDados"));
    setCaption(QStringLiteral("Entrada de Dados"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    buildControls();
}

formDados::~formDados() = default;

// The order matters. Pages come before the field table, which holds pointers to them; the tab
// order comes after the last control, since it lists the controls themselves; setEditing comes at
// the end because it touches the pages, the buttons and the fields outside the pages.
void formDados::buildControls()
{
    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setUnsavedText(QStringLiteral("O contato não foi salvo."));
    SSTab1 = makeControl<TabDialog>(this, "SSTab1", twipsRect(120, 120, 6780, 4290));

    // One row of the field table: where to store the pointer, the object name, the page, the
    // position in twips, the bound column, the length limit and the key flags. The height is the
    // same for all of them, 315.
    struct Field {
        QLineEdit** member;
        const char* name;
        QWidget* page;
        int left, top, width;
        const char* field;
        int limit;
        int keys;
    };
    // Gives one edit its page, place, name, binding and key rules, and stores it in the variable
    // its table row points to.
    auto place = [this](const Field& f, QLineEdit* edit) {
        edit->setParent(f.page);
        edit->setObjectName(QString::fromUtf8(f.name));
        edit->setGeometry(twipsRect(f.left, f.top, f.width, 315));
        edit->show();
        // A field with an edit mask gets its length from the mask, so its limit in the table is
        // not applied; for the birth date the 10 matches "##/##/####" anyway. The two postal code
        // fields have no mask and take the limit as their maximum length.
        if (auto* masked = qobject_cast<MaskedField*>(edit)) {
            if (masked->editMask().isEmpty())
                masked->setMaxLength(f.limit);
        } else if (!(f.keys & Digits)) {
            // Plain fields are limited here. Those with Digits are left to keepDigitsOfPastes
            // further down, because a limit at this point would cut a pasted text before its
            // punctuation is removed.
            FieldInput::limitLength(edit, f.limit);
        }
        *f.member = edit;
        Data1->bind(edit, QString::fromUtf8(f.field));
        if (f.keys & Enter)
            FieldKeys::enterMovesNext(edit);
        if (f.keys & Digits) {
            FieldKeys::digitsOnly(edit);
            if (!qobject_cast<MaskedField*>(edit))
                keepDigitsOfPastes(edit, f.limit);
        }
    };

    QWidget* personal = SSTab1->addPage(QStringLiteral("&Pessoais"));
    fieldCaption(personal, QStringLiteral("Nome"), 120, 150);
    fieldCaption(personal, QStringLiteral("Nascimento"), 120, 570);
    fieldCaption(personal, QStringLiteral("Idade:"), 2700, 570, 700);
    fieldCaption(personal, QStringLiteral("Profissão"), 120, 990);
    fieldCaption(personal, QStringLiteral("Endereço"), 120, 1410);
    fieldCaption(personal, QStringLiteral("Bairro"), 120, 1830);
    fieldCaption(personal, QStringLiteral("Cidade"), 3700, 1830, 700);
    fieldCaption(personal, QStringLiteral("UF"), 120, 2250);
    fieldCaption(personal, QStringLiteral("CEP"), 1900, 2250, 600);
    fieldCaption(personal, QStringLiteral("País"), 120, 2670);

    msknascimento = new MaskedField;
    msknascimento->setEditMask(QStringLiteral("##/##/####"));
    msknascimento->setPromptChar(QLatin1Char('_'));
    msknascimento->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    mskcep = new MaskedField;
    mskcep->setPromptChar(QLatin1Char('_'));
    mskCepFirma = new MaskedField;
    mskCepFirma->setPromptChar(QLatin1Char('_'));
    // A MaskedField** does not convert to a QLineEdit**, so the table cannot point at the three
    // masked members. These locals take their place: place writes to them, and the loop compares
    // their addresses to recognise the masked rows.
    QLineEdit* nascimento = nullptr;
    QLineEdit* cep = nullptr;
    QLineEdit* cepFirma = nullptr;

    QWidget* phones = SSTab1->addPage(QStringLiteral("&Telefones"));
    fieldCaption(phones, QStringLiteral("DDD/I"), 1800, 120, 1000);
    fieldCaption(phones, QStringLiteral("Número"), 2900, 120, 1400);
    const char* rows[] = {"Tel. Residência", "Tel. Celular", "Tel. Trabalho", "FAX Residência", "FAX Trabalho"};
    // Rows start at 480 and step by 420: 480, 900, 1320, 1740, 2160. The phone fields in the table
    // below use the same tops, so the step and the table have to change together.
    for (int i = 0; i < 5; ++i)
        fieldCaption(phones, QString::fromUtf8(rows[i]), 120, 480 + 420 * i, 1600);
    fieldCaption(phones, QStringLiteral("Ramal"), 4450, 1320, 700);
    auto* note = new QLabel(QStringLiteral("Obs: Deixe os campos DDD vazios caso o contato seja da sua cidade."), phones);
    note->setWordWrap(true);
    note->setGeometry(twipsRect(120, 2700, 6400, 600));

    QWidget* work = SSTab1->addPage(QStringLiteral("Tra&balho"));
    fieldCaption(work, QStringLiteral("Firma"), 120, 150);
    fieldCaption(work, QStringLiteral("Endereço"), 120, 570);
    fieldCaption(work, QStringLiteral("Bairro"), 120, 990);
    fieldCaption(work, QStringLiteral("Cidade"), 3700, 990, 700);
    fieldCaption(work, QStringLiteral("UF"), 120, 1410);
    fieldCaption(work, QStringLiteral("CEP"), 1900, 1410, 600);
    fieldCaption(work, QStringLiteral("País"), 120, 1830);

    QWidget* internet = SSTab1->addPage(QStringLiteral("&Internet"));
    fieldCaption(internet, QStringLiteral("NickName"), 120, 150);
    fieldCaption(internet, QStringLiteral("e-mail"), 120, 570);
    fieldCaption(internet, QStringLiteral("# ICQ"), 120, 990);
    fieldCaption(internet, QStringLiteral("HomePage"), 120, 1410);

    // The column names must match those of the table contatos letter for letter, the accent in
    // "país" included. Names go through fromUtf8, so the source has to stay in UTF-8. Adding a
    // field takes a row here, a member in the class and a place in m_tabOrder.
    const Field fields[] = {
        {&txtnome, "txtnome", personal, 1300, 150, 5200, "nome", 50, Enter},
        {&nascimento, "msknascimento", personal, 1300, 570, 1300, "nascimento", 10, Enter | Digits},
        {&Text7, "Text7", personal, 3400, 570, 600, "idade", 3, Enter | Digits},
        {&txtprofissao, "txtprofissão", personal, 1300, 990, 5200, "profissao", 40, Enter},
        {&txtendereco, "txtendereco", personal, 1300, 1410, 5200, "endereco", 80, Enter},
        {&txtbairro, "txtbairro", personal, 1300, 1830, 2250, "bairro", 25, Enter},
        {&txtcidade, "txtcidade", personal, 4400, 1830, 2100, "cidade", 30, Enter},
        {&txtuf, "txtuf", personal, 1300, 2250, 500, "uf", 2, Enter},
        {&cep, "mskcep", personal, 2500, 2250, 1300, "cep", 9, Enter},
        {&Text6, "Text6", personal, 1300, 2670, 2400, "país", 25, Enter},
        {&txtdddres, "txtdddres", phones, 1800, 480, 1000, "telddd", 9, Enter | Digits},
        {&mskTelres, "mskTelres", phones, 2900, 480, 1450, "telresid", 9, Enter | Digits},
        {&txtdddcel, "txtdddcel", phones, 1800, 900, 1000, "celddd", 9, Enter | Digits},
        {&txttelcel, "txttelcel", phones, 2900, 900, 1450, "telcel", 9, Enter | Digits},
        {&txtdddtrab, "txtdddtrab", phones, 1800, 1320, 1000, "teltrabddd", 9, Enter | Digits},
        {&mskTeltrab, "mskTeltrab", phones, 2900, 1320, 1450, "teltrab", 9, Enter | Digits},
        {&txtramal, "txtramal", phones, 5150, 1320, 700, "ramal", 4, Enter | Digits},
        {&txtdddfax1, "txtdddfax1", phones, 1800, 1740, 1000, "faxdddResid", 9, Enter},
        {&txtFaxResid, "txtFaxResid", phones, 2900, 1740, 1450, "faxResid", 9, Enter},
        {&txtdddFax2, "txtdddFax2", phones, 1800, 2160, 1000, "faxdddTrab", 9, Enter},
        {&txtFaxtrab, "txtFaxtrab", phones, 2900, 2160, 1450, "faxTrab", 9, Enter},
        {&txtFirma, "txtFirma", work, 1300, 150, 5200, "Firma", 50, Enter},
        {&txtEndFirma, "txtEndFirma", work, 1300, 570, 5200, "EnderFirma", 80, Enter},
        {&txtbairFirma, "txtbairFirma", work, 1300, 990, 2250, "BairFirma", 25, Enter},
        {&txtCidFirma, "txtCidFirma", work, 4400, 990, 2100, "CidFirma", 30, Enter},
        {&txtUfFirma, "txtUfFirma", work, 1300, 1410, 500, "ufFirma", 2, Enter},
        {&cepFirma, "mskCepFirma", work, 2500, 1410, 1300, "cepFirma", 9, Enter},
        {&txtpaiFirma, "txtpaiFirma", work, 1300, 1830, 2400, "PaisFirma", 25, Enter},
        {&Text1, "Text1", internet, 1300, 150, 2400, "nick", 17, Enter},
        {&Text2, "Text2", internet, 1300, 570, 5200, "email", 50, Enter},
        {&Text3, "Text3", internet, 1300, 990, 1400, "uin", 8, Enter | Digits},
        {&Text4, "Text4", internet, 1300, 1410, 5200, "hp", 80, Enter},
    };
    for (const Field& f : fields) {
        QLineEdit* edit = nullptr;
        // Rows are told apart by the address they store to, not by name. The masked fields already
        // exist with their masks set, which place relies on when it looks for an empty mask.
        if (f.member == &nascimento)
            edit = msknascimento;
        else if (f.member == &cep)
            edit = mskcep;
        else if (f.member == &cepFirma)
            edit = mskCepFirma;
        else
            edit = new QLineEdit;
        place(f, edit);
    }
    // The age is computed from the birth date; Tab passes it by.
    FieldKeys::computed(Text7);
    Check1 = makeControl<QCheckBox>(personal, "Check1", twipsRect(3800, 2670, 1800, 315));
    Check1->setText(QStringLiteral("Mala Direta"));
    Data1->bind(Check1, QStringLiteral("maladireta"));

    QWidget* comments = SSTab1->addPage(QStringLiteral("Co&mentários"));
    auto* interests = makeControl<QGroupBox>(comments, "Frame1", twipsRect(120, 120, 6400, 1800));
    interests->setTitle(QStringLiteral("Interesses"));
    auto* comment = makeControl<QGroupBox>(comments, "Frame2", twipsRect(120, 1980, 6400, 1800));
    comment->setTitle(QStringLiteral("Comentário"));
    Text5 = makeControl<TextBox>(interests, "Text5", twipsRect(90, 300, 6220, 1410));
    Text8 = makeControl<TextBox>(comment, "Text8", twipsRect(90, 300, 6220, 1410));
    for (QPlainTextEdit* box : {Text5, Text8}) {
        // Without this, Tab would type a tab character into the box and the keyboard user could
        // not leave it that way.
        box->setTabChangesFocus(true);
        limitText(box, 255);
    }
    Data1->bind(Text5, QStringLiteral("interesses"));
    Data1->bind(Text8, QStringLiteral("comentario"));

    // Outside the pages: the sign, the reminder mark and the work fields of the sign.
    txtsigno = makeControl<QLineEdit>(this, "txtsigno", twipsRect(4980, 4530, 1920, 315));
    FieldInput::limitLength(txtsigno, 15);
    Data1->bind(txtsigno, QStringLiteral("signo"));
    Check2 = makeControl<QCheckBox>(this, "Check2", twipsRect(4980, 4920, 1920, 315));
    Check2->setText(QStringLiteral("Lembrar data"));
    Data1->bind(Check2, QStringLiteral("niver"));
    // Neither field is bound to a column. They hold the day and the month that ComputeContactSign
    // takes from the birth date; two characters are enough for 31 and 12.
    txtDia = makeHidden<QLineEdit>(this, "txtDia");
    txtMes = makeHidden<QLineEdit>(this, "txtMes");
    txtDia->setMaxLength(2);
    txtMes->setMaxLength(2);

    // The buttons: Novo, Salvar, Cancelar, Sair from the left.
    struct Button { int index; const char* caption; int left; };
    // The index is the case number in Button1_Click, not the position on the form: "&Novo" stands
    // leftmost but has index 2. setEditing uses the same numbers, so renumbering a button touches
    // all three places.
    const Button buttons[] = {{2, "&Novo", 120}, {0, "&Salvar", 1320}, {1, "&Cancelar", 2520}, {3, "&Sair", 3720}};
    for (const Button& b : buttons) {
        auto* button = makeControl<QPushButton>(this, "button1", twipsRect(b.left, 4560, 1140, 420));
        button->setText(QString::fromUtf8(b.caption));
        button1.add(b.index, button);
        ButtonKeys::pressAtOnce(button);
    }
    button1.on(&QPushButton::clicked, [this](int i) { Button1_Click(i); });

    // The order of the fields as the user tabs through them.
    m_tabOrder = {txtnome, msknascimento, Text7, txtprofissao, txtendereco, txtbairro, txtcidade, txtuf,
                          mskcep, Text6, txtdddres, mskTelres, txtdddcel, txttelcel, txtdddtrab, mskTeltrab,
                          txtramal, txtdddfax1, txtFaxResid, txtdddFax2, txtFaxtrab, txtFirma, txtEndFirma,
                          txtbairFirma, txtCidFirma, txtUfFirma, mskCepFirma, txtpaiFirma, Text1, Text2, Text3,
                          Text4, Text5, Text8, button1(0), button1(1), button1(3), SSTab1->tabBar(), Check1, button1(2),
                          txtsigno, txtDia, txtMes, Check2};
    // The list is kept as a member because focusFirstField walks it too. Its order therefore
    // decides both where Tab goes and which field gets the focus when a row is opened.
    FocusChain::setOrder(m_tabOrder);

    msknascimento->installEventFilter(this);
    Text7->installEventFilter(this);

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
    setEditing(true);
}

void formDados::Form_Load()
{
    // The record source starts as the whole table. startEdit later narrows it to a single row with
    // a query on codigo.
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
    Data1->setRecordSource(QStringLiteral("contatos"));
    Resize1->setEnabled(true);
    Resize1->recordDesign();
    Resize1->applyNow();
}

void formDados::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    if (m_connection.isOpen())
        m_connection.close();
    // The closed handle is replaced by an empty one, so a later Form_Load begins afresh.
    m_connection = Database();
}

// Modes other than 0 pass without a question. cancelDialog has already settled the row before it
// calls unload, and "&Sair" is enabled only while the form is idle.
void formDados::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // The close box with a row pending: the user says what becomes of it.
    if (unloadMode == 0 && !settlePending())
        cancel = true;
}

bool formDados::settlePending()
{
    // Either condition is enough to go on: the form is idle, or the recordset has no add or edit
    // open.
    if (!m_editing || Data1->currentRecordset().editMode() == EditMode::None)
        return true;
    const int answer = Dialogs::msgBox(this, QStringLiteral("Salvar as alterações deste contato?"),
                                       Msg::YesNoCancel | Msg::Question, caption());
    // The answer Yes is only as good as the save: when the update fails, save returns false and
    // the caller keeps the form open with the typed data.
    if (answer == Msg::Yes)
        return save();
    if (answer == Msg::No) {
        cancel();
        return true;
    }
    return false;
}

bool formDados::cancelDialog()
{
    // Unlike settlePending, this separates a pending row with typed data from an untouched one.
    // The first is asked about, the second is dropped at once.
    const bool pending = m_editing && Data1->currentRecordset().editMode() != EditMode::None;
    if (pending && Data1->dataChanged()) {
        const int answer = Dialogs::msgBox(this, QStringLiteral("Salvar as alterações deste contato?"),
                                           Msg::YesNoCancel | Msg::Question | Msg::DefaultButton3, caption());
        if (answer == Msg::Yes) {
            // A failed save has already shown its message; the form stays so that the data can be
            // corrected.
            if (!save())
                return false;
        } else if (answer == Msg::No) {
            cancel();
        } else {
            return false;
        }
    } else if (pending) {
        cancel();
    }
    return unload();
}

// The one place that switches between pending and idle. Buttons 0 and 1 are the opposite of 2 and
// 3, so a new row cannot be started over a pending one from the buttons. Only the pages are
// disabled, not the tab bar, so the idle form can still be leafed through.
void formDados::setEditing(bool editing)
{
    m_editing = editing;
    button1(0)->setEnabled(editing);
    button1(1)->setEnabled(editing);
    button1(2)->setEnabled(!editing);
    button1(3)->setEnabled(!editing);
    // Idle: the fields show the form's current row but take no typing.
    for (int i = 0; i < SSTab1->count(); ++i)
        SSTab1->page(i)->setEnabled(editing);
    txtsigno->setEnabled(editing);
    Check2->setEnabled(editing);
}

bool formDados::startNew()
{
    Recordset& rs = Data1->recordset();
    if (!rs.addNew())
        return false;
    msknascimento->setText(QString());
    // With 0 here contactDeleted ignores the form, since a new row cannot be the contact that was
    // deleted.
    m_codigo = 0;
    // This has to precede focusFirstField, which skips disabled fields; in an idle form it would
    // find none.
    setEditing(true);
    focusFirstField();
    return true;
}

bool formDados::startEdit(const QString& codigo)
{
    bool ok = false;
    // Spaces around the key are allowed, so " 12 " opens contact 12; an empty text or "abc" fails
    // the conversion and returns before Data1 is touched.
    const qlonglong key = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    Data1->setRecordSource(QStringLiteral("select * from contatos where codigo=?"), {key});
    // The query may run and still find nothing, so both the refresh and the presence of a row are
    // tested before the edit begins.
    if (!Data1->refresh() || !Data1->recordset().hasCurrentRecord())
        return false;
    if (!Data1->recordset().edit())
        return false;
    // Set only once the edit is open, so that m_codigo names a contact this form really holds.
    m_codigo = key;
    setEditing(true);
    focusFirstField();
    return true;
}

void formDados::contactDeleted(qlonglong codigo)
{
    // The form may hold a new row or another contact; in both cases the deletion does not concern
    // it.
    if (m_codigo == 0 || m_codigo != codigo)
        return;
    Recordset& rs = Data1->currentRecordset();
    if (rs.isOpen() && rs.editMode() == EditMode::InProgress)
        rs.cancelUpdate();
    Data1->setReadOnly(true);
    unload();
}

void formDados::focusFirstField()
{
    const QWidget* page = SSTab1->currentWidget();
    // m_tabOrder runs over all pages and the buttons, so the ancestor test narrows it to the page
    // shown. On the first page this reaches txtnome, on the comments page Text5. If nothing fits,
    // the focus stays where it is.
    for (QWidget* w : std::as_const(m_tabOrder))
        if (page && page->isAncestorOf(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void formDados::Button1_Click(int index)
{
    // The result of save is not needed here: on failure it has shown its message and left the form
    // in editing.
    switch (index) {
    case 0: save(); break;
    case 1: cancel(); break;
    case 2:
        startNew();
        break;
    case 3: unload(); break;
    default: break;
    }
}

bool formDados::save()
{
    // An empty nickname takes the contact's name. Like the derived fields below, it must be in its
    // bound box before update runs.
    if (Text1->text().isEmpty())
        Text1->setText(txtnome->text());
    // A save that never left the date (Alt+S from it, the close box) still
    // stores the sign and the age of the date shown.
    deriveFromBirthDate();
    Recordset& rs = Data1->recordset();
    if (!rs.update()) {
        const Db::ErrorCode code = rs.lastErrorCode();
        // UpdateWithoutEdit means that no add or edit was open, so there was nothing to store. It
        // is not reported, and the form goes idle as after a normal save.
        if (code != Db::ErrorCode::UpdateWithoutEdit) {
            Dialogs::msgBox(this, QStringLiteral("O contato não foi salvo.\r\n") + rs.lastError(), Msg::Critical);
            return false;
        }
    }
    Data1->refresh();
    setEditing(false);
    SSTab1->setCurrentIndex(0);
    // The book shows the saved data; it is not loaded for it.
    if (auto* book = Forms::loaded<formContatos>())
        book->Data1->refresh();
    return true;
}

void formDados::cancel()
{
    // The pending row is dropped first; updateControls then refills the boxes from the recordset
    // and so replaces what was typed.
    Data1->recordset().cancelUpdate();
    Data1->updateControls();
    setEditing(false);
    SSTab1->setCurrentIndex(0);
}

void formDados::ComputeContactSign()
{
    const QString text = msknascimento->text();
    if (!ContactRecord::birthDate(text)) {
        txtsigno->clear();
        return;
    }
    const QDate born = *ContactRecord::birthDate(text);
    // Day and month are written without leading zeros: 5 March gives "5" and "3".
    txtDia->setText(QString::number(born.day()));
    txtMes->setText(QString::number(born.month()));
    txtsigno->setText(ContactRecord::sign(text));
}

// The handler for focus on the age box is called directly, so the age is computed without the
// focus having to go there.
void formDados::deriveFromBirthDate()
{
    ComputeContactSign();
    Text7_GotFocus();
}

void formDados::Text7_GotFocus()
{
    // The age is reckoned for the current day and goes into a bound box, so a save stores it as it
    // stood on that day.
    if (const auto age = ContactRecord::age(msknascimento->text(), Clock::today()))
        Text7->setText(QString::number(*age));
}

bool formDados::eventFilter(QObject* watched, QEvent* e)
{
    // Qt also sends FocusOut when the window loses activation, so this can run without the user
    // moving to another field. Repeating it is harmless: sign and age depend only on the date and
    // the day.
    if (watched == msknascimento && e->type() == QEvent::FocusOut) {
        // Tab no longer stops in the age box, so leaving the date shows the age too.
        deriveFromBirthDate();
    }
    else if (watched == Text7 && e->type() == QEvent::FocusIn && !FieldSelection::cameBack(Text7))
        Text7_GotFocus();
    // The event is watched, not consumed; the base class and the field itself still get it.
    return Form::eventFilter(watched, e);
}
