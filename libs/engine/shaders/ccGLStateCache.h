#pragma once

// Shadows of the GL state every drawing node touches (current program, blend
// function, bound 2D texture per unit, bound vertex-array object, enabled
// vertex-attribute arrays), so a call that would not change GL makes no GL
// call. Process-wide, main thread only (the thread that owns the context).
// Code that changes these states behind the cache's back must set them back
// or go through the cache, or later cached calls are skipped wrongly.

#include "platform/CCGL.h"

namespace engine {

/// Vertex-attribute locations, fixed for every program.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

/// Flags for ccGLEnableVertexAttribs, combined with bitwise or.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

/// Server-state bits for ccGLEnable; neither cached nor applied.
enum ccGLServerState {
    CC_GL_ALL = 0,
};

/// Texture units the cache shadows.
constexpr unsigned int kCCMaxActiveTexture = 16;

/// Forgets every shadowed value (program, blend factors, textures: unset;
/// attribute flags: off) and frees the matrix stacks. The bound vertex-array
/// object is kept. The director calls it when it is purged.
void ccGLInvalidateStateCache();

/// glUseProgram when program differs from the cached one.
void ccGLUseProgram(GLuint program);
/// Forgets program when it is the cached one, then glDeleteProgram.
void ccGLDeleteProgram(GLuint program);

/// Applies the pair when it differs from the cached one: (GL_ONE, GL_ZERO)
/// disables GL_BLEND; any other pair enables it and sets glBlendFunc.
void ccGLBlendFunc(GLenum source, GLenum destination);

/// Tells the cache the projection changed; nothing depends on it (no GL call).
void ccSetProjectionMatrixDirty();

/// Enables exactly the attribute arrays whose kCCVertexAttribFlag_ bits are
/// set and disables the others, calling GL only for arrays that change. A
/// bound vertex-array object is unbound first.
void ccGLEnableVertexAttribs(unsigned int flags);

/// ccGLBindTexture2DN(0, texture).
void ccGLBindTexture2D(GLuint texture);
/// Binds texture on unit (0 to kCCMaxActiveTexture - 1) when it differs from
/// that unit's cached texture; selects the unit first. Leaves that unit
/// active. A unit out of range is logged and ignored.
void ccGLBindTexture2DN(GLuint unit, GLuint texture);
/// Forgets texture when it is unit 0's cached texture (other units are not
/// examined), then deletes it.
void ccGLDeleteTexture(GLuint texture);

/// Binds the vertex-array object when it differs from the cached one (no GL
/// call when the context lacks vertex-array objects).
void ccGLBindVAO(GLuint vao);

/// Accepted for compatibility; changes nothing.
void ccGLEnable(ccGLServerState flags);

/// While set, the nodes' draw calls (glDrawArrays, glDrawElements) and the
/// director's clear are skipped; everything else they do (buffer uploads,
/// state changes, the bookkeeping of their draw()) still happens, so a frame
/// visited under it leaves the nodes as a drawn frame does. Off by default.
/// The director sets it around the visits of a frame it does not draw; a
/// render texture lifts it between begin() and end(), as what is drawn into
/// a texture outlives the frame.
void ccGLSetDrawsSkipped(bool skipped);
bool ccGLDrawsSkipped();

}  // namespace engine
