// The timeline player: first frames, tweens, delays and completion, the easing
// table, channel tracks (callbacks and sounds), cancelling and chaining.

#include "CCBReader/CCBAnimationManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "CCBReader/CCBActions.h"
#include "CCBReader/CCBAnimationManagerDelegate.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBSequence.h"
#include "CCBTestKit.h"
#include "actions/CCActionEase.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "cocoa/CCArray.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;
using engine::extension::CCBAnimationManager;
using namespace ccbtest;

// The bridge from the plain callback function to the running test's list. It is null between
// tests, and recordSound() then drops the call.
std::vector<std::string>* g_sounds = nullptr;
void recordSound(const char* file, void*) {
    if (g_sounds) g_sounds->push_back(file);
}

/// One animated child under the root; every test plays on the running root.
class CCBAnimationManagerTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        owner = new RecordingOwner();
        g_sounds = &sounds;
        engine::extension::CCBSoundEffect::setEffectPlayer(recordSound, nullptr);
    }
    // The root is null if load() was not called or the read failed. Otherwise it leaves the stage
    // and is cleaned up before the release that pairs with the retain in load(). The sound
    // callback is removed before `g_sounds` is cleared, as the list it points to dies with the
    // fixture.
    void TearDown() override {
        if (root) {
            root->onExit();
            root->cleanup();
            root->release();
        }
        engine::extension::CCBSoundEffect::setEffectPlayer(nullptr, nullptr);
        g_sounds = nullptr;
        owner->release();
        ReaderTest::TearDown();
    }

    /// Reads the document with the owner, puts it on stage and answers its player.
    CCBAnimationManager* load(const std::string& json) {
        // A test may call load() once: a second call would overwrite `root` and lose the reference
        // that TearDown has to release.
        root = read(compile(json), owner);
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        root->retain();
        // The actions of a node advance while it is running, so without this the ticks would move
        // nothing.
        root->onEnter();
        // The player is borrowed from the root's user object and is valid as long as the root is.
        player = static_cast<CCBAnimationManager*>(root->getUserObject());
        player->setAnimationCompletedCallback(owner, static_cast<engine::CallFuncSelector>(&RecordingOwner::onCompleted));
        return player;
    }
    CCNode* child() const { return static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)); }
    // Counts the "completed" entries that the callback set in load() leaves in the owner's log.
    int completions() const { return static_cast<int>(std::count(owner->log.begin(), owner->log.end(), "completed")); }

    RecordingOwner* owner = nullptr;
    CCNode* root = nullptr;
    CCBAnimationManager* player = nullptr;
    std::vector<std::string> sounds;
};

/// A document whose child animates "position" from (0, 0) to (100, 0) in
/// timeline "move" (1 s) and sits at (20, 0) as loaded.
const char* kMoveDocument = R"({"timelines": [{"name": "move", "duration": 1}, {"name": "other", "duration": 2}],
  "root": {"class": "CCNode", "children": [{"class": "CCNode",
    "properties": [{"name": "position", "type": "Position", "value": [20, 0]},
                   {"name": "rotation", "type": "Degrees", "value": 10}],
    "animations": [{"timeline": "move", "properties": [
        {"name": "position", "type": "Position", "keyframes": [
            {"time": 0, "easing": "%s", "opt": 2, "value": [0, 0]}, {"time": 1, "value": [100, 0]}]}]},
      {"timeline": "other", "properties": [
        {"name": "rotation", "type": "Degrees", "keyframes": [{"time": 0.5, "value": 45}]}]}]}]}})";

// Puts the easing name in place of the single %s of the document. The JSON acts as a format
// string, so any other percent sign in it would have to be doubled, and the result must fit the
// buffer or its end is cut off.
std::string moveDocument(const char* easing = "linear") {
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, kMoveDocument, easing);
    return buffer;
}

// The keyframe of "other" lies at 0.5 s, yet the rotation is 45 before any tick: a lone keyframe
// has nothing to move between, so its value is set directly.
TEST_F(CCBAnimationManagerTest, SingleKeyframeIsSetAtOnceWithoutAnAction) {
    ASSERT_NE(load(moveDocument()), nullptr);
    player->runAnimationsForSequenceNamed("other");
    EXPECT_EQ(child()->getRotation(), 45.0f);
    EXPECT_EQ(child()->getActionByTag(engine::kCCActionTagInvalid), nullptr);
    // The position is not animated by "other": it goes back to its loaded value.
    EXPECT_EQ(child()->getPosition().x, 20.0f);
}

