#pragma once

// The GL objects behind an array of textured, coloured quads drawn as indexed
// triangles (CCTextureAtlas, CCParticleSystemQuad): the index pattern, the
// attribute layout of a ccV3F_C4B_T2F vertex, and the vertex buffer, index
// buffer and optional vertex-array object that hold them.

#include "ccTypes.h"
#include "platform/CCGL.h"

namespace engine {
namespace quadbuffers {

/// Six indices per quad for `count` quads: two triangles, 4i, 4i+1, 4i+2 and
/// 4i+3, 4i+2, 4i+1. `indices` holds at least 6 × count values.
void fillIndices(GLushort* indices, unsigned int count);

/// Points the position (`positionSize` floats at byte 0), colour (4
/// normalised bytes at byte 12) and texture-coordinate (2 floats at byte 16)
/// attributes at the bound vertex buffer, stride 24 bytes.
void setAttributePointers(GLint positionSize);

/// Makes buffers[0] (the `count` quads, dynamic draw) and buffers[1] (their
/// 6 × count indices, static draw). With `vao` not null a vertex-array object
/// is made first, stored in *vao, and records both buffers and the attribute
/// layout (the OES functions must be available). Leaves no vertex-array
/// object or buffer bound.
void create(GLuint buffers[2], GLuint* vao, const ccV3F_C4B_T2F_Quad* quads,
            const GLushort* indices, unsigned int count, GLint positionSize);

/// Deletes the buffers and the vertex-array object where their names are not
/// 0, and sets the names to 0. The state cache is unbound from the array
/// object first, so it never keeps a name GL may hand out again.
void release(GLuint buffers[2], GLuint& vao);

}  // namespace quadbuffers
}  // namespace engine
