/*
 * Interprets text commands over media devices that a backend opens. Interpreter::send splits the
 * command, checks the verb and the name, looks the device up in its map and calls it, giving the
 * outcome as a code. A name must be opened before the other verbs accept it, and close drops its
 * device. One backend plays through Qt's media player; the other keeps a log and answers from
 * values set on it. The free send function uses one interpreter shared by the process.
 */
#include "platform/services/MediaControl.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace Media {

// Takes one word per pass. The command play "a b.mp3" from 9000 gives four words: play, a b.mp3,
// from and 9000. Only spaces separate words, and "" gives an empty word. After false the list may
// still hold the words read so far.
bool splitCommand(const QString& command, QStringList* words)
{
    words->clear();
    int i = 0;
    const int n = int(command.size());
    while (i < n) {
        if (command[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (command[i] == QLatin1Char('"')) {
            // Quotes have no escape: the next one closes the word, whatever stands before it.
            const int end = int(command.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0)
                return false;
            // The closing quote ends the word.
            if (end + 1 < n && command[end + 1] != QLatin1Char(' '))
                return false;
            words->append(command.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        int end = i;
        while (end < n && command[end] != QLatin1Char(' ')) {
            if (command[end] == QLatin1Char('"'))
                return false;
            ++end;
        }
        words->append(command.mid(i, end - i));
        i = end;
    }
    return true;
}

// --- the desktop's player

namespace {

// Each opened file has its own player and output, so several can play at once, and destroying the
// device ends its playback.
class PlayerDevice : public Device {
public:
    explicit PlayerDevice(const QString& file)
    {
        m_player.setAudioOutput(&m_output);
        m_player.setSource(QUrl::fromLocalFile(file));
    }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seek(qint64 ms) override { m_player.setPosition(ms); }
    qint64 positionMs() const override { return m_player.position(); }
    qint64 lengthMs() const override { return m_player.duration(); }
    QString mode() const override
    {
        switch (m_player.playbackState()) {
        case QMediaPlayer::PlayingState:
            return QStringLiteral("playing");
        case QMediaPlayer::PausedState:
            return QStringLiteral("paused");
        // What remains is the stopped state, which holds before the first play and again after the
        // end of the media.
        default:
            return QStringLiteral("stopped");
        }
    }

private:
    // Declared before the player and so destroyed after it; the player never outlives the output
    // it was given.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

}

std::unique_ptr<Device> PlayerBackend::open(const QString& file, int* code)
{
    // Checked here because setSource returns before the file is loaded, too early to learn that it
    // is missing.
    if (!QFileInfo(file).isFile()) {
        *code = FileNotFound;
        return nullptr;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        *code = HardwareUnavailable;
        return nullptr;
    }
    *code = Ok;
    return std::make_unique<PlayerDevice>(file);
}

// --- the fake

struct FakeBackend::FakeDevice : Device {
    // Not owned: log and length live in the backend, which must outlive its devices.
    FakeBackend* owner = nullptr;
    QString file;
    // Only seek moves it; playing does not advance it, so a test reads back exactly what was set.
    qint64 position = 0;
    QString state = QStringLiteral("stopped");
    void play() override
    {
        state = QStringLiteral("playing");
        owner->log << QStringLiteral("play ") + file;
    }
    void pause() override
    {
        state = QStringLiteral("paused");
        owner->log << QStringLiteral("pause ") + file;
    }
    void seek(qint64 ms) override
    {
        position = ms;
        owner->log << QStringLiteral("seek %1 %2").arg(file).arg(ms);
    }
    qint64 positionMs() const override { return position; }
    // Read from the backend at each call, so a changed length also shows in devices already open.
    qint64 lengthMs() const override { return owner->length; }
    QString mode() const override { return state; }
};

std::unique_ptr<Device> FakeBackend::open(const QString& file, int* code)
{
    *code = openCode;
    // Logged before the code is looked at, so refused attempts appear too.
    log << QStringLiteral("open ") + file;
    if (openCode != Ok)
        return nullptr;
    auto d = std::make_unique<FakeDevice>();
    d->owner = this;
    d->file = file;
    return d;
}

// --- the interpreter

struct Interpreter::Open {
    std::unique_ptr<Device> device;
};

Interpreter::Interpreter(std::shared_ptr<Backend> backend)
    : m_backend(std::move(backend))
{
}

// Defined here, where Open is a complete type, as destroying the map requires.
Interpreter::~Interpreter() = default;

namespace {

// Accepts whole numbers from 0 up: 9000 passes, while -1, 9.5 and an empty text do not.
bool toMs(const QString& text, qint64* ms)
{
    bool ok = false;
    *ms = text.toLongLong(&ok);
    return ok && *ms >= 0;
}

}

// The first check that fails decides the code. The device is looked up before the remaining verbs
// are told apart, so an unknown verb on a name that is not open gives DeviceNotOpen, not
// UnrecognizedCommand.
int Interpreter::send(const QString& command, QString* reply, int length)
{
    auto answer = [&](const QString& text) {
        // With length 4, "playing" is cut to "pla"; length 1 gives an empty reply. The code is Ok
        // even when the text was cut or nobody wanted it.
        if (reply && length > 0)
            *reply = text.left(length - 1);
        return int(Ok);
    };
    QStringList w;
    if (!splitCommand(command, &w) || w.isEmpty())
        return UnrecognizedCommand;
    const QString verb = w[0].toLower();
    if (w.size() < 2)
        return MissingParameter;
    const QString name = w[1];
    if (name.isEmpty())
        return InvalidDeviceName;
    // Case is ignored when finding a device, while the backend gets the name as written.
    const QString key = name.toLower();

    if (verb == QStringLiteral("open")) {
        if (w.size() != 2)
            return UnrecognizedCommand;
        // Opening a name twice keeps the first device with its position and state, and a single
        // close then ends it.
        if (m_devices.count(key))
            return Ok;
        int code = Ok;
        std::unique_ptr<Device> d = m_backend->open(name, &code);
        // No device must never read as success, so a backend that leaves the code at Ok is
        // answered with FileNotFound.
        if (!d)
            return code == Ok ? int(FileNotFound) : code;
        auto open = std::make_unique<Open>();
        open->device = std::move(d);
        m_devices[key] = std::move(open);
        return Ok;
    }
    auto it = m_devices.find(key);
    if (it == m_devices.end())
        return DeviceNotOpen;
    Open& o = *it->second;
    if (verb == QStringLiteral("close")) {
        m_devices.erase(it);
        return Ok;
    }
    if (verb == QStringLiteral("play")) {
        // The seek comes before play, so playback starts at the asked position. A bad number
        // returns before either, leaving the device as it was.
        if (w.size() == 4 && w[2].toLower() == QStringLiteral("from")) {
            qint64 ms = 0;
            if (!toMs(w[3], &ms))
                return BadInteger;
            o.device->seek(ms);
        } else if (w.size() != 2) {
            return UnrecognizedCommand;
        }
        o.device->play();
        return Ok;
    }
    // Both verbs pause, so the position is kept and a later plain play goes on from there.
    if (verb == QStringLiteral("stop") || verb == QStringLiteral("pause")) {
        o.device->pause();
        return Ok;
    }
    if (verb == QStringLiteral("seek")) {
        qint64 ms = 0;
        if (w.size() != 4 || w[2].toLower() != QStringLiteral("to"))
            return MissingParameter;
        if (!toMs(w[3], &ms))
            return BadInteger;
        o.device->seek(ms);
        return Ok;
    }
    if (verb == QStringLiteral("status")) {
        if (w.size() != 3)
            return MissingParameter;
        const QString item = w[2].toLower();
        if (item == QStringLiteral("mode"))
            return answer(o.device->mode());
        if (item == QStringLiteral("position"))
            return answer(QString::number(o.device->positionMs()));
        // A negative length from the device is answered as 0.
        if (item == QStringLiteral("length"))
            return answer(QString::number(std::max<qint64>(0, o.device->lengthMs())));
        return UnrecognizedCommand;
    }
    if (verb == QStringLiteral("set")) {
        // Only the time format is known; every format answers in milliseconds.
        if (w.size() != 5 || w[2].toLower() != QStringLiteral("time") || w[3].toLower() != QStringLiteral("format"))
            return UnrecognizedCommand;
        const QString format = w[4].toLower();
        if (format != QStringLiteral("milliseconds") && format != QStringLiteral("ms") && format != QStringLiteral("frames"))
            return UnrecognizedCommand;
        return Ok;
    }
    return UnrecognizedCommand;
}

namespace {
std::shared_ptr<Interpreter>& current()
{
    static std::shared_ptr<Interpreter> i;
    return i;
}
}

void setInterpreter(std::shared_ptr<Interpreter> interpreter)
{
    current() = std::move(interpreter);
}

std::shared_ptr<Interpreter> interpreter()
{
    // Setting a null interpreter empties the slot, so the next use builds one over the real player
    // again.
    if (!current())
        current() = std::make_shared<Interpreter>(std::make_shared<PlayerBackend>());
    return current();
}

int send(const QString& command, QString* reply, int length)
{
    // The returned shared pointer keeps the interpreter alive until the command ends, even if
    // another is set meanwhile.
    return interpreter()->send(command, reply, length);
}

}
