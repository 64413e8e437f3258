#pragma once

#include <cstdint>

/// Conversions between host order and the network's big-endian order. Each
/// operation is its own inverse, so the same call encodes and decodes.
class ByteOrder {
public:
    static uint16_t SwapInt16(uint16_t value);
    static uint32_t SwapInt32(uint32_t value);
    /// All eight bytes reversed on a little-endian host.
    static uint64_t SwapInt64(uint64_t value);
};