TEST_F(CCBAnimationManagerTest, KeyframesBecomeTimedStepsAndCompletionFollowsTheDuration) {
    ASSERT_NE(load(moveDocument()), nullptr);
    player->runAnimationsForSequenceNamed("move");
    EXPECT_EQ(child()->getPosition().x, 0.0f);
    // Other timelines' properties return to their base values.
    EXPECT_EQ(child()->getRotation(), 10.0f);
    // An interval action uses its first step to start its clock, so this zero tick makes the
    // following ticks count in full. The steps of 0.5 and 0.25 are exact in binary and add up to
    // exactly 1, which allows the plain equality checks.
    tick(0);
    tick(0.5f);
    EXPECT_NEAR(child()->getPosition().x, 50.0f, 0.01f);
    tick(0.25f);
    EXPECT_EQ(completions(), 0);
    tick(0.25f);
    EXPECT_EQ(child()->getPosition().x, 100.0f);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(player->getRunningSequence(), nullptr);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "move");
}

TEST_F(CCBAnimationManagerTest, TweenGlidesToTheFirstFrameAndDelaysEverything) {
    ASSERT_NE(load(moveDocument()), nullptr);
    player->runAnimationsForSequenceIdTweenDuration(player->getSequenceId("move"), 0.5f);
    EXPECT_EQ(child()->getPosition().x, 20.0f);
    tick(0);
    tick(0.25f);
    EXPECT_NEAR(child()->getPosition().x, 10.0f, 0.01f);
    tick(0.25f);
    EXPECT_NEAR(child()->getPosition().x, 0.0f, 0.01f);
    tick(0.5f);
    EXPECT_NEAR(child()->getPosition().x, 50.0f, 0.01f);
    tick(0.25f);
    EXPECT_EQ(completions(), 0);
    tick(0.25f);
    EXPECT_EQ(completions(), 1);
}

// The option 2 in the document is the rate. The square root of 0.25 is 0.5, so x is 50 where
// linear motion would give 25.
TEST_F(CCBAnimationManagerTest, SegmentEasingUsesItsOption) {
    ASSERT_NE(load(moveDocument("out")), nullptr);
    player->runAnimationsForSequenceNamed("move");
    tick(0);
    tick(0.25f);
    // Ease out of rate 2: progress 0.25 ^ (1 / 2).
    EXPECT_NEAR(child()->getPosition().x, 50.0f, 0.01f);
}

TEST_F(CCBAnimationManagerTest, InstantEasingJumpsToTheNextValueAtTheSegmentStart) {
    ASSERT_NE(load(moveDocument("instant")), nullptr);
    player->runAnimationsForSequenceNamed("move");
    tick(0);
    // One hundredth of a second into a one-second segment is enough to tell a jump from any
    // gradual motion.
    tick(0.01f);
    EXPECT_EQ(child()->getPosition().x, 100.0f);
}

