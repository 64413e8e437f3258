/*
 * Tests the director as a whole: the order of work within a frame, the scene stack, the time step,
 * coordinate conversion, statistics, touches, and what is left after the director ends. Most tests
 * share one log that probe scenes, nodes, scheduler targets and the drawing surface write to, so
 * that a whole frame can be compared with one expected list. Scene changes are requested first and
 * mostly take effect in the next mainLoop(), which is why tests clear the log, run a frame and
 * only then compare. Time comes from a fake clock that moves only when a test moves it. The tests
 * at the end cover the application's language and platform choice through environment variables.
 */
#include "CCDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CCScheduler.h"
#include "cocoa/CCPoolManager.h"
#include "cocoa/CCSet.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "platform/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "support/ActionTestKit.h"
#include "support/BorrowedSurface.h"
#include "support/FakeClock.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using engine::CCDirector;
using engine::CCEGLView;
using engine::CCPoint;
using engine::CCScene;
using testsupport::ScopedEnv;

namespace {

using Log = std::vector<std::string>;

/// A scene that writes its stage events, its visits and its destruction.
class ProbeScene : public CCScene {
public:
    // The scene is handed out autoreleased: the caller owns nothing, and the scene outlives the
    // next pool drain only if the director or a parent has retained it.
    static ProbeScene* create(const std::string& name, Log* log) {
        auto* scene = new ProbeScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~ProbeScene() override { record("dtor"); }

    // The entering events are written after the base class has done its work, the leaving events
    // and cleanup before it. A child destroyed by the base cleanup is therefore logged after its
    // scene's "cleanup".
    void onEnter() override {
        CCScene::onEnter();
        record("onEnter");
    }
    void onEnterTransitionDidFinish() override {
        CCScene::onEnterTransitionDidFinish();
        record("onEnterTransitionDidFinish");
    }
    void onExitTransitionDidStart() override {
        record("onExitTransitionDidStart");
        CCScene::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        CCScene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCScene::cleanup();
    }
    void visit() override {
        record("visit");
        if (onVisit) onVisit();
        CCScene::visit();
    }

    // A plain function pointer, so a lambda given here cannot capture; tests pass what it needs
    // through file-level variables such as g_drainLog.
    void (*onVisit)() = nullptr;

private:
    ProbeScene(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    void record(const char* what) { log_->push_back(name_ + "." + what); }

    std::string name_;
    // Not owned. The log must outlive the scene, whose destructor still writes to it; the
    // fixture's log does, because TearDown ends the director before the fixture's members go.
    Log* log_;
};

/// A node that writes its destruction, and starts an action that would run
/// for a long time: the action manager then holds it (and it the manager)
/// until something cleans it up.
class BusyNode : public engine::CCNode {
public:
    static BusyNode* create(const std::string& name, Log* log) {
        auto* node = new BusyNode(name, log);
        node->init();
        node->autorelease();
        node->runAction(testsupport::ProbeAction::create(1000.0f));
        return node;
    }
    ~BusyNode() override { log_->push_back(name_ + ".dtor"); }

private:
    BusyNode(std::string name, Log* log) : name_(std::move(name)), log_(log) {}

    std::string name_;
    Log* log_;
};

/// Writes "update" at every scheduler step it gets.
class Updater : public engine::CCObject {
public:
    explicit Updater(Log* log) : log_(log) {}
    void update(float) override { log_->push_back("update"); }

private:
    Log* log_;
};

/// Writes "drain" when the autorelease pool lets go of it.
class DrainProbe : public engine::CCObject {
public:
    explicit DrainProbe(Log* log) : log_(log) {}
    ~DrainProbe() override { log_->push_back("drain"); }

private:
    Log* log_;
};

// Splits the clock's seconds into whole seconds and microseconds: 1000.25 becomes 1000 and 250000.
// floor keeps the fraction from being negative, and rounding instead of cutting off avoids losing
// a microsecond to an inexact double. The user pointer is the FakeClock given to setFrameClock.
void fakeTime(engine::cc_timeval* now, void* user) {
    const double t = static_cast<testsupport::FakeClock*>(user)->now();
    const double seconds = std::floor(t);
    now->tv_sec = static_cast<int32_t>(seconds);
    now->tv_usec = static_cast<int32_t>(std::lround((t - seconds) * 1e6));
}

bool contains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

/// A director on the process-wide view, drawing into the shared headless
/// surface, with a fake frame clock. Every test ends with the director purged
/// and no engine object left alive.
class DirectorTest : public testsupport::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // The pool is emptied before counting, so that objects still waiting in it from an earlier
        // test do not raise the starting count and hide a leak.
        engine::CCPoolManager::purgePoolManager();
        liveAtStart_ = engine::CCObject::liveObjectCount();
        clock_.set(1000.0);
        // The surface gets the log as well; the "swap" entries in the expected lists come from it.
        view()->setSurface(std::make_unique<testsupport::BorrowedSurface>(&surface(), &log_));
        director()->setFrameClock(&fakeTime, &clock_);
        director()->setOpenGLView(view());
    }
    void TearDown() override {
        // Some tests have already ended the director, and sharedDirector() would make a new one,
        // hence the check. end() alone only asks for the purge; the following mainLoop() carries
        // it out.
        if (CCDirector::hasSharedDirector()) {
            director()->end();
            director()->mainLoop();
        }
        EXPECT_FALSE(CCDirector::hasSharedDirector());
        view()->end();
        // Objects whose last reference is in the pool would count as leaked, so it is emptied
        // before the comparison.
        engine::CCPoolManager::purgePoolManager();
        // At most: an earlier test's leftovers may go with this director.
        EXPECT_LE(engine::CCObject::liveObjectCount(), liveAtStart_) << "CCObjects leaked";
    }

