/*
 * Creates plain layers and applies their boolean input switches. CCNodeLoader::parseProperties
 * reads the flag and calls onHandlePropTypeCheck, which tries the layer names first and hands
 * other names to the base class.
 */
#include "CCBReader/CCLayerLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine::extension {

CCLayerLoader* CCLayerLoader::loader() {
    auto* loader = new CCLayerLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCLayerLoader::createCCNode(engine::CCNode*, CCBReader*) { return engine::CCLayer::create(); }

void CCLayerLoader::onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                          bool value, CCBReader* reader) {
    // The cast gives null when node is not a layer; the name tests below then all fail and the
    // property falls through to CCNodeLoader.
    auto* layer = dynamic_cast<engine::CCLayer*>(node);
    if (layer && std::strcmp(propertyName, "isTouchEnabled") == 0) {
        layer->setTouchEnabled(value);
    } else if (layer && std::strcmp(propertyName, "isAccelerometerEnabled") == 0) {
        layer->setAccelerometerEnabled(value);
    } else if (layer && (std::strcmp(propertyName, "isMouseEnabled") == 0 ||
                         std::strcmp(propertyName, "isKeyboardEnabled") == 0)) {
        // Desktop input switches of the designer; nothing to do on this platform.
    } else {
        CCNodeLoader::onHandlePropTypeCheck(node, parent, propertyName, value, reader);
    }
}

}  // namespace engine::extension
