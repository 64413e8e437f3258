/*
 * Keeps the last viewport box in one process-wide record, so that reads come from memory and GL is
 * asked only while the record is unknown.
 */
#include "shaders/ccGLViewport.h"

#include "shaders/ccSpriteQuadQueue.h"

namespace engine {
namespace {

struct ViewportRecord {
    bool known = false;
    ccGLViewportBox box;
};

ViewportRecord g_viewport;

}  // namespace

void ccGLViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    ccSpriteQuadQueueFlushIfAny();
    g_viewport.box = {x, y, width, height};
    g_viewport.known = true;
    glViewport(x, y, width, height);
}

ccGLViewportBox ccGLCurrentViewport() {
    if (!g_viewport.known) {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, box);
        g_viewport.box = {box[0], box[1], box[2], box[3]};
        g_viewport.known = true;
    }
    return g_viewport.box;
}

void ccGLForgetViewport() {
    // The old box stays stored, but ccGLCurrentViewport replaces it before returning one.
    g_viewport.known = false;
}

}  // namespace engine
