/*
 * Runs one window that serves both to search and to print, for the agenda and for the finance
 * book. The window caption selects the mode: ctbok_Click() compares it with fixed texts and picks
 * the action. checkDates() turns the two date boxes into m_from and m_to, the checked options
 * become a filter, and the resulting query goes to the agenda's data control, to the finance book
 * or into a stored query for a report. A calendar can fill either date; while it is open, the
 * resizer is off and the window places its controls itself.
 */
#include "finance/formPesquisas.h"

#include "agenda/formAgenda.h"
#include "finance/FinanceTotals.h"
#include "finance/formContabil.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/FocusChain.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/reports/Reports.h"
#include "shared/modShared.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These texts are compared with the window caption, so a caller must set exactly one of them. With
// any other caption the first button does nothing and the second just closes the window.
const QString kSearchAgenda = QStringLiteral("Pesquisar Agenda");
const QString kSearchFinance = QStringLiteral("Pesquisar Contabilidade");
const QString kSearchDiary = QStringLiteral("Pesquisar Diário");
const QString kPrintAgenda = QStringLiteral("Imprimir Agenda");
const QString kPrintFinance = QStringLiteral("Imprimir Contabilidade");

// Clears a radio button without running its handler, even the last one of its group.
void unselect(QRadioButton* option)
{
    const bool blocked = option->blockSignals(true);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the change.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
    option->blockSignals(blocked);
}

// Qt groups exclusive radio buttons by their parent, so the parent given here decides which
// options switch each other off.
QRadioButton* option(QWidget* parent, const char* name, const char* caption, const QRect& r)
{
    auto* o = makeControl<QRadioButton>(parent, name, r);
    o->setText(QString::fromUtf8(caption));
    return o;
}

} // namespace

