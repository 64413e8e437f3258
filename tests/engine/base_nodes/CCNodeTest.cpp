/*
 * Exercises the scene graph node: its transforms, child list, drawing order, stage events, and the
 * actions and timers tied to it. Most cases build trees of probe nodes that write draws and events
 * into a shared log, drive them by calling the stage methods, visit() or the frame driver by hand,
 * and compare the log. A node's actions and timers move on only between onEnter() and onExit(), so
 * cases that enter a node also make it exit. The cases at the end run under a real director, where
 * whole frames do the stepping.
 */
#include "base_nodes/CCNode.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "base_nodes/CCCamera.h"
#include "base_nodes/CCGridBase.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "kazmath/GL/matrix.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/CCGLProgram.h"
#include "touch_dispatcher/CCTouch.h"
#include "support/ActionTestKit.h"
#include "support/AssertRecorder.h"
#include "support/LeakCheckedDirectorTest.h"
#include "support/LogCapture.h"
#include "support/ObjectLeakCheck.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::ProbeAction;

namespace {

/// Logs its draws and stage events as "<name>" / "<name>.<event>", and keeps
/// the model-view matrix it was drawn with.
class ProbeNode : public CCNode {
public:
    // The log is borrowed and has to outlive the node. The name must not contain a dot, because
    // draws() tells draws from events by it.
    ProbeNode(std::vector<std::string>* log, std::string name)
        : m_log(log), m_name(std::move(name)) {}

    void draw() override {
        // Reads the matrix in force during the draw; by the time visit() returns it is no longer
        // the current one.
        kmGLGetMatrix(KM_GL_MODELVIEW, &drawnWith);
        m_log->push_back(m_name);
    }
    void onEnter() override {
        // The base call passes the event on to the children, so logging after it puts their
        // entries ahead of the node's own.
        CCNode::onEnter();
        m_log->push_back(m_name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        CCNode::onEnterTransitionDidFinish();
        m_log->push_back(m_name + ".entered");
    }
    void onExitTransitionDidStart() override {
        // Logged before the base call, so on the way out the node's entry comes ahead of those of
        // its children.
        m_log->push_back(m_name + ".exiting");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(m_name + ".exit");
        CCNode::onExit();
    }
    void cleanup() override {
        // Also ahead of the base call, so a parent's cleanup is logged before its children's.
        m_log->push_back(m_name + ".cleanup");
        CCNode::cleanup();
    }

    // Timer callback. The number of entries tells how often it fired.
    void tick(float dt) { ticks.push_back(dt); }

    kmMat4 drawnWith;
    std::vector<float> ticks;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// The scheduler takes a selector of the general type, so the cast is needed. It fits ProbeNode
// targets only, because tick() writes to members of that class.
const ScheduleSelector kTick = static_cast<ScheduleSelector>(&ProbeNode::tick);

// Leak-checked fixture with its own frame driver, so that nodes can be stepped without a director.
// Nodes made by probe() use the driver's services, while plain ones from CCNode::create() are for
// cases that need no stepping.
class NodeTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        // Drops the matrix stacks, so a matrix left over from an earlier test cannot shift what
        // the probes record.
        kmGLFreeAll();
        driver = std::make_unique<FrameDriver>();
    }
    void TearDown() override {
        // The driver goes before the base teardown runs, in the reverse order of SetUp().
        driver.reset();
        ObjectLeakTest::TearDown();
    }

    /// Autoreleased probe on the test's scheduler and action manager.
    ProbeNode* probe(const std::string& name) {
        // The creating reference is handed to the pool. A case that needs the node beyond a pool
        // drain has to retain it.
        auto* node = new ProbeNode(&log, name);
        node->autorelease();
        return driver->adopt(node);
    }

    /// Only the entries of `log` that have no event suffix (the draws).
    std::vector<std::string> draws() const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            // Events have the form "name.event", so an entry without a dot is a draw.
            if (entry.find('.') == std::string::npos) out.push_back(entry);
        }
        return out;
    }

    std::unique_ptr<FrameDriver> driver;
    std::vector<std::string> log;
};

