#pragma once
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QStringList>

// Wave sounds played without waiting for them to end. A new sound cuts the
// one still playing; a sound that cannot be played gives the desktop's
// beep instead, as the system's default sound would.
namespace Sound {

class Player {
public:
    virtual ~Player() = default;
    // Starts the file and returns at once; false when it cannot be played.
    virtual bool play(const QString& file) = 0;
};

// Qt's sound effect over the desktop's audio output.
class EffectPlayer : public Player {
public:
    EffectPlayer();
    ~EffectPlayer() override;
    bool play(const QString& file) override;

private:
    QPointer<QSoundEffect> m_effect;
};

// Records what was played (tests).
class FakePlayer : public Player {
public:
    bool play(const QString& file) override
    {
        m_played << file;
        return !m_fails;
    }
    void setFails(bool fails) { m_fails = fails; }
    const QStringList& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QStringList m_played;
    bool m_fails = false;
};

// The player in use; nullptr puts back the real one.
void setPlayer(Player* player);
Player& player();

// Plays a wave file asynchronously; a missing or unplayable file beeps.
bool playWave(const QString& file);

}
