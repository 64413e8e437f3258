#pragma once

#include <chrono>

#include "CCDirector.h"

namespace client {

/// The game's clock during a headless walk. The walk draws its frames back
/// to back instead of waiting for the screen's refresh, and this clock moves
/// the game on by at least one animation interval per frame: a frame drawn
/// faster than an interval brings the next moment of the game sooner, while
/// a slow frame moves it on by the time the frame really took, up to four
/// intervals. On a machine so loaded that frames take longer than that, the
/// game runs slower than the wall clock rather than skipping ahead: a
/// countdown the walk must catch on screen still lasts its frames. Timers,
/// countdowns and animations see the steps a person would, only with less
/// waiting between them.
class WalkClock {
public:
    explicit WalkClock(engine::CCDirector* director);
    WalkClock(const WalkClock&) = delete;
    WalkClock& operator=(const WalkClock&) = delete;

    /// Makes this the director's frame clock (the clock must outlive the
    /// director's frames).
    void install();

    /// The game time for the current frame. A second reading in the same
    /// frame adds only the wall time since the first.
    void read(engine::cc_timeval* now);

    /// Reads the given wall time instead of the steady clock's (for tests).
    void readAt(std::chrono::steady_clock::time_point wall, engine::cc_timeval* now);

private:
    static void readClock(engine::cc_timeval* now, void* user);

    engine::CCDirector* m_director;
    bool m_started = false;
    unsigned int m_lastFrame = 0;
    std::chrono::steady_clock::time_point m_lastWall{};
    /// Seconds of game time since the walk began.
    double m_game = 0.0;
};

}  // namespace client
