/*
 * Keeps one loaded image per file name, each holding the reference its creation gave.
 * imageWithName adds the bundle folder and passes on to imageForPath, which reads the file only
 * when the map lacks the name.
 */
#include "Utility/PelkLocalImageCache.h"

#include <memory>

#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

PelkLocalImageCache* PelkLocalImageCache::sharedInstance()
{
    static PelkLocalImageCache* cache = new PelkLocalImageCache();  // lives as long as the process
    return cache;
}

std::string PelkLocalImageCache::getImagesPath() const
{
    return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename("RadudirRes.bundle");
}

engine::CCImage* PelkLocalImageCache::imageWithName(const std::string& name)
{
    return imageForPath(getImagesPath(), name);
}

engine::CCImage* PelkLocalImageCache::imageForPath(const std::string& folder, const std::string& name)
{
    const auto cached = m_images.find(name);
    if (cached != m_images.end()) return cached->second;
    const std::string path = folder + "/" + name;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(
        engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
    // The decoder takes an int length, so a larger size would not survive the cast.
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return nullptr;
    engine::CCImage* image = new engine::CCImage();
    if (!image->initWithImageData(bytes.get(), static_cast<int>(size))) {
        // Nothing enters the map here, so the next request reads the file again.
        image->release();
        return nullptr;
    }
    m_images[name] = image;
    return image;
}

void PelkLocalImageCache::clearCache()
{
    // Gives up only the cache's reference; an image retained elsewhere lives on.
    for (auto& entry : m_images) entry.second->release();
    m_images.clear();
}
