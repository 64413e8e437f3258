// Feeds arbitrary bytes, read as a property list, to the sprite-frame cache's
// sheet reader and the animation cache's reader. Malformed sheets add
// nothing; nothing may crash.

#include <cstddef>
#include <cstdint>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCPropertyList.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCDictionary* dictionary = engine::CCPropertyList::createDictionaryWithData(
        reinterpret_cast<const char*>(data), size, "fuzz");
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithDictionary(dictionary, nullptr);
    engine::CCAnimationCache::sharedAnimationCache()->addAnimationsWithDictionary(dictionary);
    frames->removeSpriteFramesFromDictionary(dictionary);
    dictionary->release();
    engine::CCAnimationCache::purgeSharedAnimationCache();
    engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
