// The time model seen through real actions on nodes driven frame by frame.

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCMoveBy.h"

using namespace engine;
using actiontests::ActionTest;
using testsupport::ProbeAction;

namespace {

// Drives real moves through the fixture's frame driver and checks node positions between ticks, so
// the scheduler, the action manager and the interval clock are tested together. An action's first
// step applies progress 0 whatever its dt, and only later ticks add to its elapsed time. That is
// why some tests spend a tick(0.0f) on starting before the tick they measure.
class ActionTimeModelTest : public ActionTest {};

TEST_F(ActionTimeModelTest, OneSecondMoveStartsAtZeroAndArrivesWhenLaterFramesSumToOneSecond) {
    CCNode* node = makeNode();
    node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));

    driver->tick(5.0f);  // the starting frame's time is not counted
    EXPECT_EQ(0.0f, node->getPositionX());
    driver->tick(0.5f);
    EXPECT_EQ(50.0f, node->getPositionX());
    driver->tick(0.25f);
    EXPECT_EQ(75.0f, node->getPositionX());
    EXPECT_TRUE(hasAction(node));
    driver->tick(0.25f);
    EXPECT_EQ(100.0f, node->getPositionX());
    EXPECT_FALSE(hasAction(node)) << "finished in the step that reached progress 1";
}

TEST_F(ActionTimeModelTest, ZeroDurationActionAppliesZeroThenOneAndFinishesOnItsSecondStep) {
    CCNode* node = makeNode();
    node->runAction(CCMoveBy::create(0.0f, CCPoint(10, 0)));
    driver->tick(1.0f / 60);
    EXPECT_EQ(0.0f, node->getPositionX());
    EXPECT_TRUE(hasAction(node));
    // 1/60 s is far more than the epsilon that stands in for a zero duration, so this step clamps
    // to progress 1.
    driver->tick(1.0f / 60);
    EXPECT_EQ(10.0f, node->getPositionX());
    EXPECT_FALSE(hasAction(node));
}

TEST_F(ActionTimeModelTest, StoppingByTagRemovesOnlyTheFirstOfTwo) {
    CCNode* node = makeNode();
    CCAction* right = node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    CCAction* up = node->runAction(CCMoveBy::create(1.0f, CCPoint(0, 100)));
    right->setTag(7);
    up->setTag(7);
    // Takes away the rightward move, which was added first; the upward one has the same tag and
    // still runs to 100.
    node->stopActionByTag(7);
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_EQ(0.0f, node->getPositionX());
    EXPECT_EQ(100.0f, node->getPositionY());
}

TEST_F(ActionTimeModelTest, ActionStoppingItselfGetsNoStopAndTheNextStillStepsThatFrame) {
    CCNode* node = makeNode();
    ProbeAction* self = ProbeAction::create(1.0f);
    self->onUpdate = [&](float time) {
        // The starting step has progress 0 and passes by, so the stop happens inside the second
        // step, at 0.5.
        if (time > 0.0f) node->stopAction(self);
    };
    node->runAction(self);
    node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    driver->tick(0.0f);
    driver->tick(0.5f);
    EXPECT_EQ(0, self->stops);
    EXPECT_EQ(50.0f, node->getPositionX()) << "the following move stepped in the same frame";
    EXPECT_NE(static_cast<CCAction*>(self), node->getActionByTag(-1));
}

TEST_F(ActionTimeModelTest, NodeOffStageDoesNotMoveUntilItEnters) {
    CCNode* node = makeNode(/*staged=*/false);
    node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    driver->tick(0.5f, 4);
    EXPECT_EQ(0.0f, node->getPositionX());

    node->onEnter();
    // Had the four frames off stage counted, the move would already be at 100; instead the first
    // of these two starts it and the second adds 0.5 of 1 s.
    driver->tick(0.5f, 2);
    EXPECT_EQ(50.0f, node->getPositionX());
}

}  // namespace
