// A record being typed when the book refuses to store it (another program
// holds the book, the disk is full, the book is read only) is never lost by
// a close: every road that closes the window (its own "Fechar", the window
// system's close box, the bar's "Fechar" of all windows) leaves it open with
// the typing and says what was not saved and why, and "Salvar" stores it once
// the cause is gone.
#include "agenda/formAgenda.h"
#include "agenda/formAgendar.h"
#include "contacts/formContatos.h"
#include "contacts/formDados.h"
#include "finance/formContabil.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/Database.h"
#include "platform/services/Settings.h"
#include "shared/modShared.h"
#include "shell/FormSol.h"
#include "shell/alarm/formAlarme.h"
#include "support/AsAnotherUser.h"
#include "support/CorvaneFixture.h"
#include "support/OwnDisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

enum class Cause { Busy, FullDisk, ReadOnlyBook };
enum class Road { BookClose, CloseBox, BarClose };

const char* roadName(Road r)
{
    switch (r) {
    case Road::BookClose: return "the book's Fechar";
    case Road::CloseBox: return "the close box";
    case Road::BarClose: return "the bar's Fechar";
    }
    return "";
}

const QString kTyped = QStringLiteral("Consulta marcada");

// A record of one book, from opening the book to its "Salvar".
struct Entry {
    const char* name;
    // Rows the book holds before the test types (an edit needs one).
    std::function<void(Database&)> seed;
    // Opens the book from the bar, starts the record and types kTyped; the
    // window that holds the typing.
    std::function<Form*(FormSol&)> start;
    // What the window shows of the typing now.
    std::function<QString(Form&)> typed;
    // The book's own close: the button the user clicks.
    std::function<void(Form&)> bookClose;
    std::function<void(Form&)> save;
    // The book's "Cancelar": the user drops the record.
    std::function<void(Form&)> drop;
    // Rows that hold the typing.
    QString storedSql;
    QString unsaved; // the words that say what was not saved
};

void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

formAgenda* openAgenda(FormSol& bar)
{
    bar.ctbButton_Click(0);
    QCoreApplication::processEvents();
    return Forms::loaded<formAgenda>();
}

formContabil* openFinance(FormSol& bar)
{
    bar.ctbButton_Click(6);
    QCoreApplication::processEvents();
    return Forms::loaded<formContabil>();
}

// The agenda and the finance book share their buttons: the red "Fechar",
// "Salvar" (1) and "Cancelar" (4).
template <typename Book>
Entry bookRow(const char* name, std::function<void(Database&)> seed, std::function<Form*(FormSol&)> start,
              std::function<QString(Book&)> typed, const QString& storedSql, const QString& unsaved)
{
    return {name,
            std::move(seed),
            std::move(start),
            [typed](Form& f) { return typed(static_cast<Book&>(f)); },
            [](Form& f) { static_cast<Book&>(f).cmdFechar->click(); },
            [](Form& f) { static_cast<Book&>(f).button1(1)->click(); },
            [](Form& f) { static_cast<Book&>(f).button1(4)->click(); },
            storedSql,
            unsaved};
}

