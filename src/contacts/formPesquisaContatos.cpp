/*
 * Runs the dialog that either searches the contacts or prints a listing, the window caption
 * deciding which of the two "&Ok" does. For a search, Combo1 picks a kind and brings its input
 * panel to the front; search then turns the input into an SQL source, hands it to the contacts
 * book and closes the dialog if rows were found. For printing, the chosen option becomes a
 * statement stored as a named query, which a report file then reads. The two age boxes and their
 * bars share m_min, m_max and a few flags, which keep the range in order and hold its message back
 * until the mouse button is up.
 */
#include "contacts/formPesquisaContatos.h"

#include "contacts/ContactSearches.h"
#include "contacts/formContatos.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/SimpleCombo.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/reports/Reports.h"
#include "shared/modShared.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <functional>
#include <utility>

namespace {

// These two captions are also the mode switch: ctbok_Click compares the window caption with them.
// Whoever opens the dialog must set one of them exactly, dots included; under the caption given in
// the constructor "&Ok" does nothing.
const QString kSearchMode = QStringLiteral("Pesquisar Contatos");
const QString kPrintMode = QStringLiteral("Imprimir...");
const QString kAgeMessage = QStringLiteral("A idade máxima não pode ser menor do que a idade mínima!");
const QString kNotFound = QStringLiteral("Não foi encontrado nenhum valor correspondente !");

// The field searched and the prompt of each text kind.
struct TextKind {
    // kind is both the text of the list entry and the key for the lookup, so it must equal the
    // entry in ContactSearches::kinds(), accents included. field is the column handed to byText.
    const char* kind;
    const char* field;
    const char* prompt;
};
const TextKind kTextKinds[] = {
    {"Interesse", "interesses", "Digite o Interesse:"},
    {"Profissão", "profissao", "Digite a Profissão:"},
    {"Cidade", "cidade", "Digite a Cidade:"},
    {"Bairro", "bairro", "Digite o Bairro:"},
};

// Null for the kinds that have a panel of their own and for unknown text, so the callers test it
// last, after those kinds. The pointer leads into the static table and stays valid.
const TextKind* textKind(const QString& kind)
{
    for (const TextKind& k : kTextKinds)
        if (kind == QString::fromUtf8(k.kind))
            return &k;
    return nullptr;
}

// An age's up-and-down bar: the upper arrow, the Up key and the wheel turned
// up raise the age, and the thumb climbs with it. A plain vertical scroll
// bar does all of these the other way round.
class AgeBar final : public QScrollBar {
public:
    explicit AgeBar(QWidget* parent)
        : QScrollBar(Qt::Vertical, parent)
    {
        setInvertedAppearance(true);
        setInvertedControls(true);
        // actionTriggered comes after the slider position is moved but before the value follows
        // it, so the handler can still replace the step. It turns the direction round: at 20, a
        // single step "Sub" sets 21 and "Add" sets 19. Dragging the thumb falls to the default and
        // keeps its own position. setSliderPosition holds the result within the range.
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
            int step = 0;
            switch (action) {
            case SliderSingleStepAdd: step = -singleStep(); break;
            case SliderSingleStepSub: step = singleStep(); break;
            case SliderPageStepAdd: step = -pageStep(); break;
            case SliderPageStepSub: step = pageStep(); break;
            default: return;
            }
            // The value is not yet taken: the position set here is the one taken.
            setSliderPosition(value() + step);
        });
    }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        // The wheel event is passed on as a copy with both deltas negated, which turns its
        // direction round. Whether the copy was accepted is carried back to the original, since Qt
        // reads it there to decide if the parent gets the event.
        QWheelEvent turned(e->position(), e->globalPosition(), -e->pixelDelta(), -e->angleDelta(), e->buttons(),
                           e->modifiers(), e->phase(), e->inverted(), e->source());
        QScrollBar::wheelEvent(&turned);
        e->setAccepted(turned.isAccepted());
    }

    // While an arrow or the thumb is held, the bar keeps stepping: a message
    // opened then would take the release and leave it stepping under the box.
    void mousePressEvent(QMouseEvent* e) override
    {
        // Set before the base class handles the press: an arrow steps at once, and the
        // valueChanged that follows already asks held().
        m_held = true;
        QScrollBar::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The base class goes first and stops the repeated stepping; only then is the flag cleared
        // and the callback run. A message box opened by the callback therefore finds the bar at
        // rest.
        QScrollBar::mouseReleaseEvent(e);
        m_held = false;
        if (released)
            released();
    }

