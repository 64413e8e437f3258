#pragma once

// Fixture for tests that need the real director: a director on the shared
// view drawing into the shared headless surface, a fake frame clock, frames
// on demand and fingers injected through the view as the platform would.
// Every test ends with the director purged and no engine object left alive.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCNotificationCenter.h"
#include "support/BorrowedSurface.h"
#include "support/FakeClock.h"
#include "support/HeadlessGL.h"

namespace testsupport {

class DirectorStageTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        engine::CCPoolManager::purgePoolManager();
        // An earlier test's particle system may have made the notification
        // center without a director to purge it; the director's end in the
        // tear-down purges it, so it must not count as alive at the start.
        engine::CCNotificationCenter::purgeNotificationCenter();
        liveAtStart_ = engine::CCObject::liveObjectCount();
        clock_.set(1000.0);
        view()->setSurface(std::make_unique<BorrowedSurface>(&surface(), nullptr));
        director()->setFrameClock(&readFakeClock, &clock_);
        director()->setOpenGLView(view());
    }
    void TearDown() override {
        // The view is process-wide: lift every finger a test left down, so
        // the next test starts with free touch slots.
        for (int id = 0; id < 8; ++id) {
            int ids[] = {id};
            float xs[] = {0};
            float ys[] = {0};
            view()->handleTouchesCancel(1, ids, xs, ys);
        }
        if (engine::CCDirector::hasSharedDirector()) {
            director()->end();
            director()->mainLoop();
        }
        view()->end();
        engine::CCPoolManager::purgePoolManager();
        EXPECT_EQ(engine::CCObject::liveObjectCount(), liveAtStart_) << "CCObjects leaked";
    }

    static engine::CCDirector* director() { return engine::CCDirector::sharedDirector(); }
    static engine::CCEGLView* view() { return engine::CCEGLView::sharedOpenGLView(); }

    /// One frame, `seconds` after the previous one.
    void frame(double seconds = 1.0 / 60) {
        clock_.advance(seconds);
        director()->mainLoop();
    }
    /// Frames of `seconds` each until `total` seconds have passed. Only the
    /// last is drawn, the others run without drawing
    /// (CCDirector::setDrawsFrames): the game moves on exactly as in drawn
    /// frames, and what a test reads back afterwards is the last frame.
    void frames(double total, double seconds = 1.0 / 60) {
        const bool draws = director()->drawsFrames();
        for (double t = 0; t < total - 1e-9; t += seconds) {
            director()->setDrawsFrames(draws && !(t + seconds < total - 1e-9));
            frame(seconds);
        }
        director()->setDrawsFrames(draws);
    }

    /// Runs `steps` (a loop of frame() calls, waiting on what a test checks)
    /// without drawing its frames, then draws the frame it ended on, as
    /// frames() does; returns what `steps` returns.
    template <class Steps>
    auto undrawn(Steps steps) {
        struct Restore {
            bool draws;
            ~Restore() {
                director()->setDrawsFrames(draws);
                if (draws) director()->drawFrameIfSkipped();
            }
        } restore{director()->drawsFrames()};
        director()->setDrawsFrames(false);
        return steps();
    }

    /// Finger `id` at a point in GL coordinates (origin bottom left, design
    /// units), sent through the view as the platform sends touches.
    void touchBegin(int id, float x, float y) { send(&engine::CCEGLView::handleTouchesBegin, id, x, y); }
    void touchMove(int id, float x, float y) { send(&engine::CCEGLView::handleTouchesMove, id, x, y); }
    void touchEnd(int id, float x, float y) { send(&engine::CCEGLView::handleTouchesEnd, id, x, y); }
    void tap(float x, float y, int id = 0) {
        touchBegin(id, x, y);
        touchEnd(id, x, y);
    }
    /// Finger 0 drawn from one point to another in ten moves, as a finger
    /// drags a list, with a frame after each move.
    void swipe(float x1, float y1, float x2, float y2) {
        touchBegin(0, x1, y1);
        for (int i = 1; i <= 10; ++i) {
            touchMove(0, x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10);
            frame();
        }
        touchEnd(0, x2, y2);
    }

    FakeClock clock_;

private:
    using Handler = void (engine::CCEGLViewProtocol::*)(int, int[], float[], float[]);
    void send(Handler handler, int id, float x, float y) {
        // Screen points have their origin at the top left.
        const float height = director()->getWinSize().height;
        const engine::CCRect& viewport = view()->getViewPortRect();
        int ids[] = {id};
        float xs[] = {x * view()->getScaleX() + viewport.origin.x};
        float ys[] = {(height - y) * view()->getScaleY() + viewport.origin.y};
        (view()->*handler)(1, ids, xs, ys);
    }

    static void readFakeClock(engine::cc_timeval* now, void* user) {
        const double t = static_cast<FakeClock*>(user)->now();
        const double seconds = std::floor(t);
        now->tv_sec = static_cast<int32_t>(seconds);
        now->tv_usec = static_cast<int32_t>(std::lround((t - seconds) * 1e6));
    }

    unsigned int liveAtStart_ = 0;
};

}  // namespace testsupport
