#pragma once

// The start-up's few calls into the game's audio: the login music, and the
// pause and resume around the background. Every call goes through one
// replaceable player, so tests observe it and the audio service can take the
// calls over without the start-up changing.

#include <string>

class LoginMusic {
public:
    /// What a player is asked to do.
    struct Player {
        /// Background music from path; looping; fade-in (never asked here).
        void (*playBackground)(const std::string& path, bool loop, bool fade) = nullptr;
        void (*pauseAll)() = nullptr;
        /// Resumes the music and the effects whose switches are on.
        void (*resume)(bool music, bool effects) = nullptr;
    };

    /// The "filepath" of entry 7 of "background_music.xml"; "" when absent.
    static std::string path();
    /// Plays the login music looping, without fade.
    static void play();
    /// Plays the "filepath" of that entry of "background_music.xml" looping,
    /// without fade.
    static void playEntry(int entry);
    /// Pauses the background music and every effect.
    static void pauseAll();
    /// Resumes by the player's switches (user defaults "musicOff", "soundOff").
    static void resumeBySwitches();

    /// Replaces the player; a player with null members restores the default
    /// (the engine's audio engine).
    static void setPlayer(const Player& player);
};
