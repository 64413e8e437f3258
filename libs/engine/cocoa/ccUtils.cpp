/*
 * Rounds up by copying the highest set bit of x - 1 into the bits below it, then adding one.
 */
#include "cocoa/ccUtils.h"

#include <cstdint>

namespace engine {

unsigned long ccNextPOT(unsigned long x) {
    if (x > 0x80000000ul) return 0;
    auto v = static_cast<uint32_t>(x);
    // Keeps exact powers unchanged: 64 becomes 63, fills to 63 and returns 64.
    v = v - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<uint32_t>(v + 1);
}

}  // namespace engine