public:
    bool held() const { return m_held; }
    // Called after every mouse release once it is set; it may be empty, so it is tested before the
    // call.
    std::function<void()> released;

private:
    bool m_held = false;
};

// The cast is unchecked. It holds for VScroll1 and VScroll2 because both are made by ageBar; a
// plain QScrollBar must not be passed.
AgeBar* asAgeBar(QScrollBar* bar) { return static_cast<AgeBar*>(bar); }

// The start value of 20 matches the "20" written into both age boxes. It is set before the bars
// are connected, so no change handler runs while the dialog is being built.
QScrollBar* ageBar(QWidget* parent, const char* name, const QRect& r)
{
    auto* bar = makeControl<AgeBar>(parent, name, r);
    bar->setRange(1, 100);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(20);
    return bar;
}

} // namespace

formPesquisaContatos::formPesquisaContatos()
{
    setObjectName(QStringLiteral("formPesquisaContatos"));
    setCaption(QStringLiteral("Selecionar Contatos"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));

    Frame1 = makeControl<QFrame>(this, "Frame1", twipsRect(120, 60, 4980, 3000));
    Label1 = makeControl<QLabel>(Frame1, "Label1", twipsRect(120, 120, 1800, 255));
    Label1->setText(QStringLiteral("Escolha um campo:"));
    Combo1 = makeControl<SimpleCombo>(Frame1, "Combo1", twipsRect(120, 390, 1800, 2100));
    Combo1->addItems(ContactSearches::kinds());
    Label2 = makeControl<QLabel>(Frame1, "Label2", twipsRect(2100, 120, 2760, 255));
    Text1 = makeControl<QLineEdit>(Frame1, "Text1", twipsRect(2100, 390, 2760, 315));
    // Stays closed to typing until Combo1_Click meets one of the kinds that search by free text.
    Text1->setEnabled(false);

    Frameniver = makeControl<QGroupBox>(Frame1, "Frameniver", twipsRect(2100, 840, 2760, 1650));
    Frameniver->setTitle(QStringLiteral("Aniversariantes:"));
    Option1 = makeControl<QRadioButton>(Frameniver, "Option1", twipsRect(120, 300, 1200, 255));
    Option1->setText(QStringLiteral("Mês"));
    Option2 = makeControl<QRadioButton>(Frameniver, "Option2", twipsRect(1440, 300, 1200, 255));
    Option2->setText(QStringLiteral("Hoje"));
    Combo2 = makeControl<QComboBox>(Frameniver, "Combo2", twipsRect(120, 720, 2520, 315));
    Combo2->setEditable(true);
    // The box accepts typed text, but nothing typed joins the list. The searches therefore check
    // the text against the known names before they use it.
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems(ContactSearches::monthNames());
    // Filling an empty combo box selects its first entry, so the text is cleared afterwards to
    // start blank.
    Combo2->setEditText({});

    Fraidade = makeControl<QGroupBox>(Frame1, "Fraidade", twipsRect(2100, 840, 2760, 1650));
    Fraidade->setTitle(QStringLiteral("Idade:"));
    Label3 = makeControl<QLabel>(Fraidade, "Label3", twipsRect(120, 300, 1200, 255));
    Label3->setText(QStringLiteral("Mínima"));
    txtmin = makeControl<QLineEdit>(Fraidade, "txtmin", twipsRect(120, 600, 720, 315));
    VScroll2 = ageBar(Fraidade, "VScroll2", twipsRect(840, 600, 255, 315));
    Label4 = makeControl<QLabel>(Fraidade, "Label4", twipsRect(1440, 300, 1200, 255));
    Label4->setText(QStringLiteral("Máxima"));
    txtmax = makeControl<QLineEdit>(Fraidade, "txtmax", twipsRect(1440, 600, 720, 315));
    VScroll1 = ageBar(Fraidade, "VScroll1", twipsRect(2160, 600, 255, 315));
    for (QLineEdit* age : {txtmin, txtmax}) {
        age->setMaxLength(3);
        age->setText(QStringLiteral("20"));
        age->installEventFilter(this);
    }

    fraSigno = makeControl<QGroupBox>(Frame1, "fraSigno", twipsRect(2100, 840, 2760, 1650));
    fraSigno->setTitle(QStringLiteral("Signo:"));
    ComboSigno = makeControl<QComboBox>(fraSigno, "ComboSigno", twipsRect(120, 480, 2520, 315));
    ComboSigno->setEditable(true);
    ComboSigno->setInsertPolicy(QComboBox::NoInsert);
    ComboSigno->addItems(ContactSearches::signNames());
    ComboSigno->setEditText({});
    for (QGroupBox* part : {Frameniver, Fraidade, fraSigno}) {
        // The three panels share one rectangle and lie on top of each other. The filled background
        // lets the front one hide the others, and Combo1_Click both raises and enables the one
        // that is wanted.
        part->setAutoFillBackground(true);
        part->setEnabled(false);
    }

    Frame2 = makeControl<QGroupBox>(this, "Frame2", twipsRect(120, 60, 4980, 3000));
    Frame2->setTitle(QStringLiteral("Opções de Impressão:"));
    const char* printCaptions[] = {"Dossiê  ", "Telefones", "Mala-direta", "Aniversariantes >>"};
    // The index is the option number used later by Optprint_Click and PrintContactListing. Options
    // are 480 apart, which puts the fourth at 420 + 3 * 480 = 1860, level with Combo3, the month
    // that belongs to it.
    for (int i = 0; i < 4; ++i) {
        auto* option = makeControl<QRadioButton>(Frame2, "Optprint", twipsRect(240, 420 + i * 480, 2160, 315));
        option->setText(QString::fromUtf8(printCaptions[i]));
        Optprint.add(i, option);
    }
    Combo3 = makeControl<QComboBox>(Frame2, "Combo3", twipsRect(2520, 420 + 3 * 480, 2160, 315));
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo3->addItems(ContactSearches::monthNames());
    Frame1->setAutoFillBackground(true);
    Frame2->setAutoFillBackground(true);
    // The search and the print frame occupy the same rectangle, so their stacking decides which
    // one is seen.
    ZOrder::asDesigned({Frame1, Frame2});

    const char* buttonCaptions[] = {"&Ok", "&Cancela"};
    for (int i = 0; i < 2; ++i) {
        auto* button = makeControl<QPushButton>(this, "ctbok", twipsRect(2520 + i * 1320, 3210, 1200, 375));
        button->setText(QString::fromUtf8(buttonCaptions[i]));
        ctbok.add(i, button);
    }
    Text2 = makeHidden<QLineEdit>(this, "Text2");
    Text3 = makeHidden<QLineEdit>(this, "Text3");

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    ctbok(0)->setDefault(true);
    ctbok.on(&QPushButton::clicked, [this](int i) { ctbok_Click(i); });
    // clicked comes from the user and not from setChecked. That is why Form_Load, which checks
    // option 0 in code, sets the state of Combo3 itself.
    Optprint.on(&QRadioButton::clicked, [this](int i) { Optprint_Click(i); });
    connect(Combo1, &SimpleCombo::clicked, this, &formPesquisaContatos::Combo1_Click);
    connect(Option1, &QRadioButton::clicked, this, &formPesquisaContatos::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &formPesquisaContatos::Option2_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &formPesquisaContatos::VScroll1_Change);
    connect(VScroll2, &QScrollBar::valueChanged, this, &formPesquisaContatos::VScroll2_Change);
    for (QScrollBar* bar : {VScroll1, VScroll2}) {
        asAgeBar(bar)->released = [this] {
            // The flag is cleared before the check runs, so a release arriving while the message
            // is open does not start a second check.
            if (std::exchange(m_checkOnRelease, false))
                CheckAgeRange();
        };
    }
}

