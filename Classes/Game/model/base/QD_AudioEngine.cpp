/*
 * Adapts the engine's shared audio module to the QD_AudioEngine interface by forwarding each call
 * unchanged. The adapter has no state of its own.
 */
#include "model/base/QD_AudioEngine.h"

#include "SimpleAudioEngine.h"

namespace {

class SimpleEngine final : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char* path, bool loop) override { engine()->playBackgroundMusic(path, loop); }
    void stopBackgroundMusic(bool releaseData) override { engine()->stopBackgroundMusic(releaseData); }
    float getBackgroundMusicVolume() override { return engine()->getBackgroundMusicVolume(); }
    void setBackgroundMusicVolume(float volume) override { engine()->setBackgroundMusicVolume(volume); }
    unsigned int playEffect(const char* path, bool loop) override { return engine()->playEffect(path, loop); }
    void stopEffect(unsigned int id) override { engine()->stopEffect(id); }

private:
    // Looked up at each call instead of being stored, so obtaining the adapter does not yet touch
    // the audio module.
    static audio::SimpleAudioEngine* engine() { return audio::SimpleAudioEngine::sharedEngine(); }
};

}  // namespace

QD_AudioEngine* QD_AudioEngine::simpleAudioEngine()
{
    // A function-local static: callers share this object and must not delete it.
    static SimpleEngine engine;
    return &engine;
}
