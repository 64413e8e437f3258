#include "support/HeadlessGL.h"

#include "platform/CCGL.h"
#include "shaders/ccGLStateCache.h"
#include "textures/TextureStoragePool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <utility>

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__)
/// Draws one triangle and waits for it: the driver compiles its first shader
/// then, which gives this thread the code generator's thread-local block.
void drawOnce() {
    const char* vertexSource = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    const char* fragmentSource = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
    const GLuint program = linkProgram(vertexSource, fragmentSource);
    glUseProgram(program);
    const GLfloat corners[] = {-1, -1, 0, 1, 1, -1, 0, 1, 0, 1, 0, 1};
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
}
#endif

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* position) {
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GLenum{GL_VERTEX_SHADER}, vertexSource},
                                std::pair{GLenum{GL_FRAGMENT_SHADER}, fragmentSource}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, position);
    glLinkProgram(program);
    return program;
}

engine::platform::GLSurface* sharedHeadlessSurface() {
    // Never closed: every test of the program draws into it, and opening a
    // context costs tens of milliseconds.
    static engine::platform::GLSurface* surface = [] {
        engine::platform::GLSurfaceOptions options;
        options.width = kHeadlessWidth;
        options.height = kHeadlessHeight;
#if defined(__SANITIZE_ADDRESS__)
        // Loading the GL driver, and its first shader compiled on this
        // thread, leave blocks only the dynamic loader holds (its global
        // scope, the code generator's thread-local storage), which the leak
        // check cannot see. Suppressing them by function name made the check
        // read the debug information of every module to name their stacks:
        // half a second of CPU at every test program's exit. What the driver
        // allocates while it loads and compiles is not this program's to free;
        // everything after it is checked as before.
        __lsan_disable();
        engine::platform::GLSurface* made = engine::platform::createHeadlessGLSurface(options).release();
        if (made) drawOnce();
        __lsan_enable();
        return made;
#else
        return engine::platform::createHeadlessGLSurface(options).release();
#endif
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
    // Texture storage an earlier test left for reuse.
    engine::TextureStoragePool::empty();
    engine::ccGLBindVAO(0);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

std::vector<std::uint8_t> readTexturePixels(GLuint texture, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
        rgba.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}

}  // namespace testsupport
