#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {
class CCSprite;
}

// Turns a sprite into a window-sized dark cover (black at 70 % opacity) with
// a transparent hole in the shape of an image.
class QD_RenderLayer {
public:
    /// Opacity of the veil around the hole.
    static constexpr float kVeilAlpha = 0.7f;

    /// The image `file` at `position` (world points) scaled by `scale` cuts
    /// its hole; `target` shows the cover (flipped, as render textures are
    /// stored). False, leaving the target unchanged, when the image or the
    /// render texture cannot be made.
    static bool setFileAndPos(engine::CCSprite* target, const char* file, engine::CCPoint position, float scale);
};
