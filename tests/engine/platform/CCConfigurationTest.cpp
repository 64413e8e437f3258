/*
 * Checks what CCConfiguration reports about the GL implementation, both before a context exists
 * and with a headless one. The shared object keeps what it read until it is purged, so the order
 * of context creation, purge and first use decides the answers. The fixture therefore purges on
 * both sides of each test.
 */
#include "platform/CCConfiguration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/CCGL.h"
#include "support/HeadlessGL.h"

using engine::CCConfiguration;

// Runs in a fresh process, where no GL context has been made yet.
TEST(CCConfigurationDeathTest, BeforeAnyContextNoExtensionIsReportedAndLimitsAreZero) {
    // The threadsafe style starts the test binary anew for the child instead of only forking, so
    // the child inherits no context or cached configuration from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CCConfiguration* c = CCConfiguration::sharedConfiguration();
            std::fprintf(stderr, "ext=%d vao=%d max=%d npot=%d\n",
                         c->checkForGLExtension("GL_OES_vertex_array_object"),
                         c->isSupportsShareableVAO(), c->getMaxTextureSize(), c->isSupportsNPOT());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ext=0 vao=0 max=0 npot=1");
}

class CCConfigurationWithContext : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // This must follow the base SetUp, which provides the context: an object created earlier
        // would still hold the zero limits read without one.
        CCConfiguration::purgeConfiguration();
    }
    void TearDown() override { CCConfiguration::purgeConfiguration(); }
};

TEST_F(CCConfigurationWithContext, ReadsLimitsAndExtensionsOfTheCurrentContext) {
    CCConfiguration* c = CCConfiguration::sharedConfiguration();
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->getMaxTextureSize(), 2048);
    EXPECT_GE(c->getMaxTextureUnits(), 8);
    // This limit is expected to be zero here, and the glGetError check at the end demands that no
    // error from the queries is left behind for later GL code.
    EXPECT_EQ(c->getMaxModelviewStackDepth(), 0);
    EXPECT_TRUE(c->isSupportsNPOT());
    // llvmpipe reports its vertex-array objects under the OES name.
    EXPECT_TRUE(c->isSupportsShareableVAO());
    EXPECT_FALSE(c->isSupportsPVRTC());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a rejected query leaked its error";
}

TEST_F(CCConfigurationWithContext, ExtensionTestIsASubstringSearch) {
    CCConfiguration* c = CCConfiguration::sharedConfiguration();
    struct Case {
        const char* name;
        bool expected;
    };
    // The second name lacks the GL_OES_ prefix and still matches, as it occurs inside the first
    // one. A null name counts as not supported.
    const Case cases[] = {
        {"GL_OES_vertex_array_object", true},
        {"vertex_array_object", true},
        {"GL_OES_rgb8_rgba8", true},
        {"GL_NOT_A_REAL_extension", false},
        {nullptr, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c->checkForGLExtension(k.name), k.expected) << (k.name ? k.name : "(null)");
    }
}

TEST_F(CCConfigurationWithContext, PurgeMakesTheNextCallReadAgain) {
    CCConfiguration* first = CCConfiguration::sharedConfiguration();
    first->retain();  // keep it alive so a new object cannot reuse its address
    CCConfiguration::purgeConfiguration();
    CCConfiguration* second = CCConfiguration::sharedConfiguration();
    EXPECT_NE(second, first);
    // Reading from first is still valid after the purge only because of the retain() above; the
    // release() below gives up that reference.
    EXPECT_EQ(second->getMaxTextureSize(), first->getMaxTextureSize());
    first->release();
}