// Rotation and skew go through sines and tangents, so points are compared with a small tolerance.
// The text tells which of several checks in a case has failed.
void expectPointNear(const CCPoint& expected, const CCPoint& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
}

// Transforms ------------------------------------------------------------------

struct TransformCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    CCPoint position;
    CCPoint anchor;
    CCSize size;
    // When set, the position places the lower left corner instead of the anchor.
    bool ignoreAnchor;
    float scaleX, scaleY;
    float rotation;
    float skewX, skewY;
    CCPoint nodePoint;    // a point in the node's space...
    CCPoint parentPoint;  // ...and where it lands in the parent's space
};

// Joins the node fixture with a row of the table below, so each row runs as a test of its own.
class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsNodePointIntoParentSpace) {
    const TransformCase& c = GetParam();
    CCNode* node = CCNode::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);

    const CCPoint mapped = __CCPointApplyAffineTransform(c.nodePoint, node->nodeToParentTransform());
    // This checks against a number worked out by hand. The inverse below is only checked against
    // this result, so alone it would not notice an error that both directions share.
    expectPointNear(c.parentPoint, mapped, "node to parent");
    // The inverse brings it back.
    const CCPoint back = __CCPointApplyAffineTransform(mapped, node->parentToNodeTransform());
    expectPointNear(c.nodePoint, back, "parent to node");
}

// Worked rows: scaling by 2 about the anchor takes (100, 100), which lies 50 from the anchor on
// each axis, to 100 + 50 × 2 = 200. Turning by 180 degrees takes (0, 0), which lies at (-50, -50)
// from the anchor, to (50, 50) beyond the position (50, 50), so to (100, 100). For the last row
// (50, 60) lies at (0, 10) from the anchor, and a 45 degree skew moves it sideways by its height,
// to (10, 10).
const TransformCase kTransformCases[] = {
    {"IgnoredAnchorPutsLowerLeftAtPosition", {0, 0}, {0.5f, 0.5f}, {100, 100}, true, 1, 1, 0, 0, 0,
     {0, 0}, {0, 0}},
    {"AnchorCentresNodeOnPosition", {0, 0}, {0.5f, 0.5f}, {100, 100}, false, 1, 1, 0, 0, 0,
     {0, 0}, {-50, -50}},
    {"ScaleIsAboutTheAnchor", {100, 100}, {0.5f, 0.5f}, {100, 100}, false, 2, 2, 0, 0, 0,
     {100, 100}, {200, 200}},
    {"ScaleAxesApart", {0, 0}, {0, 0}, {10, 10}, false, 2, 3, 0, 0, 0, {1, 1}, {2, 3}},
    {"RotationIsClockwise", {0, 0}, {0, 0}, {0, 0}, false, 1, 1, 90, 0, 0, {10, 0}, {0, -10}},
    {"RotationIsAboutTheAnchor", {50, 50}, {0.5f, 0.5f}, {100, 100}, false, 1, 1, 180, 0, 0,
     {0, 0}, {100, 100}},
    {"SkewXShearsAlongX", {0, 0}, {0, 0}, {0, 0}, false, 1, 1, 0, 45, 0, {0, 10}, {10, 10}},
    {"SkewYShearsAlongY", {0, 0}, {0, 0}, {0, 0}, false, 1, 1, 0, 0, 45, {10, 0}, {10, 10}},
    {"SkewIsAboutTheAnchor", {0, 0}, {0.5f, 0.5f}, {100, 100}, false, 1, 1, 0, 45, 0, {50, 60},
     {10, 10}},
};

// The last argument names the tests after their rows instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, NodeTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, AnchorInPointsFollowsContentSize) {
    CCNode* node = CCNode::create();
    node->setAnchorPoint(CCPoint(0.5f, 0.25f));
    node->setContentSize(CCSize(200, 40));
    // The anchor was set while the size was still zero, so resizing has to work out the point
    // again: 0.5 × 200 and 0.25 × 40.
    expectPointNear(CCPoint(100, 10), node->getAnchorPointInPoints(), "after resize");
    node->setAnchorPoint(CCPoint(1, 1));
    expectPointNear(CCPoint(200, 40), node->getAnchorPointInPoints(), "after new anchor");
}

