/*
 * Tests the clock of an interval action alone, by calling startWithTarget and step directly with
 * no manager or scheduler. Each step turns the elapsed time into a progress, which a ProbeAction
 * records. The start call arms the clock, so it has to come before the steps.
 */
#include "actions/CCActionInterval.h"

#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "support/ActionTestKit.h"
#include "support/ObjectLeakCheck.h"

using namespace engine;
using testsupport::ProbeAction;

namespace {

class ActionIntervalTest : public testsupport::ObjectLeakTest {};

// In the "quarter steps" row the leading 0.5 is ignored and the four 0.25 frames give 0.25 to 1.
// In the overshoot row 0.75 + 0.75 = 1.5 is cut to 1. The fractions are exact in binary, so the
// vectors can be compared with ==.
TEST_F(ActionIntervalTest, StepsTurnElapsedTimeIntoClampedProgress) {
    struct Case {
        const char* name;
        float duration;
        std::vector<float> frames;
        std::vector<float> expected;
        bool doneAtEnd;
    };
    const Case cases[] = {
        // The first step ignores its dt and applies 0.
        {"first step applies zero", 1.0f, {5.0f}, {0.0f}, false},
        {"quarter steps", 1.0f, {0.5f, 0.25f, 0.25f, 0.25f, 0.25f}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
         true},
        {"overshoot clamps to one", 1.0f, {0.1f, 0.75f, 0.75f}, {0.0f, 0.75f, 1.0f}, true},
        // A zero duration becomes epsilon: 0 on the first step, 1 on the second.
        {"zero duration", 0.0f, {0.016f, 0.016f}, {0.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        ProbeAction* action = ProbeAction::create(c.duration);
        action->startWithTarget(nullptr);
        for (float dt : c.frames) action->step(dt);
        EXPECT_EQ(c.expected, action->progress) << c.name;
        EXPECT_EQ(c.doneAtEnd, action->isDone()) << c.name;
    }
}

TEST_F(ActionIntervalTest, ZeroDurationBecomesEpsilon) {
    ProbeAction* action = ProbeAction::create(0.0f);
    EXPECT_EQ(FLT_EPSILON, action->getDuration());
}

TEST_F(ActionIntervalTest, RestartingResetsTheClock) {
    ProbeAction* action = ProbeAction::create(1.0f);
    action->startWithTarget(nullptr);
    action->step(0.0f);
    action->step(0.5f);
    action->startWithTarget(nullptr);
    // This is a first step again, so its 0.5 is ignored; without the reset, progress would reach
    // 1.
    action->step(0.5f);
    EXPECT_EQ(0.0f, action->progress.back());
    EXPECT_EQ(0.0f, action->getElapsed());
}

TEST_F(ActionIntervalTest, CopyKeepsTagAndDuration) {
    // Made with new, so the test holds the reference and releases it at the end.
    auto* original = new CCActionInterval();
    original->initWithDuration(2.5f);
    original->setTag(9);
    original->startWithTarget(nullptr);
    original->step(0.0f);
    original->step(1.0f);

    auto* copy = static_cast<CCActionInterval*>(original->copy());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(9, copy->getTag());
    EXPECT_EQ(2.5f, copy->getDuration());
    // The original has run for 1 s, but a copy must be ready to start from the beginning.
    EXPECT_EQ(0.0f, copy->getElapsed());
    EXPECT_EQ(1u, copy->retainCount()) << "the caller owns the copy";
    // A bare interval has no effect that could be undone, so it offers no reverse.
    EXPECT_EQ(nullptr, copy->reverse());
    copy->release();
    original->release();
}

TEST_F(ActionIntervalTest, StopClearsTheTargetButNotTheOriginalTarget) {
    CCNode* node = CCNode::create();
    ProbeAction* action = ProbeAction::create(1.0f);
    action->startWithTarget(node);
    action->stop();
    EXPECT_EQ(nullptr, action->getTarget());
    EXPECT_EQ(node, action->getOriginalTarget());
}

}  // namespace
