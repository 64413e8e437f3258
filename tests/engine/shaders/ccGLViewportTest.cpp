#include "shaders/ccGLViewport.h"

#include <gtest/gtest.h>

#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"

using engine::platform::GLCall;
using engine::platform::GLCallCounter;

namespace {

class GLViewportRecord : public testsupport::HeadlessGLTest {};

// Drawing reads the viewport from the record: GL is asked for it only when
// the record does not know it (at start and after an invalidation), once.
TEST_F(GLViewportRecord, IsKeptWhenSetAndAskedOfGLOnlyWhenUnknown) {
    auto boxIs = [](const engine::ccGLViewportBox& box, GLint x, GLint y, GLsizei w, GLsizei h) {
        return box.x == x && box.y == y && box.width == w && box.height == h;
    };
    engine::ccGLInvalidateStateCache();
    GLCallCounter counter;
    EXPECT_TRUE(boxIs(engine::ccGLCurrentViewport(), 0, 0, testsupport::kHeadlessWidth,
                      testsupport::kHeadlessHeight));
    EXPECT_TRUE(boxIs(engine::ccGLCurrentViewport(), 0, 0, testsupport::kHeadlessWidth,
                      testsupport::kHeadlessHeight));
    EXPECT_EQ(counter.count(GLCall::GetIntegerv), 1u) << "asked once, then kept";

    counter.reset();
    engine::ccGLViewport(3, 7, 100, 50);
    EXPECT_TRUE(boxIs(engine::ccGLCurrentViewport(), 3, 7, 100, 50));
    EXPECT_EQ(counter.count(GLCall::Viewport), 1u);
    EXPECT_EQ(counter.count(GLCall::GetIntegerv), 0u);
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[0], 3);
    EXPECT_EQ(box[1], 7);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);

    // Set behind the record's back, then the state cache invalidated: asked
    // of GL again.
    glViewport(1, 2, 30, 40);
    engine::ccGLInvalidateStateCache();
    counter.reset();
    EXPECT_TRUE(boxIs(engine::ccGLCurrentViewport(), 1, 2, 30, 40));
    EXPECT_EQ(counter.count(GLCall::GetIntegerv), 1u);
}

}  // namespace
