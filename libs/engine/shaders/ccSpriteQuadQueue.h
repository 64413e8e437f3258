#pragma once

// Merged drawing of self-rendered sprites. A plain sprite does not draw its
// quad at once: it queues it, and consecutive quads with the same texture and
// blend function go to GL in one draw call when something else is about to
// touch GL state or draw (every function of the GL state cache, the view's
// scissor and viewport, render textures, the director's clear and present,
// and a node visit that is not a plain sprite's flush first), when the
// texture or blend function changes, or when the frame ends.
//
// The picture is the one the sprites would draw one by one: each queued
// vertex carries the sprite's model-view-projection matrix, and the merged
// program computes its position with the same product the sprite program
// computes from its uniform; triangles keep the order and the vertex order of
// the sprites' strips. Code that changes GL state outside the engine's
// functions while sprites may be queued calls ccSpriteQuadQueueFlush first.
// Main thread only.

#include "ccTypes.h"
#include "kazmath/mat4.h"
#include "platform/CCGL.h"

namespace engine {

class CCGLProgram;
class CCTexture2D;

/// Whether quads drawn with `program` can be queued: it is the sprite
/// program ("ShaderPositionTextureColor"), which reads no uniform but the
/// model-view-projection matrix and the texture.
bool ccSpriteQuadQueueAccepts(const CCGLProgram* program);

/// Queues one sprite quad drawn with `texture` (may be null) and `blend`
/// under `mvp` (projection times model-view). Flushes first when the queue
/// holds quads of another texture or blend function, or is full. The texture
/// must outlive the flush (deleting its GL name is a flush point). The draw
/// samples the texture nearest when every quad of it lands one texel per
/// pixel (see CCTexture2D::prepareFilterForDraw).
void ccSpriteQuadQueueAppend(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& mvp,
                             CCTexture2D* texture, const ccBlendFunc& blend);

/// Draws the queued quads (one draw call) and empties the queue; nothing when
/// it is empty.
void ccSpriteQuadQueueFlush();

/// Opens a grouped stretch (after drawing what is queued): until it closes,
/// a quad joins the earlier quads of its texture and blend function instead
/// of flushing the queue, and the flush draws one call per texture and blend
/// function, in the order of their first quads. A quad may then be drawn
/// before one of another texture that was queued ahead of it: a node opens
/// the stretch only for children whose overlap order across textures does
/// not matter (floating texts over a scene, say). Flush points inside still
/// draw everything queued so far, so nothing moves across a draw that does
/// not go through the queue. Stretches nest.
void ccSpriteQuadQueueBeginGrouping();

/// Closes a grouped stretch; the outermost one draws what is queued.
void ccSpriteQuadQueueEndGrouping();

/// Quads waiting to be drawn.
unsigned int ccSpriteQuadQueueCount();

/// Forgets the queue's program and buffers (the GL context is going); the
/// director calls it when it is purged.
void ccSpriteQuadQueuePurge();

namespace detail {
extern unsigned int g_spriteQuadsQueued;
}

/// Flushes when quads are queued: the cheap check every flush point makes.
inline void ccSpriteQuadQueueFlushIfAny() {
    if (detail::g_spriteQuadsQueued != 0) ccSpriteQuadQueueFlush();
}

}  // namespace engine
