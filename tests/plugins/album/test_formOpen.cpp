// The album chooser: its list of names and its "Abrir".
#include "plugins/album/CrPAlb.h"
#include "support/BookDamage.h"
#include "AlbumFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// Drives the album chooser: how its list is built from the picture rows, what "Abrir" opens and
// how closing treats the album window. The chooser and the album are found through Forms, where
// loaded() gives null once a form is gone, so the tests can tell which windows survive. open()
// leaves both loaded, with the album closing before the chooser. Ending the process is recorded in
// endRequests instead of carried out, which lets a test go on after "Fechar".
class FormOpenTest : public AlbumFixture {};

TEST_F(FormOpenTest, ListsTheReservedNameThenEachNamedAlbumOnceInOrder)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")));
    addPicture(QStringLiteral("Férias"), picture(QStringLiteral("b.png")));
    addPicture(QStringLiteral("PRAIA"), picture(QStringLiteral("c.png")));
    // Four rows give three items: the reserved name, then Férias and praia. The two spellings of
    // praia count as one album, and this row, with a null name, adds none.
    addPicture(QVariant(), picture(QStringLiteral("d.png")));
    formOpen& chooser = Forms::get<formOpen>();
    QStringList items;
    for (int i = 0; i < chooser.Combo1->count(); ++i)
        items << chooser.Combo1->itemText(i);
    ASSERT_EQ(items.size(), 3) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(items[0], QStringLiteral("Novo Álbum"));
    EXPECT_EQ(items[1], QStringLiteral("Férias"));
    // Which of the two spellings is kept is left open, so the comparison is made in lower case.
    EXPECT_EQ(items[2].toLower(), QStringLiteral("praia"));
    EXPECT_EQ(chooser.caption(), QStringLiteral("Album"));
}

TEST_F(FormOpenTest, AnEmptyTableListsOnlyTheReservedName)
{
    formOpen& chooser = Forms::get<formOpen>();
    ASSERT_EQ(chooser.Combo1->count(), 1);
    EXPECT_EQ(chooser.Combo1->itemText(0), QStringLiteral("Novo Álbum"));
}