const QList<Entry>& entries()
{
    static const QList<Entry> list = {
        bookRow<formAgenda>("a new appointment",
         [](Database&) {},
         [](FormSol& bar) -> Form* {
             formAgenda* book = openAgenda(bar);
             book->button1(0)->click();
             formAgendar* dialog = Forms::loaded<formAgendar>();
             if (!dialog)
                 return nullptr;
             dialog->mskhorario->setText(QStringLiteral("10:00"));
             dialog->btok->click();
             typeInto(book->Text1, kTyped);
             return book;
         },
         [](formAgenda& b) { return b.Text1->text(); },
         QStringLiteral("select count(*) from agenda where compromisso = 'Consulta marcada' and hora = '10:00'"),
         QStringLiteral("O compromisso não foi salvo.")),
        bookRow<formAgenda>("an appointment edited",
         [](Database& db) {
             ASSERT_TRUE(db.execute(QStringLiteral("insert into agenda (data, hora, compromisso, realizado, cript) "
                                                   "values ('2004-03-17', '09:00', '', 'Não', 'nao')")));
         },
         [](FormSol& bar) -> Form* {
             formAgenda* book = openAgenda(bar);
             // "Editar" waits on its dialog: its OK is pressed as it shows.
             FormRegistry::instance().setModalHook([](Form& shown) {
                 if (auto* dialog = dynamic_cast<formAgendar*>(&shown))
                     dialog->btok->click();
             });
             book->button1(2)->click();
             FormRegistry::instance().setModalHook([](Form&) {});
             typeInto(book->Text1, kTyped);
             return book;
         },
         [](formAgenda& b) { return b.Text1->text(); },
         QStringLiteral("select count(*) from agenda where compromisso = 'Consulta marcada' and hora = '09:00'"),
         QStringLiteral("O compromisso não foi salvo.")),
        bookRow<formAgenda>("an appointment typed over while browsing",
         [](Database& db) {
             ASSERT_TRUE(db.execute(QStringLiteral("insert into agenda (data, hora, compromisso, realizado, cript) "
                                                   "values ('2004-03-17', '08:00', '', 'Não', 'nao')")));
         },
         [](FormSol& bar) -> Form* {
             formAgenda* book = openAgenda(bar);
             typeInto(book->Text1, kTyped);
             return book;
         },
         [](formAgenda& b) { return b.Text1->text(); },
         QStringLiteral("select count(*) from agenda where compromisso = 'Consulta marcada' and hora = '08:00'"),
         QStringLiteral("O compromisso não foi salvo.")),
        bookRow<formContabil>("a new finance entry",
         [](Database&) {},
         [](FormSol& bar) -> Form* {
             formContabil* book = openFinance(bar);
             book->mnuReceita->trigger();
             typeInto(book->txtReferencia, kTyped);
             typeInto(book->mskValor, QStringLiteral("12,50"));
             return book;
         },
         [](formContabil& b) { return b.txtReferencia->text(); },
         QStringLiteral("select count(*) from contabilidade where referencia = 'Consulta marcada' and valor = 125000"),
         QStringLiteral("O lançamento não foi salvo.")),
        bookRow<formContabil>("a finance entry edited",
         [](Database& db) {
             ASSERT_TRUE(db.execute(QStringLiteral("insert into contabilidade (data, tipo, referencia, valor, especie) "
                                                   "values ('2004-03-10', 'Receita', '', 10000, 'Dinheiro')")));
         },
         [](FormSol& bar) -> Form* {
             formContabil* book = openFinance(bar);
             book->button1(2)->click();
             typeInto(book->txtReferencia, kTyped);
             return book;
         },
         [](formContabil& b) { return b.txtReferencia->text(); },
         QStringLiteral("select count(*) from contabilidade where referencia = 'Consulta marcada' and valor = 10000"),
         QStringLiteral("O lançamento não foi salvo.")),
        {"a new contact in the entry form",
         [](Database&) {},
         [](FormSol& bar) -> Form* {
             bar.ctbButton_Click(1);
             QCoreApplication::processEvents();
             formContatos* book = Forms::loaded<formContatos>();
             book->button1(0)->click();
             formDados* form = Forms::loaded<formDados>();
             if (!form)
                 return nullptr;
             typeInto(form->txtnome, kTyped);
             return form;
         },
         [](Form& f) { return static_cast<formDados&>(f).txtnome->text(); },
         // The contacts book's close ends its entry form first; the form asks, and "Sim" saves.
         [](Form&) { Forms::loaded<formContatos>()->cmdFechar->click(); },
         [](Form& f) { static_cast<formDados&>(f).button1(0)->click(); },
         [](Form& f) { static_cast<formDados&>(f).button1(1)->click(); },
         QStringLiteral("select count(*) from contatos where nome = 'Consulta marcada'"),
         QStringLiteral("O contato não foi salvo.")},
    };
    return list;
}