TEST_F(CCBAnimationManagerTest, EasingTableWrapsEachTypeInItsEase) {
    ASSERT_NE(load(moveDocument()), nullptr);
    using Check = std::function<bool(engine::CCActionInterval*)>;
    // The expected rate is captured by value because the returned check outlives this call. The
    // option passed to getEaseAction() has to come back as the rate of the wrapper.
    auto rate = [](float expected) {
        return Check([expected](engine::CCActionInterval* a) {
            auto* e = dynamic_cast<engine::CCEaseRateAction*>(a);
            return e && e->getRate() == expected;
        });
    };
    auto period = [](float expected) {
        return Check([expected](engine::CCActionInterval* a) {
            auto* e = dynamic_cast<engine::CCEaseElastic*>(a);
            return e && e->getPeriod() == expected;
        });
    };
    // The null pointer argument carries a type for the cast and is not dereferenced.
    auto is = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return Check([](engine::CCActionInterval* a) { return dynamic_cast<T*>(a) != nullptr; });
    };
    // Type 1 is left out because it adds no wrapper: it is checked below to give back the very
    // action passed in. Type 14 does the same, but also logs a message.
    const std::vector<std::pair<int, Check>> table = {
        {0, is(static_cast<engine::extension::CCBEaseInstant*>(nullptr))},
        {2, [&](auto* a) { return dynamic_cast<engine::CCEaseIn*>(a) && rate(3)(a); }},
        {3, [&](auto* a) { return dynamic_cast<engine::CCEaseOut*>(a) && rate(3)(a); }},
        {4, [&](auto* a) { return dynamic_cast<engine::CCEaseInOut*>(a) && rate(3)(a); }},
        {5, [&](auto* a) { return dynamic_cast<engine::CCEaseElasticIn*>(a) && period(3)(a); }},
        {6, [&](auto* a) { return dynamic_cast<engine::CCEaseElasticOut*>(a) && period(3)(a); }},
        {7, [&](auto* a) { return dynamic_cast<engine::CCEaseElasticInOut*>(a) && period(3)(a); }},
        {8, is(static_cast<engine::CCEaseBounceIn*>(nullptr))},
        {9, is(static_cast<engine::CCEaseBounceOut*>(nullptr))},
        {10, is(static_cast<engine::CCEaseBounceInOut*>(nullptr))},
        {11, is(static_cast<engine::CCEaseBackIn*>(nullptr))},
        {12, is(static_cast<engine::CCEaseBackOut*>(nullptr))},
        {13, is(static_cast<engine::CCEaseBackInOut*>(nullptr))},
    };
    for (const auto& [type, check] : table) {
        auto* move = engine::CCMoveTo::create(1, engine::CCPoint(1, 1));
        engine::CCActionInterval* eased = player->getEaseAction(move, type, 3);
        // Compares pointers, so returning the move itself without an ease would fail here.
        EXPECT_NE(eased, move) << "type " << type;
        EXPECT_TRUE(check(eased)) << "type " << type;
    }
    auto* move = engine::CCMoveTo::create(1, engine::CCPoint(1, 1));
    EXPECT_EQ(player->getEaseAction(move, 1, 3), move);
    testsupport::LogCapture log;
    EXPECT_EQ(player->getEaseAction(move, 14, 3), move);
    EXPECT_TRUE(log.contains("CCBReader: Unkown easing type 14"));
}

// A delay followed by an instant step must keep its timing, since easing the whole would shift the
// moment of the switch. The same pointer has to come back for each type, even those that wrap a
// move.
TEST_F(CCBAnimationManagerTest, VisibleAndFrameStepsAreNeverEased) {
    ASSERT_NE(load(moveDocument()), nullptr);
    auto* step = engine::CCSequence::createWithTwoActions(engine::CCDelayTime::create(1), engine::CCShow::create());
    for (int type = 0; type <= 13; ++type) EXPECT_EQ(player->getEaseAction(step, type, 2), step) << type;
}

TEST_F(CCBAnimationManagerTest, VisibleTrackSwitchesAtItsKeyframeTimes) {
    ASSERT_NE(load(R"({"timelines": [{"name": "blink", "duration": 1}],
      "root": {"class": "CCNode", "children": [{"class": "CCNode",
        "animations": [{"timeline": "blink", "properties": [{"name": "visible", "type": "Check", "keyframes": [
            {"time": 0, "easing": "bounceIn", "value": true}, {"time": 0.5, "value": false}]}]}]}]}})"),
              nullptr);
    // The first keyframe names a bounce easing, which must have no effect here: the child stays
    // visible at 0.25 s and is hidden once 0.5 s has passed. The extra 0.01 s carries the clock
    // clearly beyond the switch.
    player->runAnimationsForSequenceNamed("blink");
    EXPECT_TRUE(child()->isVisible());
    tick(0);
    tick(0.25f);
    EXPECT_TRUE(child()->isVisible());
    tick(0.25f);
    tick(0.01f);
    EXPECT_FALSE(child()->isVisible());
}

// "move" has 0.5 s left when "other" starts, so a completion that was not cancelled would show up
// in the 1 s tick. The one completion comes after the full 2 s of "other".
TEST_F(CCBAnimationManagerTest, StartingAnotherTimelineCancelsTheFirstsCompletion) {
    ASSERT_NE(load(moveDocument()), nullptr);
    player->runAnimationsForSequenceNamed("move");
    tick(0);
    tick(0.5f);
    auto* gameAction = engine::CCMoveTo::create(5, engine::CCPoint(9, 9));
    child()->runAction(gameAction);
    player->runAnimationsForSequenceNamed("other");
    // The game's own action on a document node is stopped too.
    EXPECT_EQ(child()->getActionByTag(engine::kCCActionTagInvalid), nullptr);
    tick(0);
    tick(1.0f);
    EXPECT_EQ(completions(), 0);
    tick(1.0f);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "other");
}

