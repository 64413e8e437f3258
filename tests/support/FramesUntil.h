#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/HangBound.h"

namespace testsupport {

/// Runs `frame` until `done` holds, letting the network threads work between
/// frames; whether it held (false only on a hang: kHangBound).
inline bool framesUntil(const std::function<bool()>& done, const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
