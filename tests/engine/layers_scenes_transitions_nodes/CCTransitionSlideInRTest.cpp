#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"

#include <gtest/gtest.h>

#include "actions/CCMoveBy.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "support/DirectorStage.h"

using namespace engine;

namespace {

/// A one-by-one touch layer that counts the touches it is offered.
class CountingLayer : public CCLayer {
public:
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// The tests marked  need the director to treat a CCTransitionScene as
// a transition (not entering the scene that follows it, not exiting the scene
// it covers), which it does not yet; they pass once it does.
class TransitionTest : public testsupport::DirectorStageTest {
protected:
    /// Runs the scene: the first one, or in place of the one running.
    void start(CCScene* scene) {
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        frame();
    }
    float width() { return director()->getWinSize().width; }
    /// Frames until the transition has handed over to its in scene.
    void runOut() { frames(0.4); }
};

TEST_F(TransitionTest, IncomingSceneStartsHalfAPointShortOfTheWindowWidthAndBothSlideLeft) {
    CCScene* a = CCScene::create();
    director()->runWithScene(a);
    frame();
    CCScene* b = CCScene::create();
    CCTransitionSlideInR* transition = CCTransitionSlideInR::create(0.2f, b);
    ASSERT_NE(nullptr, transition);
    EXPECT_EQ(a, transition->getOutScene());
    director()->pushScene(transition);
    frame();
    EXPECT_EQ(transition, director()->getRunningScene());
    EXPECT_FLOAT_EQ(width() - 0.5f, b->getPositionX());
    EXPECT_FLOAT_EQ(0.0f, a->getPositionX());

    frame(0.1);  // first step of the moves: progress 0
    frame(0.1);  // half way, eased out with rate 2: sqrt(0.5) of the distance
    EXPECT_NEAR((width() - 0.5f) * (1.0f - std::sqrt(0.5f)), b->getPositionX(), 0.01f);
    EXPECT_NEAR(-(width() - 0.5f) * std::sqrt(0.5f), a->getPositionX(), 0.01f);

    runOut();
    EXPECT_EQ(b, director()->getRunningScene());
    EXPECT_TRUE(b->getPosition().equals(CCPoint(0, 0)));
}

TEST_F(TransitionTest, TouchesDuringTheSlideAreDroppedAndDeliveredAfterIt) {
    CCScene* a = CCScene::create();
    CountingLayer* outLayer = CountingLayer::create();
    a->addChild(outLayer);
    director()->runWithScene(a);
    frame();
    CCScene* b = CCScene::create();
    CountingLayer* inLayer = CountingLayer::create();
    b->addChild(inLayer);
    director()->pushScene(CCTransitionSlideInR::create(0.2f, b));
    frame();
    frame();

    tap(100, 100);
    EXPECT_EQ(0, outLayer->began);
    EXPECT_EQ(0, inLayer->began);

    runOut();
    tap(100, 100);
    EXPECT_EQ(1, inLayer->began);
    EXPECT_EQ(0, outLayer->began);
}

TEST_F(TransitionTest, AfterPushTransitionAndPopTheOldSceneIsBackAtTheOriginWithItsState) {
    CCScene* a = CCScene::create();
    CCNode* child = CCNode::create();
    child->setTag(42);
    a->addChild(child);
    CCAction* move = child->runAction(CCMoveBy::create(100.0f, CCPoint(100, 0)));
    director()->runWithScene(a);
    frame();

    director()->pushScene(CCTransitionSlideInR::create(0.2f, CCScene::create()));
    frame();
    runOut();
    EXPECT_NE(a, director()->getRunningScene());

    director()->popScene();
    frame();
    EXPECT_EQ(a, director()->getRunningScene());
    EXPECT_TRUE(a->getPosition().equals(CCPoint(0, 0)));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FLOAT_EQ(1.0f, a->getScale());
    EXPECT_EQ(child, a->getChildByTag(42));
    EXPECT_EQ(move, child->getActionByTag(-1)) << "a pushed scene is not cleaned up";
}

TEST_F(TransitionTest, ReplacingThroughATransitionCleansTheOldSceneUp) {
    CCScene* a = CCScene::create();
    CCNode* child = CCNode::create();
    a->addChild(child);
    child->runAction(CCMoveBy::create(100.0f, CCPoint(100, 0)));
    child->retain();
    director()->runWithScene(a);
    frame();

    CCScene* b = CCScene::create();
    director()->replaceScene(CCTransitionSlideInR::create(0.2f, b));
    frame();
    runOut();
    EXPECT_EQ(b, director()->getRunningScene());
    EXPECT_EQ(nullptr, child->getActionByTag(-1));
    child->release();
}

TEST_F(TransitionTest, WithoutARunningSceneTheOutSceneIsANewEmptyScene) {
    CCScene* b = CCScene::create();
    CCTransitionSlideInR* transition = CCTransitionSlideInR::create(0.2f, b);
    ASSERT_NE(nullptr, transition);
    ASSERT_NE(nullptr, transition->getOutScene());
    EXPECT_NE(b, transition->getOutScene());
    EXPECT_EQ(0u, transition->getOutScene()->getChildrenCount());
    EXPECT_EQ(b, transition->getInScene());
    EXPECT_EQ(nullptr, CCTransitionSlideInR::create(0.2f, nullptr));
}

}  // namespace

namespace {

/// A scene with one child that runs a long move, as a window running an
/// action from the moment it is made; the test holds both.
struct MovingScene {
    MovingScene() {
        scene = CCScene::create();
        scene->retain();
        child = CCNode::create();
        child->retain();
        scene->addChild(child);
        child->runAction(CCMoveBy::create(100.0f, CCPoint(100, 0)));
    }
    ~MovingScene() {
        child->release();
        scene->release();
    }
    /// Whether the child's move is still filed.
    bool moving() const { return child->getActionByTag(-1) != nullptr; }
    CCScene* scene = nullptr;
    CCNode* child = nullptr;
};

// Each way a transition can end leaves nothing of it alive: the fixture's
// teardown counts every engine object. The incoming scene's action, kept
// alive by the action manager, held the node, and the node its scheduler.
TEST_F(TransitionTest, ATransitionDroppedBeforeItRunsCleansUpItsInScene) {
    for (bool pushed : {false, true}) {
        SCOPED_TRACE(pushed ? "pushed, then popped" : "replaced, then replaced again");
        MovingScene a;
        start(a.scene);
        MovingScene b;
        if (pushed) {
            director()->pushScene(CCTransitionSlideInR::create(0.2f, b.scene));
            director()->popScene();
        } else {
            director()->replaceScene(CCTransitionSlideInR::create(0.2f, b.scene));
            director()->replaceScene(CCScene::create());
        }
        EXPECT_FALSE(b.moving()) << "the in scene that never ran is cleaned up";
        frame();
        EXPECT_EQ(pushed, a.moving()) << "the out scene is cleaned up only when it was replaced";
        EXPECT_FALSE(b.scene->isRunning());
    }
}

TEST_F(TransitionTest, ATransitionCutShortByAnotherSceneChangeCleansUpWhatIsDropped) {
    enum class Way { ReplacedByAScene, PushedThenReplacedByAScene, ReplacedByAnotherTransition };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"a replacing transition, then a scene", Way::ReplacedByAScene},
                 {"a pushed transition, then a scene", Way::PushedThenReplacedByAScene},
                 {"a replacing transition, then another transition", Way::ReplacedByAnotherTransition}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pushed = c.way == Way::PushedThenReplacedByAScene;
        MovingScene a;
        start(a.scene);
        MovingScene b;
        if (pushed)
            director()->pushScene(CCTransitionSlideInR::create(0.2f, b.scene));
        else
            director()->replaceScene(CCTransitionSlideInR::create(0.2f, b.scene));
        frame();
        frame(0.1);
        frame(0.05);  // half way
        CCScene* next = CCScene::create();
        if (c.way == Way::ReplacedByAnotherTransition) {
            director()->replaceScene(CCTransitionSlideInR::create(0.2f, next));
            frame();
            // The first transition stops where it is; the second one runs to its end.
            runOut();
        } else {
            director()->replaceScene(next);
            frame();
        }
        EXPECT_EQ(next, director()->getRunningScene());
        EXPECT_TRUE(next->isRunning());
        EXPECT_FALSE(b.scene->isRunning()) << "the in scene exits";
        EXPECT_FALSE(b.moving());
        EXPECT_FALSE(a.scene->isRunning());
        // Under a pushed transition the old scene stays on the stack, whole.
        EXPECT_EQ(pushed, a.moving());
        if (pushed) {
            director()->popScene();
            frame();
            EXPECT_EQ(a.scene, director()->getRunningScene());
            EXPECT_TRUE(a.scene->getPosition().equals(CCPoint(0, 0)));
            EXPECT_TRUE(a.scene->isVisible());
        }
    }
}

