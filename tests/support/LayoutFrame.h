#pragma once

// Painting the expected frame of a screenshot test from a layout's
// rectangles: blending as the engine draws (a colour layer with straight
// alpha, a premultiplied texture), boxes given as layouts give them (centre
// and size, y from the bottom of a 960-point-high frame), masking the rounded
// edges of generated art, and looking for glyph ink in a label's area.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/ImageCompare.h"

namespace testsupport::layoutframe {

constexpr int kFrameHeight = 960;

/// `src` (straight alpha `alpha`, 0..1) blended over `dst` as a colour layer draws.
inline Rgba8 overStraight(Rgba8 dst, Rgba8 src, double alpha)
{
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(std::lround(s * alpha + d * (1 - alpha))); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
            static_cast<std::uint8_t>(std::lround(255 * alpha * alpha + dst.a * (1 - alpha)))};
}

/// A modal window's dimming over everything painted so far: black at 160
/// of 255 drawn over the whole frame, as a full-screen colour layer.
inline void dimFrame(Frame& frame, double alpha = 160 / 255.0)
{
    for (std::size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
        const Rgba8 d{frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2], frame.pixels[i + 3]};
        const Rgba8 o = overStraight(d, Rgba8{0, 0, 0, 255}, alpha);
        frame.pixels[i] = o.r;
        frame.pixels[i + 1] = o.g;
        frame.pixels[i + 2] = o.b;
        frame.pixels[i + 3] = o.a;
    }
}

/// A texture pixel (straight colour, alpha 0..255) drawn premultiplied over `dst`.
inline Rgba8 overTexture(Rgba8 dst, Rgba8 src)
{
    const double a = src.a / 255.0;
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>(std::lround(s * a + d * (1 - a))); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
            static_cast<std::uint8_t>(std::lround(src.a + dst.a * (1 - a)))};
}

/// A rectangle as a layout gives it: centre and size, y from the bottom.
struct Box {
    int cx, cy, w, h;
    int left() const { return cx - w / 2; }
    /// Frame rows run from the top.
    int top() const { return kFrameHeight - (cy + h / 2); }
};

/// Paints the box shrunk by `inset` on every side.
inline void paint(Frame& frame, const Box& box, int inset, Rgba8 colour)
{
    fillRect(frame, box.left() + inset, box.top() + inset, box.w - 2 * inset, box.h - 2 * inset, colour);
}

/// Paints the band between the box's edge and `inset` inside it (2 pixels
/// beyond the edge too, for anti-aliasing).
inline void maskEdges(Frame& frame, const Box& box, int inset, Rgba8 colour)
{
    fillRect(frame, box.left() - 2, box.top() - 2, box.w + 4, inset + 2, colour);
    fillRect(frame, box.left() - 2, box.top() + box.h - inset, box.w + 4, inset + 2, colour);
    fillRect(frame, box.left() - 2, box.top() - 2, inset + 2, box.h + 4, colour);
    fillRect(frame, box.left() + box.w - inset, box.top() - 2, inset + 2, box.h + 4, colour);
}

/// True when some pixel of the area differs clearly from `background` (glyph ink).
inline bool hasInk(const Frame& frame, const Box& area, Rgba8 background)
{
    for (int y = area.top(); y < area.top() + area.h; ++y)
        for (int x = area.left(); x < area.left() + area.w; ++x) {
            const Rgba8 p = frame.at(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 90)
                return true;
        }
    return false;
}

}  // namespace testsupport::layoutframe
