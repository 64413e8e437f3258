#pragma once

#include <chrono>

namespace testsupport {

/// How long a test waits for an event before it calls the wait a hang.
///
/// A wait ends on the event it waits for; this bound only ends a wait that
/// would never end. It is far above any normal wait, even on a small machine
/// under load, so that a slow run never fails for being slow.
constexpr std::chrono::minutes kHangBound{1};

}  // namespace testsupport
