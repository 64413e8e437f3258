#pragma once

#include <cstdint>

namespace devserver {

/// The server's clock in whole seconds since the epoch: the wall clock, or
/// the world clock once startWorldClock() has set it. Every service runs on
/// it unless a test gives it another.
uint32_t systemNow();

/// From now on systemNow() tells the world's time: this moment is the local
/// time of day `secondsOfDay` (0 to 86399) of today, and the clock runs on at
/// the wall clock's pace. The sample world starts at the hour its data needs
/// (its noon energy window open at noon), and every time the server sends,
/// the client's clock included, follows from it.
void startWorldClock(uint32_t secondsOfDay);

/// Holds the clock (`hold` true) where it stands now: from then on it moves
/// only by advanceWorldClock, as a client's heartbeats step it (DevServer's
/// clock by beats); false lets it run with the wall clock again.
void holdWorldClock(bool hold);

/// Moves a held clock on by `seconds`; nothing when it is not held.
void advanceWorldClock(uint32_t seconds);

/// The world clock's offset from the wall clock in seconds for a wall
/// clock at `wallNow` and a start at `secondsOfDay` of its local day.
int64_t worldClockOffset(int64_t wallNow, uint32_t secondsOfDay);

}  // namespace devserver
