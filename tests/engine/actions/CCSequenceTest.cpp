/*
 * Checks how sequences and spawns built from smaller actions pass time on to them. The probe
 * actions and the call recorder write into one shared log, so a case can compare the exact order
 * of updates, stops and calls. Most cases first step by zero, because the first step only starts
 * an action's clock, and then step by lengths that land on the borders between the parts. Others
 * cover what the create functions do with empty or unsuitable lists, and how reverse and copy
 * carry over to the parts.
 */
#include "actions/CCSequence.h"

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCFadeTo.h"
#include "actions/CCMoveBy.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSpawn.h"
#include "cocoa/CCArray.h"
#include "support/CallRecorder.h"
#include "support/LogCapture.h"

using namespace engine;
using actiontests::ActionTest;
using testsupport::CallRecorder;
using testsupport::ProbeAction;

namespace {

// Holds the log that probes and recorder share. The recorder adds "call" to it each time it is
// called, which places the call among the probes' entries.
class SequenceTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        recorder = new CallRecorder(&log, "call");
    }
    void TearDown() override {
        recorder->release();
        ActionTest::TearDown();
    }
    std::vector<std::string> log;
    CallRecorder* recorder = nullptr;
};

/// Puts the node it is called with at (50, 0).
class Placer : public CCObject {
public:
    // Takes the node as its parameter, because the cast to CallFuncNSelector below relies on that
    // signature.
    void place(CCNode* node) { node->setPosition(CCPoint(50, 0)); }
};

TEST_F(SequenceTest, DelayThenCallCallsInTheStepOfTheDelaysFinalUpdate) {
    CCNode* node = makeNode();
    ProbeAction* delay = ProbeAction::create(1.0f, &log, "delay");
    node->runAction(CCSequence::create(delay, CCCallFunc::create(recorder, CallRecorder::kCall), nullptr));
    driver->tick(0.0f);
    driver->tick(0.5f);
    EXPECT_EQ(0, recorder->count());
    // Drops the entries of the earlier steps, so that the comparison covers the last step alone.
    log.clear();
    driver->tick(0.5f);
    // The delay gets its final update at exactly 1 and is stopped before the call is made, all
    // within one step.
    EXPECT_EQ((std::vector<std::string>{"delay", "delay.stop", "call"}), log);
    EXPECT_EQ(1.0f, delay->progress.back());
    EXPECT_FALSE(hasAction(node));
}

TEST_F(SequenceTest, LeadingCallRunsOnTheFirstStepAndTheMoveCapturesItsStartThen) {
    CCNode* node = makeNode();
    node->setPosition(CCPoint(10, 0));
    auto* placer = new Placer();
    node->runAction(CCSequence::create(
        CCCallFuncN::create(placer, static_cast<CallFuncNSelector>(&Placer::place)),
        CCMoveTo::create(1.0f, CCPoint(100, 0)), nullptr));
    // Leaves the action holding the placer, which has to live until the first step calls it.
    placer->release();
    // The length of the first step does not count: the call puts the node at 50 and the move
    // starts there with no progress. The next 0.5 s then gives 50 + (100 - 50) × 0.5 = 75, whereas
    // a start captured in runAction() would have been 10.
    driver->tick(0.3f);
    EXPECT_EQ(50.0f, node->getPositionX()) << "called and the move started from there";
    driver->tick(0.5f);
    EXPECT_EQ(75.0f, node->getPositionX());
}

TEST_F(SequenceTest, ListsChainFromTheLeftAndRunInOrder) {
    CCNode* node = makeNode();
    CCSequence* sequence = CCSequence::create(ProbeAction::create(0.5f, &log, "a"),
                                              ProbeAction::create(0.5f, &log, "b"),
                                              ProbeAction::create(0.5f, &log, "c"), nullptr);
    ASSERT_NE(nullptr, sequence);
    // Three parts of 0.5 s each; the null only ends the argument list.
    EXPECT_FLOAT_EQ(1.5f, sequence->getDuration());
    node->runAction(sequence);
    driver->tick(0.0f);
    driver->tick(0.5f, 3);
    // A step that lands on a border finishes one action and starts the next: the first border step
    // logs "a", "a.stop" and "b". That is how four steps come to two updates for each of the three
    // actions.
    EXPECT_EQ((std::vector<std::string>{"a", "a", "a.stop", "b", "b", "b.stop", "c", "c", "c.stop"}), log);
}