class RefusedSaves : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        modShared::resetAll();
    }
    void TearDown() override
    {
        // The cause is gone before the windows go, so they can.
        m_holder.reset();
        CorvaneFixture::TearDown();
        modShared::resetAll();
    }

    // The settings and the book in the program folder as it is now (a disk
    // mounted over it starts empty).
    void makeBook(const Entry& entry)
    {
        InstallationSettings::reload();
        ASSERT_TRUE(InstallationSettings::instance().ok()) << InstallationSettings::instance().errorText().toStdString();
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        entry.seed(db);
    }

    // Unloads every form; one that stays (a failed row) goes without a word.
    void dropAllForms()
    {
        const auto forms = FormRegistry::instance().forms();
        for (int i = int(forms.size()) - 1; i >= 0; --i)
            if (FormRegistry::instance().forms().contains(forms[i]) && !forms[i]->unload())
                delete forms[i];
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int stored(const Entry& entry)
    {
        return Database::openBook(QStringLiteral("cadastro.mdb")).scalar(entry.storedSql).toInt();
    }

    // Another program of the suite takes the book's write lock and keeps it.
    void holdTheBook()
    {
        m_holder = std::make_unique<QProcess>();
        m_holder->start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("hold")});
        ASSERT_TRUE(m_holder->waitForReadyRead(20000)) << m_holder->readAllStandardError().toStdString();
        ASSERT_EQ(m_holder->readAllStandardOutput().trimmed(), QByteArray("held"));
        // The wait for the lock is the book's own; the test has no use for it.
        Database::openBook(QStringLiteral("cadastro.mdb")).scalar(QStringLiteral("PRAGMA busy_timeout = 50"));
    }
    void releaseTheBook()
    {
        m_holder->closeWriteChannel();
        ASSERT_TRUE(m_holder->waitForFinished(20000));
        EXPECT_EQ(m_holder->exitCode(), 0) << m_holder->readAllStandardError().toStdString();
        m_holder.reset();
    }

    void closeBy(Road road, const Entry& entry, Form& window)
    {
        switch (road) {
        case Road::BookClose: entry.bookClose(window); break;
        case Road::CloseBox: window.close(); break;
        case Road::BarClose: Forms::loaded<FormSol>()->ctbSair_Click(); break;
        }
        QCoreApplication::processEvents();
    }

    // The road closes while the book refuses; what the user sees then.
    void expectRefused(const Entry& entry, Road road, const QPointer<Form>& window, const QString& why)
    {
        dialogs.clear();
        closeBy(road, entry, *window);
        ASSERT_TRUE(window) << "the window went with its typing";
        EXPECT_FALSE(window->isUnloading());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(entry.typed(*window), kTyped);
        EXPECT_NE(Forms::loaded<FormSol>(), nullptr);
        EXPECT_TRUE(endRequests.isEmpty());
        const FakeDialogs::Shown* said = dialogs.lastMessage();
        ASSERT_NE(said, nullptr);
        EXPECT_TRUE(said->prompt.startsWith(entry.unsaved + QStringLiteral("\r\n"))) << said->prompt.toStdString();
        EXPECT_TRUE(said->prompt.contains(why)) << said->prompt.toStdString();
        EXPECT_EQ(said->owner, window.data());
        EXPECT_EQ(stored(entry), 0);
    }

    QPointer<Form> startTyping(const Entry& entry)
    {
        auto& bar = Forms::get<FormSol>();
        bar.showModeless(Forms::OwnsItself);
        QPointer<Form> window = entry.start(bar);
        EXPECT_TRUE(window);
        if (window) {
            EXPECT_EQ(entry.typed(*window), kTyped);
        }
        return window;
    }

    // One row of the table: the cause comes after the typing, the road
    // closes, and what the user sees then is checked; `gone` takes the cause
    // away and "Salvar" must store the record.
    void closeWhileRefused(const Entry& entry, Road road, const std::function<void()>& cause,
                           const std::function<void()>& gone, const QString& why)
    {
        QPointer<Form> window = startTyping(entry);
        ASSERT_TRUE(window);
        cause();
        expectRefused(entry, road, window, why);
        if (HasFatalFailure())
            return;

        gone();
        dialogs.clear();
        entry.save(*window);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
        EXPECT_EQ(stored(entry), 1);

        // Nothing is left to store: the same road closes now.
        closeBy(road, entry, *window);
        EXPECT_TRUE(!window || window->isUnloading());
        if (road == Road::BarClose) {
            EXPECT_EQ(endRequests, QList<int>{0});
        }
        EXPECT_EQ(stored(entry), 1);
    }

    // Every book and road for one cause; each row in a program folder of its own.
    void everyRow(Cause cause)
    {
        for (const Entry& entry : entries()) {
            for (Road road : {Road::BookClose, Road::CloseBox, Road::BarClose}) {
                SCOPED_TRACE(std::string(entry.name) + ", " + roadName(road));
                runRow(cause, entry, road);
                // The next row starts as the program does.
                dropAllForms();
                endRequests.clear();
                if (HasFatalFailure())
                    return;
            }
        }
    }

    void runRow(Cause cause, const Entry& entry, Road road)
    {
        QTemporaryDir rowFolder;
        ASSERT_TRUE(rowFolder.isValid());
        qputenv("CORVANE_FOLDER", rowFolder.path().toLocal8Bit());
        struct Back {
            QByteArray folder;
            ~Back() { qputenv("CORVANE_FOLDER", folder); }
        } back{QFile::encodeName(folder())};

        switch (cause) {
        case Cause::Busy:
            makeBook(entry);
            closeWhileRefused(
                entry, road, [this] { holdTheBook(); }, [this] { releaseTheBook(); },
                QStringLiteral("ocupado por outro programa"));
            break;
        case Cause::FullDisk: {
            OwnDisk disk(rowFolder.path(), "4m");
            if (!disk.mounted())
                GTEST_SKIP() << "this machine does not let the test mount a file system";
            makeBook(entry);
            closeWhileRefused(
                entry, road, [&] { ASSERT_TRUE(disk.fill()); }, [&] { ASSERT_TRUE(disk.makeRoom()); },
                QStringLiteral("O disco está cheio"));
            // Every window is gone before the disk.
            dropAllForms();
            break;
        }
        case Cause::ReadOnlyBook: {
            // A book read only from the start: the program opens it to read.
            makeBook(entry);
            ASSERT_EQ(::chmod(QFile::encodeName(rowFolder.filePath(QStringLiteral("cadastro.mdb"))).constData(), 0444), 0);
            QPointer<Form> window = startTyping(entry);
            ASSERT_TRUE(window);
            expectRefused(entry, road, window, QStringLiteral("não pode ser alterado"));
            // Asked again, the same: the typing stays until the user drops it.
            expectRefused(entry, road, window, QStringLiteral("não pode ser alterado"));
            if (HasFatalFailure())
                return;
            entry.drop(*window);
            dialogs.clear();
            closeBy(road, entry, *window);
            EXPECT_TRUE(!window || window->isUnloading());
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
            EXPECT_EQ(stored(entry), 0);
            break;
        }
        }
    }

    std::unique_ptr<QProcess> m_holder;
};

} // namespace

