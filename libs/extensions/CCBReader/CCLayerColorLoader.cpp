/*
 * Applies colour, opacity and blending to a plain coloured layer. A handler acts only if the node
 * is a CCLayerColor and the name matches exactly; otherwise it passes the call to CCLayerLoader,
 * so the properties of ordinary layers keep working.
 */
#include "CCBReader/CCLayerColorLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace engine::extension {

CCLayerColorLoader* CCLayerColorLoader::loader() {
    // The loader is autoreleased, so it has to be retained by whoever keeps it.
    auto* loader = new CCLayerColorLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCLayerColorLoader::createCCNode(engine::CCNode*, CCBReader*) {
    return engine::CCLayerColor::create();
}

void CCLayerColorLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                const char* propertyName, engine::ccColor3B color,
                                                CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerColor*>(node);
    // strcmp needs a non-null name and compares case too, so "Color" does not match and goes to
    // the base class.
    if (layer && std::strcmp(propertyName, "color") == 0) {
        layer->setColor(color);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCLayerColorLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                              unsigned char value, CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerColor*>(node);
    if (layer && std::strcmp(propertyName, "opacity") == 0) {
        // Opacity comes as its own Byte property, apart from the three-component colour, and the
        // two may arrive in either order.
        layer->setOpacity(value);
    } else {
        CCLayerLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                   const char* propertyName, engine::ccBlendFunc blendFunc,
                                                   CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerColor*>(node);
    // Both parts of the condition must hold; a different layer class with a "blendFunc" property
    // is left to CCLayerLoader.
    if (layer && std::strcmp(propertyName, "blendFunc") == 0) {
        layer->setBlendFunc(blendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace engine::extension
