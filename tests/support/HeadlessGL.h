#pragma once

// A headless GL context for tests that draw: one 640x960 surface shared by the
// whole test program (opening a context costs tens of milliseconds), made on
// first use and made current again before every test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/CCGL.h"
#include "platform/linux/gl/GLSurface.h"

namespace testsupport {

/// Frame size of the shared surface, in pixels.
constexpr int kHeadlessWidth = 640;
constexpr int kHeadlessHeight = 960;

/// The program's shared headless surface, or null (after a log line) when this
/// machine can make no GL context. Lives until the program exits.
engine::platform::GLSurface* sharedHeadlessSurface();

/// The RGBA pixels of the texture's bottom-left width x height texels, read
/// back through a framebuffer of its own (the bound one is bound again);
/// empty when the texture cannot be drawn into (its format).
std::vector<std::uint8_t> readTexturePixels(GLuint texture, int width, int height);

/// A GL program linked from the two sources, the vertex shader's attribute
/// `position` at location 0; its compile and link results are left to GL's
/// queries. The caller deletes it.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* position = "a_position");

/// Fixture for tests that need a current context. SetUp makes the shared
/// surface current, binds its framebuffer and viewport, puts the GL state the
/// engine caches back to GL's defaults and empties the engine's state cache,
/// matrix stacks and kept texture storage: tests never see each other's state.
class HeadlessGLTest : public ::testing::Test {
protected:
    void SetUp() override;

    engine::platform::GLSurface& surface() { return *surface_; }

private:
    engine::platform::GLSurface* surface_ = nullptr;
};

}  // namespace testsupport
