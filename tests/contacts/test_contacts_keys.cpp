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

// "Pesquisar Contatos": a kind typed into the field's line stays when Tab
// goes on into the list, and the arrows move through the list without the
// focus going to the search text or another list dropping down.
TEST_F(ContactsKeys, TheSearchKindTypedIsKeptAndTheArrowsStayInTheList)
{
    formContatos& book = openBook();
    book.ctbpesquisa_Click();
    auto* search = Forms::loaded<formPesquisaContatos>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(takeKeys(*search));
    QLineEdit* line = search->Combo1->lineEdit();
    QListWidget* list = search->Combo1->list();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("Cidade"));
    QTest::keyClick(line, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(search->Combo1->text(), QStringLiteral("Cidade"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Cidade"));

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