    static CCDirector* director() { return CCDirector::sharedDirector(); }
    static CCEGLView* view() { return CCEGLView::sharedOpenGLView(); }
    /// One frame, `seconds` after the previous one.
    void frame(double seconds = 1.0 / 60) {
        clock_.advance(seconds);
        director()->mainLoop();
    }

    Log log_;
    testsupport::FakeClock clock_;

private:
    unsigned int liveAtStart_ = 0;
};

// The visit callback cannot capture the test's log, so it finds it here.
Log* g_drainLog = nullptr;

TEST_F(DirectorTest, FrameStepsSchedulerThenSwitchesSceneThenVisitsThenSwapsThenDrains) {
    auto* updater = new Updater(&log_);
    director()->getScheduler()->scheduleUpdateForTarget(updater, 0, false);
    ProbeScene* scene = ProbeScene::create("A", &log_);
    g_drainLog = &log_;
    // The pool holds the only reference to the probe, so its "drain" entry marks the moment the
    // pool is emptied. Made during the visit and logged after "swap", it shows that the drain is
    // the last step of the frame.
    scene->onVisit = [] { (new DrainProbe(g_drainLog))->autorelease(); };
    director()->runWithScene(scene);
    // Cleared after runWithScene, so the enter events expected below must come from the frame and
    // not from that call.
    log_.clear();

    frame();
    EXPECT_EQ(log_, (Log{"update", "A.onEnter", "A.onEnterTransitionDidFinish", "A.visit", "swap",
                         "drain"}));
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(director()->getTotalFrames(), 1u);

    director()->getScheduler()->unscheduleUpdateForTarget(updater);
    updater->release();
}

// Globals for the same reason as g_drainLog. The test retains both objects, since the pool drain
// at the end of each frame would otherwise free them.
engine::CCRenderTexture* g_paintedTexture = nullptr;
engine::CCNode* g_paint = nullptr;

TEST_F(DirectorTest, AFrameNotDrawnRunsAsADrawnOneWithoutDrawingAndIsDrawnOnDemandAsTheLoopDrawsIt) {
    auto* updater = new Updater(&log_);
    director()->getScheduler()->scheduleUpdateForTarget(updater, 0, false);
    ProbeScene* scene = ProbeScene::create("A", &log_);
    scene->addChild(engine::CCLayerColor::create({200, 60, 40, 255}, 100, 100));
    // What the scene's visit paints into a texture stays there: it is painted
    // also in a frame not drawn.
    g_paintedTexture = engine::CCRenderTexture::create(16, 16);
    ASSERT_NE(g_paintedTexture, nullptr);
    g_paintedTexture->retain();
    g_paint = engine::CCLayerColor::create({10, 200, 30, 255}, 16, 16);
    g_paint->retain();
    scene->onVisit = [] {
        g_paintedTexture->beginWithClear(0, 0, 0, 0, 0, 0, GL_COLOR_BUFFER_BIT);
        g_paint->visit();
        g_paintedTexture->end();
    };
    director()->runWithScene(scene);
    // This frame is drawn normally; its pixels are the reference for the frame drawn on demand
    // further down.
    frame();
    std::vector<std::uint8_t> drawnPixels;
    ASSERT_TRUE(surface().readPixels(drawnPixels));

    director()->setDrawsFrames(false);
    // Fills the surface with blue, a colour the scene does not use, so that anything drawn in the
    // skipped frame would show. The clear colour is then set back so that later clears do not turn
    // blue.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    std::vector<std::uint8_t> untouched;
    ASSERT_TRUE(surface().readPixels(untouched));
    log_.clear();
    // Made after the test's own clear, so that clear is not among the counted calls.
    engine::platform::GLCallCounter calls;
    frame();
    // Update, visit and swap all still happen; the enter events are missing only because the scene
    // entered in the frame before.
    EXPECT_EQ(log_, (Log{"update", "A.visit", "swap"}));
    EXPECT_EQ(calls.count(engine::platform::GLCall::Clear), 1u) << "the texture's clear only";
    EXPECT_EQ(calls.draws(), 1u) << "the paint into the texture only";
    EXPECT_FALSE(director()->isFrameDrawn());
    // Two frames have run but one was drawn: the total count goes on while the drawn count stands
    // still.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_EQ(director()->getDrawnFrames(), 1u);
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(surface().readPixels(pixels));
    EXPECT_TRUE(pixels == untouched) << "nothing was drawn into the frame";
    // newCCImage hands over a reference, and engine objects are given back with release(), not
    // delete, hence the custom deleter.
    std::unique_ptr<engine::CCImage, void (*)(engine::CCImage*)> painted(g_paintedTexture->newCCImage(),
                                                                          [](engine::CCImage* i) { i->release(); });
    ASSERT_NE(painted, nullptr);
    // Byte 1 is the green part of the first pixel, 200 in the paint colour {10, 200, 30}.
    EXPECT_EQ(painted->getData()[1], 200) << "the texture holds the paint of the frame not drawn";

    // Drawn on demand: the scene as it stands, nothing stepped, no swap.
    log_.clear();
    director()->drawFrameIfSkipped();
    EXPECT_EQ(log_, (Log{"A.visit"}));
    EXPECT_TRUE(director()->isFrameDrawn());
    // Drawing on demand completes the frame that was skipped: the total stays at 2 while the drawn
    // count goes from 1 to 2.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_EQ(director()->getDrawnFrames(), 2u);
    ASSERT_TRUE(surface().readPixels(pixels));
    EXPECT_TRUE(pixels == drawnPixels) << "the frame as the loop draws it";
    calls.reset();
    director()->drawFrameIfSkipped();
    EXPECT_EQ(calls.total(), 0u) << "a drawn frame is not drawn again";

    director()->setDrawsFrames(true);
    frame();
    EXPECT_TRUE(director()->isFrameDrawn());
    EXPECT_EQ(director()->getDrawnFrames(), 3u);
    // The scene is still running and will be visited again if another frame comes, so the callback
    // goes before the two objects it uses are released.
    scene->onVisit = nullptr;
    g_paint->release();
    g_paintedTexture->release();
    director()->getScheduler()->unscheduleUpdateForTarget(updater);
    updater->release();
}

// The second request takes the place of the first before either has run, so B is cleaned up and
// freed without entering.
TEST_F(DirectorTest, TwoReplaceScenesBeforeAFrameEnterOnlyTheSecondAndKeepTheStackDepth) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    log_.clear();

