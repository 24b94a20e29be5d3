// The process endpoint outlives a flood of connections and a full
// descriptor table, and the socket folder falls back to the home folder when
// its usual place is taken.
#include "platform/forms/Form.h"
#include "platform/ipc/Automation.h"
#include "platform/ipc/Channel.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/IpcFixture.h"
#include "platform/ipc/IpcFolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::System | QDir::NoDotAndDotDot).size());
}

// Connections that say nothing and stay open, as a stuck or hostile
// process of the same user would leave them.
class Flood {
public:
    ~Flood()
    {
        for (int fd : m_fds)
            ::close(fd);
    }
    int connectTo(const QString& path, int count)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        int connected = 0;
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            m_fds.append(fd);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                ++connected;
            // Let the server take them as they come.
            if (i % 16 == 15)
                QTest::qWait(5);
        }
        return connected;
    }

    void keep(int fd) { m_fds.append(fd); }

private:
    QList<int> m_fds;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

class EndpointSurvival : public IpcFixture {};

TEST_F(EndpointSurvival, AFloodPastTheDescriptorLimitLeavesTheProcessReachable)
{
    // A few descriptors more than it has: accept runs out at once. Many
    // more: the channel bound is what holds.
    for (const char* spare : {"3", "100"}) {
        QString line;
        QProcess* p = startHelper({"limited", spare, "Vezevu"}, &line);
        ASSERT_TRUE(p);
        ASSERT_EQ(line, QStringLiteral("ready")) << spare;
        const int before = openDescriptors(p->processId());

        Flood flood;
        EXPECT_GT(flood.connectTo(Ipc::path(Ipc::endpointName(p->processId())), 200), 32) << spare;
        QTest::qWait(300);

        // A normal request is answered while the flood still holds its connections.
        EXPECT_EQ(otherCaptions(), QStringList {QStringLiteral("Vezevu")}) << spare;
        EXPECT_EQ(p->state(), QProcess::Running);
        EXPECT_TRUE(QFile::exists(Ipc::path(Ipc::endpointName(p->processId()))));
        // At most the bound of open channels, and its spare descriptor.
        EXPECT_LE(openDescriptors(p->processId()), before + 32 + 1) << spare;

        p->kill();
        ASSERT_TRUE(ended(*p));
    }
}

TEST_F(EndpointSurvival, ChannelsPastTheBoundOrLeftIdleAreClosed)
{
    Ipc::Server server;
    ASSERT_TRUE(server.listenAt(Ipc::path(QStringLiteral("limitado"))));
    server.setChannelLimits(2, 400);
    QObject::connect(&server, &Ipc::Server::channel, [](Ipc::Channel* c) {
        QObject::connect(c, &Ipc::Channel::closed, c, &QObject::deleteLater);
        QObject::connect(c, &Ipc::Channel::request, [c](const QJsonObject& m) { c->reply(m.value(QLatin1String("id")), true); });
    });
    std::unique_ptr<Ipc::Channel> first(Ipc::Channel::open(QStringLiteral("limitado")));
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitFor([&] { return server.openChannels() == 1; }));
    std::unique_ptr<Ipc::Channel> second(Ipc::Channel::open(QStringLiteral("limitado")));
    ASSERT_TRUE(second);
    QString error;
    ASSERT_TRUE(second->call({{"op", "x"}}, 2000, &error));
    // The third takes the place of the one quiet longest.
    std::unique_ptr<Ipc::Channel> third(Ipc::Channel::open(QStringLiteral("limitado")));
    ASSERT_TRUE(third);
    EXPECT_TRUE(waitFor([&] { return !first->isOpen(); }, 30000));
    EXPECT_TRUE(second->isOpen());
    EXPECT_TRUE(third->call({{"op", "x"}}, 2000, &error));
    EXPECT_EQ(server.openChannels(), 2);

    // Idle ones go; a caller finds its channel closed and opens another.
    EXPECT_TRUE(waitFor([&] { return !second->isOpen() && !third->isOpen(); }, 30000));
    EXPECT_EQ(server.openChannels(), 0);
    EXPECT_TRUE(server.isListening());
}

TEST_F(EndpointSurvival, AServerListensAgainWhenItsSocketBreaks)
{
    Ipc::Server server;
    const QString path = Ipc::path(QStringLiteral("quebra"));
    ASSERT_TRUE(server.listenAt(path));
    int answered = 0;
    QObject::connect(&server, &Ipc::Server::channel, [&](Ipc::Channel* c) {
        QObject::connect(c, &Ipc::Channel::request, [&, c](const QJsonObject& m) {
            ++answered;
            c->reply(m.value(QLatin1String("id")), true);
        });
    });
    // Something that is no longer a socket under the listening descriptor: every accept fails.
    const int devNull = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(::dup2(devNull, int(server.findChild<QSocketNotifier*>()->socket())), 0);
    ::close(devNull);
    EXPECT_TRUE(waitFor([&] { return server.relistens() > 0; }, 30000));
    std::unique_ptr<Ipc::Channel> client;
    EXPECT_TRUE(waitFor([&] { return (client = std::unique_ptr<Ipc::Channel>(Ipc::Channel::open(QStringLiteral("quebra")))) != nullptr; }, 30000));
    QString error;
    ASSERT_TRUE(client);
    EXPECT_TRUE(client->call({{"op", "x"}}, 2000, &error)) << error.toStdString();
    EXPECT_EQ(answered, 1);
}

