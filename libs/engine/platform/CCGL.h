#pragma once

// The engine's one include for OpenGL ES 2.0. Core entry points are called
// directly; the few extension entry points the GL library does not export are
// reached through ccGLExtensions(), filled when a GL surface makes its context
// current.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine {

/// Extension entry points; each is null while no context exists or when the
/// implementation lacks the extension. Main thread only.
struct CCGLExtensionFunctions {
    PFNGLGENVERTEXARRAYSOESPROC genVertexArraysOES = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArrayOES = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArraysOES = nullptr;
    PFNGLMAPBUFFEROESPROC mapBufferOES = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBufferOES = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebufferEXT = nullptr;
};

/// The process-wide table of extension entry points.
CCGLExtensionFunctions& ccGLExtensions();

/// Looks every entry point of the table up with the given loader (the current
/// context's). A null loader empties the table.
void ccGLLoadExtensions(void* (*getProcAddress)(const char* name));

/// The engine's GL-error check: when glGetError reports an error, logs
/// "OpenGL error 0x%04X in %s %d" with the function and line given.
void ccCheckGLError(const char* function, int line);

}  // namespace engine

#define CHECK_GL_ERROR_DEBUG() ::engine::ccCheckGLError(__func__, __LINE__)