    director()->replaceScene(ProbeScene::create("B", &log_));
    director()->replaceScene(ProbeScene::create("C", &log_));
    frame();
    EXPECT_FALSE(contains(log_, "B.onEnter"));
    EXPECT_TRUE(contains(log_, "B.dtor")) << "the first replacement is released without running";
    EXPECT_TRUE(contains(log_, "A.cleanup")) << "a replaced scene is cleaned up";
    EXPECT_TRUE(contains(log_, "C.onEnter"));
    EXPECT_TRUE(contains(log_, "C.visit"));

    // One scene deep: popping it ends the director at the next tick.
    director()->popScene();
    director()->mainLoop();
    EXPECT_FALSE(CCDirector::hasSharedDirector());
}

// The node's running action and the action manager keep it alive even after its scene is gone.
// Only a cleanup that reaches the children stops the action, so "b.dtor" proves that the dropped
// scene was really cleaned up.
TEST_F(DirectorTest, ReplacementDroppedBeforeItRanIsCleanedUpAndFreed) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    ProbeScene* dropped = ProbeScene::create("B", &log_);
    dropped->addChild(BusyNode::create("b", &log_));
    director()->replaceScene(dropped);
    director()->replaceScene(ProbeScene::create("C", &log_));
    frame();
    EXPECT_TRUE(contains(log_, "B.cleanup"));
    EXPECT_TRUE(contains(log_, "b.dtor")) << "its node's action no longer holds it";
    EXPECT_FALSE(contains(log_, "C.cleanup"));
}

