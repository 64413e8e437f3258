/*
 * Checks how a scene is placed, how it takes its size and that it cannot be created without a
 * director. One fixture runs with no director, the other provides one, and both watch for leaked
 * objects.
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CCEGLView.h"
#include "support/LeakCheckedDirectorTest.h"
#include "support/ObjectLeakCheck.h"

using namespace engine;

namespace {

class SceneTest : public testsupport::ObjectLeakTest {};

TEST_F(SceneTest, PositionPlacesTheLowerLeftCornerOfACentredScene) {
    // Made with new because create() returns null in this fixture, which has no director; the test
    // therefore releases it itself.
    CCScene* scene = new CCScene();
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(0.5f, scene->getAnchorPoint().x);
    EXPECT_EQ(0.5f, scene->getAnchorPoint().y);

    scene->setContentSize(CCSize(640, 960));
    scene->setPosition(10, 20);
    // If the centred anchor counted, the corner would land at (10 - 320, 20 - 480) = (-310, -460).
    const CCPoint corner = scene->convertToWorldSpace(CCPoint(0, 0));
    EXPECT_FLOAT_EQ(10, corner.x);
    EXPECT_FLOAT_EQ(20, corner.y);
    scene->release();
}

TEST_F(SceneTest, CreateFailsWithoutADirector) {
    ASSERT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_EQ(nullptr, CCScene::create());
}

using SceneOnStageTest = testsupport::LeakCheckedDirectorTest;

TEST_F(SceneOnStageTest, SceneFillsTheWindow) {
    // The view is process-wide: put its design resolution back afterwards.
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCSize designSize = view->getDesignResolutionSize();
    const ResolutionPolicy policy = view->getResolutionPolicy();
    // A design size chosen by the test shows that a scene takes its size from the view's current
    // setting when it is created.
    view->setDesignResolutionSize(320, 480, kResolutionFit);

    CCScene* scene = CCScene::create();
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(320.0f, scene->getContentSize().width);
    EXPECT_EQ(480.0f, scene->getContentSize().height);
    view->setDesignResolutionSize(designSize.width, designSize.height, policy);
}

}  // namespace
