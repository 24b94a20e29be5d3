// The dialing stand-in: the installation's dial command or the desktop's
// tel: handler, and the numbers that may reach either.
#include "platform/services/Settings.h"
#include "platform/services/Telephony.h"
#include "support/CorvaneFixture.h"

#include <QFile>
#include <QSettings>
#include <QTest>

// Spaces around the number are allowed, and so are a leading plus, brackets, dots, commas and
// inner dashes. A dash as the first character after the spaces is refused, since a command would
// take such a number for an option.
TEST(Telephony, OnlyPlainTelephoneNumbersAreDialable)
{
    for (const char* good : {"12-345", "+55 (81) 3333-4444", "0800.123", "  123  ", "3333,4444"})
        EXPECT_TRUE(Telephony::isDialable(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "   ", "12-345; rm -rf ~", "$(reboot)", "123`id`", "-- 123x", "12\n34", "tel:123", "12a",
                            "-123", "--1", "  -(81) 3333", "-x"})
        EXPECT_FALSE(Telephony::isDialable(QString::fromLatin1(bad))) << bad;
}

TEST(Telephony, AnUndialableNumberNeverReachesTheDialer)
{
    Telephony::FakeDialer fake;
    // A result that differs from both Ok and InvalidAddress shows which answers really came from
    // the dialer.
    fake.setResult(Telephony::QueueFull);
    Telephony::setDialer(&fake);
    EXPECT_EQ(Telephony::requestMakeCall(QStringLiteral("12a"), {}, QStringLiteral("Corvane"), {}),
              Telephony::InvalidAddress);
    EXPECT_TRUE(fake.calls().isEmpty());
    EXPECT_EQ(Telephony::requestMakeCall(QStringLiteral("12"), {}, QStringLiteral("Corvane"), {}), Telephony::QueueFull);
    EXPECT_EQ(fake.calls().size(), 1);
    // The fake lives on this function's stack, so it must be taken out before the function ends.
    Telephony::setDialer(nullptr);
}

// Runs the real dialer against small shell scripts in the test folder. A script writes what it was
// given to discou.txt beside itself, and recorded() reads that file back.
class DesktopDialer : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        m_oldPath = qgetenv("PATH");
        // The tools the dialer looks for come from the test folder only.
        qputenv("PATH", folder().toLocal8Bit());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process; later tests would otherwise look for their
        // tools in this test's folder.
        qputenv("PATH", m_oldPath);
        InstallationSettings::reload();
        CorvaneFixture::TearDown();
    }
    void script(const QString& name, const QByteArray& body)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        // Closed before anyone runs it, because Linux refuses to execute a file that is still open
        // for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    void setDialCommand(const QString& command)
    {
        InstallationSettings::instance(); // the first start writes the file
        QSettings ini(file(QStringLiteral("corvane.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("telefonia/discar"), command);
        // Written out now, as this object lives until the function ends and the reload below reads
        // the file.
        ini.sync();
        InstallationSettings::reload();
        EXPECT_EQ(InstallationSettings::instance().dialCommand(), command);
    }
    QByteArray recorded(int ms = 5000)
    {
        // The shell creates the file before the script's output reaches it, so existence is not
        // enough and the size is checked too. When the time runs out the result is empty, which is
        // what the tests that expect no call look for.
        const QString out = file(QStringLiteral("discou.txt"));
        (void)QTest::qWaitFor([&] { return QFile::exists(out) && QFile(out).size() > 0; }, ms);
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Telephony::DesktopDialer dialer;

private:
    QByteArray m_oldPath;
};

TEST_F(DesktopDialer, TheDialCommandGetsTheNumberAsOneLastArgument)
{
    // Prints the argument count and then one argument a line. It uses shell built-ins alone,
    // because PATH holds nothing but the test folder.
    script(QStringLiteral("discador"), "printf '%s\\n' \"$#\" \"$@\" > \"${0%/*}/discou.txt\"\n");
    setDialCommand(file(QStringLiteral("discador")) + QStringLiteral(" --linha 2"));
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("+55 (81) 3333-4444"), QStringLiteral("Contatos"),
                                     QStringLiteral("Corvane"), QString()),
              Telephony::Ok);
    // Three arguments: two from the configured command and the number, whose inner spaces did not
    // split it.
    EXPECT_EQ(recorded(), QByteArray("3\n--linha\n2\n+55 (81) 3333-4444\n"));
}

TEST_F(DesktopDialer, AnythingButANumberRunsNothing)
{
    script(QStringLiteral("discador"), "echo chamado > \"${0%/*}/discou.txt\"\n");
    setDialCommand(file(QStringLiteral("discador")));
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("12-345; rm -rf ~"), {}, {}, {}), Telephony::InvalidAddress);
    // The file must not appear, so this waits out its full time; hence 300 ms and not the usual
    // five seconds.
    EXPECT_EQ(recorded(300), QByteArray());
}

TEST_F(DesktopDialer, ANumberBeginningWithADashNeverReachesTheDialCommand)
{
    script(QStringLiteral("discador"), "printf '%s\\n' \"$@\" > \"${0%/*}/discou.txt\"\n");
    setDialCommand(file(QStringLiteral("discador")) + QStringLiteral(" --linha 2"));
    for (const char* number : {"-123", "--1", " -5 5"})
        EXPECT_EQ(dialer.requestMakeCall(QString::fromLatin1(number), {}, {}, {}), Telephony::InvalidAddress) << number;
    EXPECT_EQ(recorded(300), QByteArray());
    // A dash inside a number is dialled as typed.
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("12-345"), {}, {}, {}), Telephony::Ok);
    EXPECT_EQ(recorded(), QByteArray("--linha\n2\n12-345\n"));
}

TEST_F(DesktopDialer, NoDialCommandAndNoHandlerOrACommandThatCannotStart)
{
    // A desktop that knows no program for tel: addresses.
    script(QStringLiteral("xdg-mime"), "exit 0\n");
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("12-345"), {}, {}, {}), Telephony::NoDialer);
    // Now the lookup tool itself cannot be found, which has to give the same answer as a tool that
    // names no program.
    qputenv("PATH", "/nonexistent");
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("12-345"), {}, {}, {}), Telephony::NoDialer);

    // A configured command that fails to start must be reported, not taken for a call under way.
    setDialCommand(file(QStringLiteral("nao-existe")));
    EXPECT_EQ(dialer.requestMakeCall(QStringLiteral("12-345"), {}, {}, {}), Telephony::NoDialer);
}
