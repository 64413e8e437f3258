/*
 * Tests menus and their items by sending touches through the director's stage, or by calling the
 * menu's touch methods directly when the return value matters. The shared fixture puts one item at
 * the window centre, and its handler and sound recorder write to one log, so the order of call and
 * click can be checked. Fake scroll views stand in for the lists a menu may sit in. Later fixtures
 * reuse that stage for sprite and image items, where the press animation needs frames to pass
 * before the scale is read.
 */
#include "menu_nodes/CCMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "menu_nodes/CCScrollViewProtocol.h"
#include "menu_nodes/MenuSd.h"
#include "support/CallRecorder.h"
#include "support/DirectorStage.h"
#include "support/TapSoundRecorder.h"
#include "support/TestImages.h"
#include "touch_dispatcher/CCTouch.h"

using namespace engine;
using testsupport::CallRecorder;

namespace {

/// Stands in for an enclosing scroll view: a visible rectangle and the flag
/// a drag past its threshold raises.
class FakeScrollView : public CCNode, public CCScrollViewProtocol {
public:
    static FakeScrollView* create() {
        auto* view = new FakeScrollView();
        view->init();
        view->autorelease();
        return view;
    }
    // Both answers come straight from public fields, so a test can move the rectangle or raise the
    // drag flag between two touch events.
    CCRect getViewRect() override { return viewRect; }
    bool isTouchMoved() const override { return touchMoved; }

    // Far larger than the window by default, so the view clips nothing until a test narrows it.
    CCRect viewRect{0, 0, 10000, 10000};
    bool touchMoved = false;
};

/// Sets a flag when destroyed; hung on an item as its user object to see the
/// item go.
class DestroyFlag : public CCObject {
public:
    // The flag is borrowed: it must outlive this object, which writes to it on destruction.
    explicit DestroyFlag(bool* flag) : flag_(flag) {}
    ~DestroyFlag() override { *flag_ = true; }

private:
    bool* flag_;
};

/// A running scene holding [wrapper ->] menu -> one 100 x 40 item at the
/// menu's origin (the window centre).
class MenuTest : public testsupport::DirectorStageTest {
protected:
    // The base set-up comes first because the centre is computed from the director's window size.
    // Recorder and handler get the same log, which is what makes their order visible.
    void SetUp() override {
        DirectorStageTest::SetUp();
        player.log = &log;
        handler = new CallRecorder(&log, "handler");
        center = CCPoint(director()->getWinSize().width / 2, director()->getWinSize().height / 2);
    }
    // The handler is created with new, so the fixture owns a reference and gives it up before the
    // base class tears the stage down.
    void TearDown() override {
        handler->release();
        DirectorStageTest::TearDown();
    }

    /// Builds the scene around `item` (a plain item when null) and runs it;
    /// the menu goes into `holder` (default: `wrapper`), itself inside
    /// `wrapper` when both are given.
    void stage(CCMenuItem* item = nullptr, CCNode* wrapper = nullptr, CCNode* holder = nullptr) {
        // The default item is 100 x 40 and sits centred on the menu's origin, so it reaches 50
        // points to each side and 20 up and down. The edge tests depend on these numbers.
        if (!item) {
            item = CCMenuItem::create(handler, CallRecorder::kCallO);
            item->setContentSize(CCSize(100, 40));
        }
        this->item = item;
        // The item list is variadic, and the null pointer ends it.
        menu = CCMenu::create(item, nullptr);
        CCScene* scene = CCScene::create();
        if (wrapper) {
            scene->addChild(wrapper);
            (holder ? holder : wrapper)->addChild(menu);
        } else {
            scene->addChild(menu);
        }
        director()->runWithScene(scene);
        // One frame lets the director take up the scene, so that touches sent afterwards reach the
        // menu.
        frame();
    }

    /// A touch object at a GL point, for calling the menu directly.
    CCTouch* touchAt(const CCPoint& point, int id = 5) {
        // The default id 5 differs from the ids 0 and 1 that the tests use for simulated fingers.
        // Touch info counts y from the top of the window, hence the flip: a GL point 100 above the
        // bottom becomes height - 100.
        auto* touch = new CCTouch();
        touch->autorelease();
        touch->setTouchInfo(id, point.x, director()->getWinSize().height - point.y);
        return touch;
    }