formPesquisas::formPesquisas()
{
    setObjectName(QStringLiteral("formPesquisas"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));

    // The diary's frame first: by design it lies above the date frame,
    // which every caller brings forward.
    Frame3 = makeControl<QFrame>(this, "Frame3", twipsRect(120, 60, 4515, 2190));
    Frame1 = makeControl<QGroupBox>(Frame3, "Frame1", twipsRect(120, 120, 4275, 855));
    Frame1->setTitle(QStringLiteral("Procurar em:"));
    Option1.add(0, option(Frame1, "Option1", "Texto", twipsRect(240, 360, 1500, 255)));
    Option1.add(1, option(Frame1, "Option1", "Assunto", twipsRect(2040, 360, 1500, 255)));
    Option1(0)->setChecked(true);
    lbldiario = makeControl<QLabel>(Frame3, "lbldiario", twipsRect(120, 1140, 4275, 255));
    lbldiario->setText(QStringLiteral("Texto Contém:"));
    Text2 = makeControl<QLineEdit>(Frame3, "Text2", twipsRect(120, 1440, 4275, 315));

    // Same rectangle as Frame3: the two frames cover each other and the one in front is the page
    // the user sees. The three "Mostrar:" frames inside Frame2 work the same way.
    Frame2 = makeControl<QFrame>(this, "Frame2", twipsRect(120, 60, 4515, 2190));
    Label4 = makeControl<QLabel>(Frame2, "Label4", twipsRect(120, 150, 1200, 255));
    Label4->setText(QStringLiteral("Data Inicial:"));
    mskinicio = makeControl<MaskedField>(Frame2, "mskinicio", twipsRect(1320, 105, 1320, 315));
    ctbDataI = makeControl<ToolButton>(Frame2, "ctbDataI", twipsRect(2700, 90, 360, 345));
    Label3 = makeControl<QLabel>(Frame2, "Label3", twipsRect(120, 570, 1200, 255));
    Label3->setText(QStringLiteral("Data Final:"));
    mskfinal = makeControl<MaskedField>(Frame2, "mskfinal", twipsRect(1320, 525, 1320, 315));
    ctbDataF = makeControl<ToolButton>(Frame2, "ctbDataF", twipsRect(2700, 510, 360, 345));
    for (ToolButton* b : {ctbDataI, ctbDataF}) {
        b->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("calendario.ico"))));
        b->setHint(QStringLiteral("Calendário"));
    }
    // Masked as every date box of the suite.
    for (MaskedField* field : {mskinicio, mskfinal}) {
        field->setEditMask(QStringLiteral("99/99/9999"));
        field->setPromptChar(QLatin1Char('_'));
        field->setMaxLength(10);
    }

    Framostra = makeControl<QGroupBox>(Frame2, "Framostra", twipsRect(120, 960, 4275, 1095));
    Framostra->setTitle(QStringLiteral("Mostrar:"));
    Opttodos = option(Framostra, "Opttodos", "Todos", twipsRect(120, 300, 1300, 255));
    Optirealizados = option(Framostra, "Optirealizados", "Realizados", twipsRect(120, 660, 1500, 255));
    Optinaorealizados = option(Framostra, "Optinaorealizados", "Não Realizados", twipsRect(1800, 660, 2000, 255));
    Opttodos->setChecked(true);
    // Each kind frame is a group of its own.
    FraRecDesp = makeControl<QGroupBox>(Frame2, "FraRecDesp", twipsRect(120, 960, 4275, 1095));
    FraRecDesp->setTitle(QStringLiteral("Mostrar:"));
    FraConta = makeControl<QGroupBox>(Frame2, "FraConta", twipsRect(120, 960, 4275, 1095));
    FraConta->setTitle(QStringLiteral("Mostrar:"));
    // The index is the meaning of each option: 0 to 2 go to FraConta, 3 to 5 to FraRecDesp, and
    // SearchFinance() relies on these numbers. The third of each frame goes on a second row; index
    // 4, "Despesas", has column 1 and so stands at 1920, 300 in FraRecDesp.
    const char* kindCaptions[] = {"A Receber", "A Pagar", "Ambas", "Receitas", "Despesas", "Receitas/Despesas"};
    for (int i = 0; i < 6; ++i) {
        QGroupBox* frame = i < 3 ? FraConta : FraRecDesp;
        const int at = i % 3;
        optRec.add(i, option(frame, "optRec", kindCaptions[i],
                             twipsRect(at == 2 ? 120 : 120 + at * 1800, at == 2 ? 660 : 300, 2200, 255)));
    }
    // The stacked frames need a filled background, or the controls of a covered frame would show
    // through.
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Framostra),
                       static_cast<QWidget*>(FraRecDesp), static_cast<QWidget*>(FraConta)})
        w->setAutoFillBackground(true);
    ZOrder::asDesigned({Framostra, FraRecDesp, FraConta});
    ZOrder::asDesigned({Frame3, Frame2});

    // Its top equals the height of Frame2, so it lies outside the frame until ShowCalendar()
    // enlarges the frame and placeCalendar() sets the real place.
    calend1 = makeControl<MonthCalendar>(Frame2, "calend1", twipsRect(120, 2190, 4275, 2070));
    calend1->hide();

    const char* buttonCaptions[] = {"OK", "Sair"};
    for (int i = 0; i < 2; ++i) {
        auto* b = makeControl<Button3D>(this, "ctbok", twipsRect(2040 + i * 1335, 2460, 1215, 375));
        b->setCaption(QString::fromUtf8(buttonCaptions[i]));
        ctbok.add(i, b);
    }

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    ctbok(0)->setDefault(true);
    ctbok.on(&Button3D::clicked, [this](int i) { ctbok_Click(i); });
    // Connected to clicked, which setChecked() does not emit, so checking an option from code does
    // not run the handler.
    Option1.on(&QRadioButton::clicked, [this](int i) { Option1_Click(i); });
    connect(ctbDataI, &ToolButton::clicked, this, &formPesquisas::ctbDataI_Click);
    connect(ctbDataF, &ToolButton::clicked, this, &formPesquisas::ctbDataF_Click);
    connect(calend1, &MonthCalendar::dateRangeSelect, this, [this] { calend1_DateRangeSelect(); });
}

void formPesquisas::Form_Load()
{
    Resize1->setEnabled(true);
    // Both dates start as today, so pressing OK at once covers that single day.
    mskinicio->setText(Fmt::date(Clock::today()));
    mskfinal->setText(Fmt::date(Clock::today()));
}

void formPesquisas::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    m_book.close();
    Resize1->setEnabled(false);
}

void formPesquisas::setTabIndex(QWidget* control, int index)
{
    // The places are counted in the window's reading order: both dates,
    // then the calendars that help them, the choice and the buttons.
    if (m_tabOrder.isEmpty())
        m_tabOrder = FocusChain::readingOrder(this);
    // A control outside the focus order leaves the order unchanged.
    if (!m_tabOrder.removeOne(control))
        return;
    // The limit is the size after the removal: with six controls, five remain, and index 9 is
    // brought down to 5, the end of the list.
    m_tabOrder.insert(qBound(0, index, int(m_tabOrder.size())), control);
    FocusChain::setOrder(m_tabOrder);
}

