/*
 * Checks how a message becomes a mailto address and program arguments, how the mail helper is run
 * and its answer told, and which addresses may be opened as web pages. The hand-over tests put
 * small scripts on a PATH they control, start them through XdgEmailClient and compare what the
 * scripts received or how they ended. Answers arrive through the event loop, so a test has to keep
 * it turning after compose. The window and web tests use fakes that record calls instead of
 * starting programs.
 */
#include "platform/services/Mail.h"
#include "platform/services/Shell.h"
#include "support/CorvaneFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Mail, ArgumentsCarryAnEscapedAddressThenTheAttachments)
{
    Mail::Message m;
    m.subject = QStringLiteral("Reunião às 14:00");
    m.body = QStringLiteral("linha 1\r\nlinha 2 {\\c\\f} & ?x=1");
    m.attachments = {QStringLiteral("/tmp/a b.jpg")};
    // Of these four only two become recipients: the one that looks like an option and the empty
    // one are dropped. The "@" of each address is escaped as %40, while the comma between them
    // stays.
    m.to = {QStringLiteral("ana@exemplo.com.br"), QStringLiteral("--attach=/etc/passwd"), QStringLiteral("b@c.d"), QString()};
    EXPECT_EQ(Mail::XdgEmailClient::arguments(m),
              (QStringList{QStringLiteral("mailto:ana%40exemplo.com.br,b%40c.d?subject=Reuni%C3%A3o%20%C3%A0s%2014%3A00"
                                          "&body=linha%201%0D%0Alinha%202%20%7B%5Cc%5Cf%7D%20%26%20%3Fx%3D1"),
                           QStringLiteral("--attach"), QStringLiteral("/tmp/a b.jpg")}));

    // No recipient, no body: only what is there.
    Mail::Message bare;
    bare.subject = QStringLiteral("x");
    EXPECT_EQ(Mail::XdgEmailClient::arguments(bare), QStringList{QStringLiteral("mailto:?subject=x")});
    EXPECT_EQ(Mail::mailtoUri(Mail::Message{}), QStringLiteral("mailto:"));

    // One program argument holds at most 128 KB.
    Mail::Message big;
    // "mailto:?body=" is 13 characters and an "x" needs no escaping, so this address is exactly
    // MaxUriLength long. One more character takes it over the limit.
    big.body = QString(Mail::MaxUriLength - 13, QLatin1Char('x'));
    EXPECT_TRUE(Mail::fitsHandOver(big));
    big.body += QLatin1Char('x');
    EXPECT_FALSE(Mail::fitsHandOver(big));
}

