/*
 * Checks a scroll view's offsets, dragging, gliding, pinching, touch claiming and clipping on a
 * headless stage. Most tests call stage to put one view at (100, 100) in a running scene, send
 * touches or set offsets, step frames and read the container's offset; others use a view without a
 * scene, since plain geometry needs no frames. An offset is the container's position in the view:
 * 0 shows the bottom of the content, and negative values move the content down or left. Touch
 * helpers take y upwards, but a hand-made CCTouch takes y from the top, so it is given the window
 * height minus y.
 */
#include "GUI/CCScrollView/CCScrollView.h"

#include <vector>

#include <gtest/gtest.h>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCDevice.h"
#include "support/CallRecorder.h"
#include "support/DirectorStage.h"
#include "support/FramePixels.h"
#include "support/TouchTakingLayer.h"
#include "touch_dispatcher/CCTouch.h"

using namespace engine;
using namespace engine::extension;
using testsupport::CallRecorder;

namespace {

// For offsets that are set or computed. Offsets reached by dragging are compared with a tolerance
// instead, because touch points pick up small errors on their way through the projection.
bool samePoint(const CCPoint& a, const CCPoint& b) { return a.equals(b); }

/// Counts the delegate's calls.
class DelegateProbe : public CCScrollViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

/// A one-by-one touch layer at priority 1 (asked after the view) that counts
/// the touches it is offered.
class CountingLayer : public CCLayer {
public:
    // The new object is handed to the autorelease pool, so a scene has to take it in for it to
    // live on.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchPriority(1);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Claims the touch as well as counting it. A count of 0 therefore means that something asked
    // earlier swallowed the touch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

/// A running scene holding one scroll view at (100, 100).
class ScrollViewTest : public testsupport::DirectorStageTest {
protected:
    // Builds a new view and a new scene, so a test calls this once, before its first touch; `view`
    // is null until then.
    CCScrollView* stage(CCSize viewSize, CCSize contentSize) {
        view = CCScrollView::create(viewSize, nullptr);
        view->setContentSize(contentSize);
        view->setPosition(CCPoint(100, 100));
        CCScene* scene = CCScene::create();
        scene->addChild(view);
        director()->runWithScene(scene);
        // The scene starts running in this frame, which lets the view register for touches before
        // a test sends one.
        frame();
        return view;
    }
    /// Points a finger must move to pass the 7/160-inch start threshold
    /// (the test view maps one point to one pixel).
    static float threshold() { return 7.0f / 160.0f * static_cast<float>(CCDevice::getDPI()); }

    CCScrollView* view = nullptr;
};

// The lowest offset is the view's size less the container's: 300 - 1000 = -700 in y and 200 - 200
// = 0 in x. Without bounce, (50, -900) is held at (0, -700) and (-10, 30) at (0, 0).
TEST_F(ScrollViewTest, OffsetsAndBounceLimitsFollowTheViewAndContainerSizes) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    EXPECT_TRUE(samePoint(CCPoint(0, -700), view->minContainerOffset()));
    view->setBounceable(false);
    view->setContentOffset(CCPoint(50, -900));
    EXPECT_TRUE(samePoint(CCPoint(0, -700), view->getContentOffset()));
    view->setContentOffset(CCPoint(-10, 30));
    EXPECT_TRUE(samePoint(CCPoint(0, 0), view->getContentOffset()));

