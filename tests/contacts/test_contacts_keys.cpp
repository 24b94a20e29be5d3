// The contacts' data-entry form and search dialog from the keyboard.
#include "ContactsFixture.h"

#include "contacts/formDados.h"
#include "contacts/formPesquisaContatos.h"
#include "platform/controls/SimpleCombo.h"
#include "platform/forms/Dialogs.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QGroupBox>
#include <QTimer>

namespace {

class ContactsKeys : public ContactsFixture {};

// A dialog counts as active with the window it belongs to: wait until the
// keys reach the dialog itself.
bool takeKeys(QWidget& window)
{
    window.windowHandle()->requestActivate();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// Once a real message box is up: notes its text, then presses Enter in it.
void pressEnterWhenShown(QString& seen)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen = box->text();
        QTest::keyClick(box, Qt::Key_Return);
        QTimer::singleShot(500, box, [box] { box->done(-1); });
    });
    poll->start(10);
}

} // namespace

// Escape is the form's "Cancelar": with nothing typed the new row goes and
// the form closes without a question.
TEST_F(ContactsKeys, EscapeWithNothingTypedClosesTheEntryFormAndAddsNothing)
{
    add(QStringLiteral("Zeca"));
    formContatos& book = openBook();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QPointer<formDados> d(&novo(book));
        ASSERT_TRUE(takeKeys(*d));
        d->txtnome->setFocus();
        if (round == 1) {
            // Through the fields without typing.
            QTest::keyClick(d->txtnome, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        dialogs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_TRUE(!d || d->isUnloading());
        EXPECT_EQ(storedCount(), 1);
    }
}

// With something typed, Escape asks; an Enter that follows at once keeps the
// form and what was typed, and stores nothing.
TEST_F(ContactsKeys, EscapeWithSomethingTypedAsksAndEnterOnTheQuestionStoresNothing)
{
    add(QStringLiteral("Zeca"));
    formContatos& book = openBook();
    QPointer<formDados> d(&novo(book));
    ASSERT_TRUE(takeKeys(*d));
    d->txtnome->setFocus();
    QTest::keyClicks(d->txtnome, QStringLiteral("Maria"));
    Dialogs::setProvider(nullptr);
    QString asked;
    pressEnterWhenShown(asked);
    QTest::keyClick(d->txtnome, Qt::Key_Escape);
    Dialogs::setProvider(&dialogs);
    EXPECT_EQ(asked, QStringLiteral("Salvar as alterações deste contato?"));
    ASSERT_TRUE(d && !d->isUnloading());
    EXPECT_TRUE(d->isEditing());
    EXPECT_EQ(d->txtnome->text(), QStringLiteral("Maria"));
    EXPECT_EQ(storedCount(), 1);

    // The same question answered "Não": the row goes with the form.
    dialogs.answerMsgBox(Msg::No);
    QTest::keyClick(d->txtnome, Qt::Key_Escape);
    EXPECT_TRUE(!d || d->isUnloading());
    EXPECT_EQ(storedCount(), 1);
}

// A comment box takes a paste of text and nothing else; an empty clipboard
// ended the program.
TEST_F(ContactsKeys, APasteIntoTheCommentsWithAnEmptyClipboardChangesNothing)
{
    formContatos& book = openBook();
    formDados& d = novo(book);
    for (QPlainTextEdit* box : {d.Text5, d.Text8}) {
        box->setFocus();
        QApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(box->toPlainText().isEmpty());
        QApplication::clipboard()->setText(QStringLiteral("gosta de música"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("gosta de música"));
    }
    QApplication::clipboard()->clear();
}

// "Pesquisar Contatos": a kind's name typed into the field's line and left
// with Tab or Enter chooses the kind as a click does, so the term typed next
// goes into the search text; the arrows move through the list without the
// focus going to the search text or another list dropping down.
TEST_F(ContactsKeys, TheSearchKindTypedIsChosenAndTheArrowsStayInTheList)
{
    addContact({{"nome", "Ana"}, {"cidade", "Rio Claro"}});
    addContact({{"nome", "Bia"}, {"cidade", "Recife"}});
    addContact({{"nome", "Caio"}, {"bairro", "Rio Vermelho"}});
    formContatos& book = openBook();
    struct Case { const char* typed; int leave; const char* term; QStringList found; };
    const Case cases[] = {
        {"Cidade", Qt::Key_Tab, "Rio", {"Ana"}},
        {"cidade", Qt::Key_Tab, "Recife", {"Bia"}},
        {"Bairro", Qt::Key_Return, "Rio", {"Caio"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        book.ctbpesquisa_Click();
        QPointer<formPesquisaContatos> search(Forms::loaded<formPesquisaContatos>());
        ASSERT_TRUE(search);
        ASSERT_TRUE(takeKeys(*search));
        QLineEdit* line = search->Combo1->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, QString::fromUtf8(c.typed));
        QTest::keyClick(line, Qt::Key(c.leave));
        ASSERT_EQ(QApplication::focusWidget(), search->Text1);
        EXPECT_EQ(search->Combo1->text(), QString::fromUtf8(c.typed).left(1).toUpper() + QString::fromUtf8(c.typed).mid(1));
        EXPECT_EQ(search->Label2->text().left(7), QStringLiteral("Digite "));
        QTest::keyClicks(search->Text1, QString::fromUtf8(c.term));
        QTest::keyClick(search->Text1, Qt::Key_Return);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_TRUE(!search || search->isUnloading());
        EXPECT_EQ(names(book), c.found);
        book.ctbfechar_Click();
    }

    // A name typed and never chosen searches nothing: Ok says so.
    book.ctbpesquisa_Click();
    auto* search = Forms::loaded<formPesquisaContatos>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(takeKeys(*search));
    QLineEdit* line = search->Combo1->lineEdit();
    QListWidget* list = search->Combo1->list();
    for (const char* typed : {"", "Cidade"}) {
        line->setFocus();
        line->clear();
        QTest::keyClicks(line, QString::fromUtf8(typed));
        search->ctbok(0)->click();
        ASSERT_EQ(dialogs.messages().size(), 1) << typed;
        EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Escolha um campo da lista."));
        EXPECT_EQ(names(book).size(), 3);
        EXPECT_EQ(Forms::loaded<formPesquisaContatos>(), search);
        dialogs.clear();
    }
    EXPECT_FALSE(search->Text1->isEnabled());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Cidade"));
    list->setFocus();

    // From the top of the list down to its end.
    QTest::keyClick(list, Qt::Key_Home);
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        if (row > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(search->Combo1->text(), list->item(row)->text());
    }
    // A choice by the arrows still sets the dialog up for it.
    EXPECT_EQ(search->Combo1->text(), QStringLiteral("Signo"));
    EXPECT_TRUE(search->fraSigno->isEnabled());
    EXPECT_FALSE(search->Text1->isEnabled());
}
