#pragma once

// The seam through which menu items and control buttons make their click.
// The engine owns the click-sound objects (SoundDelegate and its kinds) but
// not the game's audio: the game's audio service installs a player at start-
// up; until then, and after it uninstalls itself, clicks are silent.

#include <string>

namespace engine {

class TapSoundPlayer {
public:
    virtual ~TapSoundPlayer() = default;

    /// The default click's sound file, looked up again at every call; "" when
    /// none is configured (then nothing plays).
    virtual std::string defaultClickSound() = 0;
    /// Plays the file once as a sound effect, not looped; the player decides
    /// whether effects are switched on. No failure reaches the caller.
    virtual void playEffect(const std::string& file) = 0;

    /// Installs the player (not owned; it must outlive its installation);
    /// null uninstalls. Main thread only.
    static void install(TapSoundPlayer* player);
    /// The installed player, or null.
    static TapSoundPlayer* installed();
};

}  // namespace engine
