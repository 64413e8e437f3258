#pragma once

#include "CCBReader/CCLayerLoader.h"

namespace engine::extension {

/// Loader of "CCMenu" nodes; properties as for layers.
class CCMenuLoader : public CCLayerLoader {
public:
    /// Autoreleased.
    static CCMenuLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
};

}  // namespace engine::extension