TEST_F(CCBAnimationManagerTest, ChainedTimelineStartsAfterTheCompletionCallback) {
    ASSERT_NE(load(R"({"timelines": [{"name": "open", "duration": 0.5, "chained": "idle"},
                                      {"name": "idle", "duration": 1}],
                       "root": {"class": "CCNode", "children": [{"class": "CCNode"}]}})"),
              nullptr);
    // The delegate lives on the stack while the player lasts until TearDown, so it has to be
    // detached before the test returns.
    struct Watch : engine::extension::CCBAnimationManagerDelegate {
        void onSequenceCompleted(const char* name) override { names.push_back(name); }
        std::vector<std::string> names;
    } watch;
    player->setDelegate(&watch);
    player->runAnimationsForSequenceNamed("open");
    tick(0);
    tick(0.5f);
    EXPECT_EQ(watch.names, std::vector<std::string>{"open"});
    EXPECT_EQ(completions(), 1);
    // "idle" is already running although the completion count is still 1: the end of "open" has
    // been reported, and the chained timeline has its own second ahead of it.
    ASSERT_NE(player->getRunningSequence(), nullptr);
    EXPECT_STREQ(player->getRunningSequence()->getName(), "idle");
    player->setDelegate(nullptr);
}

// The two ticks of 0.125 s reach the first sound at exactly 0.25 s. The whole list is compared
// each time, so a sound played twice would fail. Pitch, pan and gain are not checked, since the
// recorder receives just the file name.
TEST_F(CCBAnimationManagerTest, SoundKeyframesPlayOnceAtTheirTimes) {
    ASSERT_NE(load(R"({"timelines": [{"name": "open", "duration": 1,
        "sounds": [{"time": 0.25, "file": "sfx/open.wav", "pitch": 1.5, "pan": -1, "gain": 0.5},
                   {"time": 0.5, "file": "sfx/pop.wav"}]}],
        "root": {"class": "CCNode", "children": [{"class": "CCNode"}]}})"),
              nullptr);
    player->runAnimationsForSequenceNamed("open");
    tick(0);
    tick(0.125f);
    EXPECT_TRUE(sounds.empty());
    tick(0.125f);
    tick(0);
    EXPECT_EQ(sounds, std::vector<std::string>{"sfx/open.wav"});
    tick(0.25f, 8);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sfx/open.wav", "sfx/pop.wav"}));
}

// The selector at 0.25 s does not resolve on the owner and must pass without a call or any harm to
// the keyframe after it, which makes its single call at 0.5 s.
TEST_F(CCBAnimationManagerTest, CallbackKeyframesCallTheResolvedHandlersOnly) {
    ASSERT_NE(load(R"({"timelines": [{"name": "open", "duration": 1,
        "callbacks": [{"time": 0.25, "selector": "onUnknown", "target": "owner"},
                      {"time": 0.5, "selector": "onCallback", "target": "owner"}]}],
        "root": {"class": "CCNode", "children": [{"class": "CCNode"}]}})"),
              nullptr);
    player->runAnimationsForSequenceNamed("open");
    tick(0);
    tick(0.25f);
    EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "callback"), 0);
    tick(0.25f);
    tick(0);
    EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "callback"), 1);
}

// An unknown timeline name gives the id -1, and running it by that name leaves no running
// sequence. Unknown properties are reported in the log, and getAction() answers null for them.
TEST_F(CCBAnimationManagerTest, UnknownNamesAndTimelines) {
    ASSERT_NE(load(moveDocument()), nullptr);
    EXPECT_EQ(player->getSequenceId("nothing"), -1);
    player->runAnimationsForSequenceNamed("nothing");
    EXPECT_EQ(player->getRunningSequence(), nullptr);
    testsupport::LogCapture log;
    player->setAnimatedProperty("wobble", child(), nullptr, 0);
    EXPECT_TRUE(log.contains("unsupported property name is wobble"));
    auto* keyframe = engine::extension::CCBKeyframe::create();
    EXPECT_EQ(player->getAction(nullptr, keyframe, "wobble", child()), nullptr);
    EXPECT_TRUE(log.contains("CCBReader: Failed to create animation for property: wobble"));
}

// Halfway from 350 to 10 is 350 + (10 - 350) * 0.5 = 180. A rotation that took the short way
// across 360 would be at 360 instead.
TEST(CCBRotateToTest, AnglesAreNotWrapped) {
    auto* node = engine::CCNode::create();
    node->setRotation(350);
    auto* rotate = engine::extension::CCBRotateTo::create(1, 10);
    rotate->startWithTarget(node);
    // The argument is the progress from 0 to 1, not a time in seconds.
    rotate->update(0.5f);
    EXPECT_EQ(node->getRotation(), 180.0f);
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
