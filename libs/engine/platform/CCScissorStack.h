#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {

/// Nested scissor clipping for everything that clips what it draws (scroll
/// views, clipped windows, scrolling text boxes): a clip draws inside the
/// intersection with the clip around it, and ending it puts the enclosing
/// clip back, or switches clipping off at the outermost level. Rectangles
/// are in world points, as the GL view's scissor takes them. Every push is
/// matched by one pop in the same draw. Main thread (drawing) only.
class CCScissorStack {
public:
    /// Starts clipping to `worldRect` within the clip in force.
    static void push(const CCRect& worldRect);
    /// Ends the innermost clip. A pop with nothing pushed does nothing.
    static void pop();
    /// Clips in force (0 while nothing clips).
    static int depth();
    /// The clip in force in world points; an empty rectangle when none.
    static CCRect current();
};

}  // namespace engine
