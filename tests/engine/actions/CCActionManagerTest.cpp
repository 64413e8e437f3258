/*
 * Tests how the action manager files actions under their target nodes, steps them once per pass
 * and lets go of them. Probe actions append their name to a shared log on each update and
 * name.stop when stopped, so one comparison shows which actions ran, in what order and which were
 * stopped. Many tests change the lists from inside a step, where the manager is still walking
 * them. Ownership is checked through retain counts, destroyed flags and a teardown that expects
 * each node back at one reference.
 */
#include "actions/CCActionManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/CCAction.h"
#include "base_nodes/CCNode.h"
#include "support/ActionTestKit.h"
#include "support/AssertRecorder.h"
#include "support/ObjectLeakCheck.h"

using namespace engine;
using testsupport::ProbeAction;

namespace {

/// A manager and nodes owned by the test; every node is released at the end
/// and must then be destroyed (no reference left in the manager).
class ActionManagerTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        manager = new CCActionManager();
    }
    void TearDown() override {
        // The manager goes first: its entries retain nodes, so the counts below are meaningful
        // only once it has dropped them. A test that keeps its own reference to the manager would
        // make them fail.
        manager->release();
        for (CCNode* node : nodes) {
            EXPECT_EQ(1u, node->retainCount()) << "the manager kept a reference";
            node->release();
        }
        ObjectLeakTest::TearDown();
    }

    // The single reference from new belongs to the test and is given up in TearDown, so tests must
    // not release these nodes themselves.
    CCNode* makeNode() {
        nodes.push_back(new CCNode());
        return nodes.back();
    }

    // The probe comes from create, so its first reference lies in the autorelease pool. It stays
    // alive until the pool is drained, even if the manager lets it go.
    ProbeAction* probe(const std::string& name, float duration = 1.0f) {
        return ProbeAction::create(duration, &log, name);
    }

    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) manager->update(dt);
    }

    CCActionManager* manager = nullptr;
    std::vector<CCNode*> nodes;
    // Shared by all probes of a test, which makes the order between actions visible as well as
    // their number.
    std::vector<std::string> log;
};

TEST_F(ActionManagerTest, FinishedActionIsStoppedThenReleasedInTheSameStep) {
    CCNode* node = makeNode();
    ProbeAction* action = probe("a", 0.5f);
    bool destroyed = false;
    action->destroyed = &destroyed;
    manager->addAction(action, node, false);
    EXPECT_EQ(node, action->getTarget());
    EXPECT_EQ(node, action->getOriginalTarget());
    EXPECT_EQ(2u, node->retainCount()) << "a node with actions is retained";

    testsupport::drainPoolsAndCountLiveObjects();  // the manager holds the only reference
    std::vector<float> progress;
    action->onUpdate = [&](float t) { progress.push_back(t); };
    // With a duration of 0.5, the first step applies 0 and the second 0.25 / 0.5 = 0.5, so the
    // action is still alive here. The next step reaches 1, stops it and releases it.
    step(0.25f, 2);
    EXPECT_FALSE(destroyed);
    step(0.25f);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f}), progress);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ((std::vector<std::string>{"a", "a", "a", "a.stop"}), log);
    EXPECT_EQ(1u, node->retainCount()) << "the emptied entry released its node";
}