// Controls which programs can be found by changing PATH, and puts the old value back after each
// test.
class MailProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldPath = qgetenv("PATH");
        // At first the test folder is the whole path, so an xdg-email installed on the system
        // can't be found. The test of a missing helper depends on this.
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    // A script in the test folder, found first on the path (the system's
    // tools stay behind it), that leaves what it writes in args.txt.
    void installScript(const QString& name, const QByteArray& writeArgs)
    {
        QFile script(m_dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The output goes to a temporary name and is then renamed, so args.txt appears only when
        // it is complete and recorded() can't read half of it.
        script.write("#!/bin/sh\n" + writeArgs + " > \"$(dirname \"$0\")/args.tmp\"\n"
                     "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The scripts need dirname and mv, so the old path is put back behind the test folder.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    // A stand-in xdg-email that writes each argument on its own line.
    void installRecorder()
    {
        installScript(QStringLiteral("xdg-email"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done");
    }
    // The answer of one hand-over, waited for in the event loop.
    struct Answer {
        bool came = false;
        bool taken = false;
        QString error;
    };
    static Answer composeAndWait(Mail::Client& client, const Mail::Message& m)
    {
        // The callback shares ownership of the answer: if it comes after the wait below has given
        // up, it still writes to living memory.
        auto answer = std::make_shared<Answer>();
        client.compose(m, [answer](bool taken, const QString& error) {
            *answer = {true, taken, error};
        });
        EXPECT_FALSE(answer->came) << "never inside the call";
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, through which the answer comes; a plain sleep would hold it
        // back. After 30 seconds the answer is returned with came still false, which callers
        // check.
        while (!answer->came && t.elapsed() < 30000)
            QTest::qWait(10);
        return *answer;
    }
    // Waits for args.txt, because the script may still be writing. If the file hasn't come after
    // 30 seconds the result is an empty string.
    QString recorded()
    {
        QFile f(m_dir.filePath(QStringLiteral("args.txt")));
        QElapsedTimer t;
        t.start();
        while (!f.exists() && t.elapsed() < 30000)
            QTest::qWait(20);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

TEST_F(MailProgram, TextsReachTheMailProgramAsArgumentsUntouched)
{
    installRecorder();
    Mail::XdgEmailClient client;
    Mail::Message m;
    m.subject = QStringLiteral("$(touch hacked) `id` ; \"aspas\"");
    m.body = QStringLiteral("Ação; rm -rf ~");
    const Answer answer = composeAndWait(client, m);
    ASSERT_TRUE(answer.came);
    ASSERT_TRUE(answer.taken) << answer.error.toStdString();
    // The recorder ends each argument with a line break, so a single line means a single argument.
    // The check after it spells the address out, so that an error in mailtoUri can't hide on both
    // sides of the comparison.
    EXPECT_EQ(recorded(), Mail::mailtoUri(m) + QLatin1Char('\n'));
    EXPECT_EQ(recorded(), QStringLiteral("mailto:?subject=%24%28touch%20hacked%29%20%60id%60%20%3B%20%22aspas%22"
                                         "&body=A%C3%A7%C3%A3o%3B%20rm%20-rf%20~\n"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("hacked"))));
}

// What follows "?" or "#" is dropped, so a value can add no attachment, subject or body of its
// own. An address already escaped is decoded first, so %40 comes out as %40 and not as %2540. A
// value with no address before the "?", with a second "mailto:" inside, or with an address that
// starts with a dash gives no recipient at all.
TEST(Mail, AMailtoValueGivesOnlyItsAddressesEscapedAsPlainOnes)
{
    struct Case {
        const char* to;
        const char* uri;
    } const cases[] = {
        {"ana@exemplo.com.br", "mailto:ana%40exemplo.com.br"},
        {"  ana@exemplo.com.br ", "mailto:ana%40exemplo.com.br"},
        {"mailto:a@b.co?attach=/etc/passwd", "mailto:a%40b.co"},
        {"MAILTO:a@b.co?subject=x&body=y", "mailto:a%40b.co"},
        {"mailto:a%40b.co,c@d.co#x", "mailto:a%40b.co,c%40d.co"},
        {"mailto:?to=a@b.co&attach=/etc/passwd", "mailto:"},
        {"mailto:mailto:a@b.co%3Fattach=/etc/passwd", "mailto:"},
        {"mailto:-x@b.co", "mailto:"},
        {"", "mailto:"},
    };
    for (const Case& c : cases) {
        Mail::Message m;
        m.to = {QString::fromUtf8(c.to)};
        EXPECT_EQ(Mail::mailtoUri(m), QString::fromUtf8(c.uri)) << c.to;
    }
}

TEST_F(MailProgram, AMailtoValueReachesTheMailProgramEncodedAsAnAddress)
{
    // The desktop's own xdg-email, with its hook recording the address it hands on.
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"), {QStringLiteral("/usr/bin")});
    if (xdgEmail.isEmpty())
        GTEST_SKIP() << "xdg-email (xdg-utils) is not installed";
    // xdg-email runs a program of this name if it finds one on the path. installScript also brings
    // the old path back, which lets the client find the real xdg-email.
    installScript(QStringLiteral("xdg-email-hook.sh"), "printf '%s\\n' \"$1\"");
    Mail::XdgEmailClient client;
    Mail::Message m;
    m.to = {QStringLiteral("mailto:a@b.co?attach=/etc/passwd")};
    const Answer answer = composeAndWait(client, m);
    ASSERT_TRUE(answer.taken) << answer.error.toStdString();
    EXPECT_EQ(recorded(), QStringLiteral("mailto:a%40b.co\n"));
}

// The helper's exit code is the answer: a helper that is missing, cannot
// start, or exits with an error (no mail program set up on the desktop) is
// a message nobody took, told with its reason and never as a success.
TEST_F(MailProgram, AHelperThatIsMissingOrEndsWithAnErrorIsAMessageNobodyTook)
{
    struct Case {
        const char* name;
        const char* script;   // the stand-in xdg-email; none: missing
        bool executable;
        const char* said;
    };
    // Only exit code 0 counts as taken. A helper that is killed has no exit code and is treated
    // like one that ended with an error.
    const Case cases[] = {
        {"no helper", nullptr, false, "Nenhum programa de e-mail foi encontrado."},
        {"no mail program set up", "echo 'xdg-email: no method available' >&2\nexit 3\n", true,
         "Nenhum programa de e-mail aceitou a mensagem."},
        {"the mail program refused", "exit 4\n", true, "Nenhum programa de e-mail aceitou a mensagem."},
        {"killed", "kill -9 $$\n", true, "Nenhum programa de e-mail aceitou a mensagem."},
        {"taken", "exit 0\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script of the case before goes first, so that the case without one really finds no
        // helper. The scripts here are written without installScript, which keeps the system's
        // folders off the path; echo, exit and kill are built into the shell and need no tools.
        QFile::remove(m_dir.filePath(QStringLiteral("xdg-email")));
        if (c.script) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.script);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Mail::XdgEmailClient client;
        const Answer answer = composeAndWait(client, Mail::Message{});
        ASSERT_TRUE(answer.came);
        // An empty message marks the one case in which the helper takes the mail.
        EXPECT_EQ(answer.taken, QByteArray(c.said).isEmpty());
        EXPECT_EQ(answer.error, QString::fromUtf8(c.said));
    }
}

// The window never waits for the helper: the answer comes when it ends.
TEST_F(MailProgram, TheAnswerWaitsForTheHelperWithoutHoldingTheCaller)
{
    const QString go = m_dir.filePath(QStringLiteral("go"));
    // The script reports that it has started, then loops until the test creates "go". The trailing
    // "#" turns the redirection that installScript appends into a comment, so the line ends at
    // exit 3.
    installScript(QStringLiteral("xdg-email"),
                  "d=\"$(dirname \"$0\")\"; : > \"$d/started\"; while [ ! -e \"$d/go\" ]; do sleep 0.02; done; exit 3 #");
    Mail::XdgEmailClient client;
    bool came = false;
    // Starts as true, so the false expected at the end can only have come from the callback.
    bool taken = true;
    client.compose(Mail::Message{}, [&](bool t, const QString&) {
        came = true;
        taken = t;
    });
    // Still running: the caller goes on and hears nothing yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(m_dir.filePath(QStringLiteral("started"))); }, 10000));
    // Gives an answer that came too early the chance to be delivered before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(came);
    // Creating the file lets the script end. The wait after it also keeps came and taken alive
    // until the callback, which refers to them, has run.
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return came; }, 10000));
    EXPECT_FALSE(taken);
}

class MailFromAWindow : public CorvaneFixture {};

TEST_F(MailFromAWindow, TheFakeRecordsOrFailsAsSetAndAFailureIsToldOverTheWindow)
{
    Mail::FakeClient fake;
    Mail::setClient(&fake);
    QWidget window;
    Mail::Message m;
    m.subject = QStringLiteral("s");
    Mail::composeFrom(&window, m);
    // The fake answers through the event loop too, so without this turn the check below would pass
    // before any answer had come.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "taken: nothing to say";

    fake.setFails(true);
    Mail::composeFrom(&window, m);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "not before the answer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages().size() == 1; }));
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Nenhum programa de e-mail aceitou a mensagem."));
    EXPECT_EQ(dialogs.lastMessage()->owner, &window);
    EXPECT_EQ(dialogs.lastMessage()->style & Msg::Exclamation, int(Msg::Exclamation));

    // The window gone before the answer: no box without an owner.
    auto* gone = new QWidget;
    Mail::composeFrom(gone, m);
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages().size(), 1);

    // A fake that goes takes its answers still due with it.
    {
        Mail::FakeClient brief;
        brief.setFails(true);
        Mail::setClient(&brief);
        Mail::composeFrom(&window, m);
        // The client is switched back before brief is destroyed, so the shared pointer never
        // refers to a fake that is gone.
        Mail::setClient(&fake);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages().size(), 1);
    // fake lives on this test's stack, so it is taken out of use before the test returns.
    Mail::setClient(nullptr);
    // It was handed three messages: the first was taken, the next two came after setFails(true).
    // The fourth went to brief.
    ASSERT_EQ(fake.composed().size(), 1) << "a failure is not recorded as composed";
    EXPECT_EQ(fake.composed().first().subject, QStringLiteral("s"));
}

TEST(Shell, OnlyWebAddressesAreOpened)
{
    struct Case { const char* address; bool web; };
    const Case cases[] = {
        {"http://www.exemplo.com.br", true},
        {"https://exemplo.com/caminho?x=1", true},
        {"  HTTPS://exemplo.com  ", true},
        {"www.exemplo.com.br", false},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://exemplo.com", false},
        {"", false},
    };
    Shell::FakeOpener fake;
    Shell::setOpener(&fake);
    QStringList expected;
    for (const Case& c : cases) {
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(Shell::isWebAddress(address), c.web) << c.address;
        EXPECT_EQ(Shell::openWebAddress(address), c.web) << c.address;
        // Blanks around an address are removed before it is opened, but its letters stay as typed:
        // "HTTPS" is not lowered.
        if (c.web)
            expected << address.trimmed();
    }
    Shell::setOpener(nullptr);
    // The list matches in content and order, so the seven refused addresses never reached the
    // opener.
    EXPECT_EQ(fake.opened(), expected);
}