TEST_F(FormOpenTest, AnEmptyBoxOpensANewAlbumWithoutAsking)
{
    formOpen& chooser = Forms::get<formOpen>();
    // Stands for a user who cleared the box; "Abrir" then puts the reserved name back and goes on
    // as if it had been chosen.
    chooser.Combo1->setEditText(QString());
    chooser.cmdOk_Click();
    frmAlbum* album = Forms::loaded<frmAlbum>();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(chooser.Combo1->currentText(), QStringLiteral("Novo Álbum"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(album->caption(), QStringLiteral("Album: Novo Álbum"));
    EXPECT_TRUE(album->isEditing());
    EXPECT_EQ(album->txtNick->text(), QStringLiteral("Novo Álbum"));
    EXPECT_EQ(album->txtNick->selectedText(), QStringLiteral("Novo Álbum"));
}

TEST_F(FormOpenTest, AbrirReplacesTheOpenAlbumWindow)
{
    addPicture(QStringLiteral("um"), picture(QStringLiteral("a.png")));
    addPicture(QStringLiteral("dois"), picture(QStringLiteral("b.png")));
    frmAlbum* first = &open(QStringLiteral("um"));
    // A QPointer turns null when its object is deleted. Comparing addresses would not do, since
    // the second window might be given the memory of the first.
    QPointer<frmAlbum> guard(first);
    frmAlbum& second = open(QStringLiteral("dois"));
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(second.albumName(), QStringLiteral("dois"));
    EXPECT_EQ(second.lblnick->text(), QStringLiteral("dois"));
    EXPECT_EQ(second.caption(), QStringLiteral("Album: dois"));
}

TEST_F(FormOpenTest, ClosingTheChooserUnloadsTheAlbumWindowFirst)
{
    addPicture(QStringLiteral("um"), picture(QStringLiteral("a.png")));
    open(QStringLiteral("um"));
    QStringList order;
    // Both handlers add to the same list, so its order is the order in which the forms were
    // unloaded.
    QObject::connect(Forms::loaded<frmAlbum>(), &Form::unloaded, [&] { order << QStringLiteral("album"); });
    QObject::connect(Forms::loaded<formOpen>(), &Form::unloaded, [&] { order << QStringLiteral("chooser"); });
    ASSERT_TRUE(Forms::loaded<formOpen>()->unload());
    EXPECT_EQ(order, (QStringList{QStringLiteral("album"), QStringLiteral("chooser")}));
    EXPECT_EQ(Forms::loaded<frmAlbum>(), nullptr);
}

TEST_F(FormOpenTest, FecharEndsTheProcessAtOnce)
{
    Forms::get<formOpen>().cmdFechar->click();
    EXPECT_EQ(endRequests, QList<int>{0});
}

// "Fechar" closes each album window by its own road: a row being typed is
// stored, and one its book refuses keeps that window and the chooser, told.
TEST_F(FormOpenTest, FecharStoresARowBeingTypedOrStaysWhenTheBookRefusesIt)
{
    addPicture(QStringLiteral("um"), picture(QStringLiteral("a.png")), QStringLiteral("antes"));
    // Reads the title from the book rather than from the window, so it shows what was stored and
    // not what is only typed.
    auto title = [&] {
        return book().scalar(QStringLiteral("select titulo from portfolio where nick = 'um'")).toString();
    };
    // The refused round comes first because it leaves the title as it was and the process running.
    // The second round then edits the same row with the trigger gone, and ends with both windows
    // closed.
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        if (refused) {
            // The trigger aborts every update of the table, and its text has to turn up in the
            // message shown to the user.
            ASSERT_TRUE(book().execute(QStringLiteral("create trigger recusa before update on portfolio "
                                                      "begin select raise(abort, 'recusado'); end")));
        }
        frmAlbum& album = open(QStringLiteral("um"));
        album.button1(2)->click();   // Editar
        ASSERT_TRUE(album.isEditing());
        album.txtTitulo->setText(QStringLiteral("depois"));
        formOpen* chooser = Forms::loaded<formOpen>();
        chooser->cmdFechar->click();
        if (refused) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages()[0].prompt.contains(QStringLiteral("recusado")));
            EXPECT_EQ(Forms::loaded<frmAlbum>(), &album);
            EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("depois"));
            EXPECT_EQ(Forms::loaded<formOpen>(), chooser);
            EXPECT_TRUE(endRequests.isEmpty());
            EXPECT_EQ(title(), QStringLiteral("antes"));
            // Cancelling drops the edit that could not be stored, so the next open() can replace
            // this window without trying to save it again.
            album.button1(4)->click();   // Cancelar
            ASSERT_TRUE(book().execute(QStringLiteral("drop trigger recusa")));
            dialogs.clear();
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(Forms::loaded<frmAlbum>(), nullptr);
            EXPECT_EQ(Forms::loaded<formOpen>(), nullptr);
            EXPECT_EQ(endRequests, QList<int>{0});
            EXPECT_EQ(title(), QStringLiteral("depois"));
        }
    }
}

TEST_F(FormOpenTest, AnUnusableBookIsNamedByRunAndNothingIsWritten)
{
    BookDamage::expectEachUnusableBookNamed<CrPAlb, formOpen>(folder());
}

// The new album's name is selected and the keys go to it: laying out the
// strip as the window shows does not take them.
TEST_F(FormOpenTest, ANewAlbumShowsWithTheKeysInItsSelectedName)
{
    formOpen& chooser = Forms::get<formOpen>();
    chooser.showModeless(Forms::OwnsItself);
    chooser.Combo1->setEditText(QString());
    chooser.cmdOk_Click();
    frmAlbum* album = Forms::loaded<frmAlbum>();
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(album));
    ASSERT_EQ(QApplication::focusWidget(), album->txtNick);
    // The keys go to whichever widget has the focus. As the whole name is selected, typing
    // replaces it: the result is "Natal", not the old name with "Natal" added.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Natal"));
    EXPECT_EQ(album->txtNick->text(), QStringLiteral("Natal"));
}
