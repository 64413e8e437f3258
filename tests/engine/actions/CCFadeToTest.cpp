// Opacity and colour actions.

#include "actions/CCFadeTo.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCFadeIn.h"
#include "actions/CCFadeOut.h"
#include "actions/CCTintTo.h"

using namespace engine;
using actiontests::ActionTest;

namespace {

class FadeTest : public ActionTest {};

TEST_F(FadeTest, OpacityFollowsProgressAndTruncates) {
    // One row of the table. The action is built by a function instead of being stored, so it is
    // created inside the running test and not while the table is set up.
    struct Case {
        const char* name;
        CCActionInterval* (*make)();
        unsigned char start;
        float time;
        unsigned char expected;
    };
    // The value is start + (end - start) × time with its fraction cut off: 255 × 0.5 = 127.5 gives
    // 127, and 255 × 0.75 = 191.25 gives 191. In the last row 255 × -0.1 = -25.5 becomes -25,
    // which wraps to 256 - 25 = 231; that row also shows that a fade out counts from 255 although
    // the node stood at 0.
    const Case cases[] = {
        {"fade in half", [] { return static_cast<CCActionInterval*>(CCFadeIn::create(1)); }, 0, 0.5f, 127},
        {"fade out quarter", [] { return static_cast<CCActionInterval*>(CCFadeOut::create(1)); }, 255, 0.25f, 191},
        {"fade to from 200", [] { return static_cast<CCActionInterval*>(CCFadeTo::create(1, 100)); }, 200, 0.5f, 150},
        {"fade to upwards", [] { return static_cast<CCActionInterval*>(CCFadeTo::create(1, 255)); }, 55, 0.3f, 115},
        // An overshooting ease pushes the value past 255: 280 keeps its low 8 bits.
        {"fade in overshoot wraps", [] { return static_cast<CCActionInterval*>(CCFadeIn::create(1)); }, 0, 1.1f, 24},
        {"fade out undershoot wraps", [] { return static_cast<CCActionInterval*>(CCFadeOut::create(1)); }, 0, 1.1f, 231},
    };
    for (const Case& c : cases) {
        auto* node = makeNode<CCNodeRGBA>();
        node->setOpacity(c.start);
        CCActionInterval* action = c.make();
        action->startWithTarget(node);
        // Calling update() directly allows a progress above 1, as an overshooting ease would pass
        // on.
        action->update(c.time);
        EXPECT_EQ(c.expected, node->getOpacity()) << c.name;
    }
}

TEST_F(FadeTest, NodeWithoutColourIsLeftAlone) {
    CCNode* node = makeNode();
    node->runAction(CCFadeTo::create(1.0f, 0));
    node->runAction(CCFadeIn::create(1.0f));
    node->runAction(CCTintTo::create(1.0f, 1, 2, 3));
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_FALSE(hasAction(node)) << "they run their course without effect";
}

TEST_F(FadeTest, FadesReverseIntoEachOther) {
    auto* node = makeNode<CCNodeRGBA>();
    node->setOpacity(10);
    // The reverse of a fade out is a fade in, which ends at 255 whatever opacity the node had
    // before, here 10.
    node->runAction(CCFadeOut::create(1.0f)->reverse());
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_EQ(255, node->getOpacity());
    // A fade to a given value does not know where it will start, so it has no reverse.
    EXPECT_EQ(nullptr, CCFadeTo::create(1.0f, 3)->reverse());
}

TEST_F(FadeTest, TintBlendsEachChannelFromTheColourAtStart) {
    auto* node = makeNode<CCNodeRGBA>();
    node->setColor(ccColor3B{200, 0, 100});
    node->runAction(CCTintTo::create(1.0f, 0, 255, 100));
    driver->tick(0.0f);
    // Halfway, red is 200 - 100 = 100, green is 127.5 cut to 127, and blue stays at 100 because
    // its start and end are equal.
    driver->tick(0.5f);
    EXPECT_EQ(100, node->getColor().r);
    EXPECT_EQ(127, node->getColor().g);
    EXPECT_EQ(100, node->getColor().b);
    driver->tick(0.5f);
    EXPECT_EQ(0, node->getColor().r);
    EXPECT_EQ(255, node->getColor().g);
}

}  // namespace