TEST_F(DirectorTest, PushedScenePoppedBeforeItRanIsCleanedUpAndFreed) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    ProbeScene* dropped = ProbeScene::create("B", &log_);
    dropped->addChild(BusyNode::create("b", &log_));
    director()->pushScene(dropped);
    // The pop cleans B up at once, but the autorelease pool still holds references from the create
    // calls. The destructor is therefore checked only after the next frame, which drains the pool.
    director()->popScene();
    EXPECT_TRUE(contains(log_, "B.cleanup"));
    frame();
    EXPECT_TRUE(contains(log_, "b.dtor"));
    EXPECT_FALSE(contains(log_, "B.onEnter"));
}

// The director's end drops every scene of its stack: each is cleaned up, so
// no node with a running action keeps itself, the action manager and the
// scheduler alive after the director is gone.
TEST_F(DirectorTest, EndCleansUpEveryStackedSceneSoNothingOutlivesTheDirector) {
    const unsigned int live = engine::CCObject::liveObjectCount();
    ProbeScene* lower = ProbeScene::create("A", &log_);
    lower->addChild(BusyNode::create("a", &log_));
    director()->runWithScene(lower);
    frame();
    ProbeScene* upper = ProbeScene::create("B", &log_);
    upper->addChild(BusyNode::create("b", &log_));
    director()->pushScene(upper);
    frame();
    ProbeScene* pending = ProbeScene::create("C", &log_);
    pending->addChild(BusyNode::create("c", &log_));
    // Pushed but never followed by a frame, so at the end B is the running scene while C is on top
    // of the stack and waiting.
    director()->pushScene(pending);  // ends before it ever runs
    log_.clear();

    director()->end();
    director()->mainLoop();
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    for (const char* entry : {"A.cleanup", "B.cleanup", "C.cleanup", "a.dtor", "b.dtor", "c.dtor",
                              "A.dtor", "B.dtor", "C.dtor"}) {
        EXPECT_TRUE(contains(log_, entry)) << entry;
    }
    // B is both the running scene and an entry of the stack, so it could be reached twice at the
    // end; it must be cleaned up only once.
    EXPECT_EQ(1u, std::count(log_.begin(), log_.end(), "B.cleanup")) << "cleaned up once";
    engine::CCPoolManager::purgePoolManager();
    EXPECT_LE(engine::CCObject::liveObjectCount(), live);
}

#ifndef NDEBUG
// Game code may keep a node it removed without cleanup; one it then drops is
// held only by the action manager for good. The scene switch names it.
TEST_F(DirectorTest, SceneSwitchNamesNodesThatOnlyTheActionManagerHolds) {
    ProbeScene* scene = ProbeScene::create("A", &log_);
    BusyNode* kept = BusyNode::create("kept", &log_);
    BusyNode* dropped = BusyNode::create("dropped", &log_);
    dropped->setTag(77);
    scene->addChild(kept);
    scene->addChild(dropped);
    director()->runWithScene(scene);
    // The frame's drain takes the pool's references away. From here each node is held by its
    // parent and by its running action.
    frame();
    dropped->removeFromParentAndCleanup(false);  // the action manager's now
    // The additional reference is what tells the two nodes apart: kept has an owner besides the
    // action manager and must not be named, while dropped has none.
    kept->retain();
    kept->removeFromParentAndCleanup(false);     // still the game's too

    testsupport::LogCapture capture;
    director()->replaceScene(ProbeScene::create("B", &log_));
    frame();
    std::vector<std::string> named;
    for (const std::string& line : capture.lines()) {
        if (line.find("only the action manager holds") != std::string::npos) named.push_back(line);
    }
    ASSERT_EQ(1u, named.size());
    EXPECT_NE(std::string::npos, named[0].find("BusyNode")) << named[0];
    EXPECT_NE(std::string::npos, named[0].find("tag 77")) << named[0];
    // The report only names the node; it does not stop the action or free anything.
    EXPECT_FALSE(contains(log_, "dropped.dtor"));

    // Stopping the action removes the last reference, so dropped must not be used after this line.
    dropped->stopAllActions();  // what the game should have done
    EXPECT_TRUE(contains(log_, "dropped.dtor"));
    // Cleanup first ends the action's hold, so that the release that follows is the last one and
    // frees the node.
    kept->cleanup();
    kept->release();
}
#endif

