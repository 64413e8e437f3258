// Instant actions: show, hide and calls.

#include "actions/CCCallFunc.h"

#include <typeinfo>

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCCallFuncO.h"
#include "actions/CCDelayTime.h"
#include "actions/CCHide.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "support/CallRecorder.h"

using namespace engine;
using actiontests::ActionTest;
using testsupport::CallRecorder;

namespace {

// Gives each case its own recorder, which counts the calls it gets and keeps their arguments. It
// starts with one reference, held by the fixture, and the retain counts below build on that.
class InstantActionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        recorder = new CallRecorder();
    }
    void TearDown() override {
        recorder->release();
        ActionTest::TearDown();
    }
    CallRecorder* recorder = nullptr;
};

TEST_F(InstantActionTest, ShowTakesEffectAtTheNextFrameAndFinishes) {
    CCNode* node = makeNode();
    node->setVisible(false);
    node->runAction(CCShow::create());
    EXPECT_FALSE(node->isVisible());
    // Running the action does not show the node yet; the step does, and the same step takes the
    // finished action off the node.
    driver->tick(0.016f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(hasAction(node));
    node->runAction(CCHide::create());
    driver->tick(0.016f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(InstantActionTest, ShowAndHideReverseIntoEachOther) {
    // typeid on the dereferenced pointer looks at the object's real class, so a reverse that
    // returned some other action would be caught.
    EXPECT_EQ(typeid(CCHide), typeid(*CCShow::create()->reverse()));
    EXPECT_EQ(typeid(CCShow), typeid(*CCHide::create()->reverse()));
}

TEST_F(InstantActionTest, CallFuncNCallsItsTargetWithTheNodeItRunsOn) {
    CCNode* nodeA = makeNode();
    nodeA->runAction(CCSequence::create(CCDelayTime::create(0.5f),
                                        CCCallFuncN::create(recorder, CallRecorder::kCallN),
                                        nullptr));
    // The first step only starts the clock. The second completes the 0.5 s delay, and the call
    // falls into that same step.
    driver->tick(0.0f);
    driver->tick(0.5f);
    ASSERT_EQ(1, recorder->count());
    EXPECT_EQ(nodeA, recorder->arguments[0]);
}

TEST_F(InstantActionTest, CallFuncOPassesItsObjectAndHoldsIt) {
    auto* object = new CallRecorder();
    CCCallFuncO* action = CCCallFuncO::create(recorder, CallRecorder::kCallO, object);
    // One reference is the creator's and one the action's. Once the creator lets go, the action
    // alone has to carry the object through to the call.
    EXPECT_EQ(2u, object->retainCount());
    object->release();
    CCNode* node = makeNode();
    node->runAction(action);
    driver->tick(0.0f);
    ASSERT_EQ(1, recorder->count());
    EXPECT_EQ(object, recorder->arguments[0]);
}

TEST_F(InstantActionTest, CallActionKeepsItsTargetAliveUntilItHasRun) {
    CCNode* node = makeNode();
    CCCallFunc* action = CCCallFunc::create(recorder, CallRecorder::kCall);
    // The fixture's reference plus the one the action takes on its target.
    EXPECT_EQ(2u, recorder->retainCount());
    node->runAction(action);
    driver->tick(0.0f);
    EXPECT_EQ(1, recorder->count());
}

TEST_F(InstantActionTest, ReversedOrCopiedCallCallsTheSameFunction) {
    CCNode* node = makeNode();
    CCCallFunc* action = CCCallFunc::create(recorder, CallRecorder::kCall);
    // copy() returns a reference owned by the caller. It can be released as soon as runAction()
    // has taken its own, before the step that runs it.
    auto* copy = static_cast<CCCallFunc*>(action->copy());
    EXPECT_EQ(recorder, copy->getTargetCallback());
    node->runAction(action->reverse());
    node->runAction(copy);
    copy->release();
    driver->tick(0.0f);
    // One call from the reverse and one from the copy; the original was not run.
    EXPECT_EQ(2, recorder->count());
}

TEST_F(InstantActionTest, CallWithoutCallbackDoesNothing) {
    CCNode* node = makeNode();
    // Two ways of having nothing to call: a target without a function, and neither of the two.
    // Both actions still have to finish and leave the node.
    node->runAction(CCCallFunc::create(recorder, nullptr));
    node->runAction(CCCallFuncN::create(nullptr, nullptr));
    driver->tick(0.0f);
    EXPECT_EQ(0, recorder->count());
    EXPECT_FALSE(hasAction(node));
}

}  // namespace
