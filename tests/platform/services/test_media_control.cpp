// The media control strings over a recording backend and over the desktop's player.
#include "platform/services/MediaControl.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Media;

// A quoted name becomes one word without its quotes, and a run of spaces counts as one break. A
// quote that stays open, sits inside a bare word or is left over after a closed name makes the
// whole split fail.
TEST(MediaCommands, SplitKeepsAQuotedNameWholeAndRefusesStrayQuotes)
{
    struct Case {
        QString command;
        bool ok;
        QStringList words;
    } cases[] = {
        {QStringLiteral("open \"/a b/c.mp3\""), true, {QStringLiteral("open"), QStringLiteral("/a b/c.mp3")}},
        {QStringLiteral("play  x from 90000"), true, {QStringLiteral("play"), QStringLiteral("x"), QStringLiteral("from"), QStringLiteral("90000")}},
        {QStringLiteral("close \"a\"b\""), false, {}},
        {QStringLiteral("open \"a"), false, {}},
        {QStringLiteral("open a\"b"), false, {}},
    };
    for (const Case& c : cases) {
        QStringList words;
        EXPECT_EQ(splitCommand(c.command, &words), c.ok) << c.command.toStdString();
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.command.toStdString();
        }
    }
}

TEST(MediaCommands, TheVerbsDriveTheDeviceNamedByItsQuotedPath)
{
    auto backend = std::make_shared<FakeBackend>();
    // Six digits, so that the length asked for further down is longer than the buffer offered for
    // it.
    backend->length = 125000;
    Interpreter mci(backend);
    const QString f = QStringLiteral("\"/músicas/a b.mp3\"");
    // Refused before the backend hears of it: the log compared at the end begins with the open.
    EXPECT_EQ(mci.send(QStringLiteral("play ") + f), DeviceNotOpen);
    EXPECT_EQ(mci.send(QStringLiteral("open ") + f), Ok);
    EXPECT_EQ(mci.send(QStringLiteral("play ") + f), Ok);
    QString reply;
    EXPECT_EQ(mci.send(QStringLiteral("status ") + f + QStringLiteral(" mode"), &reply, 30), Ok);
    EXPECT_EQ(reply, QStringLiteral("playing"));
    // A start position reaches the backend as a seek followed by a play, so this one command
    // leaves two log entries.
    EXPECT_EQ(mci.send(QStringLiteral("play ") + f + QStringLiteral(" from 90000")), Ok);
    EXPECT_EQ(mci.send(QStringLiteral("set ") + f + QStringLiteral(" time format milliseconds")), Ok);
    EXPECT_EQ(mci.send(QStringLiteral("status ") + f + QStringLiteral(" position"), &reply, 30), Ok);
    EXPECT_EQ(reply, QStringLiteral("90000"));
    // A size of 4 yields three characters, one fewer than the size, so 125000 comes back as 125
    // and the command still answers Ok.
    EXPECT_EQ(mci.send(QStringLiteral("status ") + f + QStringLiteral(" length"), &reply, 4), Ok);
    EXPECT_EQ(reply, QStringLiteral("125"));  // cut to the buffer
    EXPECT_EQ(mci.send(QStringLiteral("stop ") + f), Ok);
    EXPECT_EQ(mci.send(QStringLiteral("seek ") + f + QStringLiteral(" to 1000")), Ok);
    // A negative position is refused while parsing, so no seek to it appears in the log.
    EXPECT_EQ(mci.send(QStringLiteral("seek ") + f + QStringLiteral(" to -5")), BadInteger);
    EXPECT_EQ(mci.send(QStringLiteral("delete ") + f), UnrecognizedCommand);
    EXPECT_EQ(mci.send(QStringLiteral("close ") + f), Ok);
    EXPECT_EQ(mci.openDevices(), 0);
    // The whole list is compared, so it also proves what stays out: stop arrives as a pause, while
    // status, set, close and the refused commands leave no entry.
    EXPECT_EQ(backend->log, (QStringList{QStringLiteral("open /músicas/a b.mp3"), QStringLiteral("play /músicas/a b.mp3"),
                                         QStringLiteral("seek /músicas/a b.mp3 90000"), QStringLiteral("play /músicas/a b.mp3"),
                                         QStringLiteral("pause /músicas/a b.mp3"), QStringLiteral("seek /músicas/a b.mp3 1000")}));
}