    std::vector<std::string> log;
    testsupport::TapSoundRecorder player;
    CallRecorder* handler = nullptr;
    CCPoint center;
    CCMenu* menu = nullptr;
    CCMenuItem* item = nullptr;
};

// Items get rising z-orders in the order they are passed, so the second one has 1. A menu created
// without items is valid and simply has no children.
TEST_F(MenuTest, InitialisesAsACentredWindowSizedLayerAtPriorityZero) {
    CCMenuItem* second = CCMenuItem::create();
    menu = CCMenu::create(CCMenuItem::create(), second, nullptr);
    EXPECT_EQ(0, menu->getTouchPriority());
    EXPECT_EQ(kCCTouchesOneByOne, menu->getTouchMode());
    EXPECT_TRUE(menu->isTouchEnabled());
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(menu->getContentSize().equals(director()->getWinSize()));
    EXPECT_TRUE(menu->getPosition().equals(center));
    EXPECT_EQ(1, second->getZOrder());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    EXPECT_EQ(0u, CCMenu::create()->getChildrenCount());
}

TEST_F(MenuTest, TapCallsTheHandlerThenPlaysTheClick) {
    stage();
    // One point inside the item's right and bottom edges (50 and 20 from the centre).
    tap(center.x + 49, center.y - 19);
    EXPECT_EQ((std::vector<std::string>{"handler", "sound:click.mp3"}), log);
    ASSERT_EQ(1, handler->count());
    EXPECT_EQ(item, handler->arguments[0]);
}

// One point past the right edge, then one past the top edge. The direct call shows that the menu
// declines the touch and does not merely ignore it.
TEST_F(MenuTest, TapOutsideEveryItemIsNotClaimed) {
    stage();
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(CCPoint(center.x + 51, center.y)), nullptr));
    tap(center.x, center.y + 21);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, DisabledItemIsSkippedAndActivatesNothing) {
    stage();
    item->setEnabled(false);
    tap(center.x, center.y);
    EXPECT_EQ(nullptr, menu->itemForTouch(touchAt(center)));
    // Called directly to show that the item itself refuses while disabled, not just the menu's
    // search for an item.
    item->activate();
    EXPECT_TRUE(log.empty()) << "no handler and no click";
}

// The click belongs to the item's activation and does not depend on a handler being set. These
// items are never put on a stage, since activate() needs no touch.
TEST_F(MenuTest, ItemWithoutTargetStillClicksWithItsOwnOrTheDefaultSound) {
    CCMenuItem* plain = CCMenuItem::create();
    plain->activate();
    plain->setSoundFile("tap.wav");
    plain->activate();
    plain->setSoundFile("");
    plain->activate();
    EXPECT_EQ((std::vector<std::string>{"click.mp3", "tap.wav", "click.mp3"}), player.played);
}

// The menu follows one touch at a time. The second finger is tried twice, by a direct call that
// shows the refusal and through the dispatcher, where its release must neither activate the item
// nor end the first finger's tracking.
TEST_F(MenuTest, SecondFingerIsRefusedWhileOneIsTracked) {
    stage();
    touchBegin(0, center.x, center.y);
    EXPECT_EQ(kCCMenuStateTrackingTouch, menu->getState());
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(center), nullptr));
    touchBegin(1, center.x, center.y);
    touchEnd(1, center.x, center.y);
    EXPECT_EQ(0, handler->count()) << "the second finger's release is not the menu's";
    touchEnd(0, center.x, center.y);
    EXPECT_EQ(1, handler->count());
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, DraggingOffTheItemUnselectsItAndActivatesNothing) {
    stage();
    touchBegin(0, center.x, center.y);
    touchMove(0, center.x + 200, center.y);
    EXPECT_FALSE(item->isSelected());
    touchEnd(0, center.x + 200, center.y);
    EXPECT_EQ(0, handler->count());
}

TEST_F(MenuTest, ItemOutsideAnEnclosingScrollViewsRectangleIsNotSelected) {
    FakeScrollView* scroll = FakeScrollView::create();
    scroll->viewRect = CCRect(0, 0, center.x, center.y * 2);  // left half of the window
    stage(nullptr, scroll);
    // The touch is 10 points right of the centre: inside the item, which reaches to +50, but
    // outside the view, whose right edge is the centre line.
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(center + CCPoint(10, 0)), nullptr));
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    EXPECT_FALSE(item->isSelected());
    tap(center.x - 10, center.y);  // inside both the item and the view
    EXPECT_EQ(1, handler->count());
}

TEST_F(MenuTest, EveryEnclosingScrollViewIsChecked) {
    FakeScrollView* outer = FakeScrollView::create();
    FakeScrollView* inner = FakeScrollView::create();
    outer->viewRect = CCRect(0, 0, 1, 1);
    outer->addChild(inner);
    stage(nullptr, outer);
    tap(center.x, center.y);
    EXPECT_EQ(0, handler->count());
}

