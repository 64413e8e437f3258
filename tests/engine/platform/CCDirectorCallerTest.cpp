/*
 * Runs the application loop against a headless GL surface and checks when it stops and how often
 * it draws. run() calls applicationDidFinishLaunching, which wires surface, view, director and
 * scene together; the shared CCDirectorCaller then ticks the director until the last scene is gone
 * or the tick limit is reached. Director, caller and view are process-wide, so the fixture takes
 * them down after each test.
 */
#include "platform/linux/CCDirectorCaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "support/BorrowedSurface.h"
#include "support/HeadlessGL.h"

using engine::CCDirector;
using engine::CCDirectorCaller;
using engine::CCEGLView;

namespace {

/// Pops itself (the only scene) after a number of scheduler steps.
class PoppingScene : public engine::CCScene {
public:
    explicit PoppingScene(int steps) : stepsLeft_(steps) {}
    void onEnter() override {
        CCScene::onEnter();
        // The scheduler is set before schedule() so that the step is registered with the one the
        // director advances.
        setScheduler(CCDirector::sharedDirector()->getScheduler());
        schedule(static_cast<engine::ScheduleSelector>(&PoppingScene::step));
    }
    void step(float) {
        // With 3 steps the counter goes 2, 1, 0 and the third step pops. Tests that want the scene
        // to stay pass 1000, far above their tick limit.
        if (--stepsLeft_ == 0) CCDirector::sharedDirector()->popScene();
    }

private:
    int stepsLeft_;
};

/// Starts the director on the view with one scene, as the game's delegate does.
class DriverApplication : public engine::CCApplication {
public:
    DriverApplication(engine::platform::GLSurface* surface, int popAfterSteps)
        : surface_(surface), popAfterSteps_(popAfterSteps) {}

    bool applicationDidFinishLaunching() override {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        // The view owns only the wrapper; the surface itself belongs to the fixture and is held
        // here as a plain pointer, so it must outlive the application.
        view->setSurface(std::make_unique<testsupport::BorrowedSurface>(surface_, nullptr));
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setAnimationInterval(1.0 / 60);
        auto* scene = new PoppingScene(popAfterSteps_);
        scene->init();
        // This hands the creating reference to the autorelease pool, so nothing here has to
        // release the scene.
        scene->autorelease();
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    engine::platform::GLSurface* surface_;
    int popAfterSteps_;
};

class DirectorCallerTest : public testsupport::HeadlessGLTest {
protected:
    void TearDown() override {
        // The limit sits in the shared caller and would otherwise carry over into the next test.
        CCDirectorCaller::sharedDirectorCaller()->setTickLimit(0);
        // A run that ended by popping its scene has already purged the director, so there may be
        // none left to end. Otherwise end() is followed by one mainLoop() in which the director
        // can finish.
        if (CCDirector::hasSharedDirector()) {
            CCDirector::sharedDirector()->end();
            CCDirector::sharedDirector()->mainLoop();
        }
        CCEGLView::sharedOpenGLView()->end();
        engine::CCPoolManager::purgePoolManager();
    }
};

TEST_F(DirectorCallerTest, RunStopsOnceTheLastSceneIsPoppedAndTheDirectorPurged) {
    // A limit far above the three steps, so a fault fails instead of hanging.
    CCDirectorCaller::sharedDirectorCaller()->setTickLimit(600);
    DriverApplication application(&surface(), 3);
    EXPECT_EQ(application.run(), 0);
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isOpenGLReady());
}

TEST_F(DirectorCallerTest, TickLimitEndsTheRunWithTheDirectorStillRunning) {
    CCDirectorCaller::sharedDirectorCaller()->setTickLimit(4);
    DriverApplication application(&surface(), 1000);
    application.run();
    ASSERT_TRUE(CCDirector::hasSharedDirector());
    // One frame is drawn per tick, so a limit of 4 leaves exactly four frames; the scene is still
    // 996 steps from popping.
    EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), 4u);
}

TEST_F(DirectorCallerTest, FrameIntervalFollowsTheDirectorsAnimationInterval) {
    DriverApplication application(&surface(), 1000);
    CCDirectorCaller::sharedDirectorCaller()->setTickLimit(1);
    application.run();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    // The interval is counted in sixtieths of a second: 1/60 gives 1, and the paused rate of 1/4
    // second gives 60 / 4 = 15.
    EXPECT_EQ(caller->getFrameInterval(), 1);
    CCDirector::sharedDirector()->pause();
    EXPECT_EQ(caller->getFrameInterval(), 15) << "four frames per second while paused";
    CCDirector::sharedDirector()->resume();
    EXPECT_EQ(caller->getFrameInterval(), 1);
}

TEST_F(DirectorCallerTest, StoppedAnimationTicksDrawNothing) {
    DriverApplication application(&surface(), 1000);
    CCDirectorCaller::sharedDirectorCaller()->setTickLimit(2);
    application.run();
    CCDirector* director = CCDirector::sharedDirector();
    director->stopAnimation();
    // The run has already returned, so doCaller() delivers single ticks by hand. The stopped one
    // leaves the count at 2, the one after startAnimation() raises it to 3.
    CCDirectorCaller::sharedDirectorCaller()->doCaller();
    EXPECT_EQ(director->getTotalFrames(), 2u);
    director->startAnimation();
    CCDirectorCaller::sharedDirectorCaller()->doCaller();
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

}  // namespace
