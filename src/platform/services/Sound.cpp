#include "platform/services/Sound.h"

#include "platform/forms/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

namespace Sound {

EffectPlayer::EffectPlayer() = default;

EffectPlayer::~EffectPlayer()
{
    // The application may already have taken the effect with it.
    delete m_effect.data();
}

bool EffectPlayer::play(const QString& file)
{
    if (!m_effect) {
        // Owned by the application, so it never outlives the audio system.
        m_effect = new QSoundEffect(QCoreApplication::instance());
        // Loading happens in the background; a file that turns out
        // unplayable (or no audio output) still gives a sound.
        QObject::connect(m_effect, &QSoundEffect::statusChanged, m_effect, [effect = m_effect.data()] {
            if (effect->status() == QSoundEffect::Error)
                Dialogs::beep();
        });
    }
    m_effect->stop();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (m_effect->source() != url)
        m_effect->setSource(url);
    if (m_effect->status() == QSoundEffect::Error)
        return false;
    m_effect->play();
    return true;
}

namespace {
Player* g_player = nullptr;
}

void setPlayer(Player* p)
{
    g_player = p;
}

Player& player()
{
    if (g_player)
        return *g_player;
    static EffectPlayer real;
    return real;
}

bool playWave(const QString& file)
{
    if (!QFileInfo(file).isFile() || !player().play(file)) {
        Dialogs::beep();
        return false;
    }
    return true;
}

}
