// The main program's dialogs and secondary windows, each opened from its
// window as a user opens it: owned by that window (the alarm by none), ended
// through its "Cancelar" before that window closes, closed by Escape as
// "Cancelar" does, with the focus in its first field; from there Tab visits
// the fields in reading order before the buttons that help them, and Enter
// presses the default button. And a minimised book called again from the bar.
#include "agenda/AgendaPeriod.h"
#include "agenda/formAgenda.h"
#include "contacts/formContatos.h"
#include "finance/formContabil.h"
#include "finance/formPesquisas.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"
#include "shell/FormSol.h"
#include "support/CorvaneFixture.h"
#include "support/DialogKeys.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

enum class Book { Agenda, Contacts, Finance, Bar };

Form& openBook(Book which)
{
    Form* book = nullptr;
    switch (which) {
    case Book::Agenda: book = &Forms::get<formAgenda>(); break;
    case Book::Contacts: book = &Forms::get<formContatos>(); break;
    case Book::Finance: book = &Forms::get<formContabil>(); break;
    case Book::Bar: book = &Forms::get<FormSol>(); break;
    }
    book->showModeless(Forms::OwnsItself);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(book));
    return *book;
}

// A user's click: the window it lands in is the one the user works in.
void click(QWidget* w)
{
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}

struct Row {
    const char* name;
    Book book;
    std::function<void(Form&)> open;
    const char* dialog;       // the form's name
    const char* firstField;   // where the focus starts, where the dialog names it
    int closeAnswer = 0;      // the answer to a question the dialog's close asks
    QStringList stops = {};   // Tab from the first field
    const char* defaultButton = nullptr;
    bool onItsOwn = false;    // a window that owns itself
    const char* enterFrom = nullptr; // where Enter is pressed, where a field's Enter moves on
};

template <class T> T& as(Form& f) { return static_cast<T&>(f); }

const QStringList kPeriodStops{"mskinicio", "mskfinal", "ctbDataI", "ctbDataF"};

const Row kRows[] = {
    {"Agendar", Book::Agenda, [](Form& b) { click(as<formAgenda>(b).button1(0)); }, "formAgendar", "mskData", 0,
     {"mskData", "mskhorario", "btok", "btCancel", "mskData"}, "btok", false, "mskhorario"},
    {"Editar", Book::Agenda, [](Form& b) { click(as<formAgenda>(b).button1(2)); }, "formAgendar", "mskData", 0,
     {"mskData", "mskhorario", "btok", "btCancel"}, "btok", false, "mskhorario"},
    {"Pesquisar Agenda", Book::Agenda, [](Form& b) { click(as<formAgenda>(b).ctbpesquisa); }, "formPesquisas",
     "mskinicio", 0, kPeriodStops, "ctbok"},
    {"Imprimir Agenda", Book::Agenda, [](Form& b) { click(as<formAgenda>(b).ctbimprime); }, "formPesquisas",
     "mskinicio", 0, kPeriodStops, "ctbok"},
    {"Signo", Book::Agenda, [](Form& b) { as<formAgenda>(b).Image4_Click(); }, "Frmastros", nullptr, 0,
     {"sfbEsq", "sfbDir", "rtbAstros", "ZazedTBButton2", "cmdFechar", "sfbEsq"}},
    {"Alarme", Book::Agenda, [](Form& b) { click(as<formAgenda>(b).ctbAlarme); }, "formAlarme", "T1", 0,
     {"T1", "T2", "cmdStart", "cmdsair", "optAlarm", "chkBeep"}, "cmdStart", true},
    {"Contatos Novo", Book::Contacts, [](Form& b) { click(as<formContatos>(b).button1(0)); }, "formDados", "txtnome",
     Msg::No, {"txtnome", "msknascimento", "txtprofissão", "txtendereco", "txtbairro", "txtcidade"}},
    {"Pesquisar Contatos", Book::Contacts, [](Form& b) { click(as<formContatos>(b).ctbpesquisa); },
     "formPesquisaContatos", nullptr, 0, {}, "ctbok"},
    {"Imprimir Contatos", Book::Contacts, [](Form& b) { click(as<formContatos>(b).ctbimprime); },
     "formPesquisaContatos", "Optprint", 0, {"Optprint", "ctbok", "ctbok", "Optprint"}, "ctbok"},
    {"Pesquisar Contabilidade", Book::Finance, [](Form& b) { click(as<formContabil>(b).ctbpesquisa); }, "formPesquisas",
     "mskinicio", 0, kPeriodStops, "ctbok"},
    {"Imprimir Contabilidade", Book::Finance, [](Form& b) { click(as<formContabil>(b).ctbimprime); }, "formPesquisas",
     "mskinicio", 0, kPeriodStops, "ctbok"},
    {"Lista de Bancos", Book::Finance,
     [](Form& b) {
         QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
         as<formContabil>(b).cmdAddB_Click();
     },
     "formAgendar", "Text1", 0, {"Text1", "btok", "btCancel"}, "btok"},
    {"Lista de Cartões", Book::Finance, [](Form& b) { as<formContabil>(b).cmdAddC_Click(); }, "formAgendar", "Text1", 0,
     {"Text1", "btok", "btCancel"}, "btok"},
    {"Lembretes", Book::Bar, [](Form& b) { click(as<FormSol>(b).ctbButton(7)); }, "frmLembrete", nullptr},
};

