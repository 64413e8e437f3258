#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCLayer" nodes and the base of layer-class loaders (game
/// windows derive their loaders from it and override createCCNode).
class CCLayerLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCLayerLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    /// "isTouchEnabled", "isAccelerometerEnabled"; "isMouseEnabled" and
    /// "isKeyboardEnabled" are accepted and ignored.
    void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName, bool value,
                               CCBReader* reader) override;
};

}  // namespace engine::extension