TEST_F(DirectorTest, PopSceneOnAOneSceneStackPurgesTheDirectorAtTheNextTick) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    log_.clear();

    // Popping the last scene only asks for the end: the log stays empty until mainLoop(), and that
    // tick exits, cleans up and frees the scene without a visit or swap.
    director()->popScene();
    EXPECT_TRUE(CCDirector::hasSharedDirector()) << "nothing happens before the next tick";
    EXPECT_TRUE(log_.empty());

    director()->mainLoop();
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_EQ(log_, (Log{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.dtor"}))
        << "the purge draws nothing";
    EXPECT_FALSE(view()->isOpenGLReady()) << "the purge ends the view";
}

// B is no longer running, so it gets only its cleanup and is freed within the call. C is still the
// running scene: it exits at once but stays alive until the next frame switches to A. That switch
// sends C the exit events a second time, and the two expected lists fix this order.
TEST_F(DirectorTest, PopToRootSceneExitsUpperScenesAtOnceAndEntersTheRootNextFrame) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    director()->pushScene(ProbeScene::create("B", &log_));
    frame();
    director()->pushScene(ProbeScene::create("C", &log_));
    frame();
    log_.clear();

    director()->popToRootScene();
    EXPECT_EQ(log_, (Log{"C.onExitTransitionDidStart", "C.onExit", "C.cleanup", "B.cleanup",
                         "B.dtor"}));
    log_.clear();

    frame();
    EXPECT_EQ(log_, (Log{"C.onExitTransitionDidStart", "C.onExit", "C.dtor", "A.onEnter",
                         "A.onEnterTransitionDidFinish", "A.visit", "swap"}));
}

// A leaves with its exit events but without "A.cleanup", because it stays on the stack and must be
// able to come back. The pop then cleans up and frees B, and A enters again as the same object.
TEST_F(DirectorTest, PushedSceneLeavesTheOutgoingOneWithoutCleanup) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    director()->pushScene(ProbeScene::create("B", &log_));
    log_.clear();
    frame();
    EXPECT_EQ(log_, (Log{"A.onExitTransitionDidStart", "A.onExit", "B.onEnter",
                         "B.onEnterTransitionDidFinish", "B.visit", "swap"}));
    log_.clear();
    director()->popScene();
    frame();
    EXPECT_EQ(log_, (Log{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "B.dtor",
                         "A.onEnter", "A.onEnterTransitionDidFinish", "A.visit", "swap"}));
}

// Each step is measured from the clock value of the frame before, even if that frame's step was 0.
// The clock goes 1000, 1000.5, 998.5, 998.75, 1001.75: after the jump back the next step is 0.25,
// counted from 998.5.
TEST_F(DirectorTest, TimeStepFollowsTheClockAndIsZeroWhenTheClockGoesBackwards) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    struct Step {
        double clockMove;
        float expected;
    };
    const Step steps[] = {
        {0.5, 0.5f},
        {-2.0, 0.0f},  // the clock went backwards
        {0.25, 0.25f},
        {3.0, 3.0f},  // no upper bound
        {0.0, 0.0f},
    };
    for (const Step& step : steps) {
        frame(step.clockMove);
        EXPECT_FLOAT_EQ(director()->getDeltaTime(), step.expected) << "clock moved " << step.clockMove;
    }
    // Zeroes one frame only. That frame still takes note of the clock, so the next one gives 1 s
    // and not 2 s.
    director()->setNextDeltaTimeZero(true);
    frame(1.0);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.0f);
    frame(1.0);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.0f);
}

TEST_F(DirectorTest, PausedDirectorDrawsWithoutSteppingAndResumeRestartsTheClock) {
    auto* updater = new Updater(&log_);
    director()->getScheduler()->scheduleUpdateForTarget(updater, 0, false);
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();

    director()->pause();
    // The second pause must not save the slowed interval of 0.25 s as the one to return to; resume
    // below has to bring back 1/60.
    director()->pause();
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.25);
    log_.clear();
    // Five seconds pass on the clock, yet only the visit and the swap are logged: the scheduler
    // gets no step while paused.
    frame(5.0);
    EXPECT_EQ(log_, (Log{"A.visit", "swap"}));

    // The clock moves before resume, which takes the new time as its start; the following frame
    // moves it by 0 and so gets a step of 0, not 10 s.
    clock_.advance(10.0);
    director()->resume();
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    log_.clear();
    frame(0.0);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.0f) << "no catch-up for the paused time";
    EXPECT_EQ(log_.front(), "update");

    director()->getScheduler()->unscheduleUpdateForTarget(updater);
    updater->release();
}