TEST_F(NodeTest, WorldTransformComposesAncestors) {
    CCNode* root = CCNode::create();
    root->setPosition(100, 0);
    root->setScale(2);
    CCNode* child = CCNode::create();
    child->setPosition(10, 10);
    root->addChild(child);

    // The root's scale also applies to the child's position: 100 + 2 × 10 = 120 across and 2 × 10
    // = 20 up.
    expectPointNear(CCPoint(120, 20), child->convertToWorldSpace(CCPoint(0, 0)), "child origin");
    expectPointNear(CCPoint(122, 20), child->convertToWorldSpace(CCPoint(1, 0)), "scaled by root");
    expectPointNear(CCPoint(1, 0), child->convertToNodeSpace(CCPoint(122, 20)), "and back");

    // A transform change after the first query is picked up.
    root->setPositionX(0);
    // Without its offset the root leaves 2 × 10 = 20. A transform or inverse kept from the queries
    // above would still give the old points.
    expectPointNear(CCPoint(20, 20), child->convertToWorldSpace(CCPoint(0, 0)), "after move");
    expectPointNear(CCPoint(0, 0), child->convertToNodeSpace(CCPoint(20, 20)), "inverse after move");
}

TEST_F(NodeTest, BoundingBoxIsContentRectInParentSpace) {
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(100, 50));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(10, 20);
    node->setScale(2);
    // Scaled, the content is 200 by 100 with its middle at (10, 20), so the corner lies at 10 -
    // 100 = -90 and 20 - 50 = -30.
    const CCRect box = node->boundingBox();
    EXPECT_FLOAT_EQ(-90, box.origin.x);
    EXPECT_FLOAT_EQ(-30, box.origin.y);
    EXPECT_FLOAT_EQ(200, box.size.width);
    EXPECT_FLOAT_EQ(100, box.size.height);
}

TEST_F(NodeTest, PositionSettersGoThroughTheVirtualSetter) {
    // Sees each position that arrives at the virtual setter. The using line brings back the
    // two-number overload, which the override would otherwise hide.
    struct Recorder : CCNode {
        void setPosition(const CCPoint& p) override {
            seen.push_back(p);
            CCNode::setPosition(p);
        }
        using CCNode::setPosition;
        std::vector<CCPoint> seen;
    };
    auto* node = new Recorder();
    node->setPosition(1, 2);
    node->setPositionX(5);
    node->setPositionY(7);
    // Each setter arrives exactly once, and the one-axis setters pass the other axis unchanged:
    // (1, 2), then (5, 2), then (5, 7).
    ASSERT_EQ(3u, node->seen.size());
    expectPointNear(CCPoint(5, 7), node->seen.back(), "last");
    expectPointNear(CCPoint(5, 2), node->seen[1], "x only");
    node->release();
}

// Children --------------------------------------------------------------------

TEST_F(NodeTest, AddChildSetsParentZOrderAndTag) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->addChild(child, 3, 42);
    EXPECT_EQ(parent, child->getParent());
    EXPECT_EQ(3, child->getZOrder());
    EXPECT_EQ(42, child->getTag());
    EXPECT_EQ(child, parent->getChildByTag(42));
    EXPECT_EQ(nullptr, parent->getChildByTag(7));
    EXPECT_EQ(1u, parent->getChildrenCount());
    // The other reference is the pool's.
    EXPECT_EQ(2u, child->retainCount()) << "the parent retains its child";
}

TEST_F(NodeTest, ChildWithAParentIsRefused) {
    // Collects the assertion messages, so the refused calls can be counted.
    testsupport::AssertRecorder asserts;
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    CCNode* child = CCNode::create();
    first->addChild(child);
    second->addChild(child);
    // A node cannot be its own child either; together with the call above that makes two messages.
    first->addChild(first);
    EXPECT_EQ(first, child->getParent());
    EXPECT_EQ(0u, second->getChildrenCount());
    EXPECT_EQ(1u, first->getChildrenCount());
    EXPECT_EQ(2u, asserts.messages().size());
}

