/*
 * Routes the start-up's music calls through a table of three function pointers, which begins with
 * the engine-backed functions defined here. The entry points look up the path or the switches
 * first and then call the table, so a replacement player receives finished values.
 */
#include "model/base/LoginMusic.h"

#include "Common/QD_GameInfo.h"
#include "SimpleAudioEngine.h"
#include "model/base/QD_Audio.h"
#include "support/CCUserDefault.h"

namespace {

// Music goes through the audio service, which honours the music switch;
// pausing and resuming everything on the way to and from the background is
// the engine's.
void enginePlayBackground(const std::string& path, bool loop, bool) {
    QD_Audio::getInstance()->playBackGround(path.c_str(), loop, 0);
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

// Every pointer is set from the start and setPlayer() never stores a null one, which is why the
// calls below go without null checks.
LoginMusic::Player g_player{&enginePlayBackground, &enginePauseAll, &engineResume};

}  // namespace

std::string LoginMusic::path() { return QD_GameInfo::GetConfigValue("background_music.xml", 7, "filepath"); }

void LoginMusic::play() { g_player.playBackground(path(), true, false); }

void LoginMusic::playEntry(int entry) {
    g_player.playBackground(QD_GameInfo::GetConfigValue("background_music.xml", entry, "filepath"), true, false);
}

void LoginMusic::pauseAll() { g_player.pauseAll(); }

void LoginMusic::resumeBySwitches() {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The stored keys mean "off", hence the negation: a key never written reads as false, so that
    // sound resumes.
    g_player.resume(!defaults->getBoolForKey("musicOff"), !defaults->getBoolForKey("soundOff"));
}

void LoginMusic::setPlayer(const Player& player) {
    // Each member falls back separately, so a player that sets only `pauseAll` still gets the
    // engine's music and resume functions.
    g_player.playBackground = player.playBackground ? player.playBackground : &enginePlayBackground;
    g_player.pauseAll = player.pauseAll ? player.pauseAll : &enginePauseAll;
    g_player.resume = player.resume ? player.resume : &engineResume;
}