// Screen points have y growing downwards, GL points upwards, so with a height of 960 the y value
// becomes 960 - y and x stays: (100, 200) maps to (100, 760).
struct GLPointCase {
    CCPoint screen;
    CCPoint gl;
};

// Adds the parameter to the normal fixture, so each point runs with its own director, clock and
// leak check.
class DirectorConvertTest : public DirectorTest,
                            public ::testing::WithParamInterface<GLPointCase> {};

// The 3D camera stands at the distance where its perspective shows one point
// per point at z = 0, so a point maps to itself but for float rounding.
constexpr float kPerspectiveTolerance = 0.01f;

TEST_P(DirectorConvertTest, ScreenPointMapsToGLUnderTheDefaultProjection) {
    // The expected points in the table hold only for a height of 960, so another size stops the
    // test before misleading differences appear.
    ASSERT_EQ(director()->getWinSize().height, 960.0f);
    const CCPoint gl = director()->convertToGL(GetParam().screen);
    EXPECT_NEAR(gl.x, GetParam().gl.x, kPerspectiveTolerance);
    EXPECT_NEAR(gl.y, GetParam().gl.y, kPerspectiveTolerance);
}

INSTANTIATE_TEST_SUITE_P(Corners, DirectorConvertTest,
                         ::testing::Values(GLPointCase{{0, 0}, {0, 960}},      // top left
                                           GLPointCase{{0, 960}, {0, 0}},      // bottom left
                                           GLPointCase{{640, 0}, {640, 960}},  // top right
                                           GLPointCase{{320, 480}, {320, 480}},
                                           GLPointCase{{100, 200}, {100, 760}}));

// The corner must map the same way as under the default perspective, so touch handling does not
// depend on the projection chosen.
TEST_F(DirectorTest, ConvertToGLAlsoHoldsUnderTheTwoDimensionalProjection) {
    director()->setProjection(engine::kCCDirectorProjection2D);
    const CCPoint gl = director()->convertToGL(CCPoint(0, 0));
    EXPECT_NEAR(gl.x, 0.0f, 0.01f);
    EXPECT_NEAR(gl.y, 960.0f, 0.01f);
}

// The design size replaces the window size in points, and the conversion flips y with the new
// height: 0 becomes 480, not 960.
TEST_F(DirectorTest, DesignResolutionChangeBecomesTheWindowSize) {
    view()->setDesignResolutionSize(320, 480, engine::kResolutionFit);
    EXPECT_EQ(director()->getWinSize().width, 320.0f);
    EXPECT_EQ(director()->getWinSize().height, 480.0f);
    const CCPoint gl = director()->convertToGL(CCPoint(0, 0));
    EXPECT_NEAR(gl.y, 480.0f, kPerspectiveTolerance);
}

TEST_F(DirectorTest, StatisticsDrawThreeLabelsOnlyWhileOnAndMeasureTheFrameRate) {
    director()->runWithScene(ProbeScene::create("A", &log_));
    frame();
    engine::platform::GLCallCounter calls;
    frame();
    EXPECT_EQ(calls.draws(), 0u) << "an empty scene without statistics draws nothing";

    director()->setDisplayStats(true);
    // The third frame brings the time to 0.6 s, the first total above 0.5, and 3 frames / 0.6 s =
    // 5.
    for (int i = 0; i < 3; ++i) frame(0.2);
    // Three frames over 0.6 s: the rate is updated once more than 0.5 s passed.
    EXPECT_FLOAT_EQ(director()->getFrameRate(), 5.0f);
    calls.reset();
    frame(0.2);
    EXPECT_EQ(calls.draws(), 3u) << "frame rate, seconds per frame and draw-count labels";

    director()->setDisplayStats(false);
    calls.reset();
    frame();
    EXPECT_EQ(calls.draws(), 0u);
}