TEST_F(SequenceTest, EmptyOrNullListsGiveNull) {
    EXPECT_EQ(nullptr, CCSequence::create(CCArray::create()));
    EXPECT_EQ(nullptr, CCSequence::create(nullptr));
    // A null first argument ends the list at once, so the delay behind it does not count. The cast
    // picks the overload that takes actions.
    EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCFiniteTimeAction*>(nullptr),
                                          CCDelayTime::create(1.0f), nullptr));
    EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCArray*>(nullptr)));
    // Has to exist before the failing call, or the message would be missed.
    testsupport::LogCapture logs;
    EXPECT_EQ(nullptr, CCSequence::create(CCArray::create(CCDelayTime::create(1.0f), CCNode::create())))
        << "an array holding something other than an action";
    EXPECT_TRUE(logs.contains("not a timed action"));
}

TEST_F(SequenceTest, ArrayOfActionsChainsInArrayOrder) {
    // Arrays chain like argument lists. With 0.25 s parts, the two steps that follow the zero step
    // land on the middle border and on the end.
    CCArray* actions = CCArray::create(ProbeAction::create(0.25f, &log, "a"),
                                       ProbeAction::create(0.25f, &log, "b"));
    CCSequence* sequence = CCSequence::create(actions);
    ASSERT_NE(nullptr, sequence);
    EXPECT_FLOAT_EQ(0.5f, sequence->getDuration());
    CCNode* node = makeNode();
    node->runAction(sequence);
    driver->tick(0.0f);
    driver->tick(0.25f, 2);
    EXPECT_EQ((std::vector<std::string>{"a", "a", "a.stop", "b", "b", "b.stop"}), log);
}

TEST_F(SequenceTest, SingleActionLastsItsOwnDuration) {
    CCNode* node = makeNode();
    CCSequence* sequence = CCSequence::create(CCScaleTo::create(0.1f, 0.8f), nullptr);
    // A lone action must not be made longer by whatever fills the place of the second one, so a
    // single step of 0.1 s also finishes the sequence.
    EXPECT_FLOAT_EQ(0.1f, sequence->getDuration());
    node->runAction(sequence);
    driver->tick(0.0f);
    driver->tick(0.1f);
    EXPECT_FLOAT_EQ(0.8f, node->getScale());
    EXPECT_FALSE(hasAction(node));
}

TEST_F(SequenceTest, TwoZeroDurationActionsBothRunOnTheFirstStepOnly) {
    CCNode* node = makeNode();
    CCSequence* sequence = CCSequence::create(CCCallFunc::create(recorder, CallRecorder::kCall),
                                              CCCallFunc::create(recorder, CallRecorder::kCall),
                                              nullptr);
    // Two calls without length add up to FLT_EPSILON and not to zero.
    EXPECT_EQ(FLT_EPSILON, sequence->getDuration());
    node->runAction(sequence);
    driver->tick(0.016f);
    EXPECT_EQ(2, recorder->count());
    driver->tick(0.016f);
    // A further step must not repeat the calls.
    EXPECT_EQ(2, recorder->count());
    EXPECT_FALSE(hasAction(node));
}

