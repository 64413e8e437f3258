/*
 * Forwards the game's sound calls to a shared audio manager for music and to that manager's sound
 * engine for effects. An effect's file name first goes through the buffer manager, which turns it
 * into a buffer id, and the sound engine then plays that id. The calls that stop, pause or resume
 * one effect skip this step and take the id playEffect returned. The first sharedEngine() call
 * builds the object, and end() takes it down ahead of the audio manager it relies on.
 */
#include "platform/linux/SimpleAudioEngine.h"

#include <cstdlib>
#include <mutex>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "platform/linux/CDAudioManager.h"
#include "platform/linux/CDBufferManager.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/CDSoundSource.h"

namespace audio {
namespace platform {
namespace {

// Guards only the pointer below; the playback methods do not take it.
std::mutex s_engineLock;
SimpleAudioEngine* s_sharedEngine = nullptr;

}  // namespace

// The constructor runs with the lock held, so nothing it calls may come back here: the mutex is
// not recursive.
SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(s_engineLock);
    if (!s_sharedEngine) {
        s_sharedEngine = new SimpleAudioEngine();
        // The music feeders must stop before OpenAL's own shutdown at exit.
        static std::once_flag atExit;
        // Registered once per process, even if the engine is built again after end(). Exit
        // handlers run in reverse order of registration, so this one runs before those registered
        // while the constructor ran.
        std::call_once(atExit, [] { std::atexit([] { SimpleAudioEngine::end(); }); });
    }
    return s_sharedEngine;
}

// May run twice, by hand and again at exit: the second time the pointer is null and the delete
// does nothing.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_engineLock);
        engine = s_sharedEngine;
        s_sharedEngine = nullptr;
    }
    // Deleted outside the lock but before the manager ends, because the destructor still passes
    // am_ to the scheduler.
    delete engine;
    CDAudioManager::end();
}

SimpleAudioEngine::SimpleAudioEngine() {
    am_ = CDAudioManager::sharedManager();
    soundEngine_ = am_->soundEngine();
    bufferManager_ = new CDBufferManager(soundEngine_);
    // Asked first because sharedDirector() would create a director. An engine made before the
    // director stays without a pump for its whole life.
    if (engine::CCDirector::hasSharedDirector()) {
        pumpScheduler_ = engine::CCDirector::sharedDirector()->getScheduler();
        if (pumpScheduler_) {
            // Retained so that the destructor unschedules from this same scheduler, even if the
            // director has since been given another or is gone.
            pumpScheduler_->retain();
            pumpScheduler_->scheduleUpdateForTarget(am_, 0, false);
        }
    }
}

SimpleAudioEngine::~SimpleAudioEngine() {
    if (pumpScheduler_) {
        pumpScheduler_->unscheduleUpdateForTarget(am_);
        pumpScheduler_->release();
    }
    delete bufferManager_;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) { am_->preloadBackgroundMusic(filePath); }
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) { am_->playBackgroundMusic(filePath, true); }
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    am_->playBackgroundMusic(filePath, loop);
}
void SimpleAudioEngine::stopBackgroundMusic() { am_->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { am_->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { am_->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { am_->rewindBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return am_->isBackgroundMusicPlaying(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() const { return am_->willPlayBackgroundMusic(); }
float SimpleAudioEngine::backgroundMusicVolume() const { return am_->backgroundMusic()->volume(); }
void SimpleAudioEngine::setBackgroundMusicVolume(float volume) { am_->backgroundMusic()->setVolume(volume); }

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop) {
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                           float gain) {
    // This id names the loaded buffer, and a negative one means the load failed. The value
    // returned to the caller comes from playSound instead, and is the one stopEffect and its
    // siblings expect.
    const int soundId = bufferManager_->bufferForFile(filePath, true);
    if (soundId < 0) return CD_MUTE;
    return soundEngine_->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { soundEngine_->stopSound(soundId); }
void SimpleAudioEngine::pauseEffect(unsigned int soundId) { soundEngine_->pauseSound(soundId); }
void SimpleAudioEngine::resumeEffect(unsigned int soundId) { soundEngine_->resumeSound(soundId); }
void SimpleAudioEngine::pauseAllEffects() { soundEngine_->pauseAllSounds(); }
void SimpleAudioEngine::resumeAllEffects() { soundEngine_->resumeAllSounds(); }
void SimpleAudioEngine::stopAllEffects() { soundEngine_->stopAllSounds(); }
// The result is dropped, so a failed preload shows only when the effect is played.
void SimpleAudioEngine::preloadEffect(const std::string& filePath) { bufferManager_->bufferForFile(filePath, true); }
void SimpleAudioEngine::unloadEffect(const std::string& filePath) { bufferManager_->releaseBufferForFile(filePath); }
float SimpleAudioEngine::effectsVolume() const { return soundEngine_->masterGain(); }
void SimpleAudioEngine::setEffectsVolume(float volume) { soundEngine_->setMasterGain(volume); }

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    const int soundId = bufferManager_->bufferForFile(filePath, true);
    if (soundId < 0) return nullptr;
    return soundEngine_->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool mute) {
    // Compares with this object's own flag, which starts false, so a first setMute(false) never
    // reaches the manager. A mute set directly on the manager is not noticed here either.
    if (mute == mute_) return;
    mute_ = mute;
    am_->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    // The flag starts true: setEnabled(true) on a new engine forwards nothing, while false and
    // then true forwards both.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    am_->setEnabled(enabled);
}

}  // namespace platform
}  // namespace audio
