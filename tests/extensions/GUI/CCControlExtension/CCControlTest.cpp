/*
 * Checks the base control without a button's looks: how targets are registered, called and removed
 * by event mask, how the flags map to a state, and how touches are tested against the control's
 * box. Recorders write one entry per delivered event, so the log shows both who was called and in
 * which order. Most tests send events directly and need no scene; the touch test adds the control
 * to one to have a parent space. A last test covers the rectangle union helper on its own.
 */
#include "GUI/CCControlExtension/CCControl.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlUtils.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "ControlTestKit.h"
#include "support/DirectorStage.h"

using namespace engine;
using namespace engine::extension;
using controltest::EventRecorder;
using controltest::touchAt;

namespace {

using Log = std::vector<std::string>;

// The control comes from create() and is not released here, so tests use the pointer without
// owning it. It is on no scene unless a test puts it there.
class ControlTest : public testsupport::DirectorStageTest {
protected:
    void SetUp() override
    {
        DirectorStageTest::SetUp();
        control = CCControl::create();
        ASSERT_NE(control, nullptr);
    }
    CCControl* control = nullptr;
};

TEST_F(ControlTest, InitEnablesWithNormalStateAndDefaultPriorityOne)
{
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(CCControlStateNormal, control->getState());
    EXPECT_EQ(1, control->getDefaultTouchPriority());
    EXPECT_TRUE(control->getSwallowsTouches());
}

// A mask to send and the log entries it must leave, in order.
struct MaskCase {
    unsigned int mask;
    std::vector<std::string> expected;
};

// Sending walks the bits from low to high, so the order of registration does not matter between
// different events. For example, 33 is 32 + 1 and calls "down" before "up", though "up" was
// registered first. Bits above the ninth, such as 512, deliver nothing, and a mask with every bit
// set reaches just the three registered events.
TEST_F(ControlTest, MasksDeliverRegisteredEventsInBitOrder)
{
    Log log;
    EventRecorder up(&log, "up");
    EventRecorder down(&log, "down");
    EventRecorder ninth(&log, "ninth");
    // Registered in the reverse of bit order: delivery still goes by bit.
    control->addTargetWithActionForControlEvents(&ninth, EventRecorder::kOnEvent, CCControlEventNinth);
    control->addTargetWithActionForControlEvents(&up, EventRecorder::kOnEvent, CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvents(&down, EventRecorder::kOnEvent, CCControlEventTouchDown);

    const MaskCase cases[] = {
        {0, {}},
        {512, {}},
        {33, {"down:1", "up:32"}},
        {256 | 32, {"up:32", "ninth:256"}},
        {0xFFFFFFFFu, {"down:1", "up:32", "ninth:256"}},
    };
    for (const MaskCase& c : cases) {
        log.clear();
        control->sendActionsForControlEvents(c.mask);
        EXPECT_EQ(c.expected, log) << "mask " << c.mask;
    }
    EXPECT_EQ(control, up.lastSender);
}

// A mask with two bits becomes one entry in each of two lists. The second call adds an equal entry
// to the touch-down list without replacing the first, so that list holds 2 and the target is
// called twice for event 1 and once for event 16.
TEST_F(ControlTest, OneRegistrationForSeveralEventsIsSplitPerBitAndDuplicatesFireTwice)
{
    Log log;
    EventRecorder target(&log, "t");
    control->addTargetWithActionForControlEvents(&target, EventRecorder::kOnEvent,
                                                 CCControlEventTouchDown | CCControlEventTouchDragExit);
    control->addTargetWithActionForControlEvents(&target, EventRecorder::kOnEvent, CCControlEventTouchDown);
    EXPECT_EQ(2u, control->dispatchListforControlEvent(CCControlEventTouchDown)->count());
    EXPECT_EQ(1u, control->dispatchListforControlEvent(CCControlEventTouchDragExit)->count());
    control->sendActionsForControlEvents(CCControlEventTouchDown | CCControlEventTouchDragExit);
    EXPECT_EQ((Log{"t:1", "t:1", "t:16"}), log);
}

// Null for both target and handler matches any registration, but only under the events in the
// mask. The same target's touch-down entry, made by the same call, must survive.
TEST_F(ControlTest, RemovingWithNullTargetAndHandlerEmptiesOnlyThatEvent)
{
    Log log;
    EventRecorder a(&log, "a");
    control->addTargetWithActionForControlEvents(&a, EventRecorder::kOnEvent,
                                                 CCControlEventTouchUpInside | CCControlEventTouchDown);
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, CCControlEventTouchUpInside);
    control->sendActionsForControlEvents(CCControlEventTouchUpInside | CCControlEventTouchDown);
    EXPECT_EQ((Log{"a:1"}), log);
}

// A null argument is a wildcard and a given one must match. First the handler alone selects, which
// takes out kOnOther and leaves three entries; then the target alone selects, which must take out
// both of a's equal neighbours. Removing while walking forward could skip the second of them,
// hence the pair side by side.
TEST_F(ControlTest, RemovingMatchesTargetAndHandlerWhereGiven)
{
    Log log;
    EventRecorder a(&log, "a");
    EventRecorder b(&log, "b");
    const unsigned int up = CCControlEventTouchUpInside;
    // Two equal registrations side by side, another handler of a, and b.
    control->addTargetWithActionForControlEvents(&a, EventRecorder::kOnEvent, up);
    control->addTargetWithActionForControlEvents(&a, EventRecorder::kOnEvent, up);
    control->addTargetWithActionForControlEvents(&a, EventRecorder::kOnOther, up);
    control->addTargetWithActionForControlEvents(&b, EventRecorder::kOnEvent, up);

    control->removeTargetWithActionForControlEvents(nullptr, EventRecorder::kOnOther, up);
    control->sendActionsForControlEvents(up);
    EXPECT_EQ((Log{"a:32", "a:32", "b:32"}), log);

    log.clear();
    control->removeTargetWithActionForControlEvents(&a, nullptr, up);
    control->sendActionsForControlEvents(up);
    EXPECT_EQ((Log{"b:32"}), log);

    // Bits above the ninth are ignored by removal too.
    control->removeTargetWithActionForControlEvents(nullptr, nullptr, 1024);
    log.clear();
    control->sendActionsForControlEvents(up);
    EXPECT_EQ((Log{"b:32"}), log);
}

// The first call removes both registrations while the event is still being delivered. The second
// must run all the same, so calls is 2 after one send, and the next send finds an empty list and
// leaves it at 2. Delivery thus may not depend on the live list staying unchanged.
TEST_F(ControlTest, HandlerMayRemoveRegistrationsWhileEventIsDelivered)
{
    struct SelfRemover : CCObject {
        CCControl* control = nullptr;
        int calls = 0;
        void onEvent(CCObject*, unsigned int)
        {
            ++calls;
            control->removeTargetWithActionForControlEvents(nullptr, nullptr, CCControlEventTouchDown);
        }
    } remover;
    remover.control = control;
    // The cast turns a pointer to a member of the derived class into one of the type the control
    // stores. The member is later called through the base class, which is valid as long as the
    // target really is a SelfRemover.
    const auto action = static_cast<ControlSelector>(&SelfRemover::onEvent);
    control->addTargetWithActionForControlEvents(&remover, action, CCControlEventTouchDown);
    control->addTargetWithActionForControlEvents(&remover, action, CCControlEventTouchDown);
    control->sendActionsForControlEvents(CCControlEventTouchDown);
    EXPECT_EQ(2, remover.calls);
    control->sendActionsForControlEvents(CCControlEventTouchDown);
    EXPECT_EQ(2, remover.calls);
}

// The state follows the last change of the enabled flag. Highlighting or selecting a disabled
// control sets those flags but leaves the state disabled, and enabling goes to normal even though
// both flags are still set.
TEST_F(ControlTest, EnabledSetsStateNormalOrDisabledWhateverTheHighlight)
{
    control->setEnabled(false);
    EXPECT_EQ(CCControlStateDisabled, control->getState());
    control->setHighlighted(true);
    control->setSelected(true);
    EXPECT_EQ(CCControlStateDisabled, control->getState());
    control->setEnabled(true);
    EXPECT_EQ(CCControlStateNormal, control->getState());
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_TRUE(control->isSelected());
}

TEST_F(ControlTest, ScaledControlTakesTouchesOverItsWholeBoundingBox)
{
    CCScene* scene = CCScene::create();
    scene->addChild(control);
    control->ignoreAnchorPointForPosition(false);
    control->setAnchorPoint(CCPoint(0, 0));
    control->setContentSize(CCSize(50, 40));
    control->setPosition(CCPoint(100, 200));
    // Anchored at its bottom-left corner, the control grows up and to the right: 50 x 40 doubled
    // covers x 100 to 200 and y 200 to 280. The probes lie just inside or just outside these
    // limits.
    control->setScale(2);

    struct Probe {
        float x, y;
        bool inside;
    };
    const Probe probes[] = {
        {101, 201, true}, {199, 279, true},   // far corner of the doubled box
        {149, 239, true},                     // beyond the unscaled box, inside the scaled one
        {201, 250, false}, {150, 281, false}, {99, 250, false},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(p.inside, control->isTouchInside(touchAt(p.x, p.y))) << p.x << ", " << p.y;
    }
    // In the control's own space the scale is undone (touch points pass
    // through the projection: allow a fraction of a point).
    const CCPoint local = control->getTouchLocation(touchAt(200, 280));
    EXPECT_NEAR(50.0f, local.x, 0.5f);
    EXPECT_NEAR(40.0f, local.y, 0.5f);
}

// The plain node has no colour properties, so it must be passed over without harm while the sprite
// beside it follows the flag. Ending on true shows that the flag can be switched back on.
TEST_F(ControlTest, OpacityModifiesRgbReachesColouredChildren)
{
    CCSprite* sprite = CCSprite::create();
    CCNode* plain = CCNode::create();
    control->addChild(sprite);
    control->addChild(plain);
    for (bool value : {false, true}) {
        control->setOpacityModifyRGB(value);
        EXPECT_EQ(value, control->isOpacityModifyRGB());
        EXPECT_EQ(value, sprite->isOpacityModifyRGB());
    }
}

// The union runs from the smaller origin to the larger far edge on each axis. In the second case x
// goes from -5 to 1 and y from 0 to 5, which gives a size of 6 x 5 and shows that a negative
// origin is kept.
TEST(ControlUtils, RectUnionHoldsBothRectangles)
{
    const CCRect u = CCControlUtils::CCRectUnion(CCRect(0, 0, 10, 10), CCRect(5, 20, 10, 10));
    EXPECT_TRUE(u.equals(CCRect(0, 0, 15, 30)));
    const CCRect v = CCControlUtils::CCRectUnion(CCRect(-5, 3, 2, 2), CCRect(0, 0, 1, 1));
    EXPECT_TRUE(v.equals(CCRect(-5, 0, 6, 5)));
}

}  // namespace