void formPesquisaContatos::Form_Load()
{
    Resize1->setEnabled(true);
    BuildTodayDayMonth();
    Optprint(0)->setChecked(true);
    Combo3->setEnabled(false);
    Combo3->setEditText({});
}

void formPesquisaContatos::Form_Activate()
{
    modShared::AboutOpenedFromBook = false;
}

// PrintContactListing leaves its connection open, after a failure too; it is closed here.
void formPesquisaContatos::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    m_printBook.close();
    Resize1->setEnabled(false);
}

// Builds the day and month that the search for today's birthdays uses. On 7 March, Text3 takes "7"
// and Text2 becomes "07/"; then Text3 takes "3" and Text2 grows to "07/03/". The zeros and the
// final slash make it the beginning of a date written dd/mm/yyyy.
void formPesquisaContatos::BuildTodayDayMonth()
{
    // Computed once: a dialog left open past midnight keeps its day.
    const QDate today = Clock::today();
    Text3->setText(QString::number(today.day()));
    Text2->setText(QStringLiteral("%1/").arg(Text3->text().toInt(), 2, 10, QLatin1Char('0')));
    Text3->setText(QString::number(today.month()));
    Text2->setText(Text2->text() + QStringLiteral("%1/").arg(Text3->text().toInt(), 2, 10, QLatin1Char('0')));
}

