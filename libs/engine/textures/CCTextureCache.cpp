/*
 * Shares textures through two maps, one from path strings to image textures and one from label
 * keys to rendered texts, each holding a reference to its textures. addImage resolves the name,
 * looks it up, tries a PVR texture beside it, and only then reads and decodes the file; a texture
 * is stored only once it has been made. An entry counts as unused when its retain count is 1, the
 * cache's own reference. Making the cache also registers the hooks through which the director
 * purges it.
 */
#include "textures/CCTextureCache.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/image/ImageCodec.h"
#include "textures/CCTexture2D.h"
#include "textures/TextureStoragePool.h"

namespace engine {
namespace {

CCTextureCache* g_sharedTextureCache = nullptr;

std::string lowerCaseKey(const std::string& text) {
    std::string lower = text;
    // tolower is undefined for negative values, so each char passes as unsigned char. The length
    // stays the same, so positions found in the lower-case copy also fit the original.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Looks for the extension anywhere in the path and takes the first match in this order, so
// "a.png.jpg" counts as PNG.
CCImage::EImageFormat formatForName(const std::string& lower) {
    if (contains(lower, ".png")) return CCImage::kFmtPng;
    if (contains(lower, ".jpg") || contains(lower, ".jpeg")) return CCImage::kFmtJpg;
    if (contains(lower, ".tif") || contains(lower, ".tiff")) return CCImage::kFmtTiff;
    if (contains(lower, ".webp")) return CCImage::kFmtWebp;
    return CCImage::kFmtUnKnown;
}

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!g_sharedTextureCache) {
        g_sharedTextureCache = new CCTextureCache;
        CCSharedCacheHooks hooks;
        hooks.purge = &CCTextureCache::purgeSharedTextureCache;
        // Short of memory: the storage kept for reuse goes too.
        hooks.purgeCachedData = [] {
            // Reads the global instead of capturing the cache, which may have been purged by the
            // time the director calls.
            if (g_sharedTextureCache) {
                g_sharedTextureCache->removeUnusedTextures();
            }
            TextureStoragePool::empty();
        };
        CCDirector::setSharedCacheHooks(CCSharedCache::TextureCache, hooks);
    }
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
    if (g_sharedTextureCache) {
        CCTextureCache* cache = g_sharedTextureCache;
        // Cleared before the release, so that nothing running during the destruction can reach the
        // dying cache. The pool is emptied last because the textures destroyed here may leave
        // their storage in it.
        g_sharedTextureCache = nullptr;
        cache->release();
    }
    TextureStoragePool::empty();
}

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary) {}

CCTextureCache::~CCTextureCache() {
    m_pTextures->release();
    for (auto& entry : m_textTextures) entry.second->release();
}

CCTexture2D* CCTextureCache::textTextureForKey(const std::string& key) const {
    const auto found = m_textTextures.find(key);
    return found == m_textTextures.end() ? nullptr : found->second;
}

void CCTextureCache::addTextTexture(const std::string& key, CCTexture2D* texture) {
    // The first texture under a key stays; a second one is not retained.
    if (!texture || m_textTextures.count(key) != 0) return;
    if (m_textTextures.size() >= kMaxTextTextures) removeUnusedTextTextures();
    // Still full, so the text stays uncached and only its caller's references keep it alive.
    if (m_textTextures.size() >= kMaxTextTextures) return;
    texture->retain();
    m_textTextures.emplace(key, texture);
}

void CCTextureCache::removeUnusedTextTextures() {
    for (auto entry = m_textTextures.begin(); entry != m_textTextures.end();) {
        if (entry->second->retainCount() == 1) {
            // Destroys the texture, as this was its last reference; erase then yields the next
            // valid iterator.
            entry->second->release();
            entry = m_textTextures.erase(entry);
        } else {
            ++entry;
        }
    }
}

