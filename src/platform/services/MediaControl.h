#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

// Media control strings ("open "<file>"", "play "<file>" from 9000",
// "status "<file>" position" ...) interpreted over a player backend. The
// device is the quoted file name, taken as one literal name: a name holding
// a double quote is refused, so no path can add words to a command. Queries
// answer from the player's present state and never wait.
namespace Media {

// Return codes, as the programs expect them: 0 is success.
enum Code {
    Ok = 0,
    UnrecognizedCommand = 261,
    HardwareUnavailable = 262,
    InvalidDeviceName = 263,
    FileNotFound = 275,
    MissingParameter = 282,
    DeviceNotOpen = 289,
    BadInteger = 274,
};

// One opened file.
class Device {
public:
    virtual ~Device() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 ms) = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 lengthMs() const = 0;
    // "playing", "paused" or "stopped".
    virtual QString mode() const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // A device for an existing file, or nothing with the code why not.
    virtual std::unique_ptr<Device> open(const QString& file, int* code) = 0;
};

// The desktop's player: QMediaPlayer with an audio output. Without an audio
// output nothing opens (HardwareUnavailable), and nothing waits.
class PlayerBackend : public Backend {
public:
    std::unique_ptr<Device> open(const QString& file, int* code) override;
};

// Records what was opened and played (tests).
class FakeBackend : public Backend {
public:
    struct FakeDevice;
    std::unique_ptr<Device> open(const QString& file, int* code) override;
    QStringList log;        // "open x", "play x", "pause x", "seek x 9000"
    qint64 length = 0;
    int openCode = Ok;      // what open answers
};

// The interpreter: keeps the open devices by name.
class Interpreter {
public:
    explicit Interpreter(std::shared_ptr<Backend> backend);
    ~Interpreter();

    // One command; the answer of a query goes into reply, at most length - 1
    // characters (nothing when length is 0 or reply is null).
    int send(const QString& command, QString* reply = nullptr, int length = 0);
    int openDevices() const { return int(m_devices.size()); }

private:
    struct Open;
    std::shared_ptr<Backend> m_backend;
    std::map<QString, std::unique_ptr<Open>> m_devices;
};

// The process's media control: the player backend unless a test set another.
int send(const QString& command, QString* reply = nullptr, int length = 0);
void setInterpreter(std::shared_ptr<Interpreter> interpreter);
std::shared_ptr<Interpreter> interpreter();

// Splits a command into its words; a "..." word is one word without its quotes.
// False for an unterminated quote or a quote inside a word.
bool splitCommand(const QString& command, QStringList* words);

}
