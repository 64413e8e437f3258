#pragma once

namespace engine {
class CCNode;
}

namespace engine::extension {

class CCNodeLoader;

/// Told when a node of a UI document and all its descendants are loaded.
class CCNodeLoaderListener {
public:
    virtual ~CCNodeLoaderListener() = default;
    virtual void onNodeLoaded(engine::CCNode* node, CCNodeLoader* loader) = 0;
};

}  // namespace engine::extension
