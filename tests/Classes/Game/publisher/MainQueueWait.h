#pragma once

// Waiting in the sharing tests for the answers of scripted peers: the SDK's
// main queue (where peer answers land) and the director's frames run until
// the condition holds.

#include <chrono>
#include <functional>

#include "Utility/PelkDispatch.h"

namespace sharetest {

/// Drains the main queue and runs a frame at a time until `done`; false after 5 s.
inline bool runUntil(const std::function<bool()>& done, const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(20));
        frame();
    }
    return true;
}

}  // namespace sharetest
