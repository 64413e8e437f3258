#include "support/HeadlessGL.h"

#include "platform/CCGL.h"
#include "shaders/ccGLStateCache.h"

namespace testsupport {

engine::platform::GLSurface* sharedHeadlessSurface() {
    // Never closed: every test of the program draws into it, and opening a
    // context costs tens of milliseconds.
    static engine::platform::GLSurface* surface = [] {
        engine::platform::GLSurfaceOptions options;
        options.width = kHeadlessWidth;
        options.height = kHeadlessHeight;
        return engine::platform::createHeadlessGLSurface(options).release();
    }();
    return surface;
}

void HeadlessGLTest::SetUp() {
    surface_ = sharedHeadlessSurface();
    ASSERT_NE(surface_, nullptr) << "no headless GL context on this machine";
    ASSERT_TRUE(surface_->makeCurrent());

    glBindFramebuffer(GL_FRAMEBUFFER, surface_->defaultFramebuffer());
    glViewport(0, 0, surface_->width(), surface_->height());
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    if (auto bindVertexArray = engine::ccGLExtensions().bindVertexArrayOES) {
        bindVertexArray(0);
    }
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glDisableVertexAttribArray(attribute);
    }
    glClearColor(0, 0, 0, 0);
    // The engine's shadows now match GL's defaults again.
    engine::ccGLInvalidateStateCache();
    engine::ccGLBindVAO(0);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace testsupport