    // Bounceable: nothing is clamped.
    view->setBounceable(true);
    view->setContentOffset(CCPoint(0, 110));
    EXPECT_TRUE(samePoint(CCPoint(0, 110), view->getContentOffset()));
}

TEST_F(ScrollViewTest, BounceableGlideStopsPastFortyPercentOfTheViewAndSpringsBack) {
    // View 300 high: the glide may overshoot the top (offset 0) by 120.
    stage(CCSize(200, 300), CCSize(200, 1000));
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, 70));
    // The first move only has to pass the start threshold and does not scroll. The 20 points of
    // the second move then scroll from 70 to 90 and set the release velocity.
    const float y0 = 150 + threshold() * 1.5f;
    touchBegin(0, 150, 150);
    touchMove(0, 150, y0);
    touchMove(0, 150, y0 + 20);
    touchEnd(0, 150, y0 + 20);
    // Touch points pass through the projection: allow a few hundredths.
    EXPECT_NEAR(90.0f, view->getContentOffset().y, 0.1f);
    frame();  // a new per-frame timer first fires at the scheduler's next tick
    frame();
    // The first step adds the full velocity, 90 + 20 = 110, which is still under the limit of 120,
    // so the glide goes on. The next adds 20 * 0.8 = 16 and reaches 126.
    EXPECT_NEAR(110.0f, view->getContentOffset().y, 0.1f);
    frame();
    EXPECT_NEAR(126.0f, view->getContentOffset().y, 0.1f) << "past 120: the glide stops here";
    frames(0.1);
    // A glide that went on would add 12.8 and move further from 120, so a value below it shows
    // that the spring has taken over.
    EXPECT_LT(view->getContentOffset().y, 120.0f) << "springing back, not gliding on";
    frames(0.3);
    EXPECT_TRUE(samePoint(CCPoint(0, 0), view->getContentOffset()));
}

// With a view of 300 by 300, a container 1000 high may rest between 300 - 1000 = -700 and 0. One
// 200 high rests at 300 - 200 = 100, which puts its top on the view's top. A direction limits the
// correction to its own axis, so the other coordinate stays out of range.
TEST_F(ScrollViewTest, RelocationBringsTheContainerBackIntoRange) {
    struct Case {
        const char* name;
        CCSize content;
        CCPoint start;
        CCScrollViewDirection direction;
        CCPoint expected;
    };
    const Case cases[] = {
        {"tall list above its top", CCSize(300, 1000), CCPoint(0, 50), kCCScrollViewDirectionBoth, CCPoint(0, 0)},
        {"tall list below its end", CCSize(300, 1000), CCPoint(0, -900), kCCScrollViewDirectionBoth, CCPoint(0, -700)},
        // Smaller than the view: top edge on the view's top, left edge on its left.
        {"short container", CCSize(200, 200), CCPoint(-30, -40), kCCScrollViewDirectionBoth, CCPoint(0, 100)},
        {"vertical keeps x", CCSize(300, 1000), CCPoint(-40, 50), kCCScrollViewDirectionVertical, CCPoint(-40, 0)},
        {"horizontal keeps y", CCSize(300, 1000), CCPoint(-40, 50), kCCScrollViewDirectionHorizontal, CCPoint(0, 50)},
    };
    for (const Case& c : cases) {
        // Bounce is left at its default, under which setContentOffset does not clamp; otherwise
        // the start offsets would be corrected before relocateContainer ran.
        CCScrollView* scroll = CCScrollView::create(CCSize(300, 300), nullptr);
        scroll->setContentSize(c.content);
        scroll->setDirection(c.direction);
        scroll->setContentOffset(c.start);
        scroll->relocateContainer(false);
        EXPECT_TRUE(samePoint(c.expected, scroll->getContentOffset()))
            << c.name << ": got (" << scroll->getContentOffset().x << ", "
            << scroll->getContentOffset().y << ")";
    }
}

// The lowest offset is 300 - 200 = 100 on both axes, above the upper limit of 0 that larger
// containers have. The lower limit wins, so the result is (100, 100), while relocation of the same
// sizes in the test above gives (0, 100).
TEST_F(ScrollViewTest, NonBounceableOffsetHoldsASmallContainerAgainstTheRightAndTop) {
    CCScrollView* scroll = CCScrollView::create(CCSize(300, 300), nullptr);
    scroll->setContentSize(CCSize(200, 200));
    scroll->setBounceable(false);
    scroll->setContentOffset(CCPoint(0, 0));
    EXPECT_TRUE(samePoint(CCPoint(100, 100), scroll->getContentOffset()));
}

// Two fifteenths of a second is about 0.133, so the container is still on its way after 0.1 and
// has arrived after 0.2.
TEST_F(ScrollViewTest, AnimatedRelocationTakesAFifteenthOfASecondTimesTwo) {
    stage(CCSize(300, 300), CCSize(300, 1000));
    DelegateProbe probe;
    view->setDelegate(&probe);
    view->setContentOffset(CCPoint(0, 60));
    view->relocateContainer(true);
    frames(0.1);
    EXPECT_GT(view->getContentOffset().y, 0.0f) << "still moving";
    frames(0.1);
    EXPECT_TRUE(samePoint(CCPoint(0, 0), view->getContentOffset()));
    EXPECT_GE(probe.scrolls, 3) << "told every frame and at the end";
    // The probe lives on the stack and the view outlives it, so the view must drop its pointer
    // before the test returns.
    view->setDelegate(nullptr);
}

