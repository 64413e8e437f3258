#pragma once

#include <cstdint>

#include "kazmath/mat4.h"

// The engine's matrix stacks: model-view, projection and texture, each a stack
// of 4x4 matrices with one current stack selected by mode. Module-wide state
// without locks: main (rendering) thread only.
//
// The module sets itself up on first use (and again after kmGLFreeAll): three
// stacks holding one identity matrix each, model-view current.

namespace engine {

using kmGLEnum = unsigned int;

constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

/// Selects the stack of mode as current; any other value is ignored.
void kmGLMatrixMode(kmGLEnum mode);
/// Pushes a copy of the current top.
void kmGLPushMatrix();
/// Removes the current top. The bottom matrix of a stack is never removed:
/// a pop with one matrix left is refused and changes nothing.
void kmGLPopMatrix();
/// The current top becomes the identity.
void kmGLLoadIdentity();
/// top = top x m. A null m, or the identity, leaves the top (and its stamp)
/// as it is.
void kmGLMultMatrix(const kmMat4* m);
/// top = top x translation(x, y, z).
void kmGLTranslatef(float x, float y, float z);
/// Copies the top of the stack of mode into out; an unknown mode or a null
/// out leaves out untouched.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
/// The top matrix of the stack of mode (valid until the next push or
/// kmGLFreeAll) and, when stamp is not null, its stamp: the stamp changes whenever
/// the top's value may have changed and is never handed out again, so an
/// equal stamp means the same matrix. Null and stamp 0 for an unknown mode.
const kmMat4* kmGLGetTop(kmGLEnum mode, std::uint64_t* stamp);
/// Frees all three stacks and forgets the current one; the next call sets the
/// module up again from identities.
void kmGLFreeAll();

}  // namespace engine