TEST_F(ActionManagerTest, PausedTargetIsNotSteppedAndKeepsItsFlag) {
    CCNode* node = makeNode();
    ProbeAction* first = probe("first");
    manager->addAction(first, node, true);
    // A later action does not change the flag of an existing entry.
    manager->addAction(probe("second"), node, false);
    step(0.1f, 3);
    EXPECT_TRUE(log.empty());

    manager->resumeTarget(node);
    step(0.1f, 2);
    // The three paused steps left no trace: the first step after resuming is the starting one and
    // applies 0, the second adds 0.1.
    EXPECT_EQ((std::vector<float>{0.0f, 0.1f}), first->progress);
    manager->pauseTarget(node);
    step(0.1f);
    EXPECT_EQ(2u, first->progress.size());

    CCNode* stranger = makeNode();
    manager->pauseTarget(stranger);  // no entry: nothing
    manager->resumeTarget(stranger);
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, ActionsStepOnceAFrameAheadOfEveryOtherUpdate) {
    struct Observer : CCObject {
        void update(float) override { seen.push_back(action->progress.size()); }
        ProbeAction* action = nullptr;
        std::vector<size_t> seen;
    };
    auto* scheduler = new CCScheduler();
    auto* observer = new Observer();
    // The observer registers first, at the lowest priority but one; the
    // manager registers as the director does.
    scheduler->scheduleUpdateForTarget(observer, kCCPrioritySystem + 1, false);
    // Lower priority values run earlier, so the manager goes ahead of the observer although it
    // registers later.
    scheduler->scheduleUpdateForTarget(manager, kCCPrioritySystem, false);
    CCNode* node = makeNode();
    observer->action = probe("a", 10.0f);
    manager->addAction(observer->action, node, false);

    for (int frame = 0; frame < 3; ++frame) scheduler->update(0.016f);
    // The action has recorded its step by the time the observer looks. Had the observer run first,
    // it would have seen 0, 1, 2.
    EXPECT_EQ((std::vector<size_t>{1, 2, 3}), observer->seen);

    manager->removeAllActionsFromTarget(node);
    scheduler->release();
    observer->release();
}

TEST_F(ActionManagerTest, ActionRemovingItselfIsNotStoppedAndTheNextStillSteps) {
    CCNode* node = makeNode();
    ProbeAction* self = probe("self");
    ProbeAction* next = probe("next");
    bool selfDestroyed = false;
    self->destroyed = &selfDestroyed;
    self->onUpdate = [&](float) {
        // Drops the manager's filed reference while the action's own update is still on the call
        // stack; destroying it here would leave that update running on a dead object.
        manager->removeAction(self);
        EXPECT_FALSE(selfDestroyed) << "kept alive until its step returns";
    };
    manager->addAction(self, node, false);
    manager->addAction(next, node, false);
    // Empties the pool so that the manager is the sole owner; otherwise the pool's reference would
    // hide a release that comes too early.
    testsupport::drainPoolsAndCountLiveObjects();

    step(0.1f);
    EXPECT_TRUE(selfDestroyed);
    // No "self.stop": a removed action is not stopped.
    EXPECT_EQ((std::vector<std::string>{"self", "next"}), log);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"self", "next", "next"}), log);
    manager->removeAllActionsFromTarget(node);
}

// The order is a, b, c, d and b acts at index 1. Removing a shifts b to index 0, and removing c
// leaves b, d, so the walk must go on at index 1. An index that was not moved back would go on at
// 2, past the end, and d would lose its frame.
TEST_F(ActionManagerTest, RemovingSiblingsMidStepSkipsNoneAndStepsNoRemovedOne) {
    CCNode* node = makeNode();
    ProbeAction* a = probe("a");
    ProbeAction* b = probe("b");
    ProbeAction* c = probe("c");
    ProbeAction* d = probe("d");
    for (ProbeAction* action : {a, b, c, d}) manager->addAction(action, node, false);
    // b removes the one before it (a) and the one after it (c).
    b->onUpdate = [&](float) {
        manager->removeAction(a);
        manager->removeAction(c);
    };
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d"}), log);
    manager->removeAllActionsFromTarget(node);
}

// The wiper empties the entry that is being walked. The sibling must not step, the entry must
// outlast its own turn, and the walk must still reach the next node.
TEST_F(ActionManagerTest, RemovingEveryActionMidStepDropsTheEntryAfterItsTurn) {
    CCNode* node = makeNode();
    CCNode* later = makeNode();
    ProbeAction* wiper = probe("wiper");
    wiper->onUpdate = [&](float) { manager->removeAllActionsFromTarget(node); };
    manager->addAction(wiper, node, false);
    manager->addAction(probe("sibling"), node, false);
    manager->addAction(probe("later"), later, false);
    testsupport::drainPoolsAndCountLiveObjects();

    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"wiper", "later"}), log);
    EXPECT_EQ(1u, node->retainCount()) << "the emptied entry is gone";
    manager->removeAllActionsFromTarget(later);
}

