#include "CCBReader/CCBRelativePositioning.h"

#include "CCBReader/CCBReader.h"
#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace engine::extension {

namespace {
float percentOf(float whole, float percent) { return static_cast<float>(static_cast<int>(whole * percent / 100.0f)); }
}  // namespace

engine::CCPoint getAbsolutePosition(const engine::CCPoint& pt, int type, const engine::CCSize& containerSize,
                                    const char*) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (type) {
        case kCCBPositionTypeRelativeBottomLeft: return pt;
        case kCCBPositionTypeRelativeTopLeft: return engine::CCPoint(pt.x, h - pt.y);
        case kCCBPositionTypeRelativeTopRight: return engine::CCPoint(w - pt.x, h - pt.y);
        case kCCBPositionTypeRelativeBottomRight: return engine::CCPoint(w - pt.x, pt.y);
        case kCCBPositionTypePercent: return engine::CCPoint(percentOf(w, pt.x), percentOf(h, pt.y));
        case kCCBPositionTypeMultiplyResolution: {
            const float scale = CCBReader::getResolutionScale();
            return engine::CCPoint(pt.x * scale, pt.y * scale);
        }
        default: return engine::CCPoint(0, 0);
    }
}

engine::CCSize getAbsoluteSize(const engine::CCSize& size, int type, const engine::CCSize& containerSize) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (type) {
        case kCCBSizeTypeAbsolute: return size;
        case kCCBSizeTypePercent: return engine::CCSize(percentOf(w, size.width), percentOf(h, size.height));
        case kCCBSizeTypeRelativeContainer: return engine::CCSize(w - size.width, h - size.height);
        case kCCBSizeTypeHorizontalPercent: return engine::CCSize(percentOf(w, size.width), size.height);
        case kCCBSizeTypeVerticalPercent: return engine::CCSize(size.width, percentOf(h, size.height));
        case kCCBSizeTypeMultiplyResolution: {
            const float scale = CCBReader::getResolutionScale();
            return engine::CCSize(size.width * scale, size.height * scale);
        }
        default: engine::CCLog("Unknown CCB type."); return size;
    }
}

void setRelativeScale(engine::CCNode* node, float scaleX, float scaleY, int type, const char*) {
    if (!node) return;
    if (type == kCCBScaleTypeMultiplyResolution) {
        const float scale = CCBReader::getResolutionScale();
        scaleX *= scale;
        scaleY *= scale;
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

}  // namespace engine::extension
