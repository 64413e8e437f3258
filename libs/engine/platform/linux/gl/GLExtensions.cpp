// The extension entry-point table of platform/CCGL.h and the GL-error check.
// Entry points come from whichever loader the current surface hands in.

#include "platform/CCCommon.h"
#include "platform/CCGL.h"

#include <cstring>

namespace engine {

CCGLExtensionFunctions& ccGLExtensions() {
    static CCGLExtensionFunctions functions;
    return functions;
}

void ccGLLoadExtensions(void* (*getProcAddress)(const char* name)) {
    CCGLExtensionFunctions& f = ccGLExtensions();
    f = CCGLExtensionFunctions{};
    if (!getProcAddress) {
        return;
    }
    // An entry point of an extension the context does not report stays null,
    // even when the loader hands out a stub for it.
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const auto has = [text](const char* extension) {
        return text && std::strstr(text, extension) != nullptr;
    };
    if (has("GL_OES_vertex_array_object")) {
        f.genVertexArraysOES =
            reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(getProcAddress("glGenVertexArraysOES"));
        f.bindVertexArrayOES =
            reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(getProcAddress("glBindVertexArrayOES"));
        f.deleteVertexArraysOES = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
            getProcAddress("glDeleteVertexArraysOES"));
    }
    if (has("GL_OES_mapbuffer")) {
        f.mapBufferOES = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(getProcAddress("glMapBufferOES"));
        f.unmapBufferOES =
            reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(getProcAddress("glUnmapBufferOES"));
    }
    if (has("GL_EXT_discard_framebuffer")) {
        f.discardFramebufferEXT = reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(
            getProcAddress("glDiscardFramebufferEXT"));
    }
}

void ccCheckGLError(const char* function, int line) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        CCLog("OpenGL error 0x%04X in %s %d", error, function, line);
    }
}

}  // namespace engine