TEST(MediaCommands, APathWithAQuoteCannotAddAVerb)
{
    auto backend = std::make_shared<FakeBackend>();
    Interpreter mci(backend);
    // This device must be open first, or a spliced close would have nothing to hit and the count
    // below would prove nothing.
    ASSERT_EQ(mci.send(QStringLiteral("open \"/a.mp3\"")), Ok);
    // A file named  x" close "/a.mp3  would close another device if spliced.
    EXPECT_EQ(mci.send(QStringLiteral("open \"x\" close \"/a.mp3\"")), UnrecognizedCommand);
    EXPECT_EQ(mci.send(QStringLiteral("open \"x\"y\"")), UnrecognizedCommand);
    EXPECT_EQ(mci.openDevices(), 1);
    EXPECT_EQ(backend->log, QStringList{QStringLiteral("open /a.mp3")});
}

TEST(MediaPlayer, AShortWaveReturnsPromptlyWithOrWithoutASoundDevice)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("bip.wav"));
    {
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream out(&f);
        // RIFF numbers are little-endian, while QDataStream writes big-endian by default.
        out.setByteOrder(QDataStream::LittleEndian);
        // At 8000 samples a second this is a tenth of a second of sound: 1600 data bytes, and 1636
        // in the RIFF size field.
        const quint32 samples = 800;
        // The tags go straight to the file because the stream would put a length before them. The
        // stream does not buffer, so both kinds of write land in order.
        f.write("RIFF");
        out << quint32(36 + samples * 2);
        f.write("WAVEfmt ");
        // Plain PCM, one channel, 16 bits: 2 bytes a sample, hence 16000 bytes a second.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
        f.write("data");
        out << quint32(samples * 2);
        // Ten samples up and ten down make a square wave of 400 Hz.
        for (quint32 i = 0; i < samples; ++i)
            out << qint16((i % 20) < 10 ? 8000 : -8000);
    }
    Interpreter mci(std::make_shared<PlayerBackend>());
    const QString f = QStringLiteral("\"") + wav + QStringLiteral("\"");
    QElapsedTimer clock;
    clock.start();
    QString reply;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // Nothing to play on: nothing opens, and the verbs say so.
        EXPECT_EQ(mci.send(QStringLiteral("open ") + f), HardwareUnavailable);
        EXPECT_EQ(mci.send(QStringLiteral("play ") + f), DeviceNotOpen);
        EXPECT_EQ(mci.send(QStringLiteral("status ") + f + QStringLiteral(" mode"), &reply, 30), DeviceNotOpen);
        EXPECT_EQ(mci.openDevices(), 0);
    } else {
        EXPECT_EQ(mci.send(QStringLiteral("open ") + f), Ok);
        EXPECT_EQ(mci.send(QStringLiteral("play ") + f), Ok);
        EXPECT_EQ(mci.send(QStringLiteral("status ") + f + QStringLiteral(" mode"), &reply, 30), Ok);
        // The sound is so short that it may have ended before the status is asked, so both answers
        // are right.
        EXPECT_TRUE(reply == QLatin1String("playing") || reply == QLatin1String("stopped")) << reply.toStdString();
        EXPECT_EQ(mci.send(QStringLiteral("close ") + f), Ok);
        EXPECT_EQ(mci.openDevices(), 0);
    }
    // Never blocks for a reply that does not come (a hang would take minutes).
    EXPECT_LT(clock.elapsed(), 20000);
    // Expected with and without a sound device, so the missing file has to be noticed before the
    // missing hardware.
    EXPECT_EQ(mci.send(QStringLiteral("open \"") + dir.filePath(QStringLiteral("none.wav")) + QStringLiteral("\"")),
              FileNotFound);
}
