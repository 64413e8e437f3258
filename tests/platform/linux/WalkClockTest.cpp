// The headless walk's game clock: at least one frame interval per frame, the
// wall time when a frame takes longer (up to four intervals), and nothing
// extra for a second reading within one frame.

#include <gtest/gtest.h>

#include <chrono>

#include "CCDirector.h"
#include "WalkClock.h"
#include "support/DirectorGLTest.h"

namespace {

using std::chrono::milliseconds;

double seconds(const engine::cc_timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

class WalkClockTest : public testsupport::DirectorGLTest {};

TEST_F(WalkClockTest, EachFrameStepsAtLeastOneIntervalAndASlowFrameItsWallTimeUpToFourIntervals) {
    const double interval = director()->getAnimationInterval();
    ASSERT_GT(interval, 0.0);
    client::WalkClock clock(director());
    // A made-up time point, so the test sets each wall step itself without sleeping.
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    engine::cc_timeval last;
    clock.readAt(start, &last);

    struct Case {
        const char* what;
        bool newFrame;
        milliseconds wallSinceLastReading;
        // In seconds. The 50 ms row needs an interval between 12.5 and 50 ms; at 1/60 s the 300 ms
        // row is cut to about 66.7 ms.
        double expectedStep;
    };
    const Case cases[] = {
        {"a frame drawn in 2 ms", true, milliseconds(2), interval},
        {"a second reading in the same frame", false, milliseconds(1), 0.001},
        {"a frame that took 50 ms", true, milliseconds(50), 0.050},
        {"a frame that took 300 ms, on a loaded machine", true, milliseconds(300), 4 * interval},
        {"a frame drawn in no time", true, milliseconds(0), interval},
    };
    auto wall = start;
    for (const Case& c : cases) {
        // Without a new frame the clock adds only the wall time passed, here 1 ms, not a whole
        // interval.
        if (c.newFrame) frame();
        wall += c.wallSinceLastReading;
        engine::cc_timeval now;
        clock.readAt(wall, &now);
        // The tolerance covers two readings, each held in whole microseconds.
        EXPECT_NEAR(seconds(now) - seconds(last), c.expectedStep, 2e-6) << c.what;
        last = now;
    }
}

TEST_F(WalkClockTest, InstalledItGivesTheDirectorTimeStepsOfAtLeastOneInterval) {
    client::WalkClock clock(director());
    clock.install();
    for (int i = 0; i < 5; ++i) {
        director()->drawScene();
        // The first draw's step may start from a reading made before the install, so it goes
        // unchecked.
        if (i > 0) {
            EXPECT_GE(director()->getDeltaTime(), director()->getAnimationInterval() - 1e-6) << i;
        }
    }
    // The clock is a local, so the director's hook is cleared before it is destroyed.
    director()->setFrameClock(nullptr, nullptr);
}

}  // namespace
