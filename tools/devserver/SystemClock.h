#pragma once

#include <cstdint>

namespace devserver {

/// The wall clock in whole seconds since the epoch: the clock every
/// service runs on unless a test gives it another.
uint32_t systemNow();

}  // namespace devserver