namespace {

// Puts a listening socket of the test's own in the file's place, as a later
// process of the same name would; its descriptor.
int takeSocketName(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ::unlink(name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// A socket file that another server took over since is not removed when the
// first one closes or its process is ended by a signal.
TEST_F(EndpointSurvival, ASocketTakenOverByAnotherServerIsLeftToIt)
{
    enum class End { Close, Terminate };
    for (End end : {End::Close, End::Terminate}) {
        SCOPED_TRACE(int(end));
        QString path;
        std::unique_ptr<Ipc::Server> server;
        QProcess* process = nullptr;
        if (end == End::Close) {
            server = std::make_unique<Ipc::Server>();
            path = Ipc::path(QStringLiteral("tomado"));
            ASSERT_TRUE(server->listenAt(path));
        } else {
            QString line;
            process = startHelper({"windows", file("a.log"), "Vezevu"}, &line);
            ASSERT_EQ(line, QStringLiteral("ready"));
            path = Ipc::path(Ipc::endpointName(process->processId()));
            ASSERT_TRUE(QFile::exists(path));
        }
        const int taker = takeSocketName(path);
        ASSERT_GE(taker, 0);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

        if (end == End::Close) {
            server->close();
        } else {
            process->terminate();
            ASSERT_TRUE(ended(*process));
        }
        struct stat after {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        ::close(taker);
        ::unlink(QFile::encodeName(path).constData());
    }
}

// The usual socket folder is taken: a file, a link elsewhere, a folder of
// another user (when the test can make one). Every process falls back to the
// same private folder in the home, so single instance still holds.
class TakenSocketFolder : public IpcFixture {
protected:
    void SetUp() override
    {
        IpcFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        IpcFixture::TearDown();
        qputenv("HOME", m_oldHome);
    }
    QTemporaryDir m_home;
    QTemporaryDir m_otherRuntime;
    QByteArray m_oldHome;
};

TEST_F(TakenSocketFolder, SingleInstanceStillHoldsFromTheHomeFallback)
{
    ASSERT_TRUE(m_otherRuntime.isValid());
    const QString usual = m_otherRuntime.path() + QStringLiteral("/corvane");
    QTemporaryDir elsewhere;
    struct Obstacle {
        const char* what;
        bool needsRoot;
        std::function<bool()> make;
    };
    const Obstacle obstacles[] {
        {"a file", false, [&] { QFile f(usual); return f.open(QIODevice::WriteOnly); }},
        {"a link", false, [&] { return QFile::link(elsewhere.path(), usual); }},
        {"a folder of another user", true, [&] {
             return QDir().mkdir(usual) && ::chown(QFile::encodeName(usual).constData(), 65534, 65534) == 0;
         }},
    };
    // This process's own endpoint stays in the fixture's folder.
    qputenv("XDG_RUNTIME_DIR", m_otherRuntime.path().toLocal8Bit());
    for (const Obstacle& o : obstacles) {
        QFile::remove(usual);
        QDir(usual).removeRecursively();
        if (o.needsRoot && ::geteuid() != 0)
            continue;
        ASSERT_TRUE(o.make()) << o.what;
        const QString fallback = Ipc::homeFallback();
        ASSERT_TRUE(fallback.startsWith(m_home.path() + QStringLiteral("/.cache/corvane-")));
        EXPECT_EQ(Ipc::folder(), fallback) << o.what;
        EXPECT_EQ(modeOf(fallback), 0700u);

        QString line;
        QProcess* first = startHelper({"single", "Corvane"}, &line);
        ASSERT_TRUE(first);
        EXPECT_EQ(line, QStringLiteral("first")) << o.what;
        QProcess* second = startHelper({"single", "corvane"}, &line);
        ASSERT_TRUE(second);
        EXPECT_EQ(line, QStringLiteral("running")) << o.what;
        EXPECT_TRUE(QFile::exists(fallback + QStringLiteral("/corvane.instance")));
        first->kill();
        ASSERT_TRUE(ended(*first));
    }
}

namespace {

class HostBook : public Form {
public:
    HostBook()
    {
        setCaption(QStringLiteral("Agenda Corvane"));
        auto* status = new QLineEdit(QStringLiteral("Agenda"), this);
        status->setObjectName(QStringLiteral("txtStatus"));
    }
};

} // namespace

TEST_F(EndpointSurvival, APluginWhoseChannelWasClosedReadsItsHostAgain)
{
    auto& host = Forms::get<HostBook>();
    Ipc::HostForm proxy(Ipc::endpointName(), Ipc::exposeForm(host));
    QString error;
    ASSERT_EQ(proxy.read(QStringLiteral("txtStatus"), &error), QStringLiteral("Agenda")) << error.toStdString();

    // Newer channels past the bound: the plug-in's, quiet longest, is closed
    // first, in one pass of the event loop that takes them, before the plug-in
    // side has seen it go.
    Flood flood;
    const QByteArray name = QFile::encodeName(Ipc::path(Ipc::endpointName()));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        flood.keep(fd);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.read(QStringLiteral("txtStatus"), &error), QStringLiteral("Agenda")) << error.toStdString();
    EXPECT_EQ(proxy.caption(&error), QStringLiteral("Agenda Corvane")) << error.toStdString();
}
