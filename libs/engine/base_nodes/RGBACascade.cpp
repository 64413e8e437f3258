/*
 * Does the arithmetic and the one-level walk behind the colour and opacity cascade. A node reads
 * its parent's factor, scales its real value by it and hands the result to its children, whose own
 * update methods carry it further down.
 */
#include "base_nodes/RGBACascade.h"

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"

namespace engine {
namespace cascade {

unsigned char scaled(unsigned char real, unsigned char parent) {
    // The product is at most 255 × 255, so the quotient fits a byte; 200 under 128 gives 100.39,
    // stored as 100.
    return static_cast<unsigned char>(real * parent / 255.0);
}

ccColor3B scaled(const ccColor3B& real, const ccColor3B& parent) {
    return ccColor3B{scaled(real.r, parent.r), scaled(real.g, parent.g), scaled(real.b, parent.b)};
}

unsigned char parentOpacity(CCNode* parent) {
    // The cast gives null for a null parent as well as for one outside the protocol, so both fall
    // to 255, the factor that changes nothing.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B parentColor(CCNode* parent) {
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : ccWHITE;
}

void toChildren(CCNode* node, unsigned char opacity) {
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* child : *children) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->updateDisplayedOpacity(opacity);
    }
}

void toChildren(CCNode* node, const ccColor3B& color) {
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* child : *children) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->updateDisplayedColor(color);
    }
}

}  // namespace cascade
}  // namespace engine
