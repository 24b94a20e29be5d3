// The contacts window: load, list modes, birthday reminder mode, sorting,
// deleting and the toolbars.
#include "ContactsFixture.h"

#include "platform/controls/TabDialog.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Clock.h"
#include "platform/services/Settings.h"
#include "support/ShownBoxes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Today in every test is 17/03/2004.
const QString Today = QStringLiteral("17/03/");

// The reminders window as the contacts book sees it: found by name, its
// today key in Text2.
class frmLembrete : public Form {
public:
    frmLembrete()
    {
        setObjectName(QStringLiteral("frmLembrete"));
        Text2 = new QLineEdit(this);
        Text2->setObjectName(QStringLiteral("Text2"));
        Text2->hide();
    }
    QLineEdit* Text2;
};

// The launcher as the book reaches its credits: by name.
class FormSol : public Form {
    Q_OBJECT
public:
    FormSol() { setObjectName(QStringLiteral("FormSol")); }
    int creditsStarted = 0;
public slots:
    void startCreditsFromBook() { ++creditsStarted; }
};

} // namespace

class ContactsBook : public ContactsFixture {};

TEST_F(ContactsBook, LoadsTheWholeTableWithTheDesignState)
{
    add(QStringLiteral("Zeca"), QStringLiteral("zc"));
    add(QStringLiteral("Ana"), QStringLiteral("an"));
    formContatos& f = openBook();
    EXPECT_EQ(f.caption(), QStringLiteral("Contatos"));
    EXPECT_EQ(f.helpContextId(), 3);
    EXPECT_TRUE(f.connection().isOpen());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(f.Data1->recordSource(), QStringLiteral("contatos"));
    // The table's own order, the first row current.
    EXPECT_EQ(names(f), (QStringList{"Zeca", "Ana"}));
    EXPECT_EQ(f.lblnick->text(), QStringLiteral("zc"));
    auto* model = f.DBGrid1->model();
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NickName"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));

    // Top buttons side by side in the order 0, 2, 3, 1, 5.
    const int order[] = {0, 2, 3, 1, 5};
    const char* captions[] = {"Novo", "Editar", "Excluir", "Foto", "Álbum"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.button1(order[i])->caption(), QString::fromUtf8(captions[i]));
        if (i > 0) {
            EXPECT_EQ(f.button1(order[i])->x(), f.button1(order[i - 1])->geometry().right() + 1);
        }
    }
    EXPECT_FALSE(f.button1.contains(4));

    // Bottom bar hints, the search button in front, the biorhythm button out of sight.
    const QList<QPair<ToolButton*, QString>> hints{{f.ctbOrdenar, "Ordenar"}, {f.ctbpesquisa, "Pesquisa"},
                                                   {f.ctbfechar, "Fechar Pesquisa"}, {f.ctbimprime, "Imprimir"},
                                                   {f.ctbAjuda, "Ajuda"}, {f.ctbBio, "BioRitmo"},
                                                   {f.cmdFechar, "Fechar"}};
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->hint(), hint);
    EXPECT_EQ(f.ZazedTBButton2->caption(), QStringLiteral("Halvorn"));
    EXPECT_TRUE(ZOrder::isInFront(f.ctbpesquisa));
    EXPECT_EQ(f.ctbfechar->geometry(), f.ctbpesquisa->geometry());
    EXPECT_FALSE(f.ctbBio->isVisible());
    EXPECT_FALSE(f.Separator3->isVisible());

    // Sort marks at start; the plug-in menus hold their fixed element only.
    EXPECT_TRUE(f.mnuData->isChecked() && f.mnuDesc->isChecked());
    EXPECT_FALSE(f.mnuNome->isChecked() || f.mnuNick->isChecked() || f.mnuAsc->isChecked());
    EXPECT_EQ(f.mnuAllPlugins->actions().size(), 1);
    EXPECT_EQ(f.mnuABio->actions().size(), 1);
    EXPECT_EQ(f.mnuAllPlugins->objectName(), QStringLiteral("mnuplugin"));
    EXPECT_EQ(f.mnuABio->objectName(), QStringLiteral("mnuBio"));
    // What the zodiac texts and the album read by name.
    EXPECT_EQ(f.control(QStringLiteral("TXTSIGNO")), f.txtsigno);
    EXPECT_EQ(f.control(QStringLiteral("lblNick")), f.lblnick);
}