void formPesquisaContatos::clearOptions(std::initializer_list<QRadioButton*> options)
{
    for (QRadioButton* o : options) {
        // A checked radio button in an exclusive group cannot be unchecked, so the exclusion is
        // lifted for the moment and then put back.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void formPesquisaContatos::Combo1_Click()
{
    const QString kind = Combo1->text();
    // Chosen with the arrows: the focus stays in the list and no other list
    // drops down over it, so the next arrow goes on in it.
    const bool byKeys = Combo1->choosingByKeys();
    // m_kind remembers the last kind that really came from the list. search compares it with the
    // text in the box to tell a chosen kind from one merely typed.
    if (ContactSearches::kinds().contains(kind))
        m_kind = kind;
    if (kind == QLatin1String("Aniversariantes")) {
        Text1->clear();
        Text1->setEnabled(false);
        Frameniver->setEnabled(true);
        Fraidade->setEnabled(false);
        fraSigno->setEnabled(false);
        Option1->setEnabled(true);
        // setChecked does not emit clicked, so Option1_Click does not run and the month box is
        // prepared here instead.
        Option1->setChecked(true);
        Option2->setEnabled(true);
        Combo2->setEnabled(true);
        ZOrder::bringToFront(Frameniver);
        Label2->clear();
        Combo2->setEditText(QStringLiteral("Janeiro"));
        if (!byKeys)
            DropDownMonth();
        // Comes after the list has dropped down and replaces the "Janeiro" set above, so the box
        // ends up on the current month.
        SelectCurrentMonth();
    } else if (kind == QLatin1String("Signo")) {
        Text1->clear();
        Text1->setEnabled(false);
        fraSigno->setEnabled(true);
        Frameniver->setEnabled(false);
        Fraidade->setEnabled(false);
        ZOrder::bringToFront(fraSigno);
        Label2->clear();
        // The birthday options are emptied whenever another panel of choices or a text kind takes
        // over; coming back to birthdays checks Option1 again.
        clearOptions({Option1, Option2});
        Option1->setEnabled(false);
        Option2->setEnabled(false);
        if (!byKeys)
            DropDownSign();
        ComboSigno->setEditText(QStringLiteral("Aquário"));
        Combo2->setEnabled(false);
        Combo2->setEditText({});
    } else if (kind == QLatin1String("Idade")) {
        Text1->clear();
        Text1->setEnabled(false);
        Frameniver->setEnabled(false);
        Fraidade->setEnabled(true);
        fraSigno->setEnabled(false);
        ZOrder::bringToFront(Fraidade);
        Label2->clear();
    } else if (const TextKind* k = textKind(kind)) {
        // Only the text kinds open Text1, and the prompt over it comes from the table row that was
        // found.
        Text1->setEnabled(true);
        if (!byKeys)
            Text1->setFocus();
        Frameniver->setEnabled(false);
        Fraidade->setEnabled(false);
        fraSigno->setEnabled(false);
        clearOptions({Option1, Option2});
        Option1->setEnabled(false);
        Option2->setEnabled(false);
        Combo2->setEnabled(false);
        Combo2->setEditText({});
        Label2->setText(QString::fromUtf8(k->prompt));
    }
}

void formPesquisaContatos::Option1_Click()
{
    Combo2->setEnabled(true);
    Combo2->setEditText(QStringLiteral("Janeiro"));
}

void formPesquisaContatos::Option2_Click()
{
    // The search for today takes its pattern from Text2, so the month box is emptied and closed.
    Combo2->setEditText({});
    Combo2->setEnabled(false);
}

void formPesquisaContatos::SelectCurrentMonth()
{
    // Months count from 1 and the list from 0: in March the index is 2.
    Combo2->setEditText(ContactSearches::monthNames().value(Clock::today().month() - 1));
}

// A hidden list cannot drop down; the dialog is shown when the user chooses.
void formPesquisaContatos::DropDownMonth()
{
    if (Combo2->isVisible())
        Combo2->showPopup();
}

void formPesquisaContatos::DropDownSign()
{
    if (ComboSigno->isVisible())
        ComboSigno->showPopup();
}

void formPesquisaContatos::DropDownPrintMonth()
{
    if (Combo3->isVisible())
        Combo3->showPopup();
}

bool formPesquisaContatos::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtmin || watched == txtmax) {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const QString text = key->text();
            // Only printable characters and Backspace are judged. Tab, the arrows and control
            // combinations pass, the paste key among them, so letters can still get in that way;
            // readAge then puts the last good number back.
            const bool character = !text.isEmpty() && (text[0].isPrint() || key->key() == Qt::Key_Backspace);
            const bool allowed = key->key() == Qt::Key_Backspace
                || (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'));
            if (character && !allowed) {
                Dialogs::beep();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // The message box taking the focus is not leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // A focus lost to another window or to a popup is skipped. Otherwise the message shown
            // by CheckAgeRange would trigger the next check by opening.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                CheckAgeRange();
        }
    }
    return Form::eventFilter(watched, e);
}

void formPesquisaContatos::VScroll1_Change()
{
    // Records which end was moved last, because CheckAgeRange adjusts that one when the range is
    // inverted. VScroll1 belongs to the maximum, VScroll2 to the minimum.
    m_maxScrolledLast = true;
    txtmax->setText(QString::number(VScroll1->value()));
    checkAgesOnceReleased(VScroll1);
}

void formPesquisaContatos::VScroll2_Change()
{
    m_maxScrolledLast = false;
    txtmin->setText(QString::number(VScroll2->value()));
    checkAgesOnceReleased(VScroll2);
}

void formPesquisaContatos::checkAgesOnceReleased(QScrollBar* bar)
{
    // With the mouse button down the check is only noted, and the released callback carries it
    // out. Changes from the keyboard or the wheel come with no button held and are checked at
    // once.
    if (asAgeBar(bar)->held())
        m_checkOnRelease = true;
    else
        CheckAgeRange();
}

// Reads one age and keeps it as the last good value. If the box is empty or not a number, the kept
// value is written back and returned: with 35 kept, an emptied box shows 35 again.
int formPesquisaContatos::readAge(QLineEdit* field, int& kept)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok) {
        field->setText(QString::number(kept));
        return kept;
    }
    kept = value;
    return value;
}