void formPesquisas::showAtFirstField(Form* owner)
{
    showModeless(owner);
    // The list is empty until setTabIndex() has been called; the window is then shown without
    // moving the focus.
    QWidget* first = m_tabOrder.value(0);
    if (!first)
        return;
    auto* field = qobject_cast<QLineEdit*>(first);
    // The caller's selection is noted before the focus moves, because focusing may change it.
    // selectionStart() gives -1 when nothing is selected.
    const int from = field ? field->selectionStart() : -1;
    const int length = field ? int(field->selectedText().size()) : 0;
    first->setFocus(Qt::OtherFocusReason);
    if (!field)
        return;
    // Without a selection of the caller's, the whole date is selected, as
    // a field reached with Tab is.
    if (from >= 0)
        field->setSelection(from, length);
    else
        field->selectAll();
}

// Sets the mode and the visible frames before showing the window. Printing starts from today in
// both fields, while searching leaves the dates that are already there.
void formPesquisas::openForAgenda(Form* agenda, bool print)
{
    formPesquisas& d = Forms::get<formPesquisas>();
    d.setCaption(print ? kPrintAgenda : kSearchAgenda);
    ZOrder::bringToFront(d.Frame2);
    ZOrder::bringToFront(d.Framostra);
    if (print) {
        d.mskfinal->setText(Fmt::date(Clock::today()));
        d.setTabIndex(d.mskinicio, 0);
        d.mskinicio->setText(Fmt::date(Clock::today()));
        // Selected after setText(), which would drop the selection; showAtFirstField() then
        // carries it over the focus change.
        d.mskinicio->setSelection(0, 10);
    } else {
        d.setTabIndex(d.mskinicio, 0);
        d.setTabIndex(d.mskfinal, 1);
    }
    d.showAtFirstField(agenda);
}

// ---- dispatch ----------------------------------------------------------------------

void formPesquisas::ctbok_Click(int index)
{
    // Index 0 is "OK" and 1 is "Sair".
    if (index != 0 && index != 1)
        return;
    const bool ok = index == 0;
    const QString mode = caption();
    if (mode == kSearchAgenda) {
        if (ok) {
            // The window stays open after a refused date or a failed search; CheckAgendaResult()
            // closes it once there are rows.
            if (checkDates() && SearchAgenda())
                CheckAgendaResult();
        } else {
            formAgenda& agenda = Forms::get<formAgenda>();
            // A record being typed there is the user's to settle first; kept, the list stays.
            if (agenda.settlePendingRecord()) {
                agenda.Data1->setRecordSource(PeriodSearches::agendaAll());
                if (!agenda.Data1->refresh())
                    Dialogs::msgBox(this, QStringLiteral("Não foi possível ler a agenda.\r\n") + agenda.Data1->lastError(), Msg::Critical);
            }
            unload();
        }
    } else if (mode == kSearchFinance) {
        // A refused date or a failed search returns before unload(), so the user can correct the
        // input. SearchFinance() also reports true when no kind is chosen, and the window then
        // closes without a search.
        if (ok) {
            modShared::HasPayablesToday = false;
            modShared::HasReceivablesToday = false;
            modShared::HasOverdueBills = false;
            if (!checkDates() || !SearchFinance())
                return;
        }
        unload();
    } else if (mode == kSearchDiary) {
        return;
    } else if (mode == kPrintAgenda) {
        if (ok)
            PrintAgendaReport();
        unload();
    } else if (mode == kPrintFinance) {
        if (ok)
            PrintFinanceReport();
        unload();
    } else if (!ok) {
        unload();
    }
}

// ---- dates -------------------------------------------------------------------------

void formPesquisas::refuse(QLineEdit* field, const QString& message)
{
    Dialogs::beep();
    Dialogs::msgBox(this, message, Msg::Information);
    field->setFocus();
    // Removes the selected text, or just the character right of the cursor when nothing is
    // selected.
    field->del();
}

