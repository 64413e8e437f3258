#pragma once

// The process-wide registry of frame animations by name, read from animation
// property lists (versions 1 and 2) whose frames name sprite frames of the
// sprite-frame cache. Main thread only.

#include "cocoa/CCObject.h"

namespace engine {

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    /// The one cache, made empty on the first call.
    static CCAnimationCache* sharedAnimationCache();
    /// Releases the cache; the next call makes a new, empty one.
    static void purgeSharedAnimationCache();

    CCAnimationCache();
    ~CCAnimationCache() override;

    /// Stores (or replaces) the animation under name.
    void addAnimation(CCAnimation* animation, const char* name);
    /// Null when no animation has that name. Not retained for the caller.
    CCAnimation* animationByName(const char* name) const;
    /// Drops the animation of that name; nothing when absent.
    void removeAnimationByName(const char* name);

    /// Reads the property list that plist resolves to and adds its animations.
    void addAnimationsWithFile(const char* plist);
    /// Loads the sheets of "properties"/"spritesheets" first, then reads
    /// "animations" as version "properties"/"format" (1 without
    /// "properties"). Other versions, or no "animations", add nothing (logged).
    void addAnimationsWithDictionary(CCDictionary* dictionary);
    /// Version 1: "frames" names and "delay" seconds a frame. Frames missing
    /// from the sprite-frame cache are skipped; an animation left with none
    /// is not added.
    void parseVersion1(CCDictionary* animations);
    /// Version 2: frame dictionaries with delay units and user info,
    /// "delayPerUnit", "loops" (1 when absent) and "restoreOriginalFrame".
    /// Missing frames are skipped; the animation is kept even when empty.
    void parseVersion2(CCDictionary* animations);

private:
    /// Name -> CCAnimation, retained.
    CCDictionary* m_pAnimations = nullptr;
};

}  // namespace engine
