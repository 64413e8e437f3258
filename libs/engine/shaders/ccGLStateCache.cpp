/*
 * Filters GL state changes: the program, blend, texture and vertex-array setters first let queued
 * sprite quads be drawn, then compare the request with g_cache, and only on a difference store it
 * and go on to GL. The flush must precede the comparison, because drawing the queue calls back
 * into these functions and can change g_cache. Such nested calls end at once, as the queue ignores
 * a flush while one is running.
 */
#include "shaders/ccGLStateCache.h"

#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLViewport.h"
#include "shaders/ccSpriteQuadQueue.h"

namespace engine {
// Every function here is a flush point of the sprite quad queue: whoever
// changes GL state or draws next must find the queued quads drawn.

namespace {

// Program 0 and texture 0 are values a caller can ask for, so the unset mark is the largest
// GLuint; the first real request then differs from it and reaches GL.
constexpr GLuint kUnset = static_cast<GLuint>(-1);

struct StateCache {
    GLuint program = kUnset;
    GLenum blendSource = kUnset;
    GLenum blendDestination = kUnset;
    GLuint textures[kCCMaxActiveTexture] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                                            kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                                            kUnset, kUnset, kUnset, kUnset};
    // Starts at 0, the binding of a fresh context, so a first ccGLBindVAO(0) makes no GL call.
    GLuint vao = 0;
    bool positionEnabled = false;
    bool colorEnabled = false;
    bool texCoordsEnabled = false;
};

StateCache g_cache;
bool g_drawsSkipped = false;

void setBlending(GLenum source, GLenum destination) {
    // One times the source plus zero times the destination is the source itself, so blending can
    // be switched off for this pair.
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
}

void setAttribArray(GLuint location, bool enabled, bool& cached) {
    if (enabled == cached) {
        return;
    }
    cached = enabled;
    if (enabled) {
        glEnableVertexAttribArray(location);
    } else {
        glDisableVertexAttribArray(location);
    }
}

}  // namespace

void ccGLInvalidateStateCache() {
    ccSpriteQuadQueueFlushIfAny();
    kmGLFreeAll();
    // Carried across the reset because the object stays bound in GL; with 0 recorded instead, a
    // later ccGLBindVAO(0) would be skipped.
    const GLuint vao = g_cache.vao;
    g_cache = StateCache{};
    g_cache.vao = vao;
    ccGLForgetViewport();
}

void ccGLUseProgram(GLuint program) {
    ccSpriteQuadQueueFlushIfAny();
    if (program != g_cache.program) {
        g_cache.program = program;
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program) {
    ccSpriteQuadQueueFlushIfAny();
    // GL may hand out a deleted name again; were it still cached, ccGLUseProgram would take the
    // new program for the current one and skip it.
    if (program == g_cache.program) {
        g_cache.program = kUnset;
    }
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum source, GLenum destination) {
    ccSpriteQuadQueueFlushIfAny();
    if (source != g_cache.blendSource || destination != g_cache.blendDestination) {
        g_cache.blendSource = source;
        g_cache.blendDestination = destination;
        setBlending(source, destination);
    }
}

void ccSetProjectionMatrixDirty() {}

void ccGLEnableVertexAttribs(unsigned int flags) {
    ccSpriteQuadQueueFlushIfAny();
    // Array enables belong to the bound vertex-array object, and the three cached flags describe
    // object 0 only.
    ccGLBindVAO(0);
    setAttribArray(kCCVertexAttrib_Position, (flags & kCCVertexAttribFlag_Position) != 0,
                   g_cache.positionEnabled);
    setAttribArray(kCCVertexAttrib_Color, (flags & kCCVertexAttribFlag_Color) != 0,
                   g_cache.colorEnabled);
    setAttribArray(kCCVertexAttrib_TexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0,
                   g_cache.texCoordsEnabled);
}

void ccGLBindTexture2D(GLuint texture) {
    ccGLBindTexture2DN(0, texture);
}

void ccGLBindTexture2DN(GLuint unit, GLuint texture) {
    ccSpriteQuadQueueFlushIfAny();
    if (unit >= kCCMaxActiveTexture) {
        CCLog("ccGLBindTexture2DN: texture unit %u is out of range", unit);
        return;
    }
    if (g_cache.textures[unit] != texture) {
        g_cache.textures[unit] = texture;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void ccGLDeleteTexture(GLuint texture) {
    // Queued quads ask for their texture's GL name only when drawn, so they must be drawn before
    // the name is deleted.
    ccSpriteQuadQueueFlushIfAny();
    if (texture == g_cache.textures[0]) {
        g_cache.textures[0] = kUnset;
    }
    glDeleteTextures(1, &texture);
}

void ccGLBindVAO(GLuint vao) {
    ccSpriteQuadQueueFlushIfAny();
    if (vao != g_cache.vao) {
        g_cache.vao = vao;
        if (auto bind = ccGLExtensions().bindVertexArrayOES) {
            bind(vao);
        }
    }
}

void ccGLEnable(ccGLServerState flags) { ccSpriteQuadQueueFlushIfAny(); }

void ccGLSetDrawsSkipped(bool skipped) { g_drawsSkipped = skipped; }

bool ccGLDrawsSkipped() { return g_drawsSkipped; }

}  // namespace engine
