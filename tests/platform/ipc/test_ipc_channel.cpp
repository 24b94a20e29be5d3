// The private folder, the peer check and the line protocol.
#include "platform/ipc/Channel.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/IpcFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link is judged itself and not its target. The mask keeps the permission bits
// alone, and a path that does not exist gives 0 because the structure starts zeroed.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// Points XDG_RUNTIME_DIR at a fresh temporary folder for one test and puts the old value back
// afterwards. Unlike IpcFixture it serves nothing, so the folder starts without a corvane entry
// and a test sees its creation.
class RuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (old.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", old);
    }
    QTemporaryDir runtime;
    QByteArray old;
};

} // namespace

TEST_F(RuntimeFolder, IsCreatedPrivateAndTightenedWhenLoose)
{
    const QString expected = runtime.path() + QStringLiteral("/corvane");
    EXPECT_EQ(Ipc::folder(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    ::chmod(QFile::encodeName(expected).constData(), 0755);
    // The mode is checked on every call and not just at creation: the folder loosened to 0755
    // above must come back as 0700.
    EXPECT_EQ(Ipc::folder(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);

    EXPECT_EQ(Ipc::path(QStringLiteral("proc-1")), expected + QStringLiteral("/proc-1"));
    // Names that could lead out of the folder, start with a dot or are empty give an empty path.
    for (const char* bad : {"../x", "a/b", ".hidden", ""})
        EXPECT_TRUE(Ipc::path(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST_F(RuntimeFolder, ALinkOrAFileInItsPlaceSendsItToTheHomeFolder)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is replaced before the first call, so that the fallback is created in a temporary home
    // and not in the user's own.
    qputenv("HOME", home.path().toLocal8Bit());
    QTemporaryDir elsewhere;
    const QString place = runtime.path() + QStringLiteral("/corvane");
    ASSERT_TRUE(QFile::link(elsewhere.path(), place));
    QString error;
    EXPECT_EQ(Ipc::folder(&error), Ipc::homeFallback());
    EXPECT_TRUE(Ipc::homeFallback().startsWith(home.path() + QStringLiteral("/.cache/corvane-")));
    // Removes the link only; its target stays, to be checked for emptiness below.
    QFile::remove(place);

    QFile plain(place);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(Ipc::folder(), Ipc::homeFallback());
    // Nothing may have been written through the link: a folder reached that way could belong to
    // somebody else.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // Neither place usable: no folder, and the reason.
    QDir(Ipc::homeFallback()).removeRecursively();
    // The real fallback folder had to go first, as a link cannot be made over an existing entry.
    // Now both places are links, and neither is accepted.
    ASSERT_TRUE(QFile::link(elsewhere.path(), Ipc::homeFallback()));
    EXPECT_TRUE(Ipc::folder(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    qputenv("HOME", oldHome);
}

TEST(PeerCheck, OnlyTheSameUserPasses)
{
    EXPECT_TRUE(Ipc::sameUser(::geteuid()));
    EXPECT_FALSE(Ipc::sameUser(::geteuid() + 1));
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socketpair belong to this process, so the peer's user must be our own.
    EXPECT_TRUE(Ipc::peerIsSameUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
}

// A real peer of another user, where the test can become one: the server
// drops it without an answer, and still answers its own user.
TEST(PeerCheck, APeerOfAnotherUserIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    // The folder and later the socket are opened to everyone, so that file permissions do not stop
    // the other user and the refusal can come only from the peer check.
    QTemporaryDir open;
    ::chmod(QFile::encodeName(open.path()).constData(), 0777);
    const QString path = open.path() + QStringLiteral("/srv");
    Ipc::Server server;
    ASSERT_TRUE(server.listenAt(path));
    ::chmod(QFile::encodeName(path).constData(), 0777);
    int answered = 0;
    QObject::connect(&server, &Ipc::Server::channel, [&](Ipc::Channel* c) {
        QObject::connect(c, &Ipc::Channel::request, [&, c](const QJsonObject& m) {
            ++answered;
            c->reply(m.value(QLatin1String("id")), true);
        });
    });

    // Encoded before the fork, because the child must not allocate or call Qt.
    const QByteArray socketPath = QFile::encodeName(path);
    const pid_t child = ::fork();
    // The child reports through its exit code: 0 for dropped without an answer, 2 when it could
    // not change user, 3 for a failed connect, 4 for an unexpected send error and 5 when it got an
    // answer. The group is changed before the user, since the right to do so is lost with root.
    if (child == 0) {
        // Only plain system calls in the forked copy.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(3);
        const char request[] = "{\"id\":1,\"op\":\"hello\"}\n";
        // The server may drop the peer before the request goes: that is a
        // broken pipe here, told by the result rather than by a signal.
        if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) < 0)
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 4);
        char buffer[64];
        // Dropped unanswered: end of file, or a reset since the request went unread.
        ::_exit(::read(fd, buffer, sizeof buffer) <= 0 ? 0 : 5);
    }
    int status = -1;
    // Polls with WNOHANG because the server lives in this same thread: a blocking waitpid would
    // stop the event loop, the server would never take the connection, and the child would wait in
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000));
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "this machine does not let the test become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(server.refused(), 1);
    EXPECT_EQ(answered, 0);

    QLocalSocket own;
    own.connectToServer(path);
    ASSERT_TRUE(own.waitForConnected(2000));
    own.write("{\"id\":1,\"op\":\"hello\"}\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return own.canReadLine(); }, 30000));
    // Reaching 1 also shows that the handler does count, so the 0 above really means the refused
    // request never came through.
    EXPECT_EQ(answered, 1);
}

// Client and server share this process and its event loop. The server reacts by the request's op,
// so a test picks the outcome it wants: an answer, an error, a closed connection or, for any other
// op, silence.
class ChannelTest : public RuntimeFolder {
protected:
    void SetUp() override
    {
        // Must run first: the path the server listens at depends on the runtime folder it sets.
        RuntimeFolder::SetUp();
        ASSERT_TRUE(server.listenAt(Ipc::path(QStringLiteral("srv"))));
        QObject::connect(&server, &Ipc::Server::channel, [this](Ipc::Channel* c) {
            // Holds the latest connection only; a test with several must copy it before the next
            // one arrives. The QPointer turns null when the channel is deleted.
            served = c;
            QObject::connect(c, &Ipc::Channel::request, [this, c](const QJsonObject& m) {
                const QString op = m.value(QLatin1String("op")).toString();
                if (op == QLatin1String("echo"))
                    c->reply(m.value(QLatin1String("id")), m.value(QLatin1String("text")));
                else if (op == QLatin1String("refuse"))
                    c->fail(m.value(QLatin1String("id")), QStringLiteral("recusado"));
                else if (op == QLatin1String("hang up"))
                    c->close();
                // "silent" gets no answer.
            });
        });
    }
    Ipc::Server server;
    QPointer<Ipc::Channel> served;
};

TEST_F(ChannelTest, CallsGetTheirAnswerOrAClearError)
{
    std::unique_ptr<Ipc::Channel> client(Ipc::Channel::open(QStringLiteral("srv")));
    ASSERT_TRUE(client);
    QString error;
    // The line feed in the text checks that content cannot break the protocol, where a line feed
    // ends a message.
    const auto echoed = client->call({{"op", "echo"}, {"text", QStringLiteral("Ação\nlinha")}}, 5000, &error);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->toString(), QStringLiteral("Ação\nlinha"));

    EXPECT_FALSE(client->call({{"op", "refuse"}}, 5000, &error));
    EXPECT_EQ(error, QStringLiteral("recusado"));

    EXPECT_FALSE(client->call({{"op", "silent"}}, 200, &error));
    // The wait of 200 ms is told as one whole second, so the message never speaks of 0 seconds.
    EXPECT_EQ(error, QStringLiteral("O outro programa não respondeu em 1 segundo."));

    EXPECT_FALSE(client->call({{"op", "hang up"}}, 5000, &error));
    EXPECT_EQ(error, QStringLiteral("A conexão com o outro programa foi encerrada."));
    EXPECT_FALSE(client->isOpen());

    EXPECT_FALSE(Ipc::Channel::open(QStringLiteral("nobody"), &error));
}

TEST_F(ChannelTest, APeerBreakingTheProtocolIsDropped)
{
    const QList<QByteArray> breaches {"not json\n", "[1,2]\n", QByteArray(Ipc::Channel::maxLine + 10, 'x')};
    for (const QByteArray& breach : breaches) {
        QLocalSocket raw;
        raw.connectToServer(Ipc::path(QStringLiteral("srv")));
        ASSERT_TRUE(raw.waitForConnected(2000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !served.isNull(); }, 30000));
        QPointer<Ipc::Channel> channel = served;
        raw.write(breach);
        raw.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 30000))
            << breach.left(20).constData();
        // A dropped channel may already be deleted or just closed; both count.
        EXPECT_TRUE(!channel || !channel->isOpen());
        // Without this the next round could see the old channel and not wait for its own to be
        // accepted.
        served.clear();
    }
}

