#pragma once

#include <map>
#include <string>

#include "cocoa/CCObject.h"

namespace engine::extension {

class CCNodeLoader;

/// Class name (compared byte by byte) → node loader. Holds one reference to
/// every loader it stores. Main thread only.
class CCNodeLoaderLibrary : public engine::CCObject {
public:
    CCNodeLoaderLibrary() = default;
    /// purge(true).
    ~CCNodeLoaderLibrary() override;

    /// An empty autoreleased library.
    static CCNodeLoaderLibrary* library();
    /// An autoreleased library holding the engine's loaders.
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    /// The process-wide library, made with the engine's loaders on first use
    /// and never destroyed.
    static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();

    /// Registers the engine's class loaders under their class names.
    void registerDefaultCCNodeLoaders();
    /// Retains and stores the loader; a name already registered keeps its
    /// loader and the new one is not stored (nor retained). Null is refused.
    void registerCCNodeLoader(const char* className, CCNodeLoader* loader);
    /// Removes the entry and releases its loader; nothing when absent.
    void unregisterCCNodeLoader(const char* className);
    /// Null when the name is not registered.
    CCNodeLoader* getCCNodeLoader(const char* className) const;
    /// With the flag, releases every loader; then empties the map.
    void purge(bool releaseCCNodeLoaders);

private:
    std::map<std::string, CCNodeLoader*, std::less<>> m_loaders;
};

}  // namespace engine::extension
