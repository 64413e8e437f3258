#pragma once

// OpenAL keeps one error state per context, shared by every thread: a call on
// one thread can raise the error that another thread's alGetError() then
// reads, or clear an error before its owner reads it. The module's OpenAL
// work runs on the main thread, on each music feeder thread and on the
// asynchronous buffer loader, so every OpenAL call, together with the
// alGetError() that judges it, runs under one process-wide audio lock.
//
// It is the innermost lock: a caller may hold a player's or the engine's
// buffer lock when taking it, never the other way round, and nothing is
// posted or called back while it is held. The thread holding it may take it
// again.

#include <mutex>

namespace audio {

/// Holds the audio lock for a scope.
class CDAudioGuard {
public:
    CDAudioGuard();
    ~CDAudioGuard();
    CDAudioGuard(const CDAudioGuard&) = delete;
    CDAudioGuard& operator=(const CDAudioGuard&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

/// True when the calling thread holds the audio lock.
bool CDAudioLockHeld();

}  // namespace audio