// The child starts with a centred anchor that it ignores, so both settings have to be changed by
// addChild for the checks to pass. Its z-order is passed on to the container.
TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAnchoredAtTheirLowerLeft) {
    CCScrollView* scroll = CCScrollView::create(CCSize(100, 100), nullptr);
    CCNode* child = CCNode::create();
    child->setAnchorPoint(CCPoint(0.5f, 0.5f));
    child->ignoreAnchorPointForPosition(true);
    scroll->addChild(child, 3);
    EXPECT_EQ(scroll->getContainer(), child->getParent());
    EXPECT_TRUE(samePoint(CCPoint(0, 0), child->getAnchorPoint()));
    EXPECT_FALSE(child->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(3, child->getZOrder());
    EXPECT_EQ(1u, scroll->getChildrenCount()) << "the container is the view's only child";
}

TEST_F(ScrollViewTest, NewContainerReplacesEveryChildAndANullOneIsIgnored) {
    CCScrollView* scroll = CCScrollView::create(CCSize(100, 100), nullptr);
    CCNode* old = scroll->getContainer();
    // Held so that its parent can still be read after the view has let it go; the release at the
    // end matches it.
    old->retain();
    CCNode* container = CCNode::create();
    container->setContentSize(CCSize(400, 50));
    container->setAnchorPoint(CCPoint(0.5f, 0.5f));
    scroll->setContainer(container);
    EXPECT_EQ(container, scroll->getContainer());
    EXPECT_EQ(nullptr, old->getParent());
    EXPECT_EQ(1u, scroll->getChildrenCount());
    EXPECT_TRUE(samePoint(CCPoint(0, 0), container->getAnchorPoint()));
    EXPECT_TRUE(scroll->getContentSize().equals(CCSize(400, 50)));
    // The limits follow the new container: 100 - 400 = -300 in x and 100 - 50 = 50 in y, positive
    // because the container is lower than the view.
    EXPECT_TRUE(samePoint(CCPoint(-300, 50), scroll->minContainerOffset()));
    scroll->setContainer(nullptr);
    EXPECT_EQ(container, scroll->getContainer());
    old->release();
}

// The parent's scale of 2 applies to the position as well as the size: (10, 20) becomes (20, 40),
// and 100 by 50 becomes 200 by 100.
TEST_F(ScrollViewTest, ViewRectangleIsInWorldSpaceScaledByEveryAncestor) {
    CCNode* parent = CCNode::create();
    parent->setScale(2.0f);
    CCScrollView* scroll = CCScrollView::create(CCSize(100, 50), nullptr);
    scroll->setPosition(CCPoint(10, 20));
    parent->addChild(scroll);
    const CCRect rect = scroll->getViewRect();
    EXPECT_TRUE(rect.equals(CCRect(20, 40, 200, 100)))
        << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << ", " << rect.size.height;
}

TEST_F(ScrollViewTest, SmallFingerMovesDoNotScrollAndTheFirstPassingMoveDoesNotJump) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, -500));
    touchBegin(0, 150, 200);
    touchMove(0, 150, 200 + threshold() * 0.7f);
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_TRUE(samePoint(CCPoint(0, -500), view->getContentOffset()));
    // This step is only half a threshold from the last point, yet it passes, so the distance adds
    // up from where the finger went down. The offset stays at -500: the way used to pass the
    // threshold is not scrolled.
    touchMove(0, 150, 200 + threshold() * 1.2f);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_TRUE(samePoint(CCPoint(0, -500), view->getContentOffset()));
    // Counted from the passing point, the finger goes 30 right and 10 up. In the vertical
    // direction only the 10 is used: -500 + 10 = -490.
    touchMove(0, 150 + 30, 200 + threshold() * 1.2f + 10);
    EXPECT_EQ(0.0f, view->getContentOffset().x) << "vertical keeps only y";
    EXPECT_NEAR(-490.0f, view->getContentOffset().y, 0.1f);
    touchEnd(0, 180, 200 + threshold() * 1.2f + 10);
}

