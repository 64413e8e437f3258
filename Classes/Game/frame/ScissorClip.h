#pragma once

#include "cocoa/CCGeometry.h"

// Nested clipping for windows and text boxes that clip their children to a
// rectangle: each clip draws inside the intersection with the clip around it,
// and ending it puts the enclosing clip back (or switches clipping off at the
// outermost level). Rectangles are in world points, as the GL view's scissor
// takes them. Main thread (drawing) only.
class ScissorClip {
public:
    /// Starts clipping to `worldRect` within the current clip.
    explicit ScissorClip(const engine::CCRect& worldRect);
    /// Restores the enclosing clip.
    ~ScissorClip();
    ScissorClip(const ScissorClip&) = delete;
    ScissorClip& operator=(const ScissorClip&) = delete;

    /// Clips currently in force (0 while nothing clips).
    static int depth();

private:
    engine::CCRect m_enclosing;
    bool m_hadEnclosing = false;
};
