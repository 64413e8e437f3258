#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
class QD_AudioEngine;

// The game's one gate to music and sound effects. It keeps the player's two
// switches (read once, at creation, from the user defaults "musicOff" and
// "soundOff"), remembers the last requested music so that switching music
// back on restarts it, and forwards to the engine's audio module. Menu items
// and control buttons click through it by QD_ClickSoundPlayer, which
// installGameSeams() installs. Main thread only.
class QD_Audio : public engine::CCObject {
public:
    /// The effect id meaning that no effect was started (effects off).
    static constexpr unsigned int kNoEffect = 0x0FEEDBAB;

    /// The service, made on first call.
    static QD_Audio* getInstance();
    /// Whether the service lives (a click never makes it: until the game
    /// starts its music, clicks are silent).
    static bool hasInstance() { return m_pAudio != nullptr; }
    /// Drops the service (a fade stops); the
    /// next getInstance() reads the switches again. For tests and shutdown.
    static void destroyInstance();

    ~QD_Audio() override;

    /// Remembers `path` and `loop` (also while music is off) and, with music
    /// on, plays it. A positive `fade` then fades the volume out and back in
    /// over `fade` seconds each, ending at the volume it started from.
    void playBackGround(const char* path, bool loop, float fade);
    /// Off stops the music at once; on restarts the remembered music.
    void setBackGrondOpen(bool on);
    /// Effects already playing go on.
    void setEffectsoundOpen(bool on);
    bool getBackGroundOpen() const { return m_bMusicOn; }
    bool getEffectsoundOpen() const { return m_bEffectsOn; }
    /// The engine's effect id, or kNoEffect with effects off (nothing plays).
    unsigned int playEffect(const char* path, bool loop);
    void stopEffect(unsigned int id);
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    /// The remembered music ("" before any) and its loop flag.
    const std::string& getMusicPath() const { return m_sMusicPath; }
    bool getMusicLoop() const { return m_bMusicLoop; }

    /// The engine the service talks to (not owned; must outlive its use);
    /// null restores the engine's audio module.
    void setEngine(QD_AudioEngine* engine);

    static QD_Audio* m_pAudio;

private:
    QD_Audio();

    bool m_bMusicOn = true;
    bool m_bEffectsOn = true;
    bool m_bMusicLoop = false;
    std::string m_sMusicPath;
    QD_AudioEngine* m_pEngine = nullptr;  // not owned
    /// Target of the volume fades (retained; never in a scene).
    engine::CCNode* m_pFadeNode = nullptr;
    /// The volume the fade under way started from.
    float m_fFadeVolume = 1;
};
