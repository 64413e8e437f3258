#pragma once

// The process-wide registry of image textures keyed by full path, so every
// node that names the same image shares one GL texture. addImage resolves a
// name through the file utilities, tries a ".pvr.ccz" texture stored next to
// a PNG, and otherwise decodes the image and uploads it. Loading is
// synchronous. Main thread only.

#include <string>
#include <unordered_map>

#include "cocoa/CCObject.h"

namespace engine {

class CCDictionary;
class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    /// The one cache, made empty on the first call.
    static CCTextureCache* sharedTextureCache();
    /// Releases the cache (textures held elsewhere survive) and deletes the
    /// texture storage kept for reuse (TextureStoragePool). The director's
    /// memory purge (purgeCachedData) drops the unused textures and deletes
    /// that storage too.
    static void purgeSharedTextureCache();

    CCTextureCache();
    ~CCTextureCache() override;

    /// The cached or newly loaded texture for the image that path resolves
    /// to, or null (missing or undecodable file, image too large); nothing
    /// is cached for a failure. Not retained for the caller.
    CCTexture2D* addImage(const char* path);
    /// The cached or newly loaded PVR texture for exactly this path string,
    /// or null. Not retained for the caller.
    CCTexture2D* addPVRImage(const char* path);

    /// The cached texture for the image that path resolves to, or null when
    /// none is cached; loads nothing. Not retained for the caller.
    CCTexture2D* textureForKey(const char* path) const;

    /// Rendered texts, shared by labels that show the same text in the same
    /// font, size and box (a list of repeated names renders each once). The
    /// key is the label's; null when none is cached. Not retained for the
    /// caller.
    CCTexture2D* textTextureForKey(const std::string& key) const;
    /// Caches a rendered text (retained). At most kMaxTextTextures are kept:
    /// a full cache first drops the texts no label shows any more, and keeps
    /// nothing new when every one is still shown.
    void addTextTexture(const std::string& key, CCTexture2D* texture);
    static constexpr std::size_t kMaxTextTextures = 256;

    /// Empties the cache.
    void removeAllTextures();
    /// Drops every texture only the cache holds (reference count 1); the
    /// texture storage pool may keep their GL storage for the next textures
    /// of the same shapes.
    void removeUnusedTextures();
    /// The images cached (rendered texts not counted).
    unsigned int count() const;

private:
    void removeUnusedTextTextures();

    /// Key -> CCTexture2D, retained.
    CCDictionary* m_pTextures = nullptr;
    /// Label key -> rendered text, retained.
    std::unordered_map<std::string, CCTexture2D*> m_textTextures;
};

}  // namespace engine