TEST_F(NodeTest, RemovingWhatIsNotThereChangesNothing) {
    CCNode* parent = CCNode::create();
    CCNode* stranger = CCNode::create();
    parent->removeChild(stranger);  // no children array yet
    parent->addChild(CCNode::create(), 0, 1);
    parent->removeChild(stranger);
    parent->removeChildByTag(99);
    // Has no parent to be removed from.
    stranger->removeFromParent();
    EXPECT_EQ(1u, parent->getChildrenCount());
    // Still the pool's reference alone, so none of the calls released a node that was not held.
    EXPECT_EQ(1u, stranger->retainCount());
}

TEST_F(NodeTest, RemoveChildByTagRemovesOnlyTheFirstMatch) {
    CCNode* parent = CCNode::create();
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    parent->addChild(a, 0, 5);
    parent->addChild(b, 0, 5);
    // Both children carry tag 5; the one added first goes and the other can still be found.
    parent->removeChildByTag(5);
    EXPECT_EQ(nullptr, a->getParent());
    EXPECT_EQ(b, parent->getChildByTag(5));
}

TEST_F(NodeTest, DestroyedParentDetachesChildrenWithoutExit) {
    auto* parent = probe("parent");
    // The extra reference lets the case choose the moment of destruction. The child gets one too,
    // so that it can be examined after its parent is gone.
    parent->retain();
    ProbeNode* child = probe("child");
    child->retain();
    parent->addChild(child);
    parent->onEnter();
    log.clear();

    parent->release();  // the pool still holds one reference
    // Drains the last reference, which destroys the parent here.
    testsupport::drainPoolsAndCountLiveObjects();
    EXPECT_EQ(nullptr, child->getParent());
    EXPECT_TRUE(log.empty()) << "children of a destroyed node get no stage events";
    EXPECT_TRUE(child->isRunning());
    // Nobody told the child to leave, so it still counts as running and has to exit by hand before
    // its last reference goes.
    child->onExit();
    child->release();
}

// Drawing order -----------------------------------------------------------------

TEST_F(NodeTest, VisitDrawsNegativeZBeforeParentThenTheRestInZOrder) {
    ProbeNode* parent = probe("parent");
    parent->addChild(probe("z1"), 1);
    parent->addChild(probe("z-1"), -1);
    parent->addChild(probe("z0"), 0);
    parent->addChild(probe("z-2"), -2);

    // Sorting is lazy: until the next visit the array keeps insertion order.
    EXPECT_EQ(1, static_cast<CCNode*>(parent->getChildren()->objectAtIndex(0))->getZOrder());

    // Sorts the children and then draws: those below zero, the node itself, the rest.
    parent->visit();
    EXPECT_EQ((std::vector<std::string>{"z-2", "z-1", "parent", "z0", "z1"}), draws());
}

TEST_F(NodeTest, EqualZChildrenDrawInArrivalOrderAndReorderedGoLast) {
    ProbeNode* parent = probe("parent");
    ProbeNode* a = probe("a");
    parent->addChild(a);
    parent->addChild(probe("b"));
    // This visit sorts a and b, so the reordering below starts from a list that was already in
    // order.
    parent->visit();

    parent->addChild(probe("c"));
    parent->reorderChild(a, 0);  // same z: goes after its equal-z siblings
    log.clear();
    // b is now ahead because a was given a new place in line, behind c, which had been added in
    // the meantime.
    parent->visit();
    EXPECT_EQ((std::vector<std::string>{"parent", "b", "c", "a"}), draws());

    // setZOrder goes through the parent.
    a->setZOrder(-5);
    log.clear();
    parent->visit();
    EXPECT_EQ((std::vector<std::string>{"a", "parent", "b", "c"}), draws());
}

TEST_F(NodeTest, InvisibleNodeVisitsNoChildren) {
    ProbeNode* root = probe("root");
    ProbeNode* hidden = probe("hidden");
    root->addChild(hidden);
    // One child on each side of zero, because those are drawn at different points of the visit and
    // both have to be skipped.
    hidden->addChild(probe("under-negative"), -1);
    hidden->addChild(probe("under"), 1);
    hidden->setVisible(false);

    root->visit();
    EXPECT_EQ((std::vector<std::string>{"root"}), draws());
}

