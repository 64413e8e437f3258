/*
 * Keeps a node's own opacity and colour beside the displayed values it has under its parent. A
 * setter writes both, then, if the node cascades, rescales the displayed value by the parent's and
 * passes it to the children, whose update methods do the same, so the walk goes no deeper than a
 * node whose flag is off.
 */
#include "base_nodes/CCNodeRGBA.h"

#include "base_nodes/RGBACascade.h"

namespace engine {

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCNodeRGBA::init() {
    if (!CCNode::init()) return false;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = false;
    return true;
}

void CCNodeRGBA::setOpacity(unsigned char opacity) {
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    // With opacity 128 under a cascading parent displayed at 128, the real value stays 128 and the
    // displayed one becomes 64.
    if (m_bCascadeOpacityEnabled) updateDisplayedOpacity(cascade::parentOpacity(getParent()));
}

void CCNodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_cDisplayedOpacity = cascade::scaled(m_cRealOpacity, parentOpacity);
    if (m_bCascadeOpacityEnabled) cascade::toChildren(this, m_cDisplayedOpacity);
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) updateDisplayedColor(cascade::parentColor(getParent()));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    m_tDisplayedColor = cascade::scaled(m_tRealColor, parentColor);
    if (m_bCascadeColorEnabled) cascade::toChildren(this, m_tDisplayedColor);
}

}  // namespace engine