TEST_F(RefusedSaves, ABookAnotherProgramHoldsKeepsEveryWindowWithItsTyping)
{
    everyRow(Cause::Busy);
}

TEST_F(RefusedSaves, AFullDiskKeepsEveryWindowWithItsTyping)
{
    everyRow(Cause::FullDisk);
}

// Root writes a file whatever its mode: the book is read only to another user.
TEST_F(RefusedSaves, AReadOnlyBookKeepsEveryWindowWithItsTyping)
{
    RUN_AS_ANOTHER_USER();
    everyRow(Cause::ReadOnlyBook);
}

// The bar's "Fechar" with an alarm waiting while a book cannot store what is
// typed in it: every window is asked before any goes, so none goes (not the
// finance book opened last, not the alarm), and the program stays. Once the
// book takes the save, the same "Fechar" ends everything.
TEST_F(RefusedSaves, TheBarsFecharWithAWaitingAlarmClosesNothingWhileABookRefuses)
{
    const Entry& entry = entries().front();
    ASSERT_EQ(std::string(entry.name), "a new appointment");
    makeBook(entry);
    setNow(QDateTime(QDate(2004, 3, 17), QTime(16, 30)));
    QPointer<Form> agenda = startTyping(entry);
    ASSERT_TRUE(agenda);
    static_cast<formAgenda*>(agenda.data())->ctbAlarme_Click();
    QPointer<formAlarme> alarm = Forms::loaded<formAlarme>();
    ASSERT_TRUE(alarm);
    alarm->HScroll1->setValue(17);
    alarm->HScroll2->setValue(0);
    alarm->cmdStart_Click();
    ASSERT_TRUE(alarm->isWaiting());
    QPointer<formContabil> finance = openFinance(*Forms::loaded<FormSol>());
    ASSERT_TRUE(finance);
    holdTheBook();

    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK); // "Fechar assim mesmo?"
    Forms::loaded<FormSol>()->ctbSair_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto said = dialogs.messages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0].prompt, QStringLiteral("Um alarme está ativado para 17:00. Fechar assim mesmo?"));
    EXPECT_TRUE(said[1].prompt.startsWith(entry.unsaved + QStringLiteral("\r\n"))) << said[1].prompt.toStdString();
    ASSERT_TRUE(alarm) << "the alarm went while the program stays";
    EXPECT_TRUE(alarm->isWaiting());
    EXPECT_TRUE(finance && !finance->isUnloading()) << "a window went before the refusal";
    ASSERT_TRUE(agenda);
    EXPECT_EQ(entry.typed(*agenda), kTyped);
    EXPECT_NE(Forms::loaded<FormSol>(), nullptr);
    EXPECT_TRUE(endRequests.isEmpty());

    releaseTheBook();
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    Forms::loaded<FormSol>()->ctbSair_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(entry), 1);
    EXPECT_FALSE(alarm);
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
    EXPECT_EQ(endRequests, QList<int>{0});
}