TEST_F(ScrollViewTest, ReleaseGlidesWithTheVelocityShrinkingByAFifthEachFrame) {
    stage(CCSize(200, 300), CCSize(200, 3000));
    view->setDirection(kCCScrollViewDirectionVertical);
    // Halfway between the limits of -2700 and 0, so neither end cuts the glide short and only the
    // shrinking velocity is measured.
    view->setContentOffset(CCPoint(0, -1500));
    const float y0 = 150 + threshold() * 1.5f;
    touchBegin(0, 150, 150);
    touchMove(0, 150, y0);
    touchMove(0, 150, y0 + 20);
    touchEnd(0, 150, y0 + 20);
    EXPECT_NEAR(20.0f, view->getScrollDistance().y, 0.1f);
    const float velocity = view->getScrollDistance().y;

    frame();  // a new per-frame timer first fires at the scheduler's next tick
    std::vector<float> steps;
    float last = view->getContentOffset().y;
    // With a velocity of 20 the four steps are 20, 16, 12.8 and 10.24. Differences between frames
    // are compared, not offsets, so a small error in the starting point does not matter.
    for (int i = 0; i < 4; ++i) {
        frame();
        steps.push_back(view->getContentOffset().y - last);
        last = view->getContentOffset().y;
    }
    ASSERT_EQ(4u, steps.size());
    EXPECT_NEAR(velocity, steps[0], 1e-3f);
    EXPECT_NEAR(velocity * 0.8f, steps[1], 1e-3f);
    EXPECT_NEAR(velocity * 0.64f, steps[2], 1e-3f);
    EXPECT_NEAR(velocity * 0.512f, steps[3], 1e-3f);
    EXPECT_FALSE(view->isDragging());
}

// Content and view are both 200 wide, so x has the single allowed value 0 and is at its limit from
// the start. Without bounce, a limit reached on one axis ends the glide on both: y goes from -1500
// to -1480 by the drag and to -1460 by one step, then stays, though it is far from its own ends.
TEST_F(ScrollViewTest, NonBounceableListAsWideAsTheViewEndsItsGlideAfterOneFrame) {
    stage(CCSize(200, 300), CCSize(200, 3000));
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setBounceable(false);
    view->setContentOffset(CCPoint(0, -1500));
    const float y0 = 150 + threshold() * 1.5f;
    touchBegin(0, 150, 150);
    touchMove(0, 150, y0);
    touchMove(0, 150, y0 + 20);
    touchEnd(0, 150, y0 + 20);
    frame();  // a new per-frame timer first fires at the scheduler's next tick
    frame();
    const float afterOne = view->getContentOffset().y;
    EXPECT_NEAR(-1460.0f, afterOne, 0.1f);
    frames(0.2);
    EXPECT_FLOAT_EQ(afterOne, view->getContentOffset().y) << "x rests at its maximum, 0";
}

TEST_F(ScrollViewTest, SecondFingerIsRefusedOnceTheFirstHasScrolled) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    touchBegin(0, 150, 150);
    touchMove(0, 150, 150 + threshold() * 1.5f);
    auto* second = new CCTouch();
    // Uses an id other than the dragging finger's and calls ccTouchBegan directly, so that the
    // return value can be read.
    second->setTouchInfo(4, 160, director()->getWinSize().height - 160);
    EXPECT_FALSE(view->ccTouchBegan(second, nullptr));
    second->release();
    touchEnd(0, 150, 150 + threshold() * 1.5f);
}

// Two fingers down before either has moved means a pinch, not a drag. They start 60 apart; at 120
// the scale asked for is 2, which is held at 1, and at 180 it is 3, which the raised maximum lets
// through.
TEST_F(ScrollViewTest, TwoFingersBeforeAnyMovePinchWithinTheScaleBounds) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    DelegateProbe probe;
    view->setDelegate(&probe);
    touchBegin(0, 120, 150);
    touchBegin(1, 180, 150);
    EXPECT_FALSE(view->isDragging());
    touchMove(1, 240, 150);
    EXPECT_FLOAT_EQ(1.0f, view->getZoomScale()) << "min and max scale are 1 by default";

    view->setMaxScale(3.0f);
    touchMove(1, 300, 150);  // fingers 180 apart, were 60
    EXPECT_FLOAT_EQ(3.0f, view->getZoomScale());
    EXPECT_EQ(2, probe.zooms) << "told at each change asked for, clamped or not";
    touchEnd(0, 120, 150);
    touchEnd(1, 300, 150);
    view->setDelegate(nullptr);
}

