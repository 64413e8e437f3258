/*
 * Keeps animations in a dictionary by name and builds them from property lists.
 * addAnimationsWithFile resolves the path and hands the loaded dictionary to
 * addAnimationsWithDictionary, which loads the listed sprite sheets and then picks a parser by
 * format number. Both parsers turn entries into animation frames by looking sprite frames up in
 * the shared sprite-frame cache, so the sheets have to be loaded before parsing starts. Finished
 * animations go through addAnimation, which leaves the dictionary holding them.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include <string>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace engine {
namespace {

// Holds the one reference that new gave; null before the first use and again after a purge.
CCAnimationCache* g_sharedAnimationCache = nullptr;

}  // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    if (!g_sharedAnimationCache) {
        g_sharedAnimationCache = new CCAnimationCache;
        // The purge function is registered each time a cache is made, so a cache created after a
        // purge is known to the director as well.
        CCSharedCacheHooks hooks;
        hooks.purge = &CCAnimationCache::purgeSharedAnimationCache;
        CCDirector::setSharedCacheHooks(CCSharedCache::AnimationCache, hooks);
    }
    return g_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() {
    if (g_sharedAnimationCache) {
        CCAnimationCache* cache = g_sharedAnimationCache;
        // The pointer is cleared before the release, so code that asks for the shared cache while
        // the old one is being destroyed gets a new cache and not the dying object.
        g_sharedAnimationCache = nullptr;
        cache->release();
    }
}

// The dictionary comes from new, so the cache owns that reference and the destructor gives it
// back.
CCAnimationCache::CCAnimationCache() : m_pAnimations(new CCDictionary) {}

CCAnimationCache::~CCAnimationCache() {
    m_pAnimations->release();
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    if (!animation || !name) {
        return;
    }
    m_pAnimations->setObject(animation, name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name) const {
    // The static_cast relies on addAnimation being the one place that stores into the dictionary,
    // so each value is a CCAnimation.
    return name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(name)) : nullptr;
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name) {
        m_pAnimations->removeObjectForKey(name);
    }
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
    if (!plist) {
        return;
    }
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    addAnimationsWithDictionary(CCDictionary::createWithContentsOfFile(fullPath.c_str()));
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary) {
    // A missing key and a value of another type both end as null here, because dynamic_cast yields
    // null for each of them.
    auto* animations =
        dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("animations")) : nullptr;
    if (!animations) {
        CCLog("CCAnimationCache: no \"animations\" dictionary; nothing is added");
        return;
    }
    // This default survives when there is no "properties" dictionary; otherwise "format" replaces
    // it.
    int version = 1;
    if (auto* properties = dynamic_cast<CCDictionary*>(dictionary->objectForKey("properties"))) {
        version = properties->valueForKey("format")->intValue();
        if (auto* sheets = dynamic_cast<CCArray*>(properties->objectForKey("spritesheets"))) {
            // The parsers skip names that this cache can't find, so the sheets go in first. They
            // are loaded before the version is checked, and so stay loaded even when the format
            // turns out to be unknown.
            CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
            for (CCObject* object : *sheets) {
                if (auto* sheet = dynamic_cast<CCString*>(object)) {
                    frames->addSpriteFramesWithFile(sheet->getCString());
                }
            }
        }
    }
    if (version == 1) {
        parseVersion1(animations);
    } else if (version == 2) {
        parseVersion2(animations);
    } else {
        CCLog("CCAnimationCache: animation format %d is not known; nothing is added", version);
    }
}

void CCAnimationCache::parseVersion1(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (CCDictElement* element : *animations) {
        auto* animation = dynamic_cast<CCDictionary*>(element->getObject());
        auto* names = animation ? dynamic_cast<CCArray*>(animation->objectForKey("frames")) : nullptr;
        if (!names) {
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(names->count());
        for (CCObject* object : *names) {
            auto* name = dynamic_cast<CCString*>(object);
            CCSpriteFrame* spriteFrame = name ? frameCache->spriteFrameByName(name->getCString()) : nullptr;
            if (!spriteFrame) {
                continue;
            }
            auto* frame = new CCAnimationFrame;
            // Each frame lasts one delay unit, which makes "delay" the time of a single frame.
            // With a delay of 0.2 and five names, one of them unknown, four frames remain and the
            // animation lasts 0.8 seconds.
            frame->initWithSpriteFrame(spriteFrame, 1, nullptr);
            frames->addObject(frame);
            // The array retains the frame, so the reference from new is dropped here to leave the
            // array as its owner.
            frame->release();
        }
        if (frames->count() == 0) {
            continue;  // none of its frames is known
        }
        const float delay = animation->valueForKey("delay")->floatValue();
        // The dictionary key is the animation's name, so an animation already cached under that
        // name is replaced.
        addAnimation(CCAnimation::create(frames, delay, 1), element->getStrKey());
    }
}

void CCAnimationCache::parseVersion2(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (CCDictElement* element : *animations) {
        auto* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        auto* entries =
            animationDict ? dynamic_cast<CCArray*>(animationDict->objectForKey("frames")) : nullptr;
        if (!entries) {
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(entries->count());
        for (CCObject* object : *entries) {
            auto* entry = dynamic_cast<CCDictionary*>(object);
            if (!entry) {
                continue;
            }
            CCSpriteFrame* spriteFrame =
                frameCache->spriteFrameByName(entry->valueForKey("spriteframe")->getCString());
            if (!spriteFrame) {
                continue;
            }
            auto* frame = new CCAnimationFrame;
            // The delay units come from the entry, so frames may differ in length. A missing or
            // non-dictionary "notification" gives null user info.
            frame->initWithSpriteFrame(
                spriteFrame, entry->valueForKey("delayUnits")->floatValue(),
                dynamic_cast<CCDictionary*>(entry->objectForKey("notification")));
            frames->addObject(frame);
            frame->release();
        }
        const CCString* loopsText = animationDict->valueForKey("loops");
        // Empty text means one loop, and a negative number is raised to 0 below, since casting it
        // to unsigned would give a huge count. So "" gives 1, "4" gives 4, and "-3" gives 0.
        const int loops = loopsText->length() > 0 ? loopsText->intValue() : 1;
        auto* animation = new CCAnimation;
        animation->initWithAnimationFrames(frames,
                                           animationDict->valueForKey("delayPerUnit")->floatValue(),
                                           static_cast<unsigned int>(loops < 0 ? 0 : loops));
        animation->setRestoreOriginalFrame(
            animationDict->valueForKey("restoreOriginalFrame")->boolValue());
        addAnimation(animation, element->getStrKey());
        // The cache's dictionary now retains the animation, so the local reference is given up.
        animation->release();
    }
}

}  // namespace engine
