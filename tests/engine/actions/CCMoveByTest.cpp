// Moves, skews and scales.

#include "actions/CCMoveBy.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSkewTo.h"

using namespace engine;
using actiontests::ActionTest;
using actiontests::samePoint;

namespace {

class MoveTest : public ActionTest {};

TEST_F(MoveTest, TwoMoveBysOnOneNodeAddUp) {
    CCNode* node = makeNode();
    node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    node->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    driver->tick(0.0f);
    // Each move adds its own share to where the node is, 50 + 50 here. If each wrote start plus
    // delta instead, the two would overwrite one another and the node would stand at 50.
    driver->tick(0.5f);
    EXPECT_EQ(100.0f, node->getPositionX());
    driver->tick(0.5f);
    EXPECT_EQ(200.0f, node->getPositionX());
}

TEST_F(MoveTest, MoveToCarriesAlongWhatGameCodeChanged) {
    CCNode* node = makeNode();
    node->runAction(CCMoveTo::create(1.0f, CCPoint(100, 40)));
    driver->tick(0.0f);
    driver->tick(0.5f);
    EXPECT_TRUE(samePoint(CCPoint(50, 20), node->getPosition()));
    // The push of 10 points halfway is kept: the second half adds its remaining (50, 20) to (60,
    // 20), so the node ends at (110, 40) and not at the requested (100, 40).
    node->setPosition(CCPoint(60, 20));
    driver->tick(0.5f);
    EXPECT_TRUE(samePoint(CCPoint(110, 40), node->getPosition()));
}

TEST_F(MoveTest, MoveToReverseUsesTheDeltaOfItsStart) {
    CCMoveTo* neverStarted = CCMoveTo::create(1.0f, CCPoint(100, 0));
    CCNode* node = makeNode();
    node->setPosition(CCPoint(30, 0));
    CCNode* other = makeNode();

    // The delta of a move to a point is worked out when it starts. Reversed before that, it is
    // still zero, so this node must not move.
    other->runAction(neverStarted->reverse());
    CCMoveTo* started = CCMoveTo::create(1.0f, CCPoint(100, 0));
    node->runAction(started);
    // No step has run yet, so the delta of 70 must already be there once runAction() returns.
    auto* back = static_cast<CCMoveBy*>(started->reverse());
    // Removes the forward move, so that the reverse alone moves the node.
    node->stopAllActions();
    node->runAction(back);
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_EQ(-40.0f, node->getPositionX()) << "moved by -(100 - 30) from 30";
    EXPECT_TRUE(samePoint(CCPoint(0, 0), other->getPosition()));
}

TEST_F(MoveTest, MoveByReverseAndCopy) {
    CCNode* node = makeNode();
    CCMoveBy* move = CCMoveBy::create(2.0f, CCPoint(4, 6));
    auto* copy = static_cast<CCMoveBy*>(move->copy());
    EXPECT_EQ(2.0f, copy->getDuration());
    // The copy adds (4, 6) and the reverse takes it away again, so the node ends where it began if
    // both kept the full delta.
    node->runAction(copy);
    node->runAction(move->reverse());
    copy->release();
    driver->tick(0.0f);
    driver->tick(2.0f);
    EXPECT_TRUE(samePoint(CCPoint(0, 0), node->getPosition()));
}

TEST_F(MoveTest, SkewToTakesTheShorterWayFromTheReducedStart) {
    struct Case {
        float startX, startY, endX, endY;
        // Expected skew at half time and at the end.
        float halfX, halfY, finalX, finalY;
    };
    // In the first row x goes 170 - 80 = 90 and then 10. For y the way from 350 down to 10 would
    // be 340 degrees, so it turns 20 upwards instead, through 360 to 370; the end value is not
    // brought back below 360.
    const Case cases[] = {
        // x reduced by 180: 170, delta -160; y reduced by 360: 350, delta 20.
        {350, 350, 10, 10, 90, 360, 10, 370},
        {-200, 0, 30, 90, 5, 45, 30, 90},  // x: -20, delta 50
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CCNode* node = makeNode();
        node->setSkewX(c.startX);
        node->setSkewY(c.startY);
        node->runAction(CCSkewTo::create(1.0f, c.endX, c.endY));
        driver->tick(0.0f);
        driver->tick(0.5f);
        EXPECT_FLOAT_EQ(c.halfX, node->getSkewX()) << c.startX;
        EXPECT_FLOAT_EQ(c.halfY, node->getSkewY()) << c.startY;
        driver->tick(0.5f);
        EXPECT_FLOAT_EQ(c.finalX, node->getSkewX()) << c.startX;
        EXPECT_FLOAT_EQ(c.finalY, node->getSkewY()) << c.startY;
    }
}

TEST_F(MoveTest, ScaleToGoesFromTheScaleAtStartOnEachAxis) {
    CCNode* node = makeNode();
    node->setScaleX(2.0f);
    node->runAction(CCScaleTo::create(1.0f, 1.0f, 3.0f));
    driver->tick(0.0f);
    // x goes from 2 to 1 and y from the untouched 1 to 3, so half time gives 1.5 and 2.
    driver->tick(0.5f);
    EXPECT_FLOAT_EQ(1.5f, node->getScaleX());
    EXPECT_FLOAT_EQ(2.0f, node->getScaleY());
    // Like the other actions that name an end value, a scale has no reverse.
    EXPECT_EQ(nullptr, CCScaleTo::create(1.0f, 2.0f)->reverse());
}

TEST_F(MoveTest, ActionsWithoutTargetChangeNothing) {
    // update() before any start (as a sequence never reaching them would).
    CCMoveBy::create(1.0f, CCPoint(1, 1))->update(0.5f);
    // There is no state to compare here; the case passes when the updates return without having
    // needed a target.
    CCScaleTo::create(1.0f, 2.0f)->update(0.5f);
    CCSkewTo::create(1.0f, 2.0f, 2.0f)->update(0.5f);
}

}  // namespace