// The view covers 100 to 300 across and 100 to 400 up. The point (50, 50) is outside it; (150,
// 150) is inside, so there only the hidden state can cause the refusal.
TEST_F(ScrollViewTest, TouchOutsideTheViewIsNotClaimed) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    auto* touch = new CCTouch();
    touch->setTouchInfo(3, 50, director()->getWinSize().height - 50);
    EXPECT_FALSE(view->ccTouchBegan(touch, nullptr));
    view->setVisible(false);
    touch->setTouchInfo(3, 150, director()->getWinSize().height - 150);
    EXPECT_FALSE(view->ccTouchBegan(touch, nullptr));
    touch->release();
}

TEST_F(ScrollViewTest, AViewUnderAHiddenParentOrOutsideAnEnclosingViewClaimsNothing) {
    // The broadcast strip's list inside its hidden layout lay over the
    // header's buttons and took their taps.
    stage(CCSize(200, 300), CCSize(200, 1000));
    CCNode* holder = CCNode::create();
    CCScrollView* inner = CCScrollView::create(CCSize(200, 300), nullptr);
    inner->setPosition(CCPoint(100, 100));
    holder->addChild(inner);
    view->getParent()->addChild(holder);
    auto* touch = new CCTouch();
    touch->setTouchInfo(3, 150, director()->getWinSize().height - 150);
    holder->setVisible(false);
    EXPECT_FALSE(inner->ccTouchBegan(touch, nullptr)) << "its parent is hidden";
    holder->setVisible(true);
    EXPECT_TRUE(inner->ccTouchBegan(touch, nullptr));
    // Lets the claimed touch go, so that the view is idle again and the later answers depend only
    // on where the touch is.
    inner->ccTouchCancelled(touch, nullptr);

    // Nested in the first view (100..300 x 100..400), moved up by 200: the
    // part above the outer view's window is not there for the finger.
    holder->removeChild(inner, false);
    // The outer container stands at (100, 100), so the inner view now covers 100 to 300 across and
    // 300 to 600 up. A touch at height 450 is inside it but above the outer view's top at 400; one
    // at 350 is inside both.
    inner->setPosition(CCPoint(0, 200));
    view->addChild(inner);
    touch->setTouchInfo(3, 150, director()->getWinSize().height - 450);
    EXPECT_FALSE(inner->ccTouchBegan(touch, nullptr)) << "outside the enclosing view";
    touch->setTouchInfo(3, 150, director()->getWinSize().height - 350);
    EXPECT_TRUE(inner->ccTouchBegan(touch, nullptr));
    inner->ccTouchCancelled(touch, nullptr);
    touch->release();
}

TEST_F(ScrollViewTest, AViewHiddenUnderADraggingFingerLetsItGoAndTakesTheNextTouch) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    view->setDirection(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, -500));
    touchBegin(0, 150, 200);
    touchMove(0, 150, 200 + threshold() * 1.5f);
    touchMove(0, 150, 200 + threshold() * 1.5f + 10);
    ASSERT_TRUE(view->isTouchMoved());
    // Hidden between the drag and the lift. The end of the touch still has to reach the view, or
    // it would go on counting the finger as down.
    view->setVisible(false);
    touchEnd(0, 150, 200 + threshold() * 1.5f + 10);
    EXPECT_FALSE(view->isTouchMoved());
    const CCPoint after = view->getContentOffset();
    frame();
    EXPECT_TRUE(samePoint(after, view->getContentOffset())) << "a hidden view does not glide";

    view->setVisible(true);
    auto* touch = new CCTouch();
    touch->setTouchInfo(4, 150, director()->getWinSize().height - 200);
    // A view that has scrolled refuses a further finger, so accepting this one shows that the old
    // touch is no longer held.
    EXPECT_TRUE(view->ccTouchBegan(touch, nullptr)) << "the lifted finger was let go";
    view->ccTouchCancelled(touch, nullptr);
    touch->release();
}

