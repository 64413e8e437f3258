/*
 * Maps class names to node loaders and holds one reference for every stored loader. Registration
 * retains a loader, and unregistering or a releasing purge gives that reference back, so lookups
 * hand out borrowed pointers. The factories differ in lifetime: two return autoreleased libraries,
 * while the shared one is built on first use and kept in a static pointer. The default loaders go
 * through the same registration path as custom ones, so the first loader under a name wins.
 */
#include "CCBReader/CCNodeLoaderLibrary.h"

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCEditBoxLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCLabelBMFontLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBReader/CCScrollViewLoader.h"
#include "CCBReader/CCSpriteLoader.h"

namespace engine::extension {

namespace {
CCNodeLoaderLibrary* s_sharedLibrary = nullptr;
}  // namespace

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    auto* lib = new CCNodeLoaderLibrary();
    lib->autorelease();
    return lib;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* lib = library();
    lib->registerDefaultCCNodeLoaders();
    return lib;
}

// The reference from new is kept by the static pointer and is not autoreleased, so the library
// survives every pool drain. The lazy check takes no lock.
CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary() {
    if (!s_sharedLibrary) {
        s_sharedLibrary = new CCNodeLoaderLibrary();
        s_sharedLibrary->registerDefaultCCNodeLoaders();
    }
    return s_sharedLibrary;
}

// Names that already have a loader are skipped, so a custom "CCSprite" loader registered before
// this call stays in place. To replace a default afterwards, unregister the name first.
void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
    registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
    registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
    registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
    registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
    registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
    registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
    registerCCNodeLoader("CCScrollView", CCScrollViewLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
    registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
    registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
    registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
    registerCCNodeLoader("CCEditBox", CCEditBoxLoader::loader());
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* className, CCNodeLoader* loader) {
    if (!className || !loader) return;
    if (m_loaders.count(className) != 0) return;
    // The factories return autoreleased loaders, so without this retain the map would point at a
    // freed object once the pool drains.
    loader->retain();
    m_loaders.emplace(className, loader);
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* className) {
    if (!className) return;
    auto found = m_loaders.find(std::string_view(className));
    if (found == m_loaders.end()) return;
    CCNodeLoader* loader = found->second;
    // The entry goes before the release, so the map never holds a pointer to a loader that the
    // release may destroy.
    m_loaders.erase(found);
    loader->release();
}

// The loader is not retained for the caller; it must retain it to keep it past the removal of the
// entry.
CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* className) const {
    if (!className) return nullptr;
    auto found = m_loaders.find(std::string_view(className));
    return found == m_loaders.end() ? nullptr : found->second;
}

// Without the flag, the references taken at registration are not given back, so the loaders
// outlive their entries.
void CCNodeLoaderLibrary::purge(bool releaseCCNodeLoaders) {
    if (releaseCCNodeLoaders) {
        for (auto& entry : m_loaders) entry.second->release();
    }
    m_loaders.clear();
}

}  // namespace engine::extension
