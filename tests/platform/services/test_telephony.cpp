#include "platform/services/Settings.h"
#include "platform/services/Telephony.h"
#include "support/CorvaneFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>

TEST(Telephony, OnlyDialableCharactersPass)
{
    const struct {
        const char* number;
        bool dialable;
    } cases[] = {
        {"5555-1234", true},   {"+55 (11) 5555-1234", true}, {"12,34", true}, {"0", true},
        {"", false},           {"   ", false},                {"()-+,", false}, {"12a", false},
        {"12;rm -rf ~", false}, {"12'3", false},              {"12\n34", false}, {"１２", false},
        {"*21#", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Telephony::isDialableNumber(QString::fromUtf8(c.number)), c.dialable) << c.number;
}

TEST(Telephony, TheNumberIsOneArgumentAndAnEncodedAddress)
{
    EXPECT_EQ(Telephony::DesktopDialer::commandLine(QStringLiteral("discador --ligar"), QStringLiteral("(11) 5555-1234")),
              (QStringList{QStringLiteral("discador"), QStringLiteral("--ligar"), QStringLiteral("(11) 5555-1234")}));
    EXPECT_TRUE(Telephony::DesktopDialer::commandLine(QString(), QStringLiteral("123")).isEmpty());
    EXPECT_EQ(Telephony::DesktopDialer::telAddress(QStringLiteral("+55 (11) 5555-1234")),
              QStringLiteral("tel:+55(11)5555-1234"));
    EXPECT_EQ(Telephony::DesktopDialer::telAddress(QStringLiteral("12,3")), QStringLiteral("tel:12,3"));
}

TEST(Telephony, AnUndialableNumberNeverReachesTheDialer)
{
    Telephony::FakeDialer fake;
    fake.setResult(-3);
    Telephony::setDialer(&fake);
    EXPECT_EQ(Telephony::requestCall(QStringLiteral("12a"), {}, QStringLiteral("Corvane"), {}), Telephony::InvalidNumber);
    EXPECT_TRUE(fake.calls().isEmpty());
    EXPECT_EQ(Telephony::requestCall(QStringLiteral("12"), QStringLiteral("app"), QStringLiteral("Corvane"), QStringLiteral("c")),
              Telephony::QueueFull);
    ASSERT_EQ(fake.calls().size(), 1);
    EXPECT_EQ(fake.calls()[0].number, QStringLiteral("12"));
    EXPECT_EQ(fake.calls()[0].party, QStringLiteral("Corvane"));
    Telephony::setDialer(nullptr);
}

class DialCommand : public CorvaneFixture {
protected:
    void useCommand(const QString& command)
    {
        QSettings ini(file(QStringLiteral("corvane.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("banco/senha"), QStringLiteral("x"));
        ini.setValue(QStringLiteral("telefonia/comando"), command);
        ini.sync();
        InstallationSettings::reload();
    }
    QString recorded(const QString& name)
    {
        QFile f(file(name));
        QElapsedTimer t;
        t.start();
        while (!f.exists() && t.elapsed() < 10000)
            QTest::qWait(20);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void TearDown() override
    {
        CorvaneFixture::TearDown();
        InstallationSettings::reload();
    }
};

TEST_F(DialCommand, TheConfiguredProgramGetsTheNumberAsItsLastArgument)
{
    const QString script = file(QStringLiteral("discador"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.tmp\"\n"
            "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    useCommand(QLatin1Char('"') + script + QStringLiteral("\" --ligar"));

    Telephony::DesktopDialer dialer;
    EXPECT_EQ(dialer.requestCall(QStringLiteral("(11) 5555-1234"), {}, QStringLiteral("Corvane"), {}), Telephony::Ok);
    EXPECT_EQ(recorded(QStringLiteral("args.txt")), QStringLiteral("--ligar\n(11) 5555-1234\n"));
}

TEST_F(DialCommand, AProgramThatCannotStartIsNoDialer)
{
    useCommand(file(QStringLiteral("nao-existe")));
    Telephony::DesktopDialer dialer;
    EXPECT_EQ(dialer.requestCall(QStringLiteral("123"), {}, QStringLiteral("Corvane"), {}), Telephony::NoDialer);
}