// Both items belong to one menu in the container and differ only in where they lie: one at (150,
// 150), inside the view, the other at (150, 450), above its top edge at 400.
TEST_F(ScrollViewTest, MenuItemOutsideTheVisibleRectangleIsNotSelected) {
    stage(CCSize(200, 300), CCSize(200, 1000));
    auto* handler = new CallRecorder();
    CCMenuItem* inside = CCMenuItem::create(handler, CallRecorder::kCallO);
    CCMenuItem* outside = CCMenuItem::create(handler, CallRecorder::kCallO);
    inside->setContentSize(CCSize(50, 50));
    outside->setContentSize(CCSize(50, 50));
    CCMenu* menu = CCMenu::create(inside, outside, nullptr);
    // As in list cells: the menu lets the view see the touches it claims.
    menu->setSwallowsTouches(false);
    menu->ignoreAnchorPointForPosition(false);
    menu->setPosition(CCPoint(0, 0));
    view->addChild(menu);
    // In world space: the view covers (100..300, 100..400); the container
    // sits at its origin.
    inside->setPosition(CCPoint(50, 50));
    outside->setPosition(CCPoint(50, 350));
    frame();

    tap(150, 150);
    EXPECT_EQ(1, handler->count());
    tap(150, 450);
    EXPECT_EQ(1, handler->count()) << "below the view's top edge only";

    touchBegin(0, 150, 150);
    touchMove(0, 150, 150 + threshold() * 1.5f);
    touchMove(0, 150, 150 + threshold() * 1.5f + 5);
    // Brings the finger back to where it went down, so the lift is over the item again. Only the
    // scrolling in between can keep the item from being activated.
    touchMove(0, 150, 150);
    touchEnd(0, 150, 150);
    EXPECT_EQ(1, handler->count()) << "a touch that scrolled the list activates nothing";
    handler->release();
}

// The counting layer is asked after the view, so it gets the tap only if the view does not swallow
// it. Each case flips the setting once the view is running, and the result has to follow the old
// value.
TEST_F(ScrollViewTest, SwallowingIsDecidedWhenTheViewRegisters) {
    struct Case {
        bool swallowsBeforeEntering;
        int expectedBehind;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        CCScene* scene = CCScene::create();
        CountingLayer* behind = CountingLayer::create();
        CCScrollView* scroll = CCScrollView::create(CCSize(200, 300), nullptr);
        scroll->setSwaller(c.swallowsBeforeEntering);
        scroll->setPosition(CCPoint(100, 100));
        scene->addChild(behind);
        scene->addChild(scroll);
        director()->replaceScene(scene);
        frame();
        scroll->setSwaller(!c.swallowsBeforeEntering);  // no effect until it registers again
        tap(150, 150);
        EXPECT_EQ(c.expectedBehind, behind->began) << "swallows: " << c.swallowsBeforeEntering;
    }
}

TEST_F(ScrollViewTest, AViewRegistersAtTheTouchPriorityItIsGiven) {
    // A shield at -128 takes every touch it is offered; a list given a
    // priority ahead of it (before it enters, or while it runs) scrolls.
    struct Case {
        int priority;
        bool setWhileRunning;
        bool scrolls;
    };
    // Lower numbers are asked first: -129 comes before the shield at -128, while 0 comes after it
    // and never sees the drag.
    for (const Case c : {Case{-129, false, true}, Case{-129, true, true}, Case{0, false, false}}) {
        CCScene* scene = CCScene::create();
        auto* shield = new testsupport::TouchTakingLayer(-128);
        shield->autorelease();
        CCScrollView* scroll = CCScrollView::create(CCSize(200, 300), nullptr);
        scroll->setContentSize(CCSize(200, 1000));
        scroll->setPosition(CCPoint(100, 100));
        if (!c.setWhileRunning) scroll->setTouchPriority(c.priority);
        scene->addChild(shield);
        scene->addChild(scroll);
        director()->replaceScene(scene);
        frame();
        // No frame is stepped between this and the drag, so a running view has to take up its new
        // place at once.
        if (c.setWhileRunning) scroll->setTouchPriority(c.priority);
        EXPECT_EQ(c.priority, scroll->getTouchPriority());
        const CCPoint before = scroll->getContentOffset();
        touchBegin(0, 200, 150);
        // Ten steps of 20 make a drag of 200 points, sent in pieces because the move that passes
        // the threshold does not scroll by itself.
        for (int i = 1; i <= 10; ++i) touchMove(0, 200, 150 + 20.0f * i);
        touchEnd(0, 200, 350);
        EXPECT_EQ(c.scrolls, !samePoint(before, scroll->getContentOffset()))
                << "priority " << c.priority << (c.setWhileRunning ? ", set while running" : "");
    }
}

