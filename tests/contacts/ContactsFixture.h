/*
 * Gives the contacts tests a working program folder and the real forms, with mail and browser
 * replaced by fakes that the fixture owns. SetUp points the global services at the fakes and
 * TearDown takes them back, so one test leaves nothing set for the next. The helpers write
 * contacts by SQL and then drive the book as a user would, by clicks and window events. The tests
 * add their rows first and open the book afterwards.
 */
#pragma once
#include "contacts/formContatos.h"
#include "contacts/formDados.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/services/Mail.h"
#include "platform/services/Shell.h"
#include "shared/modShared.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QVariantMap>

// A program folder with a fresh cadastro.mdb, the book's pictures, fake mail
// and browser, and the main program's flags at their start values. Over
// IpcFixture for the tests that start plug-in processes.
template <class Base>
class ContactsFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        modShared::resetAll();
        Mail::setClient(&mail);
        Shell::setOpener(&browser);
        for (const char* name : {"aries.ico", "leao.ico", "aquario.ico", "peixes.ico", "mao.ico", "emblema.ico"})
            this->copyFromBin(QLatin1String(name));
    }
    void TearDown() override
    {
        Base::TearDown();
        // mail and browser are members and end with this fixture, so the global pointers to them
        // are dropped here; left set, they would dangle into the next test.
        Mail::setClient(nullptr);
        Shell::setOpener(nullptr);
        modShared::resetAll();
    }

    static Database db() { return Database::openBook(QStringLiteral("cadastro.mdb")); }

    // "Novo" on the book: the entry form it opens.
    static formDados& novo(formContatos& book)
    {
        book.button1(0)->click();
        formDados* d = Forms::loaded<formDados>();
        EXPECT_NE(d, nullptr);
        return *d;
    }

    // Adds a contact straight into the table; its codigo.
    static qint64 addContact(const QVariantMap& fields)
    {
        // Column names go into the statement as text and the values are bound, so a quote as in
        // d'Ávila needs no escaping. QVariantMap is sorted by key: nome and nick give "insert into
        // contatos (nick,nome) values (?,?)", with names, marks and values in step.
        Database d = db();
        QStringList names, marks;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        EXPECT_TRUE(d.execute(QStringLiteral("insert into contatos (%1) values (%2)").arg(names.join(','), marks.join(',')),
                              values))
            << d.lastError().toStdString();
        // The highest codigo is taken for the new row, which holds as long as codigo grows with
        // each insert.
        return d.scalar(QStringLiteral("select max(codigo) from contatos")).toLongLong();
    }
    static qint64 add(const QString& nome, const QString& nick = {}, const QString& nascimento = {})
    {
        QVariantMap f{{QStringLiteral("nome"), nome}};
        if (!nick.isEmpty())
            f.insert(QStringLiteral("nick"), nick);
        if (!nascimento.isEmpty())
            f.insert(QStringLiteral("nascimento"), nascimento);
        return addContact(f);
    }
    static int storedCount()
    {
        Database d = db();
        return d.scalar(QStringLiteral("select count(*) from contatos")).toInt();
    }

    static formContatos& openBook()
    {
        auto& book = Forms::get<formContatos>();
        book.showModeless(Forms::OwnsItself);
        QCoreApplication::processEvents();
        return book;
    }
    static void activate(Form& form)
    {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &e);
        QCoreApplication::processEvents();
    }
    static QStringList names(formContatos& book)
    {
        auto* model = book.DBGrid1->model();
        // The model hands its rows over in batches and rowCount() counts those fetched so far;
        // without this loop a long list could come back short.
        while (model->canFetchMore({}))
            model->fetchMore({});
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, 1)).toString();
        return out;
    }
    static void clickRow(formContatos& book, int row)
    {
        QTableView* view = book.DBGrid1->view();
        // visualRect answers in viewport coordinates, so the click goes to the viewport, not to
        // the view. A failed ASSERT leaves only this helper; the calling test runs on.
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    Mail::FakeClient mail;
    Shell::FakeOpener browser;
};

using ContactsFixture = ContactsFixtureOn<CorvaneFixture>;