// Answers that no call waits for (late ones, or lines a peer makes up) are
// not kept, so a peer cannot make the connection hold ever more.
TEST_F(ChannelTest, AnswersNoCallWaitsForAreDropped)
{
    std::unique_ptr<Ipc::Channel> client(Ipc::Channel::open(QStringLiteral("srv")));
    ASSERT_TRUE(client);
    QString error;
    ASSERT_TRUE(client->call({{"op", "echo"}, {"text", "a"}}, 5000, &error));
    ASSERT_FALSE(served.isNull());

    // A late answer of a call that gave up.
    EXPECT_FALSE(client->call({{"op", "silent"}}, 100, &error));
    // Meant for the silent call, the second on this connection after the echo. The client reads it
    // only when its event loop runs again.
    served->reply(2, QStringLiteral("tarde"));

    // A flood of answers to nothing, sent raw as a peer could.
    QByteArray flood;
    // The made-up ids run from 1000 to 5999, far from those of the few calls made here, so none of
    // them can match a waiting call.
    for (int i = 0; i < 5000; ++i)
        flood += "{\"re\":" + QByteArray::number(1000 + i) + ",\"ok\":true,\"result\":\"x\"}\n";
    const QPointer<Ipc::Channel> clientSide = served;
    QLocalSocket raw;
    raw.connectToServer(Ipc::path(QStringLiteral("srv")));
    ASSERT_TRUE(raw.waitForConnected(2000));
    // served still points to the first client's channel until the raw connection is accepted, so
    // being set is not enough; it must differ.
    ASSERT_TRUE(QTest::qWaitFor([&] { return served && served != clientSide; }, 30000));
    QPointer<Ipc::Channel> floodedChannel = served;
    // A request after them: its answer tells that every line before it was read.
    raw.write(flood + "{\"id\":1,\"op\":\"echo\",\"text\":\"fim\"}\n");
    raw.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.canReadLine(); }, 20000));
    ASSERT_TRUE(floodedChannel);
    EXPECT_TRUE(floodedChannel->isOpen());
    // Had the flood been kept, this would count up to 5000.
    EXPECT_EQ(floodedChannel->heldAnswers(), 0);

    // The client's own line still works, and kept nothing of the late answer.
    const auto echoed = client->call({{"op", "echo"}, {"text", "b"}}, 5000, &error);
    ASSERT_TRUE(echoed) << error.toStdString();
    EXPECT_EQ(echoed->toString(), QStringLiteral("b"));
    EXPECT_EQ(client->heldAnswers(), 0);
}