/// A headless frame: nothing of the container shows outside the view.
TEST_F(ScrollViewTest, ClippingDrawsNothingOutsideTheViewRectangle) {
    stage(CCSize(100, 100), CCSize(600, 900));
    view->setPosition(CCPoint(200, 300));
    view->addChild(CCLayerColor::create(ccColor4B{255, 255, 255, 255}, 600, 900));
    // Moves the container back by the view's own position, so the white layer covers 0 to 600
    // across and 0 to 900 up in the world. Each point sampled below lies on the layer, so a black
    // one can only come from clipping.
    view->setContentOffset(CCPoint(-200, -300));
    frame();

    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    const int height = pixels.height;
    const testsupport::Rgba8 white{255, 255, 255, 255};
    const testsupport::Rgba8 black{0, 0, 0, 255};
    // GL (x, y) is pixel (x, height - 1 - y) at one pixel per point.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 250, height - 1 - 350, white));
    // This point and the next lie just inside opposite corners of the view, which covers 200 to
    // 300 across and 300 to 400 up, so a clip that is too small shows as well as one that is too
    // large.
    EXPECT_TRUE(testsupport::pixelIs(pixels, 201, height - 1 - 301, white));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 298, height - 1 - 398, white));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 150, height - 1 - 350, black));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 350, height - 1 - 350, black));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 250, height - 1 - 450, black));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 250, height - 1 - 250, black));

    // The point at x 350 was black above and turns white now, which shows that the clip, not a gap
    // in the layer, kept it dark.
    view->setClippingToBounds(false);
    frame();
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    EXPECT_TRUE(testsupport::pixelIs(pixels, 350, height - 1 - 350, white))
        << "without clipping the container shows around the view";
}

/// Headless frames: a list inside a list draws within both windows, and the
/// outer one still clips what it draws after the inner one.
TEST_F(ScrollViewTest, AViewInsideAViewClipsToBothAndTheOuterClipHoldsAfterIt) {
    stage(CCSize(300, 300), CCSize(300, 300));  // at (100, 100): 100..400 both ways
    view->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 640, 960));
    CCScrollView* inner = CCScrollView::create(CCSize(200, 200), nullptr);
    inner->setPosition(CCPoint(-50, -50));  // 50..250 in the world
    inner->addChild(CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 640, 960));
    view->addChild(inner);
    // Added after the inner view and so drawn after it, while the outer clip should be back in
    // force.
    CCLayerColor* after = CCLayerColor::create(ccColor4B{0, 255, 0, 255}, 640, 40);
    after->setPosition(CCPoint(-100, 250));  // world y 350..390, x 0..640
    view->addChild(after);
    frame();

    testsupport::Frame pixels;
    ASSERT_TRUE(testsupport::readFrame(surface(), pixels));
    const int height = pixels.height;
    auto at = [&](int x, int y, testsupport::Rgba8 colour) {
        return testsupport::pixelIs(pixels, x, height - 1 - y, colour);
    };
    EXPECT_TRUE(at(120, 120, {0, 0, 255, 255})) << "inside both";
    EXPECT_TRUE(at(70, 70, {0, 0, 0, 255})) << "inside the inner view, outside the outer";
    EXPECT_TRUE(at(300, 300, {255, 0, 0, 255})) << "outer only";
    // This point is outside the inner view, so it would stay without green if the inner clip were
    // left on. The two points after it would turn green if the inner view had switched clipping
    // off instead of restoring the outer one.
    EXPECT_TRUE(at(380, 370, {0, 255, 0, 255})) << "drawn after the inner view, inside the outer";
    EXPECT_TRUE(at(500, 370, {0, 0, 0, 255})) << "drawn after the inner view, beyond the outer";
    EXPECT_TRUE(at(50, 370, {0, 0, 0, 255})) << "drawn after the inner view, left of the outer";
}

}  // namespace
