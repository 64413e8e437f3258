// The director's clear at the start of a frame: the colour buffer always, the
// depth buffer only while depth testing is on.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"

using testsupport::Rgba8;

namespace {

class DirectorClear : public testsupport::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        if (HasFatalFailure()) return;
        engine::CCScene* scene = engine::CCScene::create();
        ASSERT_NE(scene, nullptr);
        layer_ = engine::CCLayerColor::create(engine::ccColor4B{255, 0, 0, 255});
        ASSERT_NE(layer_, nullptr);
        scene->addChild(layer_);
        director()->runWithScene(scene);
    }
    void TearDown() override {
        glDisable(GL_DEPTH_TEST);
        glClearDepthf(1.0f);
        DirectorGLTest::TearDown();
    }

    ::testing::AssertionResult centreIs(Rgba8 expected) {
        testsupport::Frame frame;
        if (!testsupport::readFrame(surface(), frame)) {
            return ::testing::AssertionFailure() << "the frame cannot be read back";
        }
        return testsupport::pixelIs(frame, 320, 480, expected);
    }

    engine::CCLayerColor* layer_ = nullptr;
};

}  // namespace

// With depth testing on, each frame starts from a cleared depth buffer: the
// same layer drawn again at the same depth passes GL_LESS.
TEST_F(DirectorClear, DepthIsClearedEveryFrameWhileDepthTestingIsOn) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    frame();
    EXPECT_TRUE(centreIs(Rgba8{255, 0, 0, 255}));
    layer_->setColor(engine::ccColor3B{0, 255, 0});
    frame();
    EXPECT_TRUE(centreIs(Rgba8{0, 255, 0, 255}));
}

// With depth testing off (the 2D default) a frame leaves the depth buffer as
// it was: depth filled with 0 beforehand still rejects everything afterwards.
TEST_F(DirectorClear, DepthIsLeftAloneWhileDepthTestingIsOff) {
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    frame();
    EXPECT_TRUE(centreIs(Rgba8{255, 0, 0, 255}));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    layer_->setColor(engine::ccColor3B{0, 255, 0});
    director()->getRunningScene()->visit();
    EXPECT_TRUE(centreIs(Rgba8{255, 0, 0, 255}));
}
