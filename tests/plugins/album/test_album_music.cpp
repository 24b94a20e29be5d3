// The music player's command strings and the album's music.
#include "AlbumFixture.h"

#include "plugins/album/MusicModule.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/services/MediaControl.h"

#include <QAction>
#include <QLabel>

namespace {

// Sends every command through a recording backend and keeps its text.
struct Recorder {
    std::shared_ptr<Media::FakeBackend> backend = std::make_shared<Media::FakeBackend>();
    // Built from backend, so it has to stay declared below it: members are initialised in the
    // order they are declared.
    Media::Interpreter device {backend};
    QStringList commands;
    // The lambda holds this recorder by pointer, so the recorder must outlive the module. The test
    // below declares it first, which means it is destroyed last. A command is kept before it is
    // passed on, so it is listed whatever the device answers.
    void attach(MusicModule& m)
    {
        m.send = [this](const QString& c, QString* r, int l) {
            commands << c;
            return device.send(c, r, l);
        };
    }
};

}

TEST(MusicModuleCommands, PlayClosesThePathAsItWasThenOpensAndPlaysItQuoted)
{
    Recorder rec;
    MusicModule m;
    rec.attach(m);
    // The spaces at both ends show which form each command uses. The first close takes the name
    // untouched, hence two spaces after "close" and one at the end. Play then trims and quotes the
    // name and stores it back in FileName, so StopPlay's close carries the quoted form.
    m.FileName = QStringLiteral(" /m/a b.mp3 ");
    m.Play();
    m.StopPlay();
    EXPECT_EQ(rec.commands, (QStringList{QStringLiteral("close  /m/a b.mp3 "), QStringLiteral("open \"/m/a b.mp3\""),
                                         QStringLiteral("play \"/m/a b.mp3\""), QStringLiteral("close \"/m/a b.mp3\"")}));
    EXPECT_EQ(m.FileName, QStringLiteral("\"/m/a b.mp3\""));
    // The interpreter takes the quotes off before the backend sees a path, and neither of the two
    // closes appears in this log.
    EXPECT_EQ(rec.backend->log, (QStringList{QStringLiteral("open /m/a b.mp3"), QStringLiteral("play /m/a b.mp3")}));
}

class MusicFixture : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        Media::setInterpreter(std::make_shared<Media::Interpreter>(backend));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the fake interpreter stays installed while the base fixture tears
        // down.
        AlbumFixture::TearDown();
        Media::setInterpreter(nullptr);
    }
    void addMusic(const QString& nick, const QString& path)
    {
        ASSERT_TRUE(book().execute(QStringLiteral("insert into som (nick, som) values (?, ?)"), {nick, path}));
    }
    // Shared with the interpreter made in SetUp, so a test reads here what the album's player did.
    // Each test gets a new fixture object and so starts with an empty log.
    std::shared_ptr<Media::FakeBackend> backend = std::make_shared<Media::FakeBackend>();
};

TEST_F(MusicFixture, AnAlbumPlaysItsMusicOnlyWhenItHasPictures)
{
    // This album has a music row but no picture row, so the empty log after opening it shows that
    // the row alone does not start the player.
    addMusic(QStringLiteral("vazio"), QStringLiteral("/m/vazio.mp3"));
    addMusic(QStringLiteral("praia"), QStringLiteral("/m/mar.mp3"));
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")));
    dialogs.answerMsgBox(Msg::Yes);
    open(QStringLiteral("vazio"));
    EXPECT_TRUE(backend->log.isEmpty());
    frmAlbum& album = open(QStringLiteral("praia"));
    EXPECT_EQ(backend->log, (QStringList{QStringLiteral("open /m/mar.mp3"), QStringLiteral("play /m/mar.mp3")}));
    EXPECT_FALSE(album.mnuPlay->isEnabled());
    EXPECT_TRUE(album.mnuStop->isEnabled());
    EXPECT_EQ(Media::interpreter()->openDevices(), 1);
    // Closing the window closes the device.
    ASSERT_TRUE(album.unload());
    EXPECT_EQ(Media::interpreter()->openDevices(), 0);
}

TEST_F(MusicFixture, ChoosingMusicForAnAlbumStoresItsRow)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")));
    frmAlbum& album = open(QStringLiteral("praia"));
    EXPECT_FALSE(album.mnuStop->isEnabled());
    // The answer must be in place before the click, because the question is asked and answered
    // inside ctbSom_Click.
    dialogs.answerMsgBox(Msg::Yes);
    album.ctbSom_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Não há nenhuma música selecionada.\n\rDeseja escolhar uma música ?"));
    EXPECT_TRUE(ZOrder::isInFront(album.pictSom));
    EXPECT_EQ(album.txtNickSom->text(), QStringLiteral("praia"));
    // The inner quotes matter twice: the row must hold the path exactly as chosen, and the same
    // path later makes a play command whose quoting is broken.
    dialogs.answerFile(QStringLiteral("/m/lista \"x\".m3u"));
    album.Command2_Click();
    album.ctbSsom_Click();
    EXPECT_TRUE(ZOrder::isInFront(album.PictGrid));
    EXPECT_EQ(book().scalar(QStringLiteral("select som from som where nick = 'praia'")).toString(),
              QStringLiteral("/m/lista \"x\".m3u"));
    // The buttons stay as the panel set them.
    EXPECT_TRUE(album.isEditing());
    // A path holding a quote is refused by the player without a word.
    int popups = 0;
    // The album now has its row, so the same button opens a popup instead of asking again. The
    // message count below therefore stays at 1, from the first click.
    album.popupHook = [&] { ++popups; };
    album.ctbSom_Click();
    EXPECT_EQ(popups, 1);
    album.mnuPlay_Click();
    EXPECT_TRUE(backend->log.isEmpty());
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(MusicFixture, AFailedMusicRowIsToldAndEditingWithoutARowIsRefused)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")));
    frmAlbum& album = open(QStringLiteral("praia"));
    album.mnuEdit_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(ZOrder::isInFront(album.pictSom));
    // Makes each insert into som fail while reading still works, so the panel opens as usual and
    // just the save goes wrong.
    ASSERT_TRUE(book().execute(QStringLiteral(
        "create trigger no_music before insert on som begin select raise(abort, 'somente leitura'); end")));
    dialogs.answerMsgBox(Msg::Yes);
    album.ctbSom_Click();
    album.txtSom->setText(QStringLiteral("/m/a.mp3"));
    album.ctbSsom_Click();
    // The three are the refused edit, the question whether to choose music, and the failed save,
    // which is why the last is read at index 2.
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_TRUE(dialogs.messages()[2].prompt.startsWith(QStringLiteral("Não foi possível salvar a música deste Álbum!")));
    // A failed save leaves the panel in front with the typed path still in it; cancelling is what
    // brings the grid back.
    EXPECT_TRUE(ZOrder::isInFront(album.pictSom));
    EXPECT_EQ(album.txtSom->text(), QStringLiteral("/m/a.mp3"));
    album.cmdCsom_Click();
    EXPECT_TRUE(ZOrder::isInFront(album.PictGrid));
}
