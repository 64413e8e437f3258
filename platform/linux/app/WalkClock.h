#pragma once

#include "CCDirector.h"

namespace client {

/// The game's clock during a headless walk. The walk draws its frames back
/// to back instead of waiting for the screen's refresh, and this clock moves
/// the game on by exactly one animation interval per frame, however long the
/// frame took: the game is a function of the frames run, not of the
/// machine's load. A quick frame brings the next moment of the game sooner; on
/// a loaded machine the game runs slower than the wall clock rather than
/// skipping ahead, so a countdown the walk must catch on screen lasts its
/// frames (the walk's time-outs count frames too, WalkDriver::outlasted).
/// Timers, countdowns and animations see the steps a person would.
class WalkClock {
public:
    explicit WalkClock(engine::CCDirector* director);
    WalkClock(const WalkClock&) = delete;
    WalkClock& operator=(const WalkClock&) = delete;

    /// Makes this the director's frame clock (the clock must outlive the
    /// director's frames).
    void install();

    /// The game time for the current frame; every reading within one frame
    /// gives the same time.
    void read(engine::cc_timeval* now);

private:
    static void readClock(engine::cc_timeval* now, void* user);

    engine::CCDirector* m_director;
    bool m_started = false;
    unsigned int m_lastFrame = 0;
    /// Seconds of game time since the walk began.
    double m_game = 0.0;
};

}  // namespace client