// The flag is up only during the move and down again before the release, so the menu has to
// remember that a drag took place. The last tap shows that this memory does not carry over to the
// next touch.
TEST_F(MenuTest, DragOfTheEnclosingScrollViewCancelsTheActivation) {
    FakeScrollView* scroll = FakeScrollView::create();
    stage(nullptr, scroll);
    touchBegin(0, center.x, center.y);
    scroll->touchMoved = true;  // the list passed its move threshold
    touchMove(0, center.x, center.y + 5);
    scroll->touchMoved = false;
    touchEnd(0, center.x, center.y + 5);
    EXPECT_EQ(0, handler->count());
    EXPECT_FALSE(item->isSelected());

    tap(center.x, center.y);
    EXPECT_EQ(1, handler->count()) << "the next plain tap activates";
}

TEST_F(MenuTest, LeavingTheStageMidDragForgetsTheDrag) {
    FakeScrollView* scroll = FakeScrollView::create();
    stage(nullptr, scroll);
    touchBegin(0, center.x, center.y);
    scroll->touchMoved = true;
    touchMove(0, center.x, center.y);
    scroll->touchMoved = false;

    // The parent's reference goes away on removal, so the test holds one until the menu has been
    // added to the scroll view again.
    menu->retain();
    // Removed without cleanup, so the reset of selection, state and remembered drag must come from
    // leaving the stage.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    scroll->addChild(menu);
    menu->release();
    touchEnd(0, center.x, center.y);  // no longer the menu's touch

    tap(center.x, center.y);
    EXPECT_EQ(1, handler->count());
}

TEST_F(MenuTest, RemovingTheSelectedItemWhileTrackingActivatesNothing) {
    stage();
    touchBegin(0, center.x, center.y);
    // The fixture's item pointer may dangle after this, so the checks below look only at the
    // handler and the menu.
    menu->removeChild(item, true);
    touchEnd(0, center.x, center.y);
    EXPECT_EQ(0, handler->count());
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
}

// A window that rebuilds its buttons on a server reply empties the menu while
// a finger may be down on one of them: the freed item must not be reached by
// the touch's move or end.
TEST_F(MenuTest, EmptyingTheMenuWhileTrackingDropsTheSelection) {
    // The function pointer lets one test body run against each way of emptying a menu; lambdas
    // without captures convert to it.
    struct Case {
        const char* name;
        void (*empty)(CCMenu*);
    };
    const Case cases[] = {
        {"removeAllChildren", [](CCMenu* m) { m->removeAllChildren(); }},
        {"with cleanup", [](CCMenu* m) { m->removeAllChildrenWithCleanup(true); }},
        {"without cleanup", [](CCMenu* m) { m->removeAllChildrenWithCleanup(false); }},
        {"removeChildByTag", [](CCMenu* m) { m->removeChildByTag(4, true); }},
    };
    stage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears out the item left from stage() on the first pass, so the new item is the menu's
        // only child.
        menu->removeAllChildren();
        item = CCMenuItem::create(handler, CallRecorder::kCallO);
        item->setContentSize(CCSize(100, 40));
        // Matches the tag that the removeChildByTag case looks for.
        item->setTag(4);
        menu->addChild(item);
        bool destroyed = false;
        auto* watch = new DestroyFlag(&destroyed);
        item->setUserObject(watch);
        // The item now holds the only reference to the watch, so the flag is set exactly when the
        // item lets go of it.
        watch->release();
        frame();  // the autorelease pool lets go of the item

        touchBegin(0, center.x, center.y);
        ASSERT_EQ(kCCMenuStateTrackingTouch, menu->getState());
        c.empty(menu);
        EXPECT_TRUE(destroyed) << "the menu held the only reference to the item";
        // These events arrive after the item has been destroyed; a pointer to it kept in the menu
        // would be used here.
        touchMove(0, center.x + 1, center.y);
        touchEnd(0, center.x + 1, center.y);
        EXPECT_EQ(0, handler->count());
        EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    }
}

TEST_F(MenuTest, InvisibleMenuOrAncestorMakesItemsUnselectable) {
    CCNode* grandparent = CCNode::create();
    CCNode* parent = CCNode::create();
    grandparent->addChild(parent);
    // Nested two deep, so hiding the grandparent while the parent stays visible shows that the
    // check climbs past the direct parent.
    stage(nullptr, grandparent, parent);

    grandparent->setVisible(false);
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(center), nullptr));
    grandparent->setVisible(true);
    menu->setVisible(false);
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(center), nullptr));
    menu->setVisible(true);
    EXPECT_TRUE(menu->ccTouchBegan(touchAt(center), nullptr));
    // The accepted touch is cancelled to bring the menu back to rest: the item loses its selection
    // and the handler stays silent.
    menu->ccTouchCancelled(touchAt(center), nullptr);
    EXPECT_EQ(0, handler->count());
    EXPECT_FALSE(item->isSelected());
}

}  // namespace

