/*
 * Drives a frame step on a fake clock while real time is used only for pauses and the hang limit.
 * Both runUntil forms and runFrames go through frame(), so the clock, step and frame count stay
 * together.
 */
#include "support/FramePump.h"

#include <thread>
#include <utility>

#include "CCScheduler.h"
#include "cocoa/CCPoolManager.h"

namespace testsupport {

FramePump::FramePump(FrameStep step, float frameSeconds) : m_step(std::move(step)), m_frameSeconds(frameSeconds) {}

FramePump FramePump::forScheduler(engine::CCScheduler* scheduler, float frameSeconds) {
    return FramePump(
        [scheduler](float dt) {
            scheduler->update(dt);
            engine::CCPoolManager::sharedPoolManager()->pop();
        },
        frameSeconds);
}

void FramePump::frame() {
    // The clock moves first, so the step already sees this frame's time.
    m_clock.advance(m_frameSeconds);
    m_step(m_frameSeconds);
    ++m_framesRun;
    if (m_realPause.count() > 0) std::this_thread::sleep_for(m_realPause);
}

bool FramePump::runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (!done()) {
        // Checked after done(), so a condition that holds at the deadline still counts as success.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        frame();
    }
    return true;
}

bool FramePump::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame();
    }
    // Catches a condition met by the last frame; with maxFrames 0 this is the only test.
    return done();
}

void FramePump::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

}  // namespace testsupport
