// The services the alarm acts through: a wave sound, running a program, and
// the shut-down request.
#include "platform/services/Programs.h"
#include "platform/services/Settings.h"
#include "platform/services/Shutdown.h"
#include "platform/services/Sound.h"
#include "support/CorvaneFixture.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives the tests scripts to run and a way to change the shut-down command. The sound player and
// program runner are shared by all tests, and some tests install fakes that live on their own
// stack.
class AlarmServices : public CorvaneFixture {
protected:
    void TearDown() override
    {
        // The fakes are gone once the test body ends, so the shared pointers are cleared here. A
        // null runner means the real one, which the test that starts a real script relies on.
        Sound::setPlayer(nullptr);
        Programs::setRunner(nullptr);
        CorvaneFixture::TearDown();
    }

    // An executable script in the program folder.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = file(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        // Linux refuses to execute a file that is still open for writing, so the script is closed
        // before anyone can start it.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    void setShutdownCommand(const QString& command)
    {
        InstallationSettings::instance();
        {
            // The inner block matters: QSettings writes its changes out when it is destroyed, so
            // the reload after the block finds the new command in the file.
            QSettings ini(InstallationSettings::instance().filePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("sistema/desligar"), command);
        }
        InstallationSettings::reload();
    }
};

} // namespace

TEST_F(AlarmServices, AProgramTextIsAnExistingFileOrAQuotedCommandLine)
{
    const QString odd = script(QStringLiteral("meu programa;x.sh"), "true");
    struct Case {
        QString text;
        QString program;
        QStringList arguments;
    };
    // The whole trimmed text is first tried as a file, so a name with a space and a semicolon
    // stays one program without arguments. Only when no such file exists is it split at spaces
    // outside double quotes: "meu programa;rm -rf x" gives the program "meu" and the arguments
    // "programa;rm", "-rf" and "x".
    const Case cases[] = {
        {odd, odd, {}},
        {QStringLiteral("  ") + odd + QStringLiteral(" "), odd, {}},
        {QStringLiteral("sh -c \"echo a b\""), QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo a b")}},
        {file(QStringLiteral("meu programa;rm -rf x")), file(QStringLiteral("meu")), {QStringLiteral("programa;rm"), QStringLiteral("-rf"), QStringLiteral("x")}},
    };
    for (const Case& c : cases) {
        const auto parsed = Programs::parse(c.text);
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->program, c.program) << c.text.toStdString();
        EXPECT_EQ(parsed->arguments, c.arguments) << c.text.toStdString();
    }
    QString why;
    EXPECT_FALSE(Programs::parse(QStringLiteral("   "), &why));
    EXPECT_EQ(why, QStringLiteral("Nenhum programa foi informado."));
}