CCTexture2D* CCTextureCache::textureForKey(const char* path) const {
    if (!path) return nullptr;
    // Resolved the same way as in addImage, so both build the same key for a name.
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    return key.empty() ? nullptr : static_cast<CCTexture2D*>(m_pTextures->objectForKey(key));
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path) {
        return nullptr;
    }
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (key.empty()) {
        return nullptr;
    }
    // A texture that came from a PVR file is not found here, since it is stored under its own
    // path; addPVRImage finds it below.
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key))) {
        return cached;
    }

    const std::string lower = lowerCaseKey(key);
    const std::size_t png = lower.find(".png");
    if (png != std::string::npos || contains(lower, ".pvr")) {
        std::string pvrPath = key;
        if (png != std::string::npos) {
            // Replaces up to eight characters from ".png" on: "hero.png" and "hero.png.ccz" both
            // become "hero.pvr.ccz". The min keeps the count within the string.
            pvrPath.replace(png, std::min<std::size_t>(8, pvrPath.size() - png), ".pvr.ccz");
        }
        if (CCTexture2D* pvr = addPVRImage(pvrPath.c_str())) {
            return pvr;
        }
    }

    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(key.c_str(), "rb", &size));
    if (!data) {
        CCLog("CCTextureCache: cannot read %s", key.c_str());
        return nullptr;
    }
    // The size is passed on as an int below.
    if (size > 0x7FFFFFFFul) {
        CCLog("CCTextureCache: %s is too large", key.c_str());
        return nullptr;
    }
    const CCImage::EImageFormat format = formatForName(lower);
    auto* texture = new CCTexture2D;
    bool made = false;
    // The content decides, not the name: PNG data in a file called ".jpg" takes this branch too.
    // Names with ".webp" are left to CCImage.
    if (format != CCImage::kFmtWebp &&
        platform::sniffImageContainer(data.get(), size) == platform::ImageContainer::Png) {
        // A PNG is decoded when first drawn; its chunks are checked now, so
        // that a truncated or damaged file is refused here as before.
        platform::PngOutline outline;
        // The outline must succeed first, as it supplies the size and the premultiplied flag; the
        // move then gives the file's bytes to the texture.
        made = platform::outlinePng(data.get(), size, outline) &&
               texture->initWithPngFile(std::move(data), size, outline.width, outline.height,
                                        outline.premultiplied);
    } else {
        auto* image = new CCImage;
        made = image->initWithImageData(data.get(), static_cast<int>(size), format, 0, 0, 8) &&
               texture->initWithImage(image);
        image->release();
    }
    if (!made) {
        CCLog("CCTextureCache: %s is not an image that can be decoded", key.c_str());
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, key);
    // From here the cache may hold the only reference, so a caller that keeps the texture must
    // retain it before the next removeUnusedTextures.
    texture->release();  // the dictionary keeps it
    return texture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
    if (!path) {
        return nullptr;
    }
    // The key is the string as given, not the resolved path, so two spellings of one file make two
    // entries.
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(path))) {
        return cached;
    }
    const std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    auto* texture = new CCTexture2D;
    if (!texture->initWithPVRFile(full.c_str())) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, path);
    // The creator's reference goes only when the autorelease pool drains; until then the count is
    // above 1 and removeUnusedTextures spares the texture.
    texture->autorelease();
    return texture;
}

void CCTextureCache::removeAllTextures() {
    m_pTextures->removeAllObjects();
    for (auto& entry : m_textTextures) entry.second->release();
    // The pointers are stale after the releases and must not stay in the map.
    m_textTextures.clear();
}

unsigned int CCTextureCache::count() const { return m_pTextures->count(); }

void CCTextureCache::removeUnusedTextures() {
    // Keys are gathered first, because removing entries during the walk would disturb the
    // iteration over the dictionary.
    std::vector<std::string> unused;
    for (CCDictElement* element : *m_pTextures) {
        if (element->getObject()->retainCount() == 1) {
            unused.emplace_back(element->getStrKey());
        }
    }
    for (const std::string& key : unused) {
        m_pTextures->removeObjectForKey(key);
    }
    removeUnusedTextTextures();
}

}  // namespace engine