class OwnedDialogs : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        modShared::resetAll();
        copyPicturesFromBin();
        AgendaPeriod::setOpener(&formPesquisas::openForAgenda);
        db = Database::open(file(QStringLiteral("cadastro.mdb")), InstallationSettings::instance().password());
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        // One appointment, so "Editar" has one to edit.
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO agenda (data, hora, compromisso, realizado, cript) "
                                              "VALUES (?, '10:00', 'dentista', 'Não', 'nao')"),
                               {defaultNow().date()}));
    }
    void TearDown() override
    {
        CorvaneFixture::TearDown();
        AgendaPeriod::setOpener({});
        modShared::resetAll();
    }

    // Everything the books hold, to see that a cancelled dialog stored nothing.
    QString stored()
    {
        QString all = db.scalar(QStringLiteral("SELECT group_concat(data || ' ' || ifnull(hora, '') || ' ' || compromisso, ';') "
                                               "FROM agenda")).toString();
        for (const char* table : {"contatos", "contabilidade", "bancos", "cartoes"})
            all += QLatin1Char(';') + db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toString();
        return all;
    }

    Database db;
};

Form* dialogOf(const Row& row)
{
    Form* f = FormRegistry::instance().byName(QLatin1String(row.dialog));
    return f && f->isVisible() ? f : nullptr;
}

} // namespace

TEST_F(OwnedDialogs, EachDialogBelongsToItsWindowStartsInItsFirstFieldAndEndsAsCancelarDoes)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const QString before = stored();

        // Opened from its window: owned by it, transient for it, over it; a
        // window on its own by none.
        Form& book = openBook(row.book);
        row.open(book);
        Form* dialog = dialogOf(row);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        if (row.onItsOwn) {
            EXPECT_EQ(dialog->owner(), nullptr);
            EXPECT_EQ(dialog->windowHandle()->transientParent(), nullptr);
        } else {
            EXPECT_EQ(dialog->owner(), &book);
            EXPECT_EQ(dialog->windowHandle()->transientParent(), book.windowHandle());
            EXPECT_EQ(dialog->windowType(), Qt::Dialog);
            EXPECT_TRUE(book.frameGeometry().contains(dialog->frameGeometry().center()));
        }

        // The focus starts in its first field.
        QWidget* focus = dialog->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), dialog);
        if (row.firstField) {
            EXPECT_EQ(focus->objectName().toLower(), QString::fromLatin1(row.firstField).toLower());
        }

        // Escape is its "Cancelar": gone, nothing stored, the book as it was.
        if (row.closeAnswer)
            dialogs.answerMsgBox(row.closeAnswer);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(dialogOf(row), nullptr);
        EXPECT_TRUE(book.isVisible());
        EXPECT_EQ(stored(), before);
        if (row.book == Book::Agenda) { // the record buttons are given back
            EXPECT_TRUE(as<formAgenda>(book).button1(0)->isEnabled());
        }

        // Its window's close ends it first, through the same road; a
        // window on its own stays.
        row.open(book);
        ASSERT_NE(dialogOf(row), nullptr);
        if (row.closeAnswer)
            dialogs.answerMsgBox(row.closeAnswer);
        EXPECT_TRUE(book.close());
        EXPECT_EQ(dialogOf(row) != nullptr, row.onItsOwn);
        EXPECT_FALSE(book.isVisible());
        EXPECT_EQ(stored(), before);
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The keys, from the first field: Tab in reading order, Enter the
        // default button. Last, as Enter does what the dialog does.
        if (row.stops.isEmpty() && !row.defaultButton)
            continue;
        Form& again = openBook(row.book);
        row.open(again);
        dialog = dialogOf(row);
        ASSERT_NE(dialog, nullptr);
        expectDialogKeys(*dialog, row.stops, row.defaultButton, row.enterFrom);
        dialogs.clear();
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Agendar" open, the agenda closed, then an hour typed
// and "Ok" in a dialog that would be left on screen.
TEST_F(OwnedDialogs, ClosingTheAgendaWithAgendarOpenLeavesNothingHalfDone)
{
    const QString before = stored();
    auto& agenda = static_cast<formAgenda&>(openBook(Book::Agenda));
    click(agenda.button1(0));
    QPointer<Form> dialog = dialogOf(kRows[0]);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(agenda.close());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(Forms::loaded<formAgenda>(), nullptr);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(OwnedDialogs, AMinimisedBookComesBackWhenItsBarButtonIsClicked)
{
    auto& bar = static_cast<FormSol&>(openBook(Book::Bar));
    click(bar.ctbButton(0));
    auto* agenda = Forms::loaded<formAgenda>();
    ASSERT_NE(agenda, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(agenda));
    agenda->showMinimized();
    ASSERT_TRUE(agenda->isMinimized());
    click(bar.ctbButton(0));
    EXPECT_FALSE(agenda->isMinimized());
    EXPECT_TRUE(agenda->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), agenda);
}
