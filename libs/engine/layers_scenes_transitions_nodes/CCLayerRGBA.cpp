/*
 * Keeps a real and a displayed value for both opacity and colour. A setter writes both; when
 * cascading is on, the matching update method then rescales the displayed value by the parent's
 * and hands the result to the children, so a change travels down the tree.
 */
#include "layers_scenes_transitions_nodes/CCLayerRGBA.h"

#include "base_nodes/RGBACascade.h"

namespace engine {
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
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(cascade::parentOpacity(getParent()));
}

void CCLayerRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Scaling starts from the real value, so repeated parent changes do not compound: real 200
    // under parent 128 gives 100, and parent 255 brings back 200.
    m_cDisplayedOpacity = cascade::scaled(m_cRealOpacity, parentOpacity);
    if (m_bCascadeOpacityEnabled) cascade::toChildren(this, m_cDisplayedOpacity);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(cascade::parentColor(getParent()));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    m_tDisplayedColor = cascade::scaled(m_tRealColor, parentColor);
    if (m_bCascadeColorEnabled) cascade::toChildren(this, m_tDisplayedColor);
}

}  // namespace engine
