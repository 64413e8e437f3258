// The progress actions: what they set a progress timer's percentage to over
// their run, their reverse and copy, and that other nodes are left alone.

#include "actions/CCActionProgressTimer.h"

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorGLTest.h"
#include "support/SolidTextures.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"

using engine::CCProgressTimer;

namespace {

// The progress cases need a director under them because the second one runs a whole scene. The
// sprites handed out here come in one colour and size, so a case can only tell a difference by
// what the action did.
class ProgressActionTest : public testsupport::DirectorGLTest {
protected:
    /// A 100 x 50 point sprite of one opaque colour.
    static engine::CCSprite* solidSprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return testsupport::solidSprite(100, 50, r, g, b);
    }
};

TEST_F(ProgressActionTest, ProgressToAFullTimerRunsFromZero) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setPercentage(100);
    engine::CCProgressTo* action = engine::CCProgressTo::create(2, 100);
    // A start at 100 is taken as 0, since a timer that is already full would otherwise have
    // nowhere to go. A quarter of the way then gives 0 + 100 × 0.25 = 25.
    action->startWithTarget(timer);
    action->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 25.0f);

    timer->setPercentage(40);
    engine::CCProgressTo* down = engine::CCProgressTo::create(2, 20);
    // Below 100 the start is taken as it stands, and the run may go downwards: 40 + (20 - 40) ×
    // 0.5 = 30.
    down->startWithTarget(timer);
    down->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 30.0f);
    // The action knows just its end value, so there is no reverse to give and callers have to
    // expect null.
    EXPECT_EQ(down->reverse(), nullptr);
}

TEST_F(ProgressActionTest, ProgressFromToRunsThroughTheActionManagerAndReverses) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(timer);
    director()->runWithScene(scene);
    frame();
    auto* action = engine::CCProgressFromTo::create(1, 10, 90);
    timer->runAction(action);
    // The first step sets the start value whatever the timer held before; time counts from the
    // next step. Halfway then gives 10 + 80 × 0.5 = 50.
    director()->getActionManager()->update(0.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 10.0f);
    director()->getActionManager()->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50.0f);
    director()->getActionManager()->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 90.0f);

    engine::CCFiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    back->startWithTarget(timer);
    // The reverse runs from 90 to 10, so a quarter of the way is 90 - 80 × 0.25 = 70.
    back->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70.0f);

    // A copy belongs to the caller, hence the release at the end. It keeps both end values and the
    // duration of the action it came from.
    auto* copy = static_cast<engine::CCProgressFromTo*>(action->copy());
    copy->startWithTarget(timer);
    copy->update(1.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 90.0f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    copy->release();
}

TEST_F(ProgressActionTest, ProgressActionsLeaveOtherNodesAlone) {
    engine::CCSprite* sprite = solidSprite(255, 0, 0);
    const engine::CCPoint position = sprite->getPosition();
    engine::CCProgressTo* action = engine::CCProgressTo::create(1, 50);
    // The target is a plain sprite, so the action has no percentage to read at the start or to
    // write in the update.
    action->startWithTarget(sprite);
    action->update(0.5f);
    // A target that is not a progress timer is neither changed nor crashed on.
    EXPECT_TRUE(sprite->getPosition().equals(position));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getDisplayedColor().r, 255);
}

}  // namespace