TEST_F(TransitionTest, ATransitionPoppedMidSlideGivesBackTheOldSceneRunningAtTheOrigin) {
    MovingScene a;
    CountingLayer* layer = CountingLayer::create();
    a.scene->addChild(layer);
    director()->runWithScene(a.scene);
    frame();
    MovingScene b;
    director()->pushScene(CCTransitionSlideInR::create(0.2f, b.scene));
    frame();
    frame(0.1);
    frame(0.05);
    EXPECT_LT(a.scene->getPositionX(), -1.0f) << "the old scene is sliding out";

    director()->popScene();
    frame();
    EXPECT_EQ(a.scene, director()->getRunningScene());
    EXPECT_TRUE(a.scene->isRunning());
    EXPECT_TRUE(a.scene->getPosition().equals(CCPoint(0, 0)));
    EXPECT_TRUE(a.scene->isVisible());
    EXPECT_FALSE(b.scene->isRunning());
    EXPECT_FALSE(b.moving());
    // The old scene runs on: its action moves its child, its layer takes touches.
    ASSERT_TRUE(a.moving());
    const float x = a.child->getPositionX();
    frame(1.0);
    EXPECT_GT(a.child->getPositionX(), x);
    tap(100, 100);
    EXPECT_EQ(1, layer->began);
}

// The fixture's teardown ends the director and checks that nothing is left alive.
TEST_F(TransitionTest, DirectorEndingMidSlideLeavesNothingAlive) {
    director()->runWithScene(CCScene::create());
    frame();
    director()->pushScene(CCTransitionSlideInR::create(0.2f, CCScene::create()));
    frame();
    frame(0.05);
}

}  // namespace
