/*
 * Forwards the game's sound calls to the platform engine of the same name. On the way it turns
 * resource names into full paths, drops null names and clamps the volume. The facade holds no
 * state: what is playing and how loud is kept behind backend(), which is asked for anew on each
 * call. The frame update goes past that engine to its audio manager.
 */
#include "SimpleAudioEngine.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <typeinfo>

#include "platform/CCFileUtils.h"
#include "platform/linux/CDAudioManager.h"
#include "platform/linux/SimpleAudioEngine.h"

namespace audio {
namespace {

std::string fullPath(const char* path) {
    if (!path) return std::string();
    return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
}

platform::SimpleAudioEngine* backend() { return platform::SimpleAudioEngine::sharedEngine(); }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    static SimpleAudioEngine facade;
    return &facade;
}

// Calls the static directly, so a shutdown does not first ask sharedEngine() for an engine.
void SimpleAudioEngine::end() { platform::SimpleAudioEngine::end(); }

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    if (!path) return;
    backend()->playBackgroundMusic(fullPath(path), loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool) { backend()->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { backend()->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { backend()->resumeBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return backend()->isBackgroundMusicPlaying(); }
float SimpleAudioEngine::getBackgroundMusicVolume() { return backend()->backgroundMusicVolume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    backend()->setBackgroundMusicVolume(std::clamp(volume, 0.0f, 1.0f));
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) {
    // Null answers the same id as a file that cannot be loaded, so callers have no extra case to
    // handle.
    if (!path) return 0xFEEDBAB;
    return backend()->playEffect(fullPath(path), loop);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { backend()->stopEffect(soundId); }
void SimpleAudioEngine::pauseAllEffects() { backend()->pauseAllEffects(); }
void SimpleAudioEngine::resumeAllEffects() { backend()->resumeAllEffects(); }

long SimpleAudioEngine::getClassTypeInfo() {
    // Computed once, on the first call. The text of typeid().name() is up to the compiler, so the
    // id is comparable only between builds that produce the same name.
    static const long id = [] {
        const char* name = typeid(SimpleAudioEngine).name();
        uint32_t hash = 0;
        for (const char* c = name; *c; ++c) {
            // Unsigned arithmetic wraps at 32 bits. For the bytes "ab", h becomes 65, then 65 *
            // 16777619 XOR 66 = 1090545169. The cast to unsigned char keeps bytes above 127 from
            // reaching toupper as negative values.
            hash = (hash * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c)));
        }
        return static_cast<long>(hash);
    }();
    return id;
}

void SimpleAudioEngine::update(float dt) { backend()->audioManager()->update(dt); }

}  // namespace audio
