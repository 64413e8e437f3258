/*
 * Turns stored positions and sizes, with their type codes, into absolute values against a
 * container size, and applies scales straight to a node. Percentages go through percentAxes to
 * percentOf, which refuses a result an int cannot hold; the public functions then return zeros
 * rather than a half-converted pair. The inRange flag is only written on failure, so a caller has
 * to set it to true beforehand.
 */
#include "CCBReader/CCBRelativePositioning.h"

#include "CCBReader/CCBReader.h"
#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace engine::extension {

namespace {

/// percent of whole, truncated toward zero to a whole number. False, with a
/// log line, when the result does not fit an int (it is then not converted).
bool percentOf(float whole, float percent, float& out, const char* propName) {
    // 33 percent of 50 is 1650 / 100 = 16.5, which the cast below cuts to 16; -33 percent gives
    // -16, not -17.
    const float exact = whole * percent / 100.0f;
    // Also false for NaN; -2^31 and 2^31 are exact floats.
    if (!(exact >= -2147483648.0f && exact < 2147483648.0f)) {
        engine::CCLog("CCBReader: %s: %g%% of %g is out of range; not applied", propName ? propName : "value",
                      static_cast<double>(percent), static_cast<double>(whole));
        return false;
    }
    // The range test has to come first, because converting a float outside the range of int is
    // undefined behaviour.
    out = static_cast<float>(static_cast<int>(exact));
    return true;
}

/// The percentages of the axes that are percentages (the others keep their
/// value); false, with *inRange false, when one is out of range.
bool percentAxes(bool alongX, float wholeX, float& x, bool alongY, float wholeY, float& y, const char* propName,
                 bool* inRange) {
    // An axis whose flag is off counts as success and stays untouched. A failing x stops the
    // evaluation, so y is then neither converted nor logged; when y fails, x has already been
    // overwritten, which is why callers drop both values.
    const bool ok = (!alongX || percentOf(wholeX, x, x, propName)) && (!alongY || percentOf(wholeY, y, y, propName));
    if (!ok && inRange) *inRange = false;
    return ok;
}

}  // namespace

engine::CCPoint getAbsolutePosition(const engine::CCPoint& pt, int type, const engine::CCSize& containerSize,
                                    const char* propName, bool* inRange) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (type) {
        case kCCBPositionTypeRelativeBottomLeft: return pt;
        // The stored y counts down from the top edge: 30 in a container 480 high gives 450.
        case kCCBPositionTypeRelativeTopLeft: return engine::CCPoint(pt.x, h - pt.y);
        case kCCBPositionTypeRelativeTopRight: return engine::CCPoint(w - pt.x, h - pt.y);
        case kCCBPositionTypeRelativeBottomRight: return engine::CCPoint(w - pt.x, pt.y);
        case kCCBPositionTypePercent: {
            float x = pt.x, y = pt.y;
            if (!percentAxes(true, w, x, true, h, y, propName, inRange)) return engine::CCPoint(0, 0);
            return engine::CCPoint(x, y);
        }
        case kCCBPositionTypeMultiplyResolution: {
            const float scale = CCBReader::getResolutionScale();
            return engine::CCPoint(pt.x * scale, pt.y * scale);
        }
        default: return engine::CCPoint(0, 0);
    }
}

engine::CCSize getAbsoluteSize(const engine::CCSize& size, int type, const engine::CCSize& containerSize,
                               bool* inRange) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (type) {
        case kCCBSizeTypeAbsolute: return size;
        case kCCBSizeTypePercent:
        case kCCBSizeTypeHorizontalPercent:
        case kCCBSizeTypeVerticalPercent: {
            float width = size.width, height = size.height;
            // A horizontal percentage leaves the height alone and a vertical one leaves the width
            // alone: (50, 40) of the horizontal type in a 320 x 480 container becomes (160, 40).
            if (!percentAxes(type != kCCBSizeTypeVerticalPercent, w, width, type != kCCBSizeTypeHorizontalPercent, h,
                             height, "size", inRange))
                return engine::CCSize(0, 0);
            return engine::CCSize(width, height);
        }
        // The stored size is what is taken off the container: (20, 30) in 320 x 480 gives (300,
        // 450).
        case kCCBSizeTypeRelativeContainer: return engine::CCSize(w - size.width, h - size.height);
        case kCCBSizeTypeMultiplyResolution: {
            const float scale = CCBReader::getResolutionScale();
            return engine::CCSize(size.width * scale, size.height * scale);
        }
        default: engine::CCLog("Unknown CCB type."); return size;
    }
}

void setRelativeScale(engine::CCNode* node, float scaleX, float scaleY, int type, const char*) {
    if (!node) return;
    // Other types, unknown ones included, set the factors as they are.
    if (type == kCCBScaleTypeMultiplyResolution) {
        const float scale = CCBReader::getResolutionScale();
        scaleX *= scale;
        scaleY *= scale;
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

}  // namespace engine::extension