TEST_F(ContactsBook, ADamagedBookSaysSoOnceAndTheWindowStaysUsable)
{
    {
        QFile damaged(file(QStringLiteral("cadastro.mdb")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    formContatos& f = openBook();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto shown = dialogs.messages()[0];
    EXPECT_TRUE(shown.prompt.startsWith(QStringLiteral("Não foi possível ler os contatos.\r\n"))) << shown.prompt.toStdString();
    EXPECT_TRUE(shown.prompt.contains(QStringLiteral("cadastro.mdb"))) << shown.prompt.toStdString();
    EXPECT_FALSE(shown.prompt.contains(InstallationSettings::instance().password()));
    EXPECT_EQ(shown.style, Msg::Critical);
    EXPECT_FALSE(f.loadError().isEmpty());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(names(f).isEmpty());

    // Nothing else to say while it stays unreadable: sorting, closing the
    // search and the reminder mode leave the list empty.
    f.mnuNome_Click();
    f.ctbfechar_Click();
    modShared::HasBirthdaysToday = true;
    activate(f);
    f.Button1_Click(3);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_TRUE(f.cmdFechar->isEnabled());
    f.cmdFechar_Click();
    EXPECT_EQ(Forms::loaded<formContatos>(), nullptr);
}

TEST_F(ContactsBook, ReminderModeListsTodaysBirthdaysOfAnyYear)
{
    add(QStringLiteral("Ana"), {}, QStringLiteral("17/03/1980"));
    add(QStringLiteral("Bia"), {}, QStringLiteral("17/04/1980"));
    add(QStringLiteral("Caio"), {}, QStringLiteral("17/03/2001"));
    add(QStringLiteral("Duda"), {}, QStringLiteral("03/17/1999")); // month and day the other way round
    add(QStringLiteral("Eva"), {}, QStringLiteral("17/03/____"));  // typed without a year: still reminds
    add(QStringLiteral("Fábio"));
    formContatos& f = openBook();
    modShared::HasBirthdaysToday = true;
    modShared::AboutOpenedFromBook = true;
    activate(f);
    EXPECT_EQ(names(f), (QStringList{"Ana", "Caio", "Eva"}));
    EXPECT_TRUE(ZOrder::isInFront(f.ctbfechar));
    EXPECT_FALSE(modShared::HasBirthdaysToday);
    EXPECT_FALSE(modShared::AboutOpenedFromBook);
    // The key was built from the clock: the reminders window was not loaded for it.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmLembrete")));

    // Coming back to the window keeps the list.
    f.button1(3)->setFocus();
    activate(f);
    EXPECT_EQ(names(f), (QStringList{"Ana", "Caio", "Eva"}));
    EXPECT_TRUE(ZOrder::isInFront(f.ctbfechar));

    // "Fechar Pesquisa" shows everyone again.
    QTest::mouseClick(f.ctbfechar, Qt::LeftButton);
    EXPECT_EQ(f.Data1->recordSource(), QStringLiteral("select * from contatos"));
    EXPECT_EQ(names(f).size(), 6);
    EXPECT_TRUE(ZOrder::isInFront(f.ctbpesquisa));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactsBook, ReminderModeTakesTheRemindersWindowsKeyAndMayFindNobody)
{
    add(QStringLiteral("Ana"), {}, QStringLiteral("17/03/1980"));
    add(QStringLiteral("Gil"), {}, QStringLiteral("01/01/1970"));
    formContatos& f = openBook();

    // The reminders window is loaded: its key is the one used.
    auto& reminders = Forms::get<frmLembrete>();
    reminders.Text2->setText(QStringLiteral("01/01/"));
    modShared::HasBirthdaysToday = true;
    activate(f);
    EXPECT_EQ(names(f), QStringList{"Gil"});
    reminders.unload();

    // Nobody born today: an empty list, the close-search button in front.
    setNow(QDateTime(QDate(2004, 8, 9), QTime(9, 0)));
    modShared::HasBirthdaysToday = true;
    activate(f);
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_TRUE(f.Lblidade->text().isEmpty());
    EXPECT_TRUE(ZOrder::isInFront(f.ctbfechar));
    f.ctbfechar_Click();
    EXPECT_EQ(names(f), (QStringList{"Ana", "Gil"}));
}

TEST_F(ContactsBook, SortsByTheMarksAndASortReplacesAFilter)
{
    add(QStringLiteral("Bruno"), QStringLiteral("zeca"), QStringLiteral("17/03/1990"));
    add(QStringLiteral("Carla"), QStringLiteral("amor"));
    add(QStringLiteral("Abel"), QStringLiteral("mano"), QStringLiteral("17/03/1970"));
    formContatos& f = openBook();

    struct Step { QAction* entry; const char* source; QStringList order; };
    const Step steps[] = {
        {f.mnuNome, "select * from contatos order by nome desc", {"Carla", "Bruno", "Abel"}},
        {f.mnuAsc, "select * from contatos order by nome asc", {"Abel", "Bruno", "Carla"}},
        {f.mnuNick, "select * from contatos order by nick asc", {"Carla", "Abel", "Bruno"}},
        {f.mnuData, "select * from contatos order by codigo asc", {"Bruno", "Carla", "Abel"}},
        {f.mnuDesc, "select * from contatos order by codigo desc", {"Abel", "Carla", "Bruno"}},
    };
    for (const Step& s : steps) {
        clickRow(f, 2);
        s.entry->trigger();
        EXPECT_EQ(f.Data1->recordSource(), QLatin1String(s.source));
        EXPECT_EQ(names(f), s.order) << s.source;
        // The first of the new order is current.
        EXPECT_EQ(f.lblnome->text(), s.order.first());
    }
    EXPECT_TRUE(f.mnuData->isChecked() && f.mnuDesc->isChecked());
    EXPECT_FALSE(f.mnuNome->isChecked() || f.mnuNick->isChecked() || f.mnuAsc->isChecked());

    // A sort after the birthday filter shows everyone; the close-search button stays.
    modShared::HasBirthdaysToday = true;
    activate(f);
    EXPECT_EQ(names(f), (QStringList{"Bruno", "Abel"}));
    f.mnuNome->trigger();
    EXPECT_EQ(names(f), (QStringList{"Carla", "Bruno", "Abel"}));
    EXPECT_TRUE(ZOrder::isInFront(f.ctbfechar));
    // Closing the search goes back to the table's order; the marks stay.
    f.ctbfechar_Click();
    EXPECT_EQ(names(f), (QStringList{"Bruno", "Carla", "Abel"}));
    EXPECT_TRUE(f.mnuNome->isChecked() && f.mnuDesc->isChecked());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ContactsBook, ASortThatCannotRunSaysWhyAndKeepsItsMarks)
{
    add(QStringLiteral("Ana"));
    formContatos& f = openBook();
    {
        Database other = Database::open(file(QStringLiteral("cadastro.mdb")), InstallationSettings::instance().password());
        ASSERT_TRUE(other.execute(QStringLiteral("alter table contatos rename to contatos_antigos")));
    }
    f.mnuNick->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("Não foi possível ordenar os contatos.\r\n")));
    EXPECT_TRUE(f.mnuData->isChecked());
    EXPECT_FALSE(f.mnuNick->isChecked());
}

TEST_F(ContactsBook, DeleteAsksThenMovesToTheNextOrThePrevious)
{
    for (const char* n : {"Ana", "Bia", "Caio"})
        add(QString::fromLatin1(n));
    formContatos& f = openBook();

    // Cancel: nothing happens.
    clickRow(f, 1);
    dialogs.answerMsgBox(Msg::Cancel);
    f.button1(3)->click();
    const auto asked = ShownBoxes::lastMessage(dialogs);
    EXPECT_EQ(asked.prompt, QStringLiteral("Você quer realmente Excluir este Registro?"));
    EXPECT_EQ(asked.title, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(asked.style, Msg::OKCancel | Msg::Question);
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Bia"));

    // In the middle: the next one.
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Caio"));
    EXPECT_EQ(names(f), (QStringList{"Ana", "Caio"}));

    // The last one: the one before it.
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Ana"));

    // The only one: an empty list; then there is nothing to delete or ask.
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    EXPECT_EQ(storedCount(), 0);
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_TRUE(f.lblnome->text().isEmpty());
    const auto count = dialogs.messages().size();
    f.button1(3)->click();
    EXPECT_EQ(dialogs.messages().size(), count);
}

TEST_F(ContactsBook, ARefusedDeleteSaysWhyAndKeepsTheContact)
{
    add(QStringLiteral("Ana"));
    add(QStringLiteral("Bia"));
    {
        Database d = db();
        ASSERT_TRUE(d.execute(QStringLiteral("create trigger guarda before delete on contatos "
                                             "begin select raise(abort, 'contato protegido'); end")));
    }
    formContatos& f = openBook();
    clickRow(f, 1);
    dialogs.answerMsgBox(Msg::OK);
    f.button1(3)->click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    const QString said = dialogs.messages()[1].prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("O contato não foi excluído.\r\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("contato protegido"))) << said.toStdString();
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(names(f), (QStringList{"Ana", "Bia"}));
    EXPECT_EQ(f.lblnome->text(), QStringLiteral("Bia"));
}

TEST_F(ContactsBook, ToolbarHintsMakerLinkAndStatusClearing)
{
    formContatos& f = openBook();
    QTest::mouseMove(f.ctbOrdenar);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(f.ctbfechar, &enter);
    EXPECT_EQ(f.Lblstatus->text(), QStringLiteral("Fechar Pesquisa"));
    // Moving over the free surface, the tab control or the status label empties it.
    for (QWidget* over : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.SSTab1), static_cast<QWidget*>(f.Lblstatus)}) {
        f.Lblstatus->setText(QStringLiteral("dica"));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(over, &move);
        EXPECT_TRUE(f.Lblstatus->text().isEmpty()) << over->objectName().toStdString();
    }

    f.ZazedTBButton2_MouseEnter();
    EXPECT_EQ(f.Lblstatus->text(), InstallationSettings::instance().makerAddress());
    EXPECT_EQ(f.cursor().shape(), Qt::BitmapCursor);
    f.ZazedTBButton2_Click();
    EXPECT_NE(f.cursor().shape(), Qt::BitmapCursor);
    ASSERT_EQ(browser.opened().size(), 1);
    EXPECT_EQ(browser.opened()[0], InstallationSettings::instance().makerAddress());
    f.ZazedTBButton2_MouseExit();
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());

    // The sort button pops its menu up and empties the label.
    f.Lblstatus->setText(QStringLiteral("Ordenar"));
    f.ctbOrdenar_Click();
    EXPECT_TRUE(f.mnuOrdenar->isVisible());
    EXPECT_TRUE(f.Lblstatus->text().isEmpty());
    f.mnuOrdenar->close();

    f.cmdFechar->click();
    EXPECT_EQ(Forms::loaded<formContatos>(), nullptr);
}

