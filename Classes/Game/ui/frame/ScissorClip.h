#pragma once

#include "cocoa/CCGeometry.h"

// A clip for windows and text boxes that clip their children to a rectangle,
// for the length of a scope: it takes its place in the engine's scissor
// stack, so it nests with scroll views and other clips both ways (it draws
// inside the clip around it, and ending it puts that clip back). Rectangles
// are in world points. Main thread (drawing) only.
class ScissorClip {
public:
    /// Starts clipping to `worldRect` within the current clip.
    explicit ScissorClip(const engine::CCRect& worldRect);
    /// Restores the enclosing clip.
    ~ScissorClip();
    ScissorClip(const ScissorClip&) = delete;
    ScissorClip& operator=(const ScissorClip&) = delete;

    /// Clips currently in force, scroll views' included (0 while nothing clips).
    static int depth();
};