TEST_F(SequenceTest, ReversePlaysTheReversedActionsInReverseOrder) {
    CCNode* node = makeNode();
    CCSequence* forward = CCSequence::create(CCMoveBy::create(1.0f, CCPoint(10, 0)),
                                             CCMoveBy::create(1.0f, CCPoint(0, 20)), nullptr);
    // The second move comes first and backwards: y reaches -20 in the first second while x stays
    // at 0, then x goes to -10.
    node->runAction(forward->reverse());
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_EQ(0.0f, node->getPositionX());
    EXPECT_EQ(-20.0f, node->getPositionY());
    driver->tick(1.0f);
    EXPECT_EQ(-10.0f, node->getPositionX());

    // One part without a reverse is enough to leave the whole sequence without one.
    EXPECT_EQ(nullptr, CCSequence::create(CCMoveBy::create(1.0f, CCPoint(1, 0)),
                                          CCScaleTo::create(1.0f, 2.0f), nullptr)
                           ->reverse())
        << "a scale has no reverse";
}

TEST_F(SequenceTest, CopyRunsIndependentlyOnAnotherNode) {
    CCNode* first = makeNode();
    CCNode* second = makeNode();
    CCSequence* sequence = CCSequence::create(CCMoveBy::create(1.0f, CCPoint(10, 0)),
                                              CCMoveBy::create(1.0f, CCPoint(0, 10)), nullptr);
    // Set before copying, since the tag is expected to come along.
    sequence->setTag(3);
    auto* copy = static_cast<CCSequence*>(sequence->copy());
    EXPECT_EQ(3, copy->getTag());
    first->runAction(sequence);
    second->runAction(copy);
    copy->release();
    driver->tick(0.0f);
    driver->tick(1.0f, 2);
    // Both nodes go the full way, which they could not if the two sequences shared their parts and
    // with them a target.
    for (CCNode* node : {first, second}) {
        EXPECT_EQ(10.0f, node->getPositionX());
        EXPECT_EQ(10.0f, node->getPositionY());
    }
}

// Spawn -------------------------------------------------------------------

TEST_F(SequenceTest, SpawnLastsAsLongAsItsLongestAction) {
    auto* node = makeNode<CCNodeRGBA>();
    CCSpawn* spawn = CCSpawn::create(CCMoveBy::create(1.0f, CCPoint(100, 0)),
                                     CCFadeTo::create(2.0f, 0), nullptr);
    // The shorter move is filled up with a delay of 1 s, so both parts last 2 s. After 1 s the
    // move is complete, while the fade is halfway at 127.5, cut to 127.
    EXPECT_EQ(2.0f, spawn->getDuration());
    node->runAction(spawn);
    driver->tick(0.0f);
    driver->tick(1.0f);
    EXPECT_EQ(100.0f, node->getPositionX());
    EXPECT_EQ(127, node->getOpacity());
    driver->tick(0.5f);
    EXPECT_EQ(100.0f, node->getPositionX()) << "the move waits out its added delay";
    driver->tick(0.5f);
    EXPECT_EQ(0, node->getOpacity());
    EXPECT_FALSE(hasAction(node));
}

TEST_F(SequenceTest, SpawnOfOneActionAndNullListBehaveLikeSequences) {
    CCSpawn* spawn = CCSpawn::create(CCMoveBy::create(0.5f, CCPoint(1, 0)), nullptr);
    ASSERT_NE(nullptr, spawn);
    EXPECT_EQ(0.5f, spawn->getDuration());
    EXPECT_EQ(nullptr, CCSpawn::create(nullptr));
}

TEST_F(SequenceTest, SpawnReverseRunsBothReversed) {
    CCNode* node = makeNode();
    CCSpawn* spawn = CCSpawn::create(CCMoveBy::create(1.0f, CCPoint(10, 0)),
                                     CCMoveBy::create(2.0f, CCPoint(0, 10)), nullptr);
    node->runAction(spawn->reverse());
    driver->tick(0.0f);
    // One step covers the longer part, so both reversed moves are complete after it, the shorter
    // one included.
    driver->tick(2.0f);
    EXPECT_EQ(-10.0f, node->getPositionX());
    EXPECT_EQ(-10.0f, node->getPositionY());
}

}  // namespace
