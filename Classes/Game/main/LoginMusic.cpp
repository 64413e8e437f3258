/*
 * Plays the login track and pauses or resumes sound through g_player, a table of three replaceable
 * functions. The track's path is looked up in the configuration on each play. setPlayer swaps the
 * functions, with the engine's own as the fallback.
 */
#include "main/LoginMusic.h"

#include "Common/QD_GameInfo.h"
#include "SimpleAudioEngine.h"
#include "support/CCUserDefault.h"

namespace {

// The audio service's calls, through the engine's audio engine until it
// lands: QD_Audio::playBackGround(path, loop, fade) and its switch-aware resume.
void enginePlayBackground(const std::string& path, bool loop, bool) {
    audio::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path.c_str(), loop);
}

void enginePauseAll() {
    audio::SimpleAudioEngine* audio = audio::SimpleAudioEngine::sharedEngine();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void engineResume(bool music, bool effects) {
    audio::SimpleAudioEngine* audio = audio::SimpleAudioEngine::sharedEngine();
    if (music) audio->resumeBackgroundMusic();
    if (effects) audio->resumeAllEffects();
}

LoginMusic::Player g_player{&enginePlayBackground, &enginePauseAll, &engineResume};

}  // namespace

std::string LoginMusic::path() { return QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"); }

void LoginMusic::play() { g_player.playBackground(path(), true, false); }

void LoginMusic::pauseAll() { g_player.pauseAll(); }

void LoginMusic::resumeBySwitches() {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The stored flags mean "off", hence the negation: a key that was never written reads as
    // false, so that sound is resumed.
    g_player.resume(!defaults->getBoolForKey("musicOff"), !defaults->getBoolForKey("soundOff"));
}

void LoginMusic::setPlayer(const Player& player) {
    // Each null entry falls back separately, so a player may replace just one function. None of
    // the three pointers ends up null, which lets the callers above go without a check.
    g_player.playBackground = player.playBackground ? player.playBackground : &enginePlayBackground;
    g_player.pauseAll = player.pauseAll ? player.pauseAll : &enginePauseAll;
    g_player.resume = player.resume ? player.resume : &engineResume;
}
