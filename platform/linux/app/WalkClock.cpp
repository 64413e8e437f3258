/*
 * Derives the director's time from its frame count and animation interval, never from the system
 * clock.
 */
#include "WalkClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace client {

namespace {
// Game time starts far from zero, as the time of day would.
constexpr double kEpochSeconds = 1000000.0;
}  // namespace

WalkClock::WalkClock(engine::CCDirector* director) : m_director(director) {}

void WalkClock::install() { m_director->setFrameClock(&WalkClock::readClock, this); }

void WalkClock::readClock(engine::cc_timeval* now, void* user) {
    static_cast<WalkClock*>(user)->read(now);
}

void WalkClock::read(engine::cc_timeval* now) {
    const unsigned int frame = m_director->getTotalFrames();
    // The first reading only notes the frame, so the game starts at exactly kEpochSeconds;
    // repeated readings in a frame add nothing.
    if (m_started && frame != m_lastFrame) m_game += m_director->getAnimationInterval();
    m_started = true;
    m_lastFrame = frame;

    // At an interval of 1/60 s, two steps on give 1000000 s and 33333 microseconds.
    const double total = kEpochSeconds + m_game;
    const double seconds = std::floor(total);
    now->tv_sec = static_cast<std::int32_t>(seconds);
    now->tv_usec = static_cast<std::int32_t>(std::min(999999.0, std::floor((total - seconds) * 1e6)));
}

}  // namespace client