// Must succeed before a search or a report reads m_from and m_to. They are written only when both
// texts are valid dates, so a refusal leaves the earlier period untouched.
bool formPesquisas::checkDates()
{
    const auto from = Fmt::parseDate(mskinicio->text());
    if (!from) {
        refuse(mskinicio, QStringLiteral("Data Inicial Inválida!"));
        return false;
    }
    const auto to = Fmt::parseDate(mskfinal->text());
    if (!to) {
        refuse(mskfinal, QStringLiteral("Data Final Inválida!"));
        return false;
    }
    // No order check: a start after the end finds nothing.
    m_from = *from;
    m_to = *to;
    return true;
}

void formPesquisas::ctbDataI_Click()
{
    // Disabling the other button records which date is being picked: calend1_DateRangeSelect()
    // reads a disabled ctbDataF as the start date and a disabled ctbDataI as the end date. It also
    // keeps the user from switching dates while the calendar is open.
    ctbDataF->setEnabled(false);
    if (!calend1->isVisible())
        ShowCalendar();
}

void formPesquisas::ctbDataF_Click()
{
    ctbDataI->setEnabled(false);
    if (!calend1->isVisible())
        ShowCalendar();
}

void formPesquisas::calend1_DateRangeSelect()
{
    const QString day = Fmt::date(calend1->dDate());
    // Each branch enables the button it tested, so both are enabled again once the day is stored.
    if (!ctbDataF->isEnabled()) {
        mskinicio->setText(day);
        ctbDataF->setEnabled(true);
    }
    if (!ctbDataI->isEnabled()) {
        mskfinal->setText(day);
        ctbDataI->setEnabled(true);
    }
    HideCalendar();
}

// Keeps both buttons 2.2 button heights above the window's lower edge: in a window 300 high,
// buttons 24 high move to 300 - 52 = 248.
void formPesquisas::placeButtons()
{
    for (int i : {0, 1}) {
        Button3D* b = ctbok(i);
        b->move(b->x(), height() - int(2.2 * b->height()));
    }
}

void formPesquisas::placeCalendar()
{
    // Below the two date fields, down to just above the buttons: the period
    // is chosen there while the filter options wait under the calendar.
    const int gap = Fmt::twips(60);
    // QRect::bottom() is the last row inside the field, hence the + 1.
    const int top = mskfinal->geometry().bottom() + 1 + gap;
    // The buttons belong to the window and the calendar to Frame2, so the button's top is
    // converted to the frame's coordinates first.
    const int buttonsTop = Frame2->mapFrom(this, QPoint(0, ctbok(0)->y())).y();
    const int bottom = qMin(Frame2->height(), buttonsTop - gap);
    // With top 60, a frame 292 high, buttons at 240 and a gap of 4, the calendar ends at 236 and
    // is 176 high. If there is no room the height is 0, not negative.
    calend1->setGeometry(calend1->x(), top, calend1->width(), qMax(0, bottom - top));
    calend1->raise();
}

void formPesquisas::ShowCalendar()
{
    // Size and places are noted before anything moves; HideCalendar() puts back exactly these.
    m_sizeBeforeCalendar = size();
    m_placesBeforeCalendar.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, calend1, ctbok(0), ctbok(1)})
        m_placesBeforeCalendar.append({w, w->geometry()});
    // While it is open the calendar's own rules place the controls; the
    // proportional resizer would stretch them a second time.
    Resize1->setEnabled(false);

    // Tells resizeEvent() that the resizing comes from here, so it does not place the controls
    // between the steps below.
    m_placingCalendar = true;
    // The factor 1.7 applies to the height including title bar and borders, which are then taken
    // off again: 300 plus 31 gives 562 after rounding down, so the inner height becomes 531.
    const int frame = frameGeometry().height() - height();
    const int grown = int((height() + frame) * 1.7) - frame;
    resize(width(), grown);
    for (QFrame* f : {Frame2, Frame3})
        f->resize(f->width(), f->height() * 2);
    calend1->show();
    placeButtons();
    placeCalendar();
    // The doubled frames reach down to the buttons: the buttons stay on top.
    for (int i : {0, 1})
        ctbok(i)->raise();
    // A larger system font can ask more than the rule gives: the calendar
    // is never cut, the window grows by the difference.
    const int missing = calend1->minimumSizeHint().height() - calend1->height();
    // If the calendar needs 200 and got 176, window and frames grow by 24. Buttons and calendar
    // must then be placed again, since their places depend on those heights.
    if (missing > 0) {
        resize(width(), grown + missing);
        for (QFrame* f : {Frame2, Frame3})
            f->resize(f->width(), f->height() + missing);
        placeButtons();
        placeCalendar();
    }
    m_placingCalendar = false;
}

