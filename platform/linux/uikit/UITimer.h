#pragma once

// One-shot and repeating timers and delayed calls on the engine scheduler.
// A timer holds its callable until it fires (one-shot) or is invalidated;
// whoever scheduled it keeps the handle to cancel it. Main thread only.

#include <functional>
#include <memory>

#include "cocoa/CCObject.h"

namespace uikit {

class UITimer : public engine::CCObject {
public:
    /// Calls `fire` after `seconds` (0: at the next scheduler turn), once or
    /// every `seconds` when `repeats`. The scheduler keeps the timer alive
    /// until it ends.
    static UITimer* schedule(float seconds, bool repeats, std::function<void()> fire);
    /// The same, the callable hearing the seconds since its last firing.
    static UITimer* scheduleWithDelta(float seconds, bool repeats, std::function<void(float)> fire);
    /// Stops it; the callable is released. Safe to call more than once.
    void invalidate();
    bool isValid() const { return m_valid; }

private:
    UITimer() = default;
    void tick(float dt);

    std::function<void(float)> m_fire;
    bool m_repeats = false;
    bool m_valid = false;
};

}  // namespace uikit