TEST_F(ActionManagerTest, EntryEmptiedAndRefilledInOnePassSurvives) {
    CCNode* node = makeNode();
    ProbeAction* wiper = probe("wiper");
    ProbeAction* replacement = probe("replacement");
    wiper->onUpdate = [&](float) {
        manager->removeAllActionsFromTarget(node);
        // The replacement is filed only here, so the pool must not be drained before the step:
        // that would destroy it while this callback still points to it.
        manager->addAction(replacement, node, false);
    };
    manager->addAction(wiper, node, false);
    step(0.1f);
    // The entry stays with the new action, which starts stepping next frame
    // (it took the emptied array's first slot, already passed).
    EXPECT_EQ((std::vector<std::string>{"wiper"}), log);
    EXPECT_EQ(replacement, manager->getActionByTag(kCCActionTagInvalid, node));
    // One reference is the test's and one the entry's. Dropping the entry just because it was
    // emptied during the pass would leave 1 and lose the replacement.
    EXPECT_EQ(2u, node->retainCount());
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"wiper", "replacement"}), log);
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, ActionsAddedMidPassRunNowOnlyIfTheirNodeComesLater) {
    CCNode* first = makeNode();
    CCNode* second = makeNode();
    CCNode* fresh = makeNode();
    ProbeAction* spawner = probe("spawner", 10.0f);
    manager->addAction(spawner, first, false);
    manager->addAction(probe("second", 10.0f), second, false);
    spawner->onUpdate = [&](float) {
        // Probes record their progress before calling onUpdate, so a size of 1 means the first
        // step and the two actions are added once.
        if (spawner->progress.size() != 1) return;
        manager->addAction(probe("toFirst", 10.0f), first, false);
        manager->addAction(probe("toFresh", 10.0f), fresh, false);
    };
    step(0.1f);
    // toFirst joins the end of the array being walked, so it runs before the walk leaves that
    // node. The fresh node gets a new entry behind second, which the same pass still reaches.
    EXPECT_EQ((std::vector<std::string>{"spawner", "toFirst", "second", "toFresh"}), log);
    for (CCNode* node : {first, second, fresh}) manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, ActionWhoseStopClearsItsTargetIsReleasedOnce) {
    CCNode* node = makeNode();
    ProbeAction* action = probe("a", 0.0f);
    bool destroyed = false;
    action->destroyed = &destroyed;
    // Runs while the manager is removing the finished action, so both paths try to drop the same
    // one. Only one of them may release it, and stop must be called once.
    action->onStop = [&] { manager->removeAllActionsFromTarget(node); };
    manager->addAction(action, node, false);
    testsupport::drainPoolsAndCountLiveObjects();

    step(0.1f, 2);
    EXPECT_EQ((std::vector<std::string>{"a", "a", "a.stop"}), log);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, TagLookupsAndRemovalTakeTheFirstMatch) {
    CCNode* node = makeNode();
    CCNode* other = makeNode();
    ProbeAction* untagged = probe("untagged");
    ProbeAction* first = probe("first");
    ProbeAction* second = probe("second");
    first->setTag(3);
    second->setTag(3);
    manager->addAction(untagged, node, false);
    manager->addAction(first, node, false);
    manager->addAction(second, node, false);

    // Tags are compared as unsigned here, so -1 becomes the largest value, the tag of an action
    // that was never given one.
    EXPECT_EQ(untagged, manager->getActionByTag(static_cast<unsigned int>(-1), node));
    EXPECT_EQ(first, manager->getActionByTag(3, node));
    EXPECT_EQ(nullptr, manager->getActionByTag(3, other));
    EXPECT_EQ(nullptr, manager->getActionByTag(4, node));

    manager->removeActionByTag(3, other);  // no entry: nothing
    manager->removeActionByTag(3, node);
    EXPECT_EQ(second, manager->getActionByTag(3, node));
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"untagged", "second"}), log);
    // Removal by tag, like removal by pointer, does not call stop; only an action that finishes is
    // stopped by the manager.
    EXPECT_EQ(0, first->stops);
    manager->removeAllActionsFromTarget(node);
}

