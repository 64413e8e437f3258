#pragma once

// The frame driver of the Linux port, standing in for the phone's display
// link: it ticks every `interval` refreshes of a 60 Hz screen and each tick
// pumps the view's platform events (touches, close requests) and runs one
// director main loop. It stops when the window is closed, the view loses its
// surface, the director is purged, a tick limit is reached or stop() is
// called. Main thread only.

#include <chrono>

namespace engine {

class CCDirectorCaller {
public:
    /// The shared driver, made on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    /// Ends the shared driver: at once when it is not running, else when its
    /// loop returns (the view's end() calls this from inside a tick).
    static void destroy();

    CCDirectorCaller(const CCDirectorCaller&) = delete;
    CCDirectorCaller& operator=(const CCDirectorCaller&) = delete;

    /// Restarts the tick clock: the next tick is due now.
    void startMainLoop();
    /// Ticks every (int)(seconds x 60) refreshes, at least one: 1/60 s gives
    /// every refresh, the paused 0.25 s every 15th. Restarts the tick clock.
    void setAnimationInterval(double seconds);
    /// Screen refreshes per tick.
    int getFrameInterval() const { return m_nInterval; }

    /// One tick: the director's main loop, when a director exists.
    void doCaller();

    /// Runs ticks at the frame interval until the driver stops (see above).
    /// Returns the number of ticks run.
    unsigned int runLoop();
    /// Makes a running loop return after its current tick.
    void stop() { m_bStopRequested = true; }
    bool isRunning() const { return m_bRunning; }

    /// The loop returns after this many ticks; 0, the default, sets no limit.
    void setTickLimit(unsigned int ticks) { m_uTickLimit = ticks; }
    unsigned int getTickLimit() const { return m_uTickLimit; }

    /// Ticks run back to back, without waiting for the next refresh (a
    /// headless walk, whose game clock then sets the pace). Off by default.
    void setBackToBack(bool backToBack) { m_bBackToBack = backToBack; }
    bool isBackToBack() const { return m_bBackToBack; }

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller() = default;

    std::chrono::steady_clock::duration tickPeriod() const;

    int m_nInterval = 1;
    unsigned int m_uTickLimit = 0;
    bool m_bRunning = false;
    bool m_bStopRequested = false;
    bool m_bBackToBack = false;
    /// destroy() was called during the loop: the loop deletes the driver.
    bool m_bDestroyPending = false;
    std::chrono::steady_clock::time_point m_nextTick{};
};

}  // namespace engine