void formPesquisas::HideCalendar()
{
    // Hidden before the window shrinks, so resizeEvent() no longer treats the calendar as open.
    calend1->hide();
    m_placingCalendar = true;
    // The size is invalid until the calendar has been shown for the first time.
    if (m_sizeBeforeCalendar.isValid())
        resize(m_sizeBeforeCalendar);
    for (const auto& [w, r] : std::as_const(m_placesBeforeCalendar))
        w->setGeometry(r);
    m_placesBeforeCalendar.clear();
    m_placingCalendar = false;
    // Turned on only after the old places are back, so the resizer does not scale the controls
    // during the restore.
    Resize1->setEnabled(true);
}

void formPesquisas::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The user resizing the window while the calendar is open.
    if (calend1->isVisible() && !m_placingCalendar) {
        // Buttons first, because placeCalendar() measures down to them.
        placeButtons();
        placeCalendar();
    }
}

void formPesquisas::Option1_Click(int index)
{
    if (index == 0)
        lbldiario->setText(QStringLiteral("Texto contém:"));
    else if (index == 1)
        lbldiario->setText(QStringLiteral("Assunto contém:"));
    else
        return;
    Text2->setFocus();
}

// ---- agenda ------------------------------------------------------------------------

std::optional<PeriodSearches::Done> formPesquisas::doneFilter() const
{
    // Gives no value when none of the three options is checked; the callers then stop without
    // searching or printing.
    if (Opttodos->isChecked())
        return PeriodSearches::Done::All;
    if (Optirealizados->isChecked())
        return PeriodSearches::Done::Done;
    if (Optinaorealizados->isChecked())
        return PeriodSearches::Done::NotDone;
    return std::nullopt;
}

// Loads the period into the agenda window's own list. Returns false, which keeps this window open,
// when no option is checked, when the record being edited there is not settled, or when the list
// cannot be read. The record is settled first because the new source replaces the rows it belongs
// to.
bool formPesquisas::SearchAgenda()
{
    const auto done = doneFilter();
    if (!done)
        return false;
    formAgenda& agenda = Forms::get<formAgenda>();
    if (!agenda.settlePendingRecord())
        return false;
    const FinanceViews::Source found = PeriodSearches::agendaSearch(*done, m_from, m_to);
    agenda.Data1->setRecordSource(found.sql, found.params);
    if (!agenda.Data1->refresh()) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível ler a agenda.\r\n") + agenda.Data1->lastError(), Msg::Critical);
        return false;
    }
    // Done last and with signals blocked, so no handler of that button runs over the list just
    // loaded.
    unselect(agenda.Option1);
    return true;
}

void formPesquisas::CheckAgendaResult()
{
    formAgenda& agenda = Forms::get<formAgenda>();
    // A negative position is taken as an empty result; the start date is then focused for another
    // try.
    if (agenda.Data1->recordset().absolutePosition() < 0) {
        Dialogs::msgBox(this, QStringLiteral("Não há registro de compromissos agendados\rpara esse intervalo de datas !"),
                        Msg::Information);
        mskinicio->setFocus();
        mskinicio->del();
        return;
    }
    unload();
}

void formPesquisas::PrintAgendaReport()
{
    if (!checkDates())
        return;
    const auto done = doneFilter();
    if (!done)
        return;
    // A stored query takes SQL text alone, so agendaListing() returns one string with no separate
    // parameters, unlike the source used in SearchAgenda().
    runReport(QStringLiteral("pAgenda"), PeriodSearches::agendaListing(*done, m_from, m_to), QStringLiteral("pAgenda.rpt"));
}

// ---- finance -----------------------------------------------------------------------