void formPesquisaContatos::CheckAgeRange()
{
    const int minimum = readAge(txtmin, m_min);
    const int maximum = readAge(txtmax, m_max);
    // Equal ages are a valid range. The flag stops a nested call, made while the message is open,
    // from showing a second one.
    if (minimum <= maximum || m_checkingAges)
        return;
    // One message for one inverted range, whatever the box does to the focus.
    m_checkingAges = true;
    Dialogs::beep();
    Dialogs::msgBox(this, kAgeMessage, Msg::Information);
    m_checkingAges = false;
    // The end moved last gives way to the other. With minimum 30 and maximum 20, the maximum
    // becomes 30 if its bar was the last one used; otherwise the minimum becomes 20.
    if (m_maxScrolledLast)
        txtmax->setText(txtmin->text());
    else
        txtmin->setText(txtmax->text());
    // Read once more so that m_min and m_max follow the corrected boxes; the bar below is set from
    // them.
    readAge(txtmin, m_min);
    readAge(txtmax, m_max);
    // The arrows step on from the value put back, not from the one refused.
    QScrollBar* used = m_maxScrolledLast ? VScroll1 : VScroll2;
    // Blocks valueChanged until the method returns. Without it, setting the bar would enter its
    // change handler and start the check over again.
    const QSignalBlocker quiet(used);
    used->setValue(m_maxScrolledLast ? m_max : m_min);
}