namespace {

/// Press scale of sprite items, stepped by the director's action manager.
class MenuItemSpriteTest : public MenuTest {
protected:
    // A bare sized node is enough as an image, because these tests read only size, position, scale
    // and visibility.
    static CCNode* image(float size) {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(size, size));
        return node;
    }
};

// The item takes its size from the normal image and centres the image in itself, at (30, 30) for a
// size of 60. Scaling is animated, so frames must run before the pressed value of 0.8 and the
// final 1.0 are reached; 0.2 seconds covers either animation.
TEST_F(MenuItemSpriteTest, PressShrinksTheNormalImageAndReleaseGrowsItBack) {
    CCNode* normal = image(60);
    CCMenuItemSprite* sprite = CCMenuItemSprite::create(normal, nullptr, handler, CallRecorder::kCallO);
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(60, 60)));
    EXPECT_TRUE(normal->getPosition().equals(CCPoint(30, 30)));
    stage(sprite);

    touchBegin(0, center.x, center.y);
    frames(0.2);
    EXPECT_FLOAT_EQ(0.8f, normal->getScale());
    touchEnd(0, center.x, center.y);
    EXPECT_FLOAT_EQ(0.8f, normal->getScale()) << "jumps to 0.8 on release";
    frames(0.2);
    EXPECT_FLOAT_EQ(1.0f, normal->getScale());
    EXPECT_EQ(1, handler->count());
}

// A selected image replaces the press scale: it appears at full size while the normal one is
// hidden. Calling selected() and unselected() directly leaves touch handling out of it.
TEST_F(MenuItemSpriteTest, SelectedImageShowsWhilePressedAndDisabledImageWhileDisabled) {
    CCNode* normal = image(60);
    CCNode* selected = image(60);
    CCNode* disabled = image(60);
    CCMenuItemSprite* sprite = CCMenuItemSprite::create(normal, selected, disabled);
    stage(sprite);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_TRUE(selected->getPosition().equals(normal->getPosition()));

    sprite->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FLOAT_EQ(1.0f, selected->getScale());
    sprite->unselected();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());

    sprite->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    // Taken away while the item is still disabled, so the fallback to the normal image must happen
    // at once and not at the next change of state.
    sprite->setDisabledImage(nullptr);
    EXPECT_TRUE(normal->isVisible()) << "without a disabled image the normal one shows";
}

TEST_F(MenuItemSpriteTest, PressScaleOffOnlySwitchesImages) {
    CCNode* normal = image(60);
    CCMenuItemSprite* sprite = CCMenuItemSprite::create(normal, nullptr);
    sprite->setIsScale(false);
    stage(sprite);
    touchBegin(0, center.x, center.y);
    frames(0.2);
    touchEnd(0, center.x, center.y);
    EXPECT_FLOAT_EQ(1.0f, normal->getScale());
}

}  // namespace

namespace {

// Adds nothing to the menu fixture; it only gives the image tests a suite name of their own.
class MenuItemImageTest : public MenuTest {};

TEST_F(MenuItemImageTest, StartsEmptyAndTakesItsSizeFromTheNormalFrame) {
    CCMenuItemImage* image = CCMenuItemImage::create();
    EXPECT_EQ(nullptr, image->getNormalImage());
    EXPECT_TRUE(image->getIsScale());
    EXPECT_TRUE(image->isEnabled());

    testsupport::Bytes rgba = testsupport::solidRgba(64, 32, 200, 100, 50, 255);
    auto* picture = new CCImage();
    ASSERT_TRUE(picture->initWithImageData(rgba.data(), static_cast<int>(rgba.size()),
                                           CCImage::kFmtRawData, 64, 32, 8));
    auto* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(picture));
    // The test gives up its references to the picture here and to the texture further down. The
    // frames are still needed after that, so they must keep the texture alive themselves.
    picture->release();
    image->setNormalSpriteFrame(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 64, 32)));
    image->setSelectedSpriteFrame(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 64, 32)));
    // A null frame is accepted and leaves the item without a disabled image.
    image->setDisabledSpriteFrame(nullptr);
    texture->release();

    EXPECT_TRUE(image->getContentSize().equals(CCSize(64, 32)));
    // The images are children of the item under fixed tags, 1 for normal and 2 for selected.
    EXPECT_EQ(image->getNormalImage(), image->getChildByTag(1));
    EXPECT_EQ(image->getSelectedImage(), image->getChildByTag(2));
    image->setTarget(handler, CallRecorder::kCallO);
    stage(image);
    // Inside the 64 x 32 item, which reaches 32 and 16 points from the centre, so the tap succeeds
    // only if the size came from the frame.
    tap(center.x + 30, center.y + 15);
    EXPECT_EQ(1, handler->count());
}

}  // namespace
