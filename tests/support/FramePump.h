#pragma once

#include <chrono>
#include <functional>

#include "support/FakeClock.h"
#include "support/HangBound.h"

namespace engine {
class CCScheduler;
}

namespace testsupport {

/// Runs the game's frames on a fake clock until a condition holds, for tests
/// whose work arrives from other threads (the network) or over many frames.
///
/// One frame is one call of the frame step with the frame time; the clock
/// advances by the same time. Between frames the pump lets real time pass so
/// worker threads can make progress. The step is any callable: a scheduler's
/// update followed by the autorelease-pool drain (`forScheduler`), or later
/// the director's main loop.
class FramePump {
public:
    /// One frame of `dt` seconds.
    using FrameStep = std::function<void(float dt)>;

    explicit FramePump(FrameStep step, float frameSeconds = 1.0f / 60.0f);

    /// Steps the scheduler, then drains the current autorelease pool, as the
    /// director's main loop does. The scheduler is not retained.
    static FramePump forScheduler(engine::CCScheduler* scheduler, float frameSeconds = 1.0f / 60.0f);

    /// Runs frames until `done()` holds (tested before each frame); answers
    /// whether it held. For waits on other threads: the wait ends on the
    /// event, and only a hang (kHangBound of real time) ends it otherwise.
    bool runUntil(const std::function<bool()>& done);
    /// Runs frames until `done()` holds (tested before each frame) or
    /// `maxFrames` have run, for waits measured in frames; answers whether it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    /// Runs exactly `count` frames.
    void runFrames(int count);

    /// Wall time given to other threads after each frame.
    void setRealPause(std::chrono::microseconds pause) { m_realPause = pause; }
    int framesRun() const { return m_framesRun; }
    FakeClock& clock() { return m_clock; }

private:
    void frame();

    FrameStep m_step;
    float m_frameSeconds;
    std::chrono::microseconds m_realPause{1000};
    FakeClock m_clock;
    int m_framesRun = 0;
};

}  // namespace testsupport