void formPesquisaContatos::ctbok_Click(int index)
{
    if (index == 0) {
        if (caption() == kSearchMode)
            search();
        else if (caption() == kPrintMode)
            PrintContactListing();
    } else if (index == 1) {
        formContatos& book = Forms::get<formContatos>();
        ZOrder::bringToFront(book.ctbpesquisa);
        // Cancelling gives the book its full list back, so an earlier search does not stay in
        // force. The dialog closes only when the book has taken the list.
        if (book.showContacts({ContactSources::all(), {}}))
            unload();
    }
}

// Passes a source to the book and reports whether it was taken. On false the callers stop, leaving
// the dialog open with its input.
bool formPesquisaContatos::showInBook(const QString& sql, const QVariantList& params)
{
    return Forms::get<formContatos>().showContacts({sql, params});
}

void formPesquisaContatos::search()
{
    const QString kind = Combo1->text();
    // A name typed over the list and never chosen has set nothing up: its
    // field took no typing, so its search would run on nothing the user gave.
    if (kind.isEmpty() || kind != m_kind) {
        Dialogs::msgBox(this, QStringLiteral("Escolha um campo da lista."), Msg::Information);
        Combo1->setFocus();
        return;
    }
    if (kind == QLatin1String("Aniversariantes")) {
        // "Hoje" uses the day and month built when the dialog was loaded, while "Mês" reads the
        // month box.
        if (Option2->isChecked()) {
            const ContactSources::Source today = ContactSearches::byBirth(Text2->text());
            // Today's birthdays close the dialog whatever they found.
            if (showInBook(today.sql, today.params))
                unload();
        } else if (Option1->isChecked()) {
            SearchBirthdaysOfMonth();
        }
    } else if (kind == QLatin1String("Signo")) {
        SearchBySign();
    } else if (kind == QLatin1String("Idade")) {
        const int maximum = readAge(txtmax, m_max);
        const int minimum = readAge(txtmin, m_min);
        // Here the range is refused, not corrected: the boxes keep their numbers and the focus
        // goes to the maximum. Equal ages pass, so 30 to 30 finds those aged 30.
        if (maximum < minimum) {
            Dialogs::beep();
            Dialogs::msgBox(this, kAgeMessage, Msg::Information);
            txtmax->setFocus();
            return;
        }
        const ContactSources::Source ages = ContactSearches::byAge(minimum, maximum);
        if (showInBook(ages.sql, ages.params))
            CheckContactResult();
    } else if (const TextKind* k = textKind(kind)) {
        m_term = Text1->text();
        // The column comes from the fixed table and only the term from the user; the two reach
        // byText as separate arguments.
        const ContactSources::Source found = ContactSearches::byText(QString::fromUtf8(k->field), m_term);
        if (showInBook(found.sql, found.params))
            CheckContactResult();
    }
}