// The size in pixels is the size in points times the factor: 640 x 960 at factor 2 gives 1280 x
// 1920.
TEST_F(DirectorTest, ContentScaleFactorScalesThePixelSize) {
    director()->setContentScaleFactor(1.0f);
    EXPECT_EQ(director()->getWinSizeInPixels().width, 640.0f);
    director()->setContentScaleFactor(2.0f);
    EXPECT_EQ(director()->getWinSizeInPixels().width, 1280.0f);
    EXPECT_EQ(director()->getWinSizeInPixels().height, 1920.0f);
}

/// Counts the touches of every all-touches call.
class TouchCounter : public engine::CCObject, public engine::CCTouchDelegate {
public:
    void ccTouchesBegan(engine::CCSet* touches, engine::CCEvent*) override {
        // Adds one entry per call, so a log of {5} means a single call with five touches and not
        // five calls.
        began.push_back(touches->count());
    }
    void ccTouchesEnded(engine::CCSet* touches, engine::CCEvent*) override {
        ended.push_back(touches->count());
    }
    std::vector<unsigned int> began;
    std::vector<unsigned int> ended;
};

// Seven touches begin in one call but only five find a slot. Ending all seven reports five again:
// ids that never got a slot are passed over at the end too.
TEST_F(DirectorTest, ViewTouchesReachTheDispatcherAndTouchesBeyondTheSlotsAreIgnored) {
    auto* counter = new TouchCounter();
    director()->getTouchDispatcher()->addStandardDelegate(counter, 0);
    int ids[7] = {11, 12, 13, 14, 15, 16, 17};
    float xs[7] = {1, 2, 3, 4, 5, 6, 7};
    float ys[7] = {1, 2, 3, 4, 5, 6, 7};
    view()->handleTouchesBegin(7, ids, xs, ys);
    view()->handleTouchesEnd(7, ids, xs, ys);
    EXPECT_EQ(counter->began, (std::vector<unsigned int>{5})) << "five slots";
    EXPECT_EQ(counter->ended, (std::vector<unsigned int>{5}));
    director()->getTouchDispatcher()->removeDelegate(counter);
    counter->release();
}

// The hook lambdas below capture nothing and reach the test's log through this pointer.
Log* g_purgeLog = nullptr;

TEST_F(DirectorTest, PurgeEmptiesOnlyRegisteredCachesInTheirOrder) {
    using engine::CCSharedCache;
    g_purgeLog = &log_;
    engine::CCSharedCacheHooks shaders;
    shaders.purge = [] { g_purgeLog->push_back("shaders"); };
    engine::CCSharedCacheHooks animations;
    animations.purge = [] { g_purgeLog->push_back("animations"); };
    engine::CCSharedCacheHooks textures;
    textures.purge = [] { g_purgeLog->push_back("textures"); };
    // Only the texture hooks set purgeCachedData, and it writes a different word from purge, so
    // the log tells a purge of unused data from the full purge at the end.
    textures.purgeCachedData = [] { g_purgeLog->push_back("textures.unused"); };
    // The real caches of this test program may have registered theirs.
    const engine::CCSharedCacheHooks realShaders =
        CCDirector::setSharedCacheHooks(CCSharedCache::ShaderCache, shaders);
    const engine::CCSharedCacheHooks realAnimations =
        CCDirector::setSharedCacheHooks(CCSharedCache::AnimationCache, animations);
    const engine::CCSharedCacheHooks realTextures =
        CCDirector::setSharedCacheHooks(CCSharedCache::TextureCache, textures);

    // The hooks of the other two caches have no purgeCachedData, so this call has to pass over
    // them and leave one entry.
    director()->purgeCachedData();
    EXPECT_EQ(log_, (Log{"textures.unused"}));
    log_.clear();

    director()->end();
    director()->mainLoop();
    // The order belongs to the director and not to the caller: the hooks were set as shaders,
    // animations, textures but run as animations, textures, shaders.
    EXPECT_EQ(log_, (Log{"animations", "textures", "shaders"}));

    // Hooks are set through a static function and are not tied to one director, so the saved ones
    // must go back before other tests use the real caches. The checks above are EXPECTs, which do
    // not return early, so these lines are reached even when one fails.
    CCDirector::setSharedCacheHooks(CCSharedCache::ShaderCache, realShaders);
    CCDirector::setSharedCacheHooks(CCSharedCache::AnimationCache, realAnimations);
    CCDirector::setSharedCacheHooks(CCSharedCache::TextureCache, realTextures);
}

