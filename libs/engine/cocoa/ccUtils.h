#pragma once

namespace engine {

/// Smallest power of two not below x (1 → 1, 65 → 128); 0 for 0 and for x
/// above 2^31, which has no 32-bit answer.
unsigned long ccNextPOT(unsigned long x);

}  // namespace engine