TEST_F(NodeTest, VisitDrawsInTheNodeSpaceAndRestoresTheMatrix) {
    kmMat4 before;
    kmGLGetMatrix(KM_GL_MODELVIEW, &before);

    ProbeNode* parent = probe("parent");
    parent->setPosition(100, 0);
    ProbeNode* child = probe("child");
    child->setPosition(10, 20);
    child->setVertexZ(3);
    parent->addChild(child);
    parent->visit();

    // Elements 12 to 14 hold the translation of the column-major matrix: 100 + 10 across, 20 up,
    // and the child's vertex z as depth.
    EXPECT_FLOAT_EQ(110, child->drawnWith.mat[12]);
    EXPECT_FLOAT_EQ(20, child->drawnWith.mat[13]);
    EXPECT_FLOAT_EQ(3, child->drawnWith.mat[14]);

    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    // Compared exactly, so the old matrix has to come back as it was, without rounding left over
    // from the way down and up.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before.mat[i], after.mat[i]) << "element " << i;
}

TEST_F(NodeTest, CameraIsAppliedAfterTheTransformAboutTheAnchor) {
    ProbeNode* node = probe("node");
    node->setContentSize(CCSize(100, 100));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(50, 50);
    CCCamera* camera = node->getCamera();
    EXPECT_EQ(camera, node->getCamera()) << "made once";

    // The restored camera is the identity view.
    node->visit();
    // The position of 50 and the anchor of 0.5 × 100 cancel out, so any shift seen from here on
    // comes from the camera.
    EXPECT_FLOAT_EQ(0, node->drawnWith.mat[12]);

    // Looking from (10, 0, 1) at (10, 0, 0) moves the scene 10 points left.
    camera->setEyeXYZ(10, 0, 1);
    camera->setCenterXYZ(10, 0, 0);
    node->visit();
    EXPECT_NEAR(-10, node->drawnWith.mat[12], 1e-4);
    EXPECT_NEAR(0, node->drawnWith.mat[13], 1e-4);
    // The visit has taken in the new eye and centre and cleared the mark.
    EXPECT_FALSE(camera->isDirty());

    // Back to the identity view, so the shift has to disappear with the next visit.
    camera->restore();
    node->visit();
    EXPECT_NEAR(0, node->drawnWith.mat[12], 1e-4);
}

TEST_F(NodeTest, ActiveGridWrapsTheDrawing) {
    // Stands in for a real grid: it logs the two hooks around the drawing and keeps the node it
    // was given.
    struct Grid : CCGridBase {
        explicit Grid(std::vector<std::string>* log) : log(log) {}
        void beforeDraw() override { log->push_back("grid.before"); }
        void afterDraw(CCNode* target) override {
            log->push_back("grid.after");
            this->target = target;
        }
        std::vector<std::string>* log;
        CCNode* target = nullptr;
    };
    ProbeNode* node = probe("node");
    auto* grid = new Grid(&log);
    node->setGrid(grid);
    // The node holds the grid from here on, so the pointer stays usable while the node lives.
    grid->release();

    node->visit();
    EXPECT_EQ((std::vector<std::string>{"node"}), log) << "an inactive grid is not used";

    grid->setActive(true);
    log.clear();
    node->visit();
    // The node's own draw has to fall between the two hooks, since a grid captures what is drawn
    // in between.
    EXPECT_EQ((std::vector<std::string>{"grid.before", "node", "grid.after"}), log);
    EXPECT_EQ(node, grid->target);
}

// Stage events ------------------------------------------------------------------

TEST_F(NodeTest, StageEventsReachChildrenInTheirOrder) {
    ProbeNode* parent = probe("p");
    parent->addChild(probe("c"));

    // Called by hand in the order a scene change uses: enter, entered, exiting, exit, and cleanup
    // last.
    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    EXPECT_TRUE(parent->isRunning());
    parent->onExitTransitionDidStart();
    parent->onExit();
    EXPECT_FALSE(parent->isRunning());
    parent->cleanup();

    // onEnter: children first; onExit: the node first.
    EXPECT_EQ((std::vector<std::string>{"c.enter", "p.enter", "c.entered", "p.entered", "p.exiting",
                                        "c.exiting", "p.exit", "c.exit", "p.cleanup", "c.cleanup"}),
              log);
}

