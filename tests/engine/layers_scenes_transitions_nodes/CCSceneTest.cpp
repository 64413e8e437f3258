#include "layers_scenes_transitions_nodes/CCScene.h"

#include <gtest/gtest.h>

#include "support/ObjectLeakCheck.h"

using namespace engine;

namespace {

class SceneTest : public testsupport::ObjectLeakTest {};

TEST_F(SceneTest, PositionPlacesTheLowerLeftCornerOfACentredScene) {
    CCScene* scene = new CCScene();
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(0.5f, scene->getAnchorPoint().x);
    EXPECT_EQ(0.5f, scene->getAnchorPoint().y);

    scene->setContentSize(CCSize(640, 960));
    scene->setPosition(10, 20);
    const CCPoint corner = scene->convertToWorldSpace(CCPoint(0, 0));
    EXPECT_FLOAT_EQ(10, corner.x);
    EXPECT_FLOAT_EQ(20, corner.y);
    scene->release();
}

}  // namespace
