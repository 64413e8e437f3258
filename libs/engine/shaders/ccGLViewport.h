#pragma once

// The engine's record of the GL viewport. Every viewport change of the engine
// goes through ccGLViewport, which remembers the box, so drawing code reads
// the viewport without asking GL (a state query on the draw path stalls the
// driver). Process-wide, main thread only (the thread that owns the context).

#include "platform/CCGL.h"

namespace engine {

/// A viewport in window pixels, as glViewport takes it.
struct ccGLViewportBox {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
};

/// Draws the queued sprite quads (they belong to the old viewport), then
/// glViewport, remembering the box.
void ccGLViewport(GLint x, GLint y, GLsizei width, GLsizei height);

/// The viewport last set through ccGLViewport. Only when none was set since
/// start or since it was forgotten is GL asked, once, and the answer kept.
ccGLViewportBox ccGLCurrentViewport();

/// Forgets the box, for code that set the viewport behind the record's back;
/// ccGLInvalidateStateCache calls it.
void ccGLForgetViewport();

}  // namespace engine
