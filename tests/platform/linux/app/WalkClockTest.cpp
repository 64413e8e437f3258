// The headless walk's game clock: exactly one frame interval per frame,
// however long the frame took, and nothing for a second reading within one
// frame.

#include <gtest/gtest.h>

#include <thread>

#include "CCDirector.h"
#include "WalkClock.h"
#include "support/DirectorGLTest.h"

namespace {

double seconds(const engine::cc_timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

class WalkClockTest : public testsupport::DirectorGLTest {};

TEST_F(WalkClockTest, EachFrameStepsExactlyOneIntervalWhateverItsWallTime) {
    const double interval = director()->getAnimationInterval();
    ASSERT_GT(interval, 0.0);
    client::WalkClock clock(director());
    engine::cc_timeval last;
    clock.read(&last);

    struct Case {
        const char* what;
        bool newFrame;
        /// Wall time the frame takes, as a loaded machine would.
        std::chrono::milliseconds took;
        double expectedStep;
    };
    const Case cases[] = {
        {"a frame drawn in no time", true, std::chrono::milliseconds(0), interval},
        {"a second reading in the same frame", false, std::chrono::milliseconds(0), 0.0},
        {"a frame that took three intervals", true, std::chrono::milliseconds(50), interval},
        {"a second reading after a slow frame", false, std::chrono::milliseconds(20), 0.0},
    };
    for (const Case& c : cases) {
        if (c.newFrame) frame();
        std::this_thread::sleep_for(c.took);
        engine::cc_timeval now;
        clock.read(&now);
        EXPECT_NEAR(seconds(now) - seconds(last), c.expectedStep, 2e-6) << c.what;
        last = now;
    }
}

TEST_F(WalkClockTest, InstalledItGivesTheDirectorTimeStepsOfOneInterval) {
    client::WalkClock clock(director());
    clock.install();
    for (int i = 0; i < 5; ++i) {
        director()->drawScene();
        if (i > 0) {
            EXPECT_NEAR(director()->getDeltaTime(), director()->getAnimationInterval(), 1e-5) << i;
        }
    }
    director()->setFrameClock(nullptr, nullptr);
}

}  // namespace