// Counts the actions still filed for a target, stepped or not. After two steps of 0.5, short
// stands at 0.5 / 0.5 = 1 and leaves, while long is at 0.5; a third step ends long too, and a node
// without an entry counts 0.
TEST_F(ActionManagerTest, TheCountOfATargetsActionsFollowsThemUntilTheyEnd) {
    CCNode* node = makeNode();
    CCNode* other = makeNode();
    EXPECT_EQ(0u, manager->numberOfRunningActionsInTarget(nullptr));
    EXPECT_EQ(0u, manager->numberOfRunningActionsInTarget(node)) << "no entry";
    manager->addAction(probe("short", 0.5f), node, false);
    manager->addAction(probe("long", 1.0f), node, false);
    manager->addAction(probe("paused", 1.0f), other, true);
    EXPECT_EQ(2u, manager->numberOfRunningActionsInTarget(node));
    EXPECT_EQ(1u, manager->numberOfRunningActionsInTarget(other)) << "a paused target's action counts";
    step(0.5f, 2);  // the first step starts them
    EXPECT_EQ(1u, manager->numberOfRunningActionsInTarget(node)) << "the finished one is gone";
    step(0.5f);
    EXPECT_EQ(0u, manager->numberOfRunningActionsInTarget(node));
    manager->removeAllActionsFromTarget(other);
    EXPECT_EQ(0u, manager->numberOfRunningActionsInTarget(other));
}

TEST_F(ActionManagerTest, RemovingWhatIsNotFiledChangesNothing) {
    CCNode* node = makeNode();
    ProbeAction* filed = probe("filed");
    manager->addAction(filed, node, false);
    manager->removeAction(nullptr);
    // This probe was never filed and has no target, so the manager finds no entry to take it from.
    manager->removeAction(probe("stray"));
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeAllActionsFromTarget(makeNode());
    EXPECT_EQ(filed, manager->getActionByTag(kCCActionTagInvalid, node));

    // Declared after the harmless calls, it records only the asserts of the two invalid adds
    // below, one for a null action and one for a null target.
    testsupport::AssertRecorder asserts;
    manager->addAction(nullptr, node, false);
    manager->addAction(probe("orphan"), nullptr, false);
    EXPECT_EQ(2u, asserts.messages().size());
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, SameActionFiledTwiceAdvancesTwiceAFrame) {
    CCNode* node = makeNode();
    ProbeAction* action = probe("twice");
    manager->addAction(action, node, false);
    // The manager does not look for duplicates. Both slots point to one object with one clock, so
    // each frame of 0.25 adds its dt twice, apart from the very first step, which only starts the
    // clock.
    manager->addAction(action, node, false);
    step(0.25f, 2);
    // Each step: the first copy applies, the second advances it again.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}), action->progress);
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesEveryTarget) {
    CCNode* node = makeNode();
    ProbeAction* action = probe("a");
    manager->addAction(action, node, false);
    manager->addAction(probe("b"), makeNode(), true);
    // The test holds the only reference, so this destroys the manager with one running and one
    // paused entry still filed.
    manager->release();
    // TearDown releases whatever manager points to, so a new one has to take the place of the
    // destroyed one.
    manager = new CCActionManager();
    // The action can still be read because its pool reference has not been drained. Going down
    // with the manager counts as removal, not as a finish, so stop is not called.
    EXPECT_EQ(0, action->stops);
    // TearDown checks that both nodes are back to one reference.
}

}  // namespace