TEST_F(NodeTest, ChildJoiningOrLeavingARunningParentEntersOrExits) {
    ProbeNode* parent = probe("p");
    // The parent has to be running before the child joins, or adding it would bring no events.
    parent->onEnter();
    ProbeNode* child = probe("c");
    log.clear();

    parent->addChild(child);
    EXPECT_TRUE(child->isRunning());
    // Passes false, so the child leaves without a cleanup and may be added again; the later
    // removal with true logs the one "c.cleanup".
    parent->removeChild(child, false);
    parent->addChild(child);
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ((std::vector<std::string>{"c.enter", "c.entered", "c.exiting", "c.exit", "c.enter",
                                        "c.entered", "c.exiting", "c.exit", "c.cleanup"}),
              log);
    EXPECT_EQ(nullptr, child->getParent());
    parent->onExit();
}

// Actions and schedules ---------------------------------------------------------

TEST_F(NodeTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    ProbeNode* node = probe("node");
    ProbeAction* action = ProbeAction::create(1.0f);
    // runAction() gives back the action it was passed, so calls can be chained.
    EXPECT_EQ(action, node->runAction(action));

    driver->tick(0.25f, 3);
    EXPECT_TRUE(action->progress.empty());

    node->onEnter();
    driver->tick(0.25f, 2);
    // The first step after entering brings progress 0 and only the second counts its 0.25. The
    // three steps before entering left nothing behind.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f}), action->progress);

    // Leaving keeps the action's state; it continues on re-entering.
    node->onExit();
    driver->tick(0.25f, 4);
    node->onEnter();
    driver->tick(0.25f);
    // The four steps off stage add no time: the action goes on from 0.25 to 0.5.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f}), action->progress);

    // Takes the unfinished action off the node.
    node->cleanup();
    node->onExit();
}

TEST_F(NodeTest, TimersOfANodeOffStageStartWhenItEnters) {
    ProbeNode* node = probe("node");
    node->schedule(kTick);
    driver->tick(0.1f, 3);
    EXPECT_TRUE(node->ticks.empty());

    node->onEnter();
    driver->tick(0.1f, 3);  // the first step only starts the clock
    EXPECT_EQ(2u, node->ticks.size());

    node->unschedule(kTick);
    // Without a selector there is nothing to look for, and the call does nothing.
    node->unschedule(nullptr);
    driver->tick(0.1f);
    EXPECT_EQ(2u, node->ticks.size());
    node->onExit();
}

TEST_F(NodeTest, CleanupDropsActionsAndTimersOfTheWholeSubtree) {
    ProbeNode* parent = probe("p");
    ProbeNode* child = probe("c");
    parent->addChild(child);
    parent->onEnter();
    ProbeAction* action = ProbeAction::create(10.0f);
    // The parent is running, so the child is too; its action and timers would move with the next
    // step if cleanup() missed them.
    child->runAction(action);
    child->schedule(kTick, 0.0f);
    child->scheduleUpdateWithPriority(0);

    parent->removeFromParentAndCleanup(true);  // no parent: nothing
    parent->cleanup();
    driver->tick(0.1f, 3);
    EXPECT_TRUE(action->progress.empty());
    EXPECT_TRUE(child->ticks.empty());
    EXPECT_EQ(0, action->stops) << "removed actions are not stopped";
    // A scheduler or action manager still holding the child would show up here as a higher count.
    EXPECT_EQ(2u, child->retainCount()) << "pool and parent only";
    parent->onExit();
}

