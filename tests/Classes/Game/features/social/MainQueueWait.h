#pragma once

// Waiting in the sharing tests for the answers of scripted peers: the SDK's
// main queue (where peer answers land) and the director's frames run until
// the condition holds.

#include <chrono>
#include <functional>

#include "Utility/PelkDispatch.h"
#include "support/HangBound.h"

namespace sharetest {

/// Drains the main queue and runs a frame at a time until `done`; false only
/// when it never comes (the hang bound: far above any normal wait).
inline bool runUntil(const std::function<bool()>& done, const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(20));
        frame();
    }
    return true;
}

}  // namespace sharetest
