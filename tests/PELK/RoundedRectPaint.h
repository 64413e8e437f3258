#pragma once

// Paints a box with rounded corners into an expected frame of a 2x screen:
// a pixel belongs to the box when its centre lies inside it, the corners
// being quarter circles of the radius.

#include <algorithm>
#include <cmath>

#include "UIGeometry.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"

namespace testsupport {

/// `box` and `radius` in points; the frame holds two pixels per point.
inline void paintRoundedPoints(Frame& f, const uikit::UIRect& box, float radius, Rgba8 colour)
{
    const int x0 = static_cast<int>(std::lround(box.x * 2)), y0 = static_cast<int>(std::lround(box.y * 2));
    const int w = static_cast<int>(std::lround(box.width * 2)), h = static_cast<int>(std::lround(box.height * 2));
    const float r = std::min({radius * 2, w / 2.0f, h / 2.0f});
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const float px = i + 0.5f, py = j + 0.5f;
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) fillRect(f, x0 + i, y0 + j, 1, 1, colour);
        }
    }
}

}  // namespace testsupport