TEST_F(AlarmServices, OnlyAProgramThatExistsIsStarted)
{
    // The fake records what would have been started, so no process runs in this test.
    Programs::FakeRunner runner;
    Programs::setRunner(&runner);
    const QString odd = script(QStringLiteral("meu programa;x.sh"), "true");
    // This file exists but has no execute permission, which sets it apart from a missing one in
    // the refusals below.
    QFile plain(file(QStringLiteral("texto.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    QString why;
    EXPECT_TRUE(Programs::run(odd, &why)) << why.toStdString();
    EXPECT_TRUE(Programs::run(QStringLiteral("sh -c true"), &why)) << why.toStdString();
    ASSERT_EQ(runner.started().size(), 2);
    EXPECT_EQ(runner.started()[0].program, odd);
    EXPECT_EQ(runner.started()[1].arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("true")}));

    struct Refused {
        QString text;
        QString reason;
    };
    // A reason names just the program part, not its arguments: "nao existe;rm x" is not a file, is
    // split, and is reported as "nao". A bare name, unlike a path, is reported as a program that
    // was not found.
    const Refused refused[] = {
        {QString(), QStringLiteral("Nenhum programa foi informado.")},
        {file(QStringLiteral("nao existe;rm x")), QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(file(QStringLiteral("nao")))},
        {file(QStringLiteral("texto.txt")), QStringLiteral("O arquivo \"%1\" não é um programa.").arg(file(QStringLiteral("texto.txt")))},
        {QStringLiteral("programa-que-nao-existe-7x a"), QStringLiteral("O programa \"programa-que-nao-existe-7x\" não foi encontrado.")},
    };
    for (const Refused& r : refused) {
        QString reason;
        EXPECT_FALSE(Programs::run(r.text, &reason)) << r.text.toStdString();
        EXPECT_EQ(reason, r.reason);
    }
    EXPECT_EQ(runner.started().size(), 2) << "nothing refused reaches the runner";
}

TEST_F(AlarmServices, TheRealRunnerStartsTheFileWithItsArgumentsAndDoesNotWait)
{
    // The script writes each argument followed by "|" to a file named after itself, so the
    // argument boundaries can be read back.
    const QString prog = script(QStringLiteral("grava.sh"), "printf '%s|' \"$@\" > \"$0.out\"");
    QString why;
    ASSERT_TRUE(Programs::run(QStringLiteral("\"%1\" um \"dois tres\" ';' '$(x)'").arg(prog), &why)) << why.toStdString();
    QFile out(prog + QStringLiteral(".out"));
    // run returns while the script may still be working. The size is checked as well, because the
    // shell creates the output file before printf has written to it.
    QTRY_VERIFY_WITH_TIMEOUT(out.exists() && out.size() > 0, 10000);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Double quotes group; nothing else of a shell applies.
    EXPECT_EQ(out.readAll(), QByteArray("um|dois tres|';'|'$(x)'|"));
}

TEST_F(AlarmServices, AWaveThatCannotPlayBeeps)
{
    Sound::FakePlayer player;
    Sound::setPlayer(&player);
    const QString wave = file(QStringLiteral("alarme.wav"));
    // The file doesn't exist yet, so the player is never asked and the beep takes its place.
    EXPECT_FALSE(Sound::playWave(wave));
    EXPECT_TRUE(player.played().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 1);

    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    // Now that the file exists it goes to the player, and a sound that plays adds no beep: the
    // count stays at 1. With the player set to fail, the same file gives the second beep.
    EXPECT_TRUE(Sound::playWave(wave));
    EXPECT_EQ(player.played(), QStringList{wave});
    EXPECT_EQ(dialogs.beeps(), 1);
    player.setFails(true);
    EXPECT_FALSE(Sound::playWave(wave));
    EXPECT_EQ(dialogs.beeps(), 2);
}

TEST_F(AlarmServices, TheShutdownCommandIsAnArgumentListFromTheSettings)
{
    EXPECT_EQ(SystemShutdown::CommandService::commandLine(InstallationSettings::defaultShutdownCommand()),
              (QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")}));
    // The command is split like a program text, never handed to a shell: the semicolon stays part
    // of "now;" and "rm" is just one more argument.
    EXPECT_EQ(SystemShutdown::CommandService::commandLine(QStringLiteral("\"/opt/meu dir/desliga\" -h now; rm")),
              (QStringList{QStringLiteral("/opt/meu dir/desliga"), QStringLiteral("-h"), QStringLiteral("now;"),
                           QStringLiteral("rm")}));
}

TEST_F(AlarmServices, AShutdownThatCannotRunSaysWhy)
{
    struct Case {
        QString command;
        bool fails;
        QString reasonStart;
    };
    const QString refusing = script(QStringLiteral("recusa.sh"), "echo 'acesso negado' >&2; exit 1");
    const QString quiet = script(QStringLiteral("aceita.sh"), "exit 0");
    // Failing to start, ending with an error and having no command each give a failure. Only the
    // start of the reason is compared, as the rest depends on the command.
    const Case cases[] = {
        {file(QStringLiteral("nao-existe")), true, QStringLiteral("O comando")},
        {refusing, true, QStringLiteral("O comando")},
        {QString(), true, QStringLiteral("Nenhum comando de desligar")},
        {quiet, false, {}},
    };
    for (const Case& c : cases) {
        setShutdownCommand(c.command);
        SystemShutdown::CommandService service;
        // The spy is connected before the request, so a failure signalled inside request() is
        // counted too.
        QSignalSpy failures(&service, &SystemShutdown::Service::failed);
        service.request();
        // An empty command starts no process, so there is no end to wait for.
        if (!c.command.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!service.isRunning(), 10000);
        // Lets anything still queued arrive, so that the count below also catches a failure
        // reported twice, or one after a success.
        QCoreApplication::processEvents();
        ASSERT_EQ(failures.count(), c.fails ? 1 : 0) << c.command.toStdString();
        if (c.fails) {
            EXPECT_TRUE(failures[0][0].toString().startsWith(c.reasonStart)) << failures[0][0].toString().toStdString();
        }
    }
}

TEST_F(AlarmServices, ARequestStillRunningIsNotRepeated)
{
    // The two seconds keep the first request running when the second is made.
    setShutdownCommand(script(QStringLiteral("lento.sh"), "sleep 2"));
    SystemShutdown::CommandService service;
    service.request();
    EXPECT_TRUE(service.isRunning());
    service.request();
    // Waits for the script to end, so that the service isn't destroyed while its process runs.
    QTRY_VERIFY_WITH_TIMEOUT(!service.isRunning(), 10000);
}
