#include "base_nodes/CCNodeRGBA.h"

#include "cocoa/CCArray.h"

namespace engine {

namespace {

/// value × parent / 255 in double precision, truncated.
unsigned char scaled(unsigned char value, unsigned char parent) {
    return static_cast<unsigned char>(value * (parent / 255.0));
}

/// The parent's displayed colour/opacity source when it cascades; null otherwise.
CCRGBAProtocol* cascadingParent(CCNode* parent) {
    return dynamic_cast<CCRGBAProtocol*>(parent);
}

}  // namespace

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
    if (!m_bCascadeOpacityEnabled) return;
    unsigned char parentOpacity = 255;
    CCRGBAProtocol* parent = cascadingParent(getParent());
    if (parent && parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void CCNodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_cDisplayedOpacity = scaled(m_cRealOpacity, parentOpacity);
    if (!m_bCascadeOpacityEnabled) return;
    CCArray* children = getChildren();
    if (!children) return;
    for (CCObject* child : *children) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) {
            rgba->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
    }
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    m_tDisplayedColor = m_tRealColor = color;
    if (!m_bCascadeColorEnabled) return;
    ccColor3B parentColor = ccWHITE;
    CCRGBAProtocol* parent = cascadingParent(getParent());
    if (parent && parent->isCascadeColorEnabled()) parentColor = parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    m_tDisplayedColor.r = scaled(m_tRealColor.r, parentColor.r);
    m_tDisplayedColor.g = scaled(m_tRealColor.g, parentColor.g);
    m_tDisplayedColor.b = scaled(m_tRealColor.b, parentColor.b);
    if (!m_bCascadeColorEnabled) return;
    CCArray* children = getChildren();
    if (!children) return;
    for (CCObject* child : *children) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) {
            rgba->updateDisplayedColor(m_tDisplayedColor);
        }
    }
}

}  // namespace engine