// Without a view, without a scene and before any cache was made.
TEST(DirectorPurge, PurgingBeforeAnythingExistsIsSafe) {
    // Emptied before counting and again before comparing, so that the exact count can be demanded
    // here.
    engine::CCPoolManager::purgePoolManager();
    const unsigned int live = engine::CCObject::liveObjectCount();
    CCDirector* director = CCDirector::sharedDirector();
    director->purgeCachedData();
    director->popScene();  // empty stack: nothing
    director->end();
    director->mainLoop();
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    engine::CCPoolManager::purgePoolManager();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), live);
}

// The tests only ask it for the language and the platform, so the lifecycle callbacks have nothing
// to do.
class TestApplication : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct LocaleCase {
    const char* locale;
    engine::ccLanguageType language;
};

class LanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageTest, LocaleMapsToTheLanguageTable) {
    // LANGUAGE outranks LC_ALL, so one set on the developer's machine would decide the result;
    // nullptr removes it for the length of the test.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv all("LC_ALL", GetParam().locale);
    TestApplication application;
    EXPECT_EQ(application.getCurrentLanguage(), GetParam().language) << GetParam().locale;
}

// Only the language code in front counts: a region, character set or modifier after '_', '-', '.'
// or '@' changes nothing, so "pt_PT.UTF-8" and "pt_BR" give the same answer. A language outside
// the table, such as "sv", falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", engine::kLanguageEnglish},
                      LocaleCase{"zh_CN.UTF-8", engine::kLanguageChinese},
                      LocaleCase{"zh-Hans", engine::kLanguageChinese},
                      LocaleCase{"fr_FR", engine::kLanguageFrench},
                      LocaleCase{"it_IT.UTF-8", engine::kLanguageItalian},
                      LocaleCase{"de_DE@euro", engine::kLanguageGerman},
                      LocaleCase{"es", engine::kLanguageSpanish},
                      LocaleCase{"ru_RU.KOI8-R", engine::kLanguageRussian},
                      LocaleCase{"ko_KR", engine::kLanguageKorean},
                      LocaleCase{"ja_JP.eucJP", engine::kLanguageJapanese},
                      LocaleCase{"hu_HU", engine::kLanguageHungarian},
                      LocaleCase{"pt_PT.UTF-8", engine::kLanguagePortuguese},
                      LocaleCase{"pt_BR", engine::kLanguagePortuguese},
                      LocaleCase{"ar_EG", engine::kLanguageArabic},
                      LocaleCase{"sv_SE.UTF-8", engine::kLanguageEnglish},
                      LocaleCase{"C", engine::kLanguageEnglish},
                      LocaleCase{"", engine::kLanguageEnglish}));

// Takes the variables away one at a time, from the strongest to the weakest: the first entry of
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, and English when none is left. Each holds a
// different language, so the answer shows which one was used.
TEST(Language, FirstPreferredLanguageWinsOverTheLocaleVariables) {
    ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "ko_KR.UTF-8");
    ScopedEnv lang("LANG", "ru_RU.UTF-8");
    TestApplication application;
    {
        ScopedEnv language("LANGUAGE", "de:fr");
        EXPECT_EQ(application.getCurrentLanguage(), engine::kLanguageGerman);
    }
    ScopedEnv language("LANGUAGE", nullptr);
    EXPECT_EQ(application.getCurrentLanguage(), engine::kLanguageJapanese);
    {
        // These removals add up within the block: each stays in force while the next variable is
        // taken away.
        ScopedEnv noAll("LC_ALL", nullptr);
        EXPECT_EQ(application.getCurrentLanguage(), engine::kLanguageKorean);
        ScopedEnv noMessages("LC_MESSAGES", nullptr);
        EXPECT_EQ(application.getCurrentLanguage(), engine::kLanguageRussian);
        ScopedEnv noLang("LANG", nullptr);
        EXPECT_EQ(application.getCurrentLanguage(), engine::kLanguageEnglish);
    }
}

// The platform is asked for twice on the same application object with different values, so the
// variable has to be read at each call and not only at the start.
TEST(TargetPlatform, PadIdiomIsATabletAndEverythingElseAPhone) {
    TestApplication application;
    {
        ScopedEnv idiom("CLIENT_DEVICE_IDIOM", "pad");
        EXPECT_EQ(application.getTargetPlatform(), engine::kTargetIpad);
    }
    ScopedEnv idiom("CLIENT_DEVICE_IDIOM", "phone");
    EXPECT_EQ(application.getTargetPlatform(), engine::kTargetIphone);
}

}  // namespace