TEST_F(NodeTest, StopActionByTagAndGetActionByTagUseThisNode) {
    ProbeNode* node = probe("node");
    ProbeNode* other = probe("other");
    ProbeAction* mine = ProbeAction::create(1.0f);
    mine->setTag(7);
    ProbeAction* theirs = ProbeAction::create(1.0f);
    // The same tag on another node, so a lookup or stop that ignored the node would hit the wrong
    // action.
    theirs->setTag(7);
    node->runAction(mine);
    other->runAction(theirs);

    EXPECT_EQ(mine, node->getActionByTag(7));
    node->stopActionByTag(7);
    EXPECT_EQ(nullptr, node->getActionByTag(7));
    EXPECT_EQ(theirs, other->getActionByTag(7));
    other->stopAction(theirs);
    EXPECT_EQ(nullptr, other->getActionByTag(7));
}

TEST_F(NodeTest, ChangingTheActionManagerDropsTheOldOnesActions) {
    ProbeNode* node = probe("node");
    ProbeAction* action = ProbeAction::create(1.0f);
    node->runAction(action);
    // The action was given no tag, so it is found under the value that untagged actions carry.
    EXPECT_EQ(action, node->getActionByTag(kCCActionTagInvalid));

    auto* other = new CCActionManager();
    node->setActionManager(other);
    // Asks the old manager directly, because the node itself already asks the new one.
    EXPECT_EQ(nullptr, driver->actionManager->getActionByTag(kCCActionTagInvalid, node));
    // The creator's reference and the node's.
    EXPECT_EQ(2u, other->retainCount());
    // Gives the node back the driver's manager, which makes it let go of the other one before that
    // is released.
    node->setActionManager(driver->actionManager);
    other->release();
}

TEST_F(NodeTest, SettingTheHeldUserObjectAgainKeepsIt) {
    CCNode* node = CCNode::create();
    auto* object = new CCObject();
    node->setUserObject(object);
    object->release();
    // Only the node holds the object now. A setter that released the old object before retaining
    // the new one would destroy what it is about to store.
    node->setUserObject(object);
    EXPECT_EQ(object, node->getUserObject());
    EXPECT_EQ(1u, object->retainCount());
    node->setUserObject(nullptr);
}

TEST_F(NodeTest, ShaderProgramIsRetainedUntilReplacedOrTheNodeDies) {
    auto* program = new CCGLProgram();
    auto* node = new CCNode();
    node->setShaderProgram(program);
    // Setting the same program again must not add a reference: one for the creator and one for the
    // node remain.
    node->setShaderProgram(program);
    EXPECT_EQ(2u, program->retainCount());
    node->release();
    EXPECT_EQ(1u, program->retainCount());
    program->release();
}

// A node made before the director exists (a layout read at start-up) has
// neither a scheduler nor an action manager; it takes the director's at its
// first schedule or action instead of dropping them silently, and says so
// (once) while there is no director to take them from.
TEST_F(NodeTest, NodeMadeBeforeTheDirectorTakesItsServicesOnFirstUse) {
    // Stops the case at once, since with a director present the nodes would have their services
    // from the start.
    ASSERT_FALSE(CCDirector::hasSharedDirector()) << "an earlier test left a director";
    // Made directly and not with probe(), which would hand the node the driver's services.
    auto* early = new ProbeNode(&log, "early");
    auto* later = new ProbeNode(&log, "later");
    EXPECT_EQ(nullptr, early->getActionManager());
    EXPECT_EQ(nullptr, early->getScheduler());
    {
        // In a block of its own, so that the capture ends before the director is created.
        testsupport::LogCapture capture;
        later->runAction(ProbeAction::create(1.0f));
        later->schedule(kTick);
        later->runAction(ProbeAction::create(1.0f));
        // Three uses, actions and timer alike, share a single message for the node.
        EXPECT_EQ(1u, capture.lines().size()) << "said once";
        EXPECT_TRUE(capture.contains("no director"));
    }

    // Creates the director. The nodes are not told and pick up its services at their next use.
    CCDirector* director = CCDirector::sharedDirector();
    ProbeAction* action = ProbeAction::create(1.0f);
    early->runAction(action);
    early->schedule(kTick);
    // The node that had asked too early must recover as well, and here its first successful use is
    // an update timer.
    later->scheduleUpdateWithPriority(0);
    EXPECT_EQ(director->getActionManager(), early->getActionManager());
    EXPECT_EQ(action, early->getActionByTag(kCCActionTagInvalid));
    EXPECT_EQ(director->getScheduler(), early->getScheduler());
    EXPECT_EQ(director->getScheduler(), later->getScheduler());

    early->onEnter();
    // Two steps, because the first only starts the timer's clock and the second makes it fire.
    director->getScheduler()->update(0.1f);
    director->getScheduler()->update(0.1f);
    EXPECT_FALSE(action->progress.empty()) << "the director's manager steps it";
    EXPECT_FALSE(early->ticks.empty());

    // Drops what the director's scheduler and action manager hold for the two nodes, so that the
    // releases below are the last ones.
    early->onExit();
    early->cleanup();
    later->cleanup();
    early->release();
    later->release();
    director->end();
    // end() only requests the shutdown and this pass carries it out, so that later tests again
    // start without a director.
    director->mainLoop();
}

