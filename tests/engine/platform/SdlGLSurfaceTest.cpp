// Which GL stack the window's context comes from on X11: GLX (frames reach
// the X server through shared memory) unless an EGL context is current on the
// thread, where GLX would be refused and the window takes EGL instead.

#include <EGL/egl.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/CCGL.h"
#include "platform/linux/gl/GLSurface.h"
#include "support/FramePixels.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/XvfbDisplay.h"

using engine::platform::GLSurface;
using engine::platform::GLSurfaceOptions;
using testsupport::Frame;
using testsupport::Rgba8;

namespace {

/// Clears the current framebuffer to the colour and reads the surface back.
::testing::AssertionResult clearsTo(GLSurface& surface, Rgba8 colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, surface.defaultFramebuffer());
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Frame frame;
    if (!testsupport::readFrame(surface, frame)) {
        return ::testing::AssertionFailure() << "the frame cannot be read back";
    }
    return testsupport::frameIsUniform(frame, colour, 1);
}

class WindowGLStack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::XvfbDisplay::installed()) {
            GTEST_SKIP() << "Xvfb is not installed; the windowed backend is not tested";
        }
        ASSERT_TRUE(xvfb_.start(800, 1200)) << xvfb_.error();
    }

    std::unique_ptr<GLSurface> openWindow() {
        GLSurfaceOptions options;
        options.title = "GL stack test";
        return engine::platform::createWindowedGLSurface(options);
    }

    testsupport::ScopedEnv driver_{"SDL_VIDEODRIVER", "x11"};
    testsupport::XvfbDisplay xvfb_;
};

}  // namespace

TEST_F(WindowGLStack, WithNoEglContextCurrentTheWindowUsesGlx) {
    // Earlier tests of this program may have left the shared headless context current.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    testsupport::LogCapture log;
    std::unique_ptr<GLSurface> window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.contains("over GLX")) << "the window took EGL";
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_TRUE(clearsTo(*window, Rgba8{0, 0, 255, 255}));
    window->present();
}

// GLX refuses a thread with a current EGL context (an X error that ends the
// process): with the headless context current the window takes EGL, and both
// contexts can be made current in turn afterwards.
TEST_F(WindowGLStack, AWindowOpenedWhileAHeadlessContextIsCurrentUsesEglAndBothStayUsable) {
    GLSurface* headless = testsupport::sharedHeadlessSurface();
    ASSERT_NE(headless, nullptr);
    ASSERT_TRUE(headless->makeCurrent());

    testsupport::LogCapture log;
    std::unique_ptr<GLSurface> window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.contains("over EGL"));
    EXPECT_TRUE(clearsTo(*window, Rgba8{0, 0, 255, 255}));
    window->present();

    ASSERT_TRUE(headless->makeCurrent());
    EXPECT_TRUE(clearsTo(*headless, Rgba8{255, 0, 0, 255}));
    ASSERT_TRUE(window->makeCurrent());
    EXPECT_TRUE(clearsTo(*window, Rgba8{0, 255, 0, 255}));
    window.reset();
    EXPECT_TRUE(headless->makeCurrent());
}

// The engine's extension table belongs to the context made current last: the
// window's while it is current, the headless surface's again once that is made
// current, also after the window is closed.
TEST_F(WindowGLStack, TheExtensionTableFollowsTheContextMadeCurrent) {
    GLSurface* headless = testsupport::sharedHeadlessSurface();
    ASSERT_NE(headless, nullptr);
    ASSERT_TRUE(headless->makeCurrent());
    const auto headlessBind = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(
        headless->getProcAddress("glBindVertexArrayOES"));
    ASSERT_NE(headlessBind, nullptr);

    std::unique_ptr<GLSurface> window = openWindow();
    ASSERT_NE(window, nullptr);
    const auto windowBind = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(
        window->getProcAddress("glBindVertexArrayOES"));
    ASSERT_NE(windowBind, headlessBind) << "the two loaders hand out the same entry point";
    EXPECT_EQ(engine::ccGLExtensions().bindVertexArrayOES, windowBind);

    ASSERT_TRUE(headless->makeCurrent());
    EXPECT_EQ(engine::ccGLExtensions().bindVertexArrayOES, headlessBind);
    ASSERT_TRUE(window->makeCurrent());
    EXPECT_EQ(engine::ccGLExtensions().bindVertexArrayOES, windowBind);
    window.reset();
    ASSERT_TRUE(headless->makeCurrent());
    EXPECT_EQ(engine::ccGLExtensions().bindVertexArrayOES, headlessBind);
}
