#pragma once

// The process-wide registry of sprite frames by name. It reads sprite-sheet
// property lists (formats 0 to 3; every number in pixels), loads their
// textures through the texture cache, keeps frame aliases, and answers frames
// by name. A sheet is parsed once until it is removed or unused frames are
// purged. Main thread only.

#include <string>
#include <unordered_set>

#include "cocoa/CCObject.h"

namespace engine {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    /// The one cache, made empty on the first call.
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    /// Releases the cache; the next call makes a new, empty one.
    static void purgeSharedSpriteFrameCache();

    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    /// Reads the sheet plist (a resource name) and its texture ("metadata" /
    /// "textureFileName" beside the plist, else the plist's name with ".png")
    /// and adds its frames. Nothing when plist was loaded already. A sheet
    /// whose texture cannot be loaded adds nothing and is not remembered.
    void addSpriteFramesWithFile(const char* plist);
    /// Adds the frames of a sheet dictionary on texture (may be null). Names
    /// the cache holds already keep their frame. A sheet without a "frames"
    /// dictionary or of a format other than 0 to 3 adds nothing (logged).
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    /// Stores (or replaces) the frame under name.
    void addSpriteFrame(CCSpriteFrame* frame, const char* name);
    /// The frame under name, else under the frame name that name is an alias
    /// of; null when neither. Not retained for the caller.
    CCSpriteFrame* spriteFrameByName(const char* name) const;

    /// Drops every frame only the cache holds; when one went, every sheet is
    /// read again by its next addSpriteFramesWithFile.
    void removeUnusedSpriteFrames();
    /// Drops the frames the sheet names and forgets that it was loaded.
    void removeSpriteFramesFromFile(const char* plist);
    /// Drops the frames under the names of dictionary's "frames". Aliases stay.
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);

    /// Frames held.
    unsigned int count() const;
    /// Whether plist's frames are loaded (exactly as passed).
    bool isLoaded(const char* plist) const;

private:
    /// Frame name -> CCSpriteFrame, retained.
    CCDictionary* m_pSpriteFrames = nullptr;
    /// Alias -> CCString holding a frame name.
    CCDictionary* m_pSpriteFramesAliases = nullptr;
    /// Sheet names as passed to addSpriteFramesWithFile.
    std::unordered_set<std::string> m_loadedFileNames;
};

}  // namespace engine
