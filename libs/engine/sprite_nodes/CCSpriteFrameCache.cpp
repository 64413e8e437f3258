/*
 * Turns sprite-sheet dictionaries into named frames and answers lookups by frame name or alias.
 * addSpriteFramesWithFile finds the plist and its texture, then hands the parsed dictionary to
 * addSpriteFramesWithDictionary, which brings the four sheet formats to one set of values for
 * CCSpriteFrame. Frames and aliases sit in two separate dictionaries, while m_loadedFileNames only
 * decides whether a sheet is read again. The removal methods therefore have to keep that set in
 * step with the frames they drop.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

namespace engine {
namespace {

CCSpriteFrameCache* g_sharedSpriteFrameCache = nullptr;

// Both helpers use the result of valueForKey unchecked, so they rely on it answering a string
// object for a missing key too.
const char* text(const CCDictionary* dictionary, const char* key) {
    return dictionary->valueForKey(key)->getCString();
}

float real(const CCDictionary* dictionary, const char* key) {
    return dictionary->valueForKey(key)->floatValue();
}

}  // namespace

// The reference from new belongs to the global pointer and is given up in
// purgeSharedSpriteFrameCache. Each newly made cache registers its purge function with the
// director again, so a cache made after a purge is covered as well.
CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!g_sharedSpriteFrameCache) {
        g_sharedSpriteFrameCache = new CCSpriteFrameCache;
        CCSharedCacheHooks hooks;
        hooks.purge = &CCSpriteFrameCache::purgeSharedSpriteFrameCache;
        CCDirector::setSharedCacheHooks(CCSharedCache::SpriteFrameCache, hooks);
    }
    return g_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    if (g_sharedSpriteFrameCache) {
        CCSpriteFrameCache* cache = g_sharedSpriteFrameCache;
        // The pointer is cleared before the release, so the global never refers to a cache that is
        // being destroyed.
        g_sharedSpriteFrameCache = nullptr;
        cache->release();
    }
}

// The dictionaries start with the reference that new gives them; the destructor releases exactly
// that one.
CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary), m_pSpriteFramesAliases(new CCDictionary) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    m_pSpriteFrames->release();
    m_pSpriteFramesAliases->release();
}

// Aliases are not counted, because they live in their own dictionary.
unsigned int CCSpriteFrameCache::count() const {
    return m_pSpriteFrames->count();
}

bool CCSpriteFrameCache::isLoaded(const char* plist) const {
    return plist && m_loadedFileNames.count(plist) > 0;
}

// The order matters: the texture is resolved and loaded before any frame is built, and the sheet's
// name is recorded only once a texture exists, so a failed sheet can be tried again by a later
// call.
void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    if (!plist || m_loadedFileNames.count(plist) > 0) {
        return;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(plist);
    // This dictionary is owned here, not autoreleased, so the paths below that leave the method
    // release it.
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());

    std::string texturePath;
    if (auto* metadata = dynamic_cast<CCDictionary*>(dictionary->objectForKey("metadata"))) {
        const CCString* name = metadata->valueForKey("textureFileName");
        // An empty name counts as no name and falls through to the one derived from the plist.
        if (name->length() > 0) {
            texturePath = files->fullPathFromRelativeFile(name->getCString(), plist);
        }
    }
    // The fallback works on the name as passed, not on fullPath: "ui/hero.plist" is cut at its
    // last dot to "ui/hero" and becomes "ui/hero.png".
    if (texturePath.empty()) {
        texturePath = plist;
        const std::size_t dot = texturePath.rfind('.');
        if (dot == std::string::npos) {
            CCLog("CCSpriteFrameCache: %s names no texture and has no extension to replace", plist);
            dictionary->release();
            return;
        }
        texturePath.erase(dot);
        texturePath += ".png";
    }

    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (texture) {
        addSpriteFramesWithDictionary(dictionary, texture);
        m_loadedFileNames.insert(plist);
    } else {
        CCLog("CCSpriteFrameCache: cannot load texture %s of %s", texturePath.c_str(), plist);
    }
    dictionary->release();
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary,
                                                       CCTexture2D* texture) {
    if (!dictionary) {
        return;
    }
    // The cast gives null both for a missing entry and for one of another type, so one test covers
    // the two cases.
    auto* frames = dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames"));
    if (!frames) {
        CCLog("CCSpriteFrameCache: a sheet without a \"frames\" dictionary adds nothing");
        return;
    }
    // A sheet without a metadata dictionary is read as format 0.
    int format = 0;
    if (auto* metadata = dynamic_cast<CCDictionary*>(dictionary->objectForKey("metadata"))) {
        format = metadata->valueForKey("format")->intValue();
    }
    // Checked before the loop, so that a sheet of an unknown format adds nothing at all and the
    // last branch below can take format 3 for granted.
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache: sheet format %d is not known; nothing is added", format);
        return;
    }

    for (CCDictElement* element : *frames) {
        const char* name = element->getStrKey();
        auto* frameDict = dynamic_cast<CCDictionary*>(element->getObject());
        // Skipping a name that is already held also skips the aliases listed in that entry, since
        // they are read further down.
        if (!frameDict || m_pSpriteFrames->objectForKey(name)) {
            continue;  // not a frame, or the first sheet loaded keeps the name
        }
        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize untrimmed;
        // Format 0 keeps each number under its own key and has no rotation flag, so rotated stays
        // false.
        if (format == 0) {
            rect = CCRect(real(frameDict, "x"), real(frameDict, "y"), real(frameDict, "width"),
                          real(frameDict, "height"));
            offset = CCPoint(real(frameDict, "offsetX"), real(frameDict, "offsetY"));
            const int width = frameDict->valueForKey("originalWidth")->intValue();
            const int height = frameDict->valueForKey("originalHeight")->intValue();
            // The sign of the untrimmed size is dropped: an originalWidth of -64 gives 64.
            untrimmed = CCSize(std::fabs(static_cast<float>(width)),
                               std::fabs(static_cast<float>(height)));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 pack the numbers into strings: a frame of "{{2,4},{30,40}}" is the
            // origin 2,4 with the size 30 by 40.
            rect = CCRectFromString(text(frameDict, "frame"));
            // Only format 2 is asked for the flag; a format 1 sheet is taken as not rotated even
            // if it has such a key.
            rotated = format == 2 && frameDict->valueForKey("rotated")->boolValue();
            offset = CCPointFromString(text(frameDict, "offset"));
            untrimmed = CCSizeFromString(text(frameDict, "sourceSize"));
        } else {
            const CCSize size = CCSizeFromString(text(frameDict, "spriteSize"));
            offset = CCPointFromString(text(frameDict, "spriteOffset"));
            untrimmed = CCSizeFromString(text(frameDict, "spriteSourceSize"));
            const CCRect textureRect = CCRectFromString(text(frameDict, "textureRect"));
            rotated = frameDict->valueForKey("textureRotated")->boolValue();
            // The position comes from textureRect but the size from spriteSize. With a textureRect
            // of {{10,20},{64,32}} and a spriteSize of {32,64}, the frame's rect is 10,20 with the
            // size 32 by 64.
            rect = CCRect(textureRect.origin.x, textureRect.origin.y, size.width, size.height);
            if (auto* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey("aliases"))) {
                for (CCObject* object : *aliases) {
                    auto* alias = dynamic_cast<CCString*>(object);
                    if (!alias) {
                        continue;
                    }
                    auto* target = new CCString(name);
                    // The alias is the key and the frame name the value. Unlike a frame name, an
                    // alias that is already present is replaced, so the last sheet read decides
                    // where it points.
                    m_pSpriteFramesAliases->setObject(target, alias->getString());
                    target->release();
                }
            }
        }
        // The dictionary keeps its own reference, so the release below leaves the cache as the
        // only holder. removeUnusedSpriteFrames depends on that when it looks for a retain count
        // of 1.
        auto* frame = new CCSpriteFrame;
        frame->initWithTexture(texture, rect, rotated, offset, untrimmed);
        m_pSpriteFrames->setObject(frame, name);
        frame->release();
    }
}

// Unlike loading a sheet, this replaces a frame already held under the name.
void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* name) {
    if (!frame || !name) {
        return;
    }
    m_pSpriteFrames->setObject(frame, name);
}

// A real frame name wins over an alias of the same text. An alias is followed for one step only,
// and one whose frame has been removed gives null. The static casts hold because both places that
// fill m_pSpriteFrames store nothing but CCSpriteFrame objects.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) const {
    if (!name) {
        return nullptr;
    }
    if (auto* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name))) {
        return frame;
    }
    if (auto* target = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
        return static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(target->getString()));
    }
    return nullptr;
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (CCDictElement* element : *m_pSpriteFrames) {
        // A count of 1 is the dictionary's own reference, so nobody else has retained the frame.
        if (element->getObject()->retainCount() == 1) {
            m_pSpriteFrames->removeObjectForKey(element->getStrKey());
            removed = true;
        }
    }
    if (removed) {
        // Frames do not record which sheet they came from, so every sheet is forgotten. Reading
        // one again fills only the gaps, because names still held keep their frame.
        m_loadedFileNames.clear();
    }
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) {
        return;
    }
    // The cache keeps no list of names per sheet, so the plist is read again to learn which frames
    // to drop.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    removeSpriteFramesFromDictionary(dictionary);
    // Erased under the name as passed, which is the form addSpriteFramesWithFile inserted, not
    // under the full path.
    m_loadedFileNames.erase(plist);
    dictionary->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
    auto* frames = dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames"))
                              : nullptr;
    if (!frames) {
        return;
    }
    // Names are gathered first and removed together afterwards. Matching is by name alone, so a
    // frame goes even if another sheet or addSpriteFrame supplied it.
    CCArray* keys = CCArray::create();
    for (CCDictElement* element : *frames) {
        if (m_pSpriteFrames->objectForKey(element->getStrKey())) {
            keys->addObject(CCString::create(element->getStrKey()));
        }
    }
    m_pSpriteFrames->removeObjectsForKeys(keys);
}

}  // namespace engine