TEST_F(ContactsBook, CreditsPictureStartsTheLaunchersCredits)
{
    formContatos& f = openBook();
    auto& launcher = Forms::get<FormSol>();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    EXPECT_EQ(launcher.creditsStarted, 1);
}

TEST_F(ContactsBook, GridRowsLeavePhotosForTheCurrentRow)
{
    // The list keeps up to a thousand rows read; photos are read one at a time.
    const QByteArray photo(300000, 'p');
    addContact({{"nome", "Ana"}, {"foto", photo}});
    addContact({{"nome", "Bia"}});
    formContatos& f = openBook();
    Recordset& rs = f.Data1->recordset();
    const int foto = rs.fieldIndex(QStringLiteral("foto"));
    EXPECT_EQ(names(f), (QStringList{"Ana", "Bia"}));
    EXPECT_EQ(rs.valueAt(0, foto).toByteArray(), photo);
    EXPECT_FALSE(rs.valueAt(1, foto).isValid() && !rs.valueAt(1, foto).isNull());
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex(QStringLiteral("nome"))).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(rs.value(QStringLiteral("foto")).toByteArray(), photo);
}

#include "test_formContatos.moc"

// The book only shows its contacts: keys at once after opening, a click
// into a box and a row click change no stored contact.
TEST_F(ContactsBook, BrowsingStoresNothingTypedOrClicked)
{
    add(QStringLiteral("Ana"));
    add(QStringLiteral("Bia"));
    const auto stored = [] {
        Database d = db();
        return d.scalar(QStringLiteral("select group_concat(nome || '|' || ifnull(interesses, '') || '|' || "
                                       "ifnull(comentario, ''), ';') from contatos")).toString();
    };
    const QString start = stored();
    formContatos& book = openBook();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&book));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    for (QPlainTextEdit* box : {book.Text2, book.txtComments}) {
        book.SSTab1->setCurrentIndex(book.SSTab1->indexOf(box->parentWidget()));
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    clickRow(book, 1);
    clickRow(book, 0);
    EXPECT_EQ(stored(), start);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
