#pragma once
// How the stored positions, sizes and scales of a UI document become absolute
// ones against the size of the node's container (its parent, or the area the
// document is loaded into for the root). Arithmetic in single precision;
// percentages multiply first and divide by 100 second, truncated toward zero.

#include "cocoa/CCGeometry.h"

namespace engine {
class CCNode;
}

namespace engine::extension {

/// Position types.
enum {
    kCCBPositionTypeRelativeBottomLeft = 0,
    kCCBPositionTypeRelativeTopLeft = 1,
    kCCBPositionTypeRelativeTopRight = 2,
    kCCBPositionTypeRelativeBottomRight = 3,
    kCCBPositionTypePercent = 4,
    kCCBPositionTypeMultiplyResolution = 5,
};

/// Size types.
enum {
    kCCBSizeTypeAbsolute = 0,
    kCCBSizeTypePercent = 1,
    kCCBSizeTypeRelativeContainer = 2,
    kCCBSizeTypeHorizontalPercent = 3,
    kCCBSizeTypeVerticalPercent = 4,
    kCCBSizeTypeMultiplyResolution = 5,
};

/// Scale types.
enum { kCCBScaleTypeAbsolute = 0, kCCBScaleTypeMultiplyResolution = 1 };

/// The absolute point of a stored one; (0, 0) for unknown types. A percentage
/// whose result does not fit a whole number (int) is logged and gives (0, 0)
/// as well, with *inRange (when given) set to false.
engine::CCPoint getAbsolutePosition(const engine::CCPoint& pt, int type, const engine::CCSize& containerSize,
                                    const char* propName, bool* inRange = nullptr);
/// The absolute size of a stored one; unknown types keep it and log "Unknown
/// CCB type.". A percentage that does not fit a whole number (int) is logged
/// and gives (0, 0), with *inRange (when given) set to false.
engine::CCSize getAbsoluteSize(const engine::CCSize& size, int type, const engine::CCSize& containerSize,
                               bool* inRange = nullptr);
/// setScaleX / setScaleY with the factors (multiplied by the resolution
/// scale for type 1).
void setRelativeScale(engine::CCNode* node, float scaleX, float scaleY, int type, const char* propName);

}  // namespace engine::extension