// With the director -------------------------------------------------------------

using NodeOnStageTest = testsupport::LeakCheckedDirectorTest;

TEST_F(NodeOnStageTest, RunningActionStepsOnceAFrameThroughTheDirectorsManager) {
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    // With a director in place a node has both services from its creation.
    EXPECT_EQ(director()->getScheduler(), node->getScheduler());
    EXPECT_EQ(director()->getActionManager(), node->getActionManager());
    scene->addChild(node);
    ProbeAction* action = ProbeAction::create(1.0f);
    // Keeps the progress readable, whatever the manager does with its own reference.
    action->retain();
    node->runAction(action);

    director()->runWithScene(scene);
    frame();  // the scene enters after this frame's scheduler step
    EXPECT_TRUE(action->progress.empty()) << "off stage until the scene entered";
    for (int i = 0; i < 3; ++i) frame();
    // One step for each of the three frames; a manager registered twice would give more.
    EXPECT_EQ(3u, action->progress.size());
    action->release();
}

TEST_F(NodeOnStageTest, DirectorsActionManagerStepsAheadOfEveryOtherUpdate) {
    // Registered after the director made its manager, at the lowest priority
    // there is: only a manager scheduled first at that priority runs before it.
    struct Observer : CCObject {
        // Notes how many steps the action has had by the time this update runs.
        void update(float) override { seen.push_back(action->progress.size()); }
        ProbeAction* action = nullptr;
        std::vector<size_t> seen;
    };
    auto* observer = new Observer();
    director()->getScheduler()->scheduleUpdateForTarget(observer, kCCPrioritySystem, false);
    CCNode* node = CCNode::create();
    observer->action = ProbeAction::create(10.0f);
    // Added unpaused and straight to the manager, so the node need not be on stage for the action
    // to run.
    director()->getActionManager()->addAction(observer->action, node, false);

    for (int i = 0; i < 3; ++i) frame();
    // An observer that ran ahead of the manager would have seen 0, 1, 2.
    EXPECT_EQ((std::vector<size_t>{1, 2, 3}), observer->seen)
        << "each update saw this frame's action step already taken";

    // Both registrations have to go before the observer is released, since the scheduler would
    // otherwise go on updating it.
    director()->getActionManager()->removeAllActionsFromTarget(node);
    director()->getScheduler()->unscheduleUpdateForTarget(observer);
    observer->release();
}

TEST_F(NodeOnStageTest, TouchIsConvertedFromTheScreenIntoNodeSpace) {
    CCNode* node = CCNode::create();
    node->setPosition(100, 100);
    node->setScale(2);
    auto* touch = new CCTouch();
    // Screen points have their origin at the top left of the 640x960 window;
    // the orthographic projection maps them exactly.
    director()->setProjection(kCCDirectorProjection2D);
    // 820 down from the top is 140 up from the bottom. Relative to the node at (100, 100) that is
    // (20, 40), and its scale of 2 halves it to (10, 20).
    touch->setTouchInfo(0, 120, 960 - 140);
    const CCPoint local = node->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(10, local.x, 0.01f);
    EXPECT_NEAR(20, local.y, 0.01f);
    // Without a touch the result is the origin.
    EXPECT_EQ(0, node->convertTouchToNodeSpace(nullptr).x);
    touch->release();
}

}  // namespace
