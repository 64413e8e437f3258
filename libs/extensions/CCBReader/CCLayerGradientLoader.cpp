/*
 * Applies the two colours, two opacities, direction and blending of a gradient layer. Start and
 * end values share a value type, so one handler tells them apart by name. Unmatched calls go to
 * CCLayerLoader and not to the loader for coloured layers, so "color" and "opacity" are not
 * handled at this level.
 */
#include "CCBReader/CCLayerGradientLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"

namespace engine::extension {

using detail::is;

CCLayerGradientLoader* CCLayerGradientLoader::loader() {
    // The new loader belongs to the autorelease pool until a caller retains it.
    auto* loader = new CCLayerGradientLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCLayerGradientLoader::createCCNode(engine::CCNode*, CCBReader*) {
    // The layer is created without arguments; its colours and direction are set by the handlers
    // below.
    return engine::CCLayerGradient::create();
}

void CCLayerGradientLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                   const char* propertyName, engine::ccColor3B color,
                                                   CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerGradient*>(node);
    // Each end is set on its own, so a record that gives only "startColor" leaves the end colour
    // as the layer had it.
    if (layer && is(propertyName, "startColor")) {
        layer->setStartColor(color);
    } else if (layer && is(propertyName, "endColor")) {
        layer->setEndColor(color);
    } else {
        CCLayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCLayerGradientLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, unsigned char value, CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerGradient*>(node);
    // The opacities run from 0 to 255 and are kept separate from the colours, which carry no
    // alpha.
    if (layer && is(propertyName, "startOpacity")) {
        layer->setStartOpacity(value);
    } else if (layer && is(propertyName, "endOpacity")) {
        layer->setEndOpacity(value);
    } else {
        CCLayerLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCLayerGradientLoader::onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, engine::CCPoint point,
                                                  CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerGradient*>(node);
    // The gradient's direction has the value type Point; it is passed on as given, with no scaling
    // to unit length here.
    if (layer && is(propertyName, "vector")) {
        layer->setVector(point);
    } else {
        CCLayerLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                      const char* propertyName, engine::ccBlendFunc blendFunc,
                                                      CCBReader* reader) {
    auto* layer = dynamic_cast<engine::CCLayerGradient*>(node);
    // One blend function covers the whole layer, unlike the colours and opacities, which come in
    // pairs.
    if (layer && is(propertyName, "blendFunc")) {
        layer->setBlendFunc(blendFunc);
    } else {
        CCLayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace engine::extension
