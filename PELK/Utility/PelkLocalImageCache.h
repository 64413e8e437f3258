#pragma once

// The SDK's images, loaded from its resource bundle "RadudirRes.bundle" and
// kept by file name until the memory warning empties the cache. The name
// alone is the key: the same name asked from another folder gives the image
// first loaded. A file that does not load gives null and is tried again the
// next time. Main thread only.

#include <map>
#include <string>

namespace engine {
class CCImage;
}  // namespace engine

class PelkLocalImageCache {
public:
    static PelkLocalImageCache* sharedInstance();

    /// The image of that name in the SDK bundle; null when it does not load.
    /// The cache holds a reference; retain it to keep it past clearCache.
    engine::CCImage* imageWithName(const std::string& name);
    /// The same for another folder.
    engine::CCImage* imageForPath(const std::string& folder, const std::string& name);
    /// Drops every cached image.
    void clearCache();
    /// The SDK bundle's folder path.
    std::string getImagesPath() const;
    size_t size() const { return m_images.size(); }

private:
    PelkLocalImageCache() = default;
    std::map<std::string, engine::CCImage*> m_images;  ///< retained
};