bool formPesquisas::SearchFinance()
{
    // The two kind frames are separate groups, so up to two options can be checked here, one from
    // each frame.
    QList<int> selected;
    for (int i : optRec.indices())
        if (optRec(i)->isChecked())
            selected << i;
    // The same selection answers two questions: which kinds are added up and which are listed.
    const auto sumWith = PeriodSearches::sumOption(selected);
    const auto listWith = PeriodSearches::listOption(selected);
    if (!sumWith || !listWith)
        return true; // no kind chosen: nothing to search
    const PeriodSearches::Kinds kinds = *PeriodSearches::kindsOf(*sumWith);
    const PeriodSearches::Kinds listed = *PeriodSearches::kindsOf(*listWith);
    const auto counted = [&selected](std::initializer_list<int> options) {
        for (int o : options)
            if (selected.contains(o))
                return true;
        return false;
    };

    // Held in a member so that runReport() can go on with the open database; Form_Unload() closes
    // it.
    m_book = Database::openBook(QStringLiteral("cadastro.mdb"));
    const auto failed = [this](const QString& why) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível pesquisar a contabilidade.\r\n") + why, Msg::Critical);
        return false;
    };
    if (!m_book.isOpen())
        return failed(m_book.lastError());
    // Says which of the two totals the selection asks for. With only option 1, "A Pagar", countA
    // is false and countB true, so the first total is set to zero below; options 2 and 5 count
    // both.
    const bool countA = counted({0, 2, 3, 5}), countB = counted({1, 2, 4, 5});
    // The period's totals; kept by the book, which adds them up again after
    // a save or a delete while it shows this period.
    const auto sum = [from = m_from, to = m_to, kinds, countA, countB](const Database& db) {
        FinanceTotals::Totals totals = FinanceTotals::periodTotals(db, from, to, kinds.kindA, kinds.kindB);
        // Only entries of a kind the search adds up are missing from its totals.
        totals.unreadable.removeIf(
            [&](const FinanceTotals::Unreadable& row) { return row.firstKind ? !countA : !countB; });
        if (totals.ok()) {
            if (!countA)
                totals.first.total = Db::Currency::fromRaw(0);
            if (!countB)
                totals.second.total = Db::Currency::fromRaw(0);
        }
        return totals;
    };
    const FinanceTotals::Totals totals = sum(m_book);
    formContabil& book = Forms::get<formContabil>();
    // Checked before the book's list or its kept recount is changed, so a failure leaves the book
    // showing what it showed.
    if (!totals.ok()) {
        failed(totals.error());
        book.tellUnreadableAmounts(totals.unreadable);
        return false;
    }

    m_listingSql = PeriodSearches::financeListing(listed.listed, m_from, m_to);
    const FinanceViews::View view = FinanceViews::viewOfCaption(kinds.kindA);
    // This function outlives the call and perhaps this window, whose m_book is closed on unload.
    // It therefore opens the database itself and does nothing when the book's window is no longer
    // loaded.
    book.keepTotalsRecount([sum, view] {
        if (formContabil* shown = Forms::loaded<formContabil>())
            shown->showTotals(sum(Database::openBook(QStringLiteral("cadastro.mdb"))), view);
    });
    return book.showPeriod(PeriodSearches::financeSearch(listed.listed, m_from, m_to), totals, view);
}

void formPesquisas::PrintFinanceReport()
{
    if (!checkDates())
        return;
    // Emptied first because SearchFinance() returns true without setting it when no kind is
    // chosen; the listing of an earlier search would be printed otherwise. A successful search
    // also shows the period in the finance book.
    m_listingSql.clear();
    if (!SearchFinance() || m_listingSql.isEmpty())
        return;
    runReport(QStringLiteral("pContabil"), m_listingSql, QStringLiteral("pcontabil.rpt"));
}

// ---- listings ----------------------------------------------------------------------

void formPesquisas::runReport(const QString& query, const QString& sql, const QString& reportFile)
{
    const auto failed = [this](const QString& why) {
        Dialogs::msgBox(this, QStringLiteral("Não foi possível imprimir a listagem.\r\n") + why, Msg::Critical);
    };
    // The finance path arrives with the book already open, the agenda path usually does not.
    if (!m_book.isOpen())
        m_book = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!m_book.isOpen())
        return failed(m_book.lastError());
    // The report reads its rows through a query stored under a fixed name, so the one left by an
    // earlier print is removed before the new text is stored. It is not deleted after printing.
    if (m_book.hasQueryDef(query) && !m_book.deleteQueryDef(query))
        return failed(m_book.lastError());
    if (!m_book.createQueryDef(query, sql))
        return failed(m_book.lastError());
    QString why;
    if (!Reports::printStoredQuery(this, m_book, query, Paths::inProgramFolder(reportFile), &why))
        failed(why);
}
