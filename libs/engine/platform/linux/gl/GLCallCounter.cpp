// The counting wrappers behind GLCallCounter. The library's link options make
// the linker send every reference to a counted entry point to __wrap_<name>
// here, which counts and calls the real one (__real_<name>). Extension entry
// points come from eglGetProcAddress, so that is wrapped too and hands out a
// counting trampoline for the one extension call counted.

#include "platform/linux/gl/GLCallCounter.h"

#include <EGL/egl.h>

#include <cstring>

#include "platform/CCGL.h"

namespace {

// Running totals for the whole process, indexed by GLCall with Count as the length. The code here
// only ever adds to them; a GLCallCounter measures by difference, so several can overlap without
// disturbing each other.
std::array<unsigned, static_cast<unsigned>(engine::platform::GLCall::Count)> g_counts{};

void bump(engine::platform::GLCall call) {
    ++g_counts[static_cast<unsigned>(call)];
}

// Null until __wrap_eglGetProcAddress has found the real entry point.
PFNGLBINDVERTEXARRAYOESPROC g_realBindVertexArrayOES = nullptr;

// Callers can get this address only from __wrap_eglGetProcAddress, which stores the real pointer
// first, so the call through it needs no null check. The signature and GL_APIENTRY must match the
// real function, because callers use it through that function's pointer type.
void GL_APIENTRY countingBindVertexArrayOES(GLuint array) {
    bump(engine::platform::GLCall::BindVertexArrayOES);
    g_realBindVertexArrayOES(array);
}

}  // namespace

namespace engine::platform {

// Takes a snapshot instead of clearing the totals, which would upset other counters that are still
// measuring.
void GLCallCounter::reset() {
    start_ = g_counts;
}

unsigned GLCallCounter::count(GLCall call) const {
    const auto i = static_cast<unsigned>(call);
    // Unsigned subtraction stays right even if a total has wrapped since the snapshot: with 32
    // bits, a start of 4294967290 and a total of 4 give 10.
    return g_counts[i] - start_[i];
}

unsigned GLCallCounter::total() const {
    unsigned sum = 0;
    for (unsigned i = 0; i < g_counts.size(); ++i) {
        // glGetIntegerv is a query, not a draw or a state change, and is left out of the sum;
        // count() still reports it. After 3 glDrawArrays and 2 glGetIntegerv calls total() is 3.
        if (i == static_cast<unsigned>(GLCall::GetIntegerv)) continue;
        sum += g_counts[i] - start_[i];
    }
    return sum;
}

}  // namespace engine::platform

// Each line: the counter, the return type, the entry point, its parameter list
// and the argument names passed on.
#define ENGINE_COUNTED_GL_CALLS(X)                                                               \
    X(DrawArrays, void, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c))                 \
    X(DrawElements, void, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i),        \
      (m, c, t, i))                                                                              \
    X(Clear, void, glClear, (GLbitfield b), (b))                                                 \
    X(ClearColor, void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a)) \
    X(Enable, void, glEnable, (GLenum c), (c))                                                   \
    X(Disable, void, glDisable, (GLenum c), (c))                                                 \
    X(BlendFunc, void, glBlendFunc, (GLenum s, GLenum d), (s, d))                                \
    X(UseProgram, void, glUseProgram, (GLuint p), (p))                                           \
    X(DeleteProgram, void, glDeleteProgram, (GLuint p), (p))                                     \
    X(ActiveTexture, void, glActiveTexture, (GLenum u), (u))                                     \
    X(BindTexture, void, glBindTexture, (GLenum t, GLuint n), (t, n))                            \
    X(DeleteTextures, void, glDeleteTextures, (GLsizei c, const GLuint* n), (c, n))              \
    X(TexImage2D, void, glTexImage2D,                                                            \
      (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum y,            \
       const void* p),                                                                           \
      (t, l, i, w, h, b, f, y, p))                                                               \
    X(TexSubImage2D, void, glTexSubImage2D,                                                      \
      (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty,           \
       const void* p),                                                                           \
      (t, l, x, y, w, h, f, ty, p))                                                              \
    X(BindBuffer, void, glBindBuffer, (GLenum t, GLuint b), (t, b))                              \
    X(BufferData, void, glBufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u),         \
      (t, s, d, u))                                                                              \
    X(BufferSubData, void, glBufferSubData, (GLenum t, GLintptr o, GLsizeiptr s, const void* d), \
      (t, o, s, d))                                                                              \
    X(BindFramebuffer, void, glBindFramebuffer, (GLenum t, GLuint f), (t, f))                    \
    X(EnableVertexAttribArray, void, glEnableVertexAttribArray, (GLuint i), (i))                 \
    X(DisableVertexAttribArray, void, glDisableVertexAttribArray, (GLuint i), (i))               \
    X(VertexAttribPointer, void, glVertexAttribPointer,                                          \
      (GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p),                     \
      (i, s, t, n, st, p))                                                                       \
    X(Viewport, void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))        \
    X(Scissor, void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))          \
    X(Uniform1i, void, glUniform1i, (GLint l, GLint v), (l, v))                                  \
    X(Uniform4f, void, glUniform4f, (GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d),       \
      (l, a, b, c, d))                                                                           \
    X(Uniform4fv, void, glUniform4fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))         \
    X(UniformMatrix4fv, void, glUniformMatrix4fv,                                                \
      (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))                       \
    X(GetIntegerv, void, glGetIntegerv, (GLenum n, GLint* v), (n, v))

// Parameter and argument lists carry their own parentheses, so they are pasted straight after the
// names. The Clear line becomes __wrap_glClear(GLbitfield b), which bumps GLCall::Clear and
// returns __real_glClear(b); returning a void expression is valid C++, so one form serves any
// result type. extern "C" is needed because the linker matches plain symbol names, which C++ name
// mangling would change.
#define ENGINE_DECLARE_WRAPPER(counter, result, name, params, args)      \
    extern "C" result __real_##name params;                              \
    extern "C" result __wrap_##name params;                              \
    extern "C" result __wrap_##name params {                             \
        bump(engine::platform::GLCall::counter);                        \
        return __real_##name args;                                       \
    }

// Defines one wrapper per line of the list. A new line needs a GLCall enumerator spelled like its
// first field, or it does not compile, and a wrap option for its entry point in the link options:
// without that, the __real_ name stays unresolved and references to the entry point are not
// redirected.
ENGINE_COUNTED_GL_CALLS(ENGINE_DECLARE_WRAPPER)

extern "C" __eglMustCastToProperFunctionPointerType __real_eglGetProcAddress(const char* name);
extern "C" __eglMustCastToProperFunctionPointerType __wrap_eglGetProcAddress(const char* name);
// Looks the name up for real and swaps in the trampoline for glBindVertexArrayOES alone.
extern "C" __eglMustCastToProperFunctionPointerType __wrap_eglGetProcAddress(const char* name) {
    __eglMustCastToProperFunctionPointerType real = __real_eglGetProcAddress(name);
    // A null result is passed on as null, so a caller testing for the extension still sees that it
    // is absent. The name is checked before strcmp, which must not be given null.
    if (real && name && std::strcmp(name, "glBindVertexArrayOES") == 0) {
        // Stored before the trampoline is handed out. A repeated lookup overwrites it, and
        // trampoline pointers given out earlier then use the newer address as well.
        g_realBindVertexArrayOES = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(real);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(
            &countingBindVertexArrayOES);
    }
    // Other names get the real address, so calls made through such a pointer are not counted, even
    // for an entry point in the list above: the linker redirects references by name, not calls
    // through pointers.
    return real;
}
