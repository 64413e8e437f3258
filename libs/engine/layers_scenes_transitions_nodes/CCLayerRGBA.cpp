#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

#include "cocoa/CCArray.h"

namespace engine {
namespace {

CCRGBAProtocol* cascadingParent(CCNode* parent, bool colour) {
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    if (!rgba) {
        return nullptr;
    }
    return (colour ? rgba->isCascadeColorEnabled() : rgba->isCascadeOpacityEnabled()) ? rgba
                                                                                     : nullptr;
}

}  // namespace

CCLayerRGBA* CCLayerRGBA::create() {
    auto* layer = new CCLayerRGBA;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool CCLayerRGBA::init() {
    if (!CCLayer::init()) {
        return false;
    }
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void CCLayerRGBA::setOpacity(unsigned char opacity) {
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) {
        CCRGBAProtocol* parent = cascadingParent(getParent(), false);
        updateDisplayedOpacity(parent ? parent->getDisplayedOpacity() : 255);
    }
}

void CCLayerRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_cDisplayedOpacity = static_cast<unsigned char>(m_cRealOpacity * parentOpacity / 255.0);
    if (m_bCascadeOpacityEnabled && getChildren()) {
        CCArray* children = getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
                child->updateDisplayedOpacity(m_cDisplayedOpacity);
            }
        }
    }
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) {
        CCRGBAProtocol* parent = cascadingParent(getParent(), true);
        updateDisplayedColor(parent ? parent->getDisplayedColor() : ccWHITE);
    }
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    m_tDisplayedColor.r = static_cast<unsigned char>(m_tRealColor.r * parentColor.r / 255.0);
    m_tDisplayedColor.g = static_cast<unsigned char>(m_tRealColor.g * parentColor.g / 255.0);
    m_tDisplayedColor.b = static_cast<unsigned char>(m_tRealColor.b * parentColor.b / 255.0);
    if (m_bCascadeColorEnabled && getChildren()) {
        CCArray* children = getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
                child->updateDisplayedColor(m_tDisplayedColor);
            }
        }
    }
}

}  // namespace engine
