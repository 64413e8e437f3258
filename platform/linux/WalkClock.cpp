/*
 * Gives the director a game time that follows the wall clock but is bounded per frame. Each
 * reading measures the wall time since the previous one, limits it according to whether the
 * director's frame count has moved, and adds it to a running total. The first reading only sets
 * the starting point, so it yields exactly kEpochSeconds.
 */
#include "WalkClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace client {

namespace {
// Game time starts far from zero, as the time of day would.
constexpr double kEpochSeconds = 1000000.0;
// The longest step of one frame, in animation intervals.
constexpr double kLongestStepInIntervals = 4.0;
}  // namespace

WalkClock::WalkClock(engine::CCDirector* director) : m_director(director) {}

void WalkClock::install() { m_director->setFrameClock(&WalkClock::readClock, this); }

void WalkClock::readClock(engine::cc_timeval* now, void* user) {
    static_cast<WalkClock*>(user)->read(now);
}

void WalkClock::read(engine::cc_timeval* now) { readAt(std::chrono::steady_clock::now(), now); }

void WalkClock::readAt(std::chrono::steady_clock::time_point wall, engine::cc_timeval* now) {
    const unsigned int frame = m_director->getTotalFrames();
    if (m_started) {
        const double elapsed = std::max(0.0, std::chrono::duration<double>(wall - m_lastWall).count());
        const double interval = m_director->getAnimationInterval();
        const bool newFrame = frame != m_lastFrame;
        const double floor = newFrame ? interval : 0.0;
        const double ceiling = newFrame ? kLongestStepInIntervals * interval : elapsed;
        // With an interval of 1/60 s, a new frame after 2 ms adds 16.7 ms and one after 200 ms
        // adds 66.7 ms. Within the same frame the floor is 0 and the ceiling is the elapsed time
        // itself, so 2 ms adds 2 ms.
        m_game += std::min(std::max(elapsed, floor), std::max(ceiling, floor));
    }
    m_started = true;
    m_lastFrame = frame;
    m_lastWall = wall;

    const double total = kEpochSeconds + m_game;
    const double seconds = std::floor(total);
    now->tv_sec = static_cast<std::int32_t>(seconds);
    // The cap keeps tv_usec below a full second however the multiplication rounds.
    now->tv_usec = static_cast<std::int32_t>(std::min(999999.0, std::floor((total - seconds) * 1e6)));
}

}  // namespace client
