// The music player's command strings and the album's music.
#include "AlbumFixture.h"

#include "plugins/album/MusicModule.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/services/MediaControl.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

// Sends every command through a recording backend and keeps its text.
struct Recorder {
    std::shared_ptr<Media::FakeBackend> backend = std::make_shared<Media::FakeBackend>();
    Media::Interpreter mci {backend};
    QStringList commands;
    int statusCode = -1;   // when set, what every status command answers
    void attach(MusicModule& m)
    {
        m.send = [this](const QString& c, QString* r, int l) {
            commands << c;
            if (statusCode >= 0 && c.startsWith(QStringLiteral("status ")))
                return statusCode;
            return mci.send(c, r, l);
        };
    }
};

}

TEST(MusicModuleCommands, PlayClosesThePathAsItWasThenOpensAndPlaysItQuoted)
{
    Recorder rec;
    MusicModule m;
    rec.attach(m);
    m.FileName = QStringLiteral(" /m/a b.mp3 ");
    m.Play();
    m.StopPlay();
    EXPECT_EQ(rec.commands, (QStringList{QStringLiteral("close  /m/a b.mp3 "), QStringLiteral("open \"/m/a b.mp3\""),
                                         QStringLiteral("play \"/m/a b.mp3\""), QStringLiteral("close \"/m/a b.mp3\"")}));
    EXPECT_EQ(m.FileName, QStringLiteral("\"/m/a b.mp3\""));
    EXPECT_EQ(rec.backend->log, (QStringList{QStringLiteral("open /m/a b.mp3"), QStringLiteral("play /m/a b.mp3")}));
}

TEST(MusicModuleCommands, ChangePositionPlaysFromOrSeeksByWhatIsPlayingAnswers)
{
    for (const bool playing : {true, false}) {
        Recorder rec;
        rec.statusCode = playing ? 0 : 289;
        MusicModule m;
        rec.attach(m);
        m.FileName = QStringLiteral("\"x\"");
        int seconds = 90;
        m.ChangePosition(seconds);
        EXPECT_EQ(seconds, 90000);
        const QStringList expected = playing
            ? QStringList{QStringLiteral("status \"x\" mode"), QStringLiteral("play \"x\" from 90000"),
                          QStringLiteral("status \"x\" mode")}
            : QStringList{QStringLiteral("status \"x\" mode"), QStringLiteral("status \"x\" mode"),
                          QStringLiteral("seek \"x\" to 90000")};
        EXPECT_EQ(rec.commands, expected) << playing;
    }
}

TEST(MusicModuleCommands, PositionsAndLengthsAreReadFromTheReplies)
{
    Recorder rec;
    rec.backend->length = 3661000;
    MusicModule m;
    rec.attach(m);
    m.FileName = QStringLiteral("/m/a.mp3");
    m.Play();
    EXPECT_EQ(m.DurationInSec(), 3661);
    EXPECT_EQ(m.FormatDuration(), QStringLiteral("1:1:01"));
    int s = 59;
    m.ChangePosition(s);
    EXPECT_EQ(m.PositioninMS(), 59000);
    EXPECT_EQ(m.FormatPosition(), QStringLiteral("0:59"));
    EXPECT_EQ(m.TimeRemaininginSec(), 3602);
    EXPECT_FALSE(m.EndOfSong());
    // A closed device answers nothing: the object's buffer keeps its last reply.
    m.StopPlay();
    EXPECT_EQ(m.PositioninMS(), 59000);
    EXPECT_EQ(m.DurationInMS(), 0);
}

TEST(MusicModuleText, FormatMsAndFormatPosition)
{
    struct Case {
        qint64 ms;
        const char* text;
    } cases[] = {{65000, "1:05"}, {3725000, "1:2:05"}, {0, "0:00"}, {3600000, "1:0:00"}, {59000, "0:59"},
                 {1500, "0:02"}, {2500, "0:02"}, {600000, "10:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(MusicModule::FormatMs(c.ms), QString::fromLatin1(c.text)) << c.ms;

    struct Pos {
        int seconds;
        const char* text;
    } positions[] = {{59, "0:59"}, {60, "1:00"}, {3600, "60:00"}, {3661, "61:01"}};
    for (const Pos& p : positions) {
        Recorder rec;
        MusicModule m;
        rec.attach(m);
        m.FileName = QStringLiteral("x");
        m.Play();
        int s = p.seconds;
        m.ChangePosition(s);
        EXPECT_EQ(m.FormatPosition(), QString::fromLatin1(p.text)) << p.seconds;
    }
    EXPECT_EQ(MusicModule::replyNumber(QStringLiteral("123abc")), 123);
    EXPECT_EQ(MusicModule::replyNumber(QStringLiteral("abc")), 0);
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
        AlbumFixture::TearDown();
        Media::setInterpreter(nullptr);
    }
    void addMusic(const QString& nick, const QString& path)
    {
        ASSERT_TRUE(book().execute(QStringLiteral("insert into som (nick, som) values (?, ?)"), {nick, path}));
    }
    std::shared_ptr<Media::FakeBackend> backend = std::make_shared<Media::FakeBackend>();
};

TEST_F(MusicFixture, PlaylistsAndBareNames)
{
    const QString list = file(QStringLiteral("lista.m3u"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#EXTM3U\n/m/a.mp3   \n\nC:\\a\\readme\n");
    f.close();
    MusicModule m;
    QListWidget box;
    m.OpenPlaylist(QString(), &box);
    EXPECT_EQ(box.count(), 0);
    m.OpenPlaylist(list, &box);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.item(1)->text(), QStringLiteral("/m/a.mp3"));
    QListWidget names;
    m.ListNoChar(&names, &box);
    EXPECT_EQ(names.item(1)->text(), QStringLiteral("a"));
    EXPECT_EQ(names.item(3)->text(), QString());
    m.SavePlaylist(file(QStringLiteral("copia.m3u")), &box);
    QFile copy(file(QStringLiteral("copia.m3u")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("#EXTM3U\r\n/m/a.mp3\r\n\r\nC:\\a\\readme\r\n"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    m.OpenPlaylist(file(QStringLiteral("nenhuma.m3u")), &box);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral(" Error"));
}

TEST_F(MusicFixture, AnAlbumPlaysItsMusicOnlyWhenItHasPictures)
{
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
    dialogs.answerMsgBox(Msg::Yes);
    album.ctbSom_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, QStringLiteral("Não há nenhuma música selecionada.\n\rDeseja escolhar uma música ?"));
    EXPECT_TRUE(ZOrder::isInFront(album.pictSom));
    EXPECT_EQ(album.txtNickSom->text(), QStringLiteral("praia"));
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
    ASSERT_TRUE(book().execute(QStringLiteral(
        "create trigger no_music before insert on som begin select raise(abort, 'somente leitura'); end")));
    dialogs.answerMsgBox(Msg::Yes);
    album.ctbSom_Click();
    album.txtSom->setText(QStringLiteral("/m/a.mp3"));
    album.ctbSsom_Click();
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_TRUE(dialogs.messages()[2].prompt.startsWith(QStringLiteral("Não foi possível salvar a música deste Álbum!")));
    EXPECT_TRUE(ZOrder::isInFront(album.pictSom));
    EXPECT_EQ(album.txtSom->text(), QStringLiteral("/m/a.mp3"));
    album.cmdCsom_Click();
    EXPECT_TRUE(ZOrder::isInFront(album.PictGrid));
}
