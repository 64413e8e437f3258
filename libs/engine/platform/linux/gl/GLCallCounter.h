#pragma once

// Counts the GL calls the engine makes, for tests that promise "no GL call" or
// "one draw call". The engine calls GL directly; only programs that link
// client::gl_call_counter have the counted entry points rerouted by the linker
// (--wrap) through counting wrappers, so the production program pays nothing.

#include <array>

namespace engine::platform {

/// The counted entry points: draws, the state changes the caches skip, and
/// the integer state query that drawing must not make.
enum class GLCall : unsigned {
    DrawArrays,
    DrawElements,
    Clear,
    ClearColor,
    Enable,
    Disable,
    BlendFunc,
    UseProgram,
    DeleteProgram,
    ActiveTexture,
    BindTexture,
    DeleteTextures,
    TexImage2D,
    TexSubImage2D,
    BindBuffer,
    BufferData,
    BufferSubData,
    BindFramebuffer,
    EnableVertexAttribArray,
    DisableVertexAttribArray,
    VertexAttribPointer,
    Viewport,
    Scissor,
    Uniform1i,
    Uniform4f,
    Uniform4fv,
    UniformMatrix4fv,
    GetIntegerv,
    BindVertexArrayOES,
    Count
};

/// Counts since construction or the last reset(). Main thread only (GL is).
class GLCallCounter {
public:
    GLCallCounter() { reset(); }

    void reset();
    unsigned count(GLCall call) const;
    /// Every counted call that changes GL or draws: the state query
    /// (GetIntegerv), counted on its own, is left out.
    unsigned total() const;
    /// glDrawArrays plus glDrawElements.
    unsigned draws() const { return count(GLCall::DrawArrays) + count(GLCall::DrawElements); }

private:
    std::array<unsigned, static_cast<unsigned>(GLCall::Count)> start_{};
};

}  // namespace engine::platform
