#pragma once

// Fight frames for the battle tests: the worked campaign reply, a writer for
// fight and reward bodies with any field value, and hexadecimal text.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/SerBuffer.h"

namespace fighttest {

using Bytes = std::vector<uint8_t>;

/// The worked 10207 frame (131 bytes): two fighters, three rows, a reward
/// with one general-experience entry, one item and one general, score 3.
extern const char* const kWorkedFrameHex;
Bytes workedFrame();

/// Bytes of hexadecimal text; whitespace and "#" comments to the end of the
/// line are ignored. Any other character or an odd digit count gives {}.
Bytes fromHex(const std::string& text);

/// A buffer over `bytes` positioned after `skip` bytes (5: a frame's header).
SerBuffer bufferOf(const Bytes& bytes, uint32_t skip = 0);

/// Appends big-endian fields.
struct BodyWriter {
    Bytes bytes;
    BodyWriter& u8(uint8_t v);
    BodyWriter& u16(uint16_t v);
    BodyWriter& u32(uint32_t v);
    BodyWriter& u64(uint64_t v);
    /// One fighter of a fight body.
    BodyWriter& fighter(uint64_t id, uint16_t type, int8_t position, uint32_t hp, uint32_t maxHp, uint32_t sp,
                        int8_t rank);
    /// One action row; `targets` are written after the count `k`.
    BodyWriter& action(int8_t position, uint8_t id, uint16_t k, const std::vector<int8_t>& targets, int8_t sp,
                       int32_t hp, uint8_t flags);
    BodyWriter& append(const Bytes& more);
};

}  // namespace fighttest
