#include "platform/services/Mail.h"
#include "platform/services/Shell.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Mail, ArgumentsCarrySubjectBodyAttachmentsAndSafeAddresses)
{
    Mail::Message m;
    m.subject = QStringLiteral("Reunião às 14:00");
    m.body = QStringLiteral("linha 1\r\nlinha 2");
    m.attachments = {QStringLiteral("/tmp/a b.jpg")};
    m.to = {QStringLiteral("ana@exemplo.com.br"), QStringLiteral("--attach=/etc/passwd"), QString()};
    EXPECT_EQ(Mail::XdgEmailClient::arguments(m),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.subject,
                           QStringLiteral("--body"), m.body, QStringLiteral("--attach"),
                           QStringLiteral("/tmp/a b.jpg"), QStringLiteral("ana@exemplo.com.br")}));

    // No recipient, no body: only what is there.
    Mail::Message bare;
    bare.subject = QStringLiteral("x");
    EXPECT_EQ(Mail::XdgEmailClient::arguments(bare),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("x")}));
}

class MailProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    // A stand-in xdg-email that writes each argument on its own line.
    void installRecorder()
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.tmp\"\n"
                     "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Found first, and the script's own tools still on the path.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    QString recorded()
    {
        QFile f(m_dir.filePath(QStringLiteral("args.txt")));
        QElapsedTimer t;
        t.start();
        while (!f.exists() && t.elapsed() < 10000)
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
    QString error;
    ASSERT_TRUE(client.compose(m, &error)) << error.toStdString();
    EXPECT_EQ(recorded(), QStringLiteral("--utf8\n--subject\n$(touch hacked) `id` ; \"aspas\"\n--body\nAção; rm -rf ~\n"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("hacked"))));
}

TEST_F(MailProgram, NoMailProgramIsAFailureWithAReason)
{
    Mail::XdgEmailClient client;
    QString error;
    EXPECT_FALSE(client.compose(Mail::Message{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Mail, TheFakeRecordsOrFailsAsSet)
{
    Mail::FakeClient fake;
    Mail::setClient(&fake);
    Mail::Message m;
    m.subject = QStringLiteral("s");
    EXPECT_TRUE(Mail::compose(m));
    fake.setFails(true);
    EXPECT_FALSE(Mail::compose(m));
    Mail::setClient(nullptr);
    ASSERT_EQ(fake.composed().size(), 1);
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
        if (c.web)
            expected << address.trimmed();
    }
    Shell::setOpener(nullptr);
    EXPECT_EQ(fake.opened(), expected);
}
