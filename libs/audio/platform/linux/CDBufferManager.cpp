/*
 * Hands out sound ids by path, moving an id between the loaded map and a stack of freed ids as
 * files come and go.
 */
#include "platform/linux/CDBufferManager.h"

#include "platform/linux/CDSoundEngine.h"

namespace audio {

CDBufferManager::CDBufferManager(CDSoundEngine* soundEngine) : soundEngine_(soundEngine) {
    loadedBuffers_.reserve(64);
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    const auto found = loadedBuffers_.find(filePath);
    if (found != loadedBuffers_.end()) return found->second;
    if (!create || !soundEngine_) return -1;
    int soundId = 0;
    // Freed ids go first: with 0, 1 and 2 loaded and 1 released, the next new path gets 1, not 3.
    if (!freedBuffers_.empty()) {
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (soundEngine_->loadBuffer(soundId, filePath)) {
        loadedBuffers_.emplace(filePath, soundId);
        return soundId;
    }
    freedBuffers_.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    const auto found = loadedBuffers_.find(filePath);
    if (found == loadedBuffers_.end()) return;
    // Copied out first, because the erase below invalidates found.
    const int soundId = found->second;
    if (soundEngine_) soundEngine_->unloadBuffer(soundId);
    loadedBuffers_.erase(found);
    freedBuffers_.push_back(soundId);
}

}  // namespace audio