void formPesquisaContatos::SearchBirthdaysOfMonth()
{
    // The box can be typed in, so its text may be no month at all. In that case there is no
    // pattern and the search does not start.
    const auto pattern = ContactSearches::monthPattern(Combo2->currentText());
    if (!pattern)
        return;
    m_term = *pattern;
    const ContactSources::Source born = ContactSearches::byBirth(m_term);
    if (showInBook(born.sql, born.params))
        CheckContactResult();
}

void formPesquisaContatos::SearchBySign()
{
    const QString sign = ComboSigno->currentText();
    // The typed text must equal a name in the list, accents included; anything else leaves the
    // dialog as it was.
    if (!ContactSearches::signNames().contains(sign))
        return;
    m_term = sign;
    const ContactSources::Source found = ContactSearches::bySign(sign);
    if (showInBook(found.sql, found.params))
        CheckContactResult();
}

void formPesquisaContatos::CheckContactResult()
{
    formContatos& book = Forms::get<formContatos>();
    // A negative position means that the book has no current row, so nothing was found. The dialog
    // stays open for another try.
    if (book.Data1->recordset().absolutePosition() < 0) {
        Dialogs::msgBox(this, kNotFound, Msg::Information);
        return;
    }
    // The dialog goes before the book is shown, and from here on only the book is used.
    unload();
    book.showModeless(Forms::OwnsItself);
}

void formPesquisaContatos::Optprint_Click(int index)
{
    if (index >= 0 && index <= 2) {
        Combo3->setEnabled(false);
        Combo3->setEditText({});
    } else if (index == 3) {
        // The birthday listing is the one that needs a month, so only option 3 opens the box; the
        // others empty it.
        Combo3->setEnabled(true);
        Combo3->setEditText(QStringLiteral("Janeiro"));
        DropDownPrintMonth();
    }
}

void formPesquisaContatos::PrintContactListing()
{
    int option = -1;
    for (int i : Optprint.indices())
        if (Optprint(i)->isChecked()) {
            option = i;
            break;
        }
    if (option < 0)
        return;

    // The statement first: nothing is stored or printed for a listing that cannot be made.
    QString statement;
    switch (option) {
    case 0: {
        bool ok = false;
        // The dossier prints the contact now shown in the book, whose key is read from the book's
        // own Text1. Converting it to a number first means that only a number goes into the
        // statement.
        const qint64 key = Forms::get<formContatos>().Text1->text().trimmed().toLongLong(&ok);
        if (!ok) {
            Dialogs::msgBox(this, QStringLiteral("Nenhum contato selecionado."), Msg::Information);
            return;
        }
        statement = ContactSearches::dossierStatement(key);
        break;
    }
    case 1: statement = ContactSearches::phonesStatement(); break;
    case 2: statement = ContactSearches::mailingStatement(); break;
    // Reached by option 3. The month text is checked here, before the database is opened.
    default: {
        const auto pattern = ContactSearches::monthPattern(Combo3->currentText());
        if (!pattern) {
            Dialogs::msgBox(this, QStringLiteral("Escolha um mês da lista."), Msg::Information);
            return;
        }
        statement = ContactSearches::birthdaysStatement(*pattern);
        break;
    }
    }

    const ContactSearches::Listing listing = ContactSearches::listing(option);
    // The lambda returns nothing, so "return failed(...)" shows the message and leaves this method
    // in one statement. The dialog stays open after it.
    const auto failed = [this](const QString& why) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível imprimir a listagem.") + QStringLiteral("\r\n") + why, Msg::Critical);
    };
    m_printBook = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!m_printBook.isOpen())
        return failed(m_printBook.lastError());
    // The query keeps one name per listing, so the one stored by an earlier print has to be
    // deleted before it can be created with the new statement.
    if (m_printBook.hasQueryDef(listing.query) && !m_printBook.deleteQueryDef(listing.query))
        return failed(m_printBook.lastError());
    if (!m_printBook.createQueryDef(listing.query, statement))
        return failed(m_printBook.lastError());
    QString why;
    // The report reads the stored query by name, so the query must exist by now. The dialog closes
    // only after a successful print.
    if (!Reports::printStoredQuery(this, m_printBook, listing.query, Paths::inProgramFolder(listing.reportFile), &why))
        return failed(why);
    unload();
}
